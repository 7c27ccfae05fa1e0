/*
 * Collects the grid rows marked "-" as text, keyed by column name, and hands them to GlInfoRules,
 * which also supplies the list's configuration and the names of the columns to write. All marked
 * rows are gathered before the save call, so a missing column stops the save before anything is
 * written.
 */
#include "registration/Frm_GlInfo.h"

#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "registration/GlInfoRules.h"
#include "services/BatchSave.h"
#include "services/GridLayout.h"
#include "services/ListFrame.h"
#include "shell/Mdl_Main.h"

#include <QToolButton>

namespace registration {

Frm_GlInfo::Frm_GlInfo(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : services::ListWindow(GlInfoRules::Config(), host, traits, parent) {}

void Frm_GlInfo::OnLoad() {
    if (shell::App().UserMode == u"standard") Button(QStringLiteral("cmdAdd"))->setVisible(true);
}

bool Frm_GlInfo::GridDataSave() {
    shell::ProcessValues& v = shell::App();
    // The catch below ends a refusal inside the guarded body, so the guard sees a normal finish;
    // this flag carries the refusal out to the result.
    bool refused = false;
    const bool ran = shell::Guarded(this, {QStringLiteral("存储失败！"), {}, windowTitle()}, [&] {
        const grid::FlexGrid& g = *GridData();
        if (!RstList())
            throw db::Error(db::ErrClosed, QStringLiteral("人员列表没有打开，请关闭窗口后重新打开。"),
                            QStringLiteral("Frm_GlInfo"));
        // Throws rather than return a negative index. Apart from UserId, columns are looked up
        // only once a marked row is met, so without marks their absence goes unnoticed.
        auto column = [&](const QString& key) {
            const int c = g.ColIndex(key);
            if (c < 0)
                throw db::Error(
                    db::ErrItemNotFound,
                    QStringLiteral("表格中没有 %1 列，请在“列设置”中恢复这一列后再保存。").arg(key),
                    QStringLiteral("Frm_GlInfo"));
            return c;
        };
        QList<GlInfoRules::MarkedRow> rows;
        const int keyCol = column(QStringLiteral("UserId"));
        for (int r = services::kFirstDataRow; r < g.Rows(); ++r) {
            if (g.TextMatrix(r, services::kMarkCol) != u"-") continue;
            GlInfoRules::MarkedRow row;
            row.key = g.TextMatrix(r, keyCol);
            // Unmarked rows are skipped, so list position and grid row differ: with the first and
            // third data rows marked, rows[1] holds kFirstDataRow + 2.
            row.gridRow = r;
            row.cells.insert(QStringLiteral("Info_id"), g.TextMatrix(r, column(QStringLiteral("Info_id"))));
            for (const GlInfoRules::Column& c : GlInfoRules::WrittenColumns()) {
                const QString name = QLatin1String(c.name);
                row.cells.insert(name, g.TextMatrix(r, column(name)));
            }
            rows << row;
        }
        try {
            GlInfoRules::Save(*v.CnServer, *RstList(), rows,
                              {v.OfficeId, v.OfficeName, v.SysManId, v.SysManName}, v.TransLevel);
        } catch (const services::Refused& r) {
            // Rolled back already; the user's words alone say what to change, the marks stay.
            refused = true;
            services::TellRefused(this, r);
        }
    });
    return ran && !refused;
}

} // namespace registration
