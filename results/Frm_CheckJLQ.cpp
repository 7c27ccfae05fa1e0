/*
 * Sets up a list window over the examination view and saves the finished and reviewed marks
 * changed in its grid. Config() gives the base ListWindow its view, columns, row fields and
 * buttons at construction. GridRowShow() adjusts each row after the base has filled it, and
 * GridDataSave() gathers the rows marked "-" and hands them to CheckReviewRules::Save(). The
 * display and the save look their columns up by the same two name constants, so a renamed column
 * has to change in both the constants and the view.
 */
#include "results/Frm_CheckJLQ.h"

#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "results/CheckReviewRules.h"
#include "results/Frm_BGJbhbtjMan_ledger.h"
#include "services/GridLayout.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

namespace results {

namespace {

const QString kOver = QStringLiteral("Check_Over");
const QString kReview = QStringLiteral("Check_Review");

} // namespace

Frm_CheckJLQ::Frm_CheckJLQ(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : services::ListWindow(Config(), host, traits, parent) {}

services::ListWindowConfig Frm_CheckJLQ::Config() {
    services::ListWindowConfig c;
    c.windowName = QStringLiteral("Frm_CheckJLQ");
    c.openMaximised = true;
    c.caption = QStringLiteral("体检情况查询");
    c.table = QStringLiteral("fz_ch_View_CheckTable");
    c.baseTable = QStringLiteral("fz_ch_CheckTable");
    c.listColumns = CheckReviewRules::ExaminationColumns() +
                    QStringList{QStringLiteral("Check_Review"), QStringLiteral("Review_Oper_id"),
                                QStringLiteral("Review_Oper"), QStringLiteral("Check_Review_time")};
    c.quickLabel = QStringLiteral("姓名/体检号/条码号:");
    c.quickColumns = {QStringLiteral("out_id"), QStringLiteral("Buyer"), QStringLiteral("bar_id")};
    c.rowFields = {QStringLiteral("userId"),
                   QStringLiteral("Info_id"),
                   QStringLiteral("out_id"),
                   QStringLiteral("bar_id"),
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
                   QStringLiteral("payout_oper"),
                   QStringLiteral("Check_Review_time"),
                   QStringLiteral("Review_Oper"),
                   QStringLiteral("Review_Oper_id"),
                   kReview,
                   kOver};
    c.printTitle = QStringLiteral("体检情况查询");
    c.shownButtons = {QStringLiteral("cmdEdit"), QStringLiteral("CmdSaveXls"), QStringLiteral("cmdPrint"),
                      QStringLiteral("CmdExit")};
    c.editing = services::ListWindowConfig::Editing::Controller;
    c.controllerAfterEdit = true;
    c.dateRange = true;
    c.viewerColumn = QStringLiteral("out_id");
    c.viewerKeepsSearch = true;
    return c;
}

void Frm_CheckJLQ::GridRowShow(int row, db::Recordset& rs) {
    // The base fills the row first; the zeros below go over what it left, so the order can't be
    // turned round.
    services::ListWindow::GridRowShow(row, rs);
    grid::FlexGrid& g = *GridData();
    for (const QString& key : {kReview, kOver}) {
        const int c = g.ColIndex(key);
        // Only a NULL is replaced, and only where the grid has the column: a stored 0 or 1 keeps
        // the text the base gave it.
        if (c >= 0 && rs.IsNull(key)) g.SetTextMatrix(row, c, QStringLiteral("0"));
    }
}

bool Frm_CheckJLQ::GridDataSave() {
    shell::ProcessValues& v = shell::App();
    return shell::Guarded(this, {QStringLiteral("存储失败！"), {}, windowTitle()}, [&] {
        grid::FlexGrid& g = *GridData();
        if (!RstList())
            throw db::Error(db::ErrClosed, QStringLiteral("The list is not open."),
                            QStringLiteral("Frm_CheckJLQ"));
        // The three lookups run before the loop, so a missing column stops the save before a cell
        // is altered or a row gathered.
        auto column = [&](const QString& key) {
            const int c = g.ColIndex(key);
            if (c < 0)
                throw db::Error(db::ErrItemNotFound, QStringLiteral("The grid has no column %1.").arg(key),
                                QStringLiteral("Frm_CheckJLQ"));
            return c;
        };
        const int keyCol = column(QStringLiteral("userId"));
        const int overCol = column(kOver);
        const int reviewCol = column(kReview);
        QList<CheckReviewRules::MarkedRow> rows;
        for (int r = services::kFirstDataRow; r < g.Rows(); ++r) {
            if (g.TextMatrix(r, services::kMarkCol) != u"-") continue;
            // The review cell is corrected before the append reads it. A row with a finished text
            // Ticked() rejects and a review of "1" therefore goes to the save, and stays on the
            // screen, with a review of "0".
            const QString over = g.TextMatrix(r, overCol);
            // A reopened examination is not reviewed either.
            if (!CheckReviewRules::Ticked(over)) g.SetTextMatrix(r, reviewCol, QStringLiteral("0"));
            rows.append({g.TextMatrix(r, keyCol), over, g.TextMatrix(r, reviewCol)});
        }
        // Runs once for the whole batch, after the loop, so an error while gathering means that
        // nothing has been sent.
        CheckReviewRules::Save(*v.CnServer, *RstList(), rows, {v.SysManName, v.SysManId}, v.TransLevel);
    });
}

void Frm_CheckJLQ::ShowViewer(const QString& id) {
    ShowResultViewer(id, this);
}

} // namespace results
