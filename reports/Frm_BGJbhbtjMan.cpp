/*
 * Puts the by-person disease statistics on the generic list window: Config describes columns,
 * tree, search and buttons, and the overrides add the disease names, the export and the viewer.
 * AfterFill has GridBzShow read the period's diseases once and write them into the rows by out_id.
 * The export later reads the same grid, so the sheet carries the names as they were written there.
 * The class adds no state of its own; range, tree item, record set and grid all come from the
 * base.
 */
#include "reports/Frm_BGJbhbtjMan.h"

#include "controls/treeview/TreeSelector.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WaitCursor.h"
#include "platform/xlsx/SheetTemplate.h"
#include "reports/DiseaseListRules.h"
#include "reports/StatisticsBar.h"
#include "results/Frm_BGJbhbtjMan_ledger.h"
#include "services/GridLayout.h"
#include "shell/Guard.h"

#include <QDateTime>
#include <QFileInfo>

namespace reports {

namespace {

// Grid column for the disease names. It is not among the listColumns of Config; GridBzShow writes
// its cells.
const QString kDiseases = QStringLiteral("check_BZ");
const QString kOutId = QStringLiteral("out_id");
const QString kTemplate = QStringLiteral("疾病患病统计报表-按人员.xlsx");

} // namespace

Frm_BGJbhbtjMan::Frm_BGJbhbtjMan(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : services::ListWindow(Config(), host, traits, parent) {}

// Static, so that the constructor can call it for the base class before the window itself exists.
services::ListWindowConfig Frm_BGJbhbtjMan::Config() {
    services::ListWindowConfig c;
    c.windowName = QStringLiteral("Frm_BGJbhbtjMan");
    c.caption = QStringLiteral("团检主要疾病患病统计报表-按人员");
    c.table = QStringLiteral("fz_ch_View_CheckTable");
    c.listColumns = {QStringLiteral("UserId"),        QStringLiteral("Check_id"),
                     QStringLiteral("out_id"),        QStringLiteral("payout_office_id"),
                     QStringLiteral("payout_office"), QStringLiteral("Check_oper_id"),
                     QStringLiteral("Check_oper"),    QStringLiteral("payout_oper_id"),
                     QStringLiteral("payout_oper"),   QStringLiteral("payout_time"),
                     QStringLiteral("Check_ZJ"),      QStringLiteral("Check_JY"),
                     QStringLiteral("Check_ZJ1"),     QStringLiteral("Check_JY1"),
                     QStringLiteral("Check_ZJ2"),     QStringLiteral("Check_JY2"),
                     QStringLiteral("Check_Over"),    QStringLiteral("Check_A"),
                     QStringLiteral("Check_B"),       QStringLiteral("Check_C"),
                     QStringLiteral("Info_id"),       QStringLiteral("Client_id"),
                     QStringLiteral("Client_Name"),   QStringLiteral("Buyer"),
                     QStringLiteral("CheckSex"),      QStringLiteral("NL")};
    c.treeClass = QStringLiteral("TalmiroTreeViewSp2.KXTreeViewSp2");
    c.treeCaption = QStringLiteral("类信息(F4)");
    c.quickLabel = QStringLiteral("姓名");
    c.quickColumns = {kOutId, QStringLiteral("Buyer")};
    c.rowFields = {QStringLiteral("userId"),
                   QStringLiteral("Info_id"),
                   kOutId,
                   QStringLiteral("Buyer"),
                   QStringLiteral("Client_id"),
                   QStringLiteral("Client_Name"),
                   QStringLiteral("CheckSex"),
                   QStringLiteral("NL"),
                   QStringLiteral("Check_ZJ"),
                   QStringLiteral("Check_JY"),
                   QStringLiteral("Check_oper_id"),
                   QStringLiteral("Check_oper"),
                   QStringLiteral("payout_time"),
                   QStringLiteral("payout_oper_id"),
                   QStringLiteral("payout_oper")};
    c.shownButtons = {QStringLiteral("CmdSaveXls"), QStringLiteral("CmdExit")};
    c.packedStrip = true;
    c.dateRange = true;
    c.loadRange = services::ListWindowConfig::LoadRange::MonthToTomorrow;
    c.viewerColumn = kOutId;
    c.viewerKeepsSearch = true;
    return c;
}

void Frm_BGJbhbtjMan::OnLoad() {
    // Browse only: Enter is swallowed and only the walk to the next column acts.
    GridData()->SetEditable(0);
}

void Frm_BGJbhbtjMan::AfterFill() {
    GridBzShow();
}

void Frm_BGJbhbtjMan::GridBzShow() {
    if (!Range()) return;
    ui::WaitCursor wait;
    grid::FlexGrid& g = *GridData();
    const int diseases = g.ColIndex(kDiseases);
    const int outId = g.ColIndex(kOutId);
    // A grid without the names column has nowhere to put them, so the read is spared.
    if (diseases < 0) return;
    // Without a tree item the prefix is empty and no client condition is set, so the diseases of
    // all clients in the period are read. Rows are matched by out_id, and names of examinations
    // that are not in the grid simply go unused.
    const QHash<QString, QString> names = DiseaseListRules::Names(
        Rules().Connection(), Range()->first, Range()->end, TreItem() ? TreItem()->ItemIdValue() : QString());
    // Rows without diseases are written too, with an empty text, so a repeated run leaves no
    // earlier names behind. Two rows with the same out_id get the same names.
    for (int r = services::kFirstDataRow; r < g.Rows(); ++r) {
        const QString out = outId >= 0 ? g.TextMatrix(r, outId) : QString();
        g.SetTextMatrix(r, diseases, out.isEmpty() ? QString() : names.value(out));
    }
}

void Frm_BGJbhbtjMan::CmdSaveXls_Click() {
    // Checked before the template is touched: the title needs the end of the range, and an empty
    // list would only give a sheet without rows.
    if (!RstList() || RstList()->RecordCount() == 0 || !Range()) return;
    ExportCopy(this, kTemplate, [&](xlsx::SheetTemplate& sheet) {
        DiseaseListRules::FillSheet(sheet, *GridData(), DiseaseListRules::ExportTitle(Range()->end));
    });
}

void Frm_BGJbhbtjMan::ShowViewer(const QString& id) {
    results::ShowResultViewer(id, this);
}

} // namespace reports
