/*
 * Builds the settings of the three receipt lists, opens the staff lists behind their lookup boxes
 * and writes changed salesmen back to the receipts. The staff queries name their columns 编码 and
 * 名称, and StaffName and Settle find people by those names, so column order does not matter to
 * them. Saving matches marked grid rows to list records by key, puts the new values into the list
 * and sends them as one batch inside a transaction. When a record no longer matches, the receipts
 * are read again to name the one that changed.
 */
#include "cashier/ReceiptQueryRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Filter.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/TextCut.h"
#include "services/GridLayout.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"

#include <QHash>
#include <algorithm>

namespace cashier {

namespace {

const QStringList& receiptColumns() {
    static const QStringList columns = {QStringLiteral("UserId"),
                                        QStringLiteral("Invoice_id"),
                                        QStringLiteral("out_id"),
                                        QStringLiteral("Invoice_type"),
                                        QStringLiteral("Invoice_typeName"),
                                        QStringLiteral("Invoice_source"),
                                        QStringLiteral("payout_office_id"),
                                        QStringLiteral("payout_office"),
                                        QStringLiteral("payout_oper_id"),
                                        QStringLiteral("payout_oper"),
                                        QStringLiteral("payout_time"),
                                        QStringLiteral("info_id"),
                                        QStringLiteral("Buyer"),
                                        QStringLiteral("Deliveryman"),
                                        QStringLiteral("remark"),
                                        QStringLiteral("tot_count"),
                                        QStringLiteral("buy_price_tot"),
                                        QStringLiteral("trade_price_tot"),
                                        QStringLiteral("retail_price_tot"),
                                        QStringLiteral("Invoice_sum"),
                                        QStringLiteral("if_balance"),
                                        QStringLiteral("balance_date"),
                                        QStringLiteral("balanceid"),
                                        QStringLiteral("if_cancel")};
    return columns;
}

} // namespace

services::ListWindowConfig ReceiptQueryRules::Config(Member member) {
    services::ListWindowConfig c;
    c.openMaximised = true;
    c.treeClass.clear();
    c.dateRange = true;
    c.dateColumn = QStringLiteral("payout_time");
    c.sumRow = true;
    c.editing = services::ListWindowConfig::Editing::None;
    c.quickMatch = services::TextMatch::Equals;
    c.quickLabel = QStringLiteral("收款员：");
    c.quickLookup = true;
    c.quickColumns = {QStringLiteral("payout_oper_id")};
    c.frameButtons = {QStringLiteral("CmdPrint"), QStringLiteral("Comexit")};
    c.listColumns = receiptColumns();
    c.rowFields = {QStringLiteral("userId"),
                   QStringLiteral("out_id"),
                   QStringLiteral("info_id"),
                   QStringLiteral("Invoice_id"),
                   QStringLiteral("buy_price_tot"),
                   QStringLiteral("trade_price_tot"),
                   QStringLiteral("retail_price_tot"),
                   QStringLiteral("Invoice_sum"),
                   QStringLiteral("buyer"),
                   QStringLiteral("payout_oper_id"),
                   QStringLiteral("payout_oper"),
                   QStringLiteral("payout_time")};
    switch (member) {
    case Member::Receipts:
        c.windowName = QStringLiteral("Frm_MedStockInvoiceQ");
        c.caption = QStringLiteral("收费查询");
        c.table = QStringLiteral("fz_ao_view_invoice");
        c.viewerColumn = QStringLiteral("out_id");
        // The search text is the chosen collector: the viewer leaves it.
        c.viewerKeepsSearch = true;
        break;
    case Member::ByOperator:
    case Member::BySalesman: {
        c.table = QStringLiteral("fz_cw_view_invoice_ywy");
        // Placed right before Deliveryman so that code and name stand together: Deliveryman is at
        // index 13, so the code takes 13 and the name moves to 14.
        c.listColumns.insert(c.listColumns.indexOf(QStringLiteral("Deliveryman")),
                             QStringLiteral("DeliverymanId"));
        c.listColumns << QStringLiteral("Client_id") << QStringLiteral("Client_Name");
        // Both inserts use the same index, so the one made last stands first: with buy_price_tot
        // at 4, the result is Client_id at 4, Client_Name at 5 and buy_price_tot at 6.
        const int at = int(c.rowFields.indexOf(QStringLiteral("buy_price_tot")));
        c.rowFields.insert(at, QStringLiteral("Client_Name"));
        c.rowFields.insert(at, QStringLiteral("Client_id"));
        // Looked up only now because the client fields have moved payout_oper_id from 9 to 11; an
        // index taken earlier would put the salesman pair in the wrong place.
        const int oper = int(c.rowFields.indexOf(QStringLiteral("payout_oper_id")));
        c.rowFields.insert(oper, QStringLiteral("Deliveryman"));
        c.rowFields.insert(oper, QStringLiteral("DeliverymanId"));
        if (member == Member::ByOperator) {
            c.windowName = QStringLiteral("Frm_CWInvoiceCzyQ");
            c.caption = QStringLiteral("财务查询-按操作员");
            break;
        }
        c.windowName = QStringLiteral("Frm_CWInvoiceYwyQ");
        c.caption = QStringLiteral("财务查询-按业务员");
        c.quickLabel = QStringLiteral("业务员：");
        c.quickColumns = {QStringLiteral("DeliverymanId")};
        c.baseTable = QStringLiteral("fz_ao_invoice");
        c.editing = services::ListWindowConfig::Editing::Template;
        c.clickEdits = true;
        c.frameButtons.prepend(QStringLiteral("CmdSave"));
        break;
    }
    }
    c.printTitle = c.caption;
    return c;
}

QString ReceiptQueryRules::LayoutFile(Member member) {
    return member == Member::BySalesman ? QStringLiteral("财务查询按业务员.rpx")
                                        : QStringLiteral("收费查询.rpx");
}

std::unique_ptr<db::Recordset> ReceiptQueryRules::OpenCollectors(db::Connection& cn) {
    return db::Recordset::Opened(
        cn, QStringLiteral("SELECT dr_id AS 编码, dr_name AS 名称, py AS 拼音码, wb, input_id AS 简码, "
                           "office_id, office_name, if_use, dr_right, UserDate, UserExponent, "
                           "UserManage, UserId, UserManageName FROM fz_pb_view_dr_sort "
                           "ORDER BY dr_sort_id, dr_id"));
}

std::unique_ptr<db::Recordset> ReceiptQueryRules::OpenSalesmen(db::Connection& cn) {
    // Ordered by code, so the list reads the same on every engine.
    return db::Recordset::Opened(
        cn, QStringLiteral("SELECT dr_id AS 编码, dr_name AS 名称, py AS 拼音码, input_id AS 简码 "
                           "FROM fz_wo_view_zdworkman_sort ORDER BY dr_id"));
}

std::unique_ptr<db::Recordset> ReceiptQueryRules::OpenSalesmanPicker(db::Connection& cn) {
    return db::Recordset::Opened(
        cn, QStringLiteral("SELECT dr_name AS 名称, dr_id AS 编码, py AS 拼音码, input_id AS 简码 "
                           "FROM fz_wo_view_zdworkman_sort ORDER BY dr_id"));
}

// Blank codes are turned away before the search, but a code with text is compared untrimmed, so "
// 01" does not find "01". If two records share a code, the first one's name is returned.
std::optional<QString> ReceiptQueryRules::StaffName(db::Recordset& staff, const QString& code) {
    if (code.trimmed().isEmpty()) return std::nullopt;
    // A filter left on the list would hide staff from the loop. It is not put back afterwards, so
    // a caller that needs its filter must set it again.
    staff.SetFilter(db::Filter());
    for (int r = 0; r < staff.RecordCount(); ++r) {
        // Codes compare exactly: "01" is neither "010" nor "101".
        if (staff.cell(r, staff.FieldIndex(QStringLiteral("编码"))).toString() == code)
            return staff.cell(r, staff.FieldIndex(QStringLiteral("名称"))).toString();
    }
    return std::nullopt;
}

// The typed name only decides whether the pair is kept. The name returned is the one the list
// holds for the code, so a listed code "07" gets its listed name whatever was typed beside it.
ReceiptQueryRules::Salesman ReceiptQueryRules::Settle(db::Recordset& staff, const QString& id,
                                                      const QString& name) {
    if (name.trimmed().isEmpty()) return {};
    const std::optional<QString> found = StaffName(staff, id);
    if (!found) return {};
    return {id, *found};
}

// Finds the records of the marked rows first, while nothing is changed yet, then writes them
// inside the transaction, and after a failure looks for the receipt to name. Rows whose key is not
// in the list are passed over without an error.
void ReceiptQueryRules::SaveSalesmen(db::Connection& cn, db::Recordset& list, const grid::FlexGrid& grid,
                                     quint8& transLevel, const std::optional<QList<int>>& rows) {
    using services::kFirstDataRow;
    using services::kMarkCol;
    const int keyCol = grid.ColIndex(QStringLiteral("userId"));
    const int idCol = grid.ColIndex(QStringLiteral("DeliverymanId"));
    const int nameCol = grid.ColIndex(QStringLiteral("Deliveryman"));
    // What each written receipt held when it was read, so that a failure can name the receipt changed.
    struct Read {
        QString number;
        QVariant id;
        QVariant name;
    };
    QHash<QString, Read> read;
    // The marked rows' keys first; then one pass over the list finds the first record of each.
    QList<std::pair<int, qlonglong>> marked; // grid row, key
    QHash<qlonglong, int> positions;         // key → position in the list as filtered (0: not listed)
    const int keyField = list.FieldIndex(QStringLiteral("UserId"));
    QList<int> candidates;
    if (rows) {
        candidates = *rows;
        // Grid order matters when two marked rows carry the same key: both write to one record and
        // the lower row in the grid wins, as in the full scan.
        std::sort(candidates.begin(), candidates.end());
    } else {
        for (int r = kFirstDataRow; r < grid.Rows(); ++r)
            candidates << r;
    }
    int unplaced = 0;
    for (int r : candidates) {
        if (keyCol < 0 || r < kFirstDataRow || r >= grid.Rows() || grid.TextMatrix(r, kMarkCol) != u"-")
            continue;
        bool whole = false;
        const qlonglong id = grid.TextMatrix(r, keyCol).trimmed().toLongLong(&whole);
        if (!whole) continue;
        marked.append({r, id});
        if (positions.value(id) != 0) continue;
        // The row number is the record's place in the list the grid was filled from.
        const int at = grid.TextMatrix(r, services::kNumberCol).trimmed().toInt();
        // The row number is a shortcut that counts only if the record there carries this key. A
        // row numbered 5 is checked against cell row 4; text that is no number gives 0 and fails.
        const bool placed = keyField >= 0 && at >= 1 && at <= list.RecordCount() &&
                            list.cell(at - 1, keyField).toLongLong() == id;
        positions.insert(id, placed ? at : 0);
        // Counts failed tries, not distinct keys: two rows sharing an unplaced key raise it by 2
        // though one record is sought. The pass below then runs to the end of the list instead of
        // stopping early.
        unplaced += !placed;
    }
    // Keys not where their row number says: one pass over the list finds the first record of each.
    for (int r = 0, found = 0; found < unplaced && keyField >= 0 && r < list.RecordCount(); ++r) {
        const auto it = positions.find(list.cell(r, keyField).toLongLong());
        // A position other than 0 is kept, so of several records with one key the first is used.
        // Positions count from 1, unlike r.
        if (it == positions.end() || *it != 0) continue;
        *it = r + 1;
        ++found;
    }
    try {
        shell::InTransaction(cn, transLevel, [&] {
            // The salesmen the save names anew, held against a delete or a recode until the commit.
            QStringList named;
            services::ShownNames shown;
            for (const auto& [r, id] : marked) {
                const int at = positions.value(id);
                if (at == 0) continue;
                list.SetAbsolutePosition(at);
                const QString key = QString::number(id);
                // Only the first row of a key records the old values. By a second row the record
                // already holds what the first one set, and the check after a failure would
                // compare with that.
                if (!read.contains(key))
                    read.insert(key, {list.Text(QStringLiteral("Invoice_id")),
                                      list.Value(QStringLiteral("DeliverymanId")),
                                      list.Value(QStringLiteral("Deliveryman"))});
                const QString salesman =
                    idCol < 0 ? QString() : ui::LeftChars(grid.TextMatrix(r, idCol), kCut);
                const QString name =
                    nameCol < 0 ? QString() : ui::LeftChars(grid.TextMatrix(r, nameCol), kCut);
                // Must run before SetValue, which would make both sides equal. Only a changed code
                // has to be still listed; a receipt keeping its old salesman does not. A null code
                // reads as empty text and equals an empty cell.
                if (list.Value(QStringLiteral("DeliverymanId")).toString() != salesman) {
                    named << salesman;
                    shown.insert(salesman, name);
                }
                list.SetValue(QStringLiteral("DeliverymanId"), salesman);
                list.SetValue(QStringLiteral("Deliveryman"), name);
            }
            // The desk's own user and the salesmen named anew, held in one order as a delete of users holds
            // them.
            services::HoldSessionUser(cn, named);
            services::HoldListed(cn, services::listed::Salesman(), named, shown);
            // Code and name are one pair: a receipt whose code or name changed meanwhile is not written.
            list.SetComparedFields({QStringLiteral("DeliverymanId"), QStringLiteral("Deliveryman")});
            // Up to here the new values were only pending in the list; this sends them, after the
            // salesmen are held and the compared fields are set.
            list.UpdateBatch();
        });
    } catch (db::Error& e) {
        // Done for any database error, before its number is looked at, so that the list does not
        // carry values that were not stored into a later save.
        list.CancelBatch();
        if (e.Number != db::ErrRowNotFound) throw;
        // The receipt another workstation changed or removed since the list was read.
        for (auto it = read.cbegin(); it != read.cend(); ++it) {
            db::Recordset now;
            now.Open(cn,
                     QStringLiteral("SELECT DeliverymanId, Deliveryman FROM fz_ao_invoice WHERE UserId = ?"),
                     {it.key()});
            // Stricter than the comparison in the save: null and empty text count as different
            // here, so a code changed from null to "" is seen as a change.
            const auto same = [](const QVariant& a, const QVariant& b) {
                return a.isNull() == b.isNull() && (a.isNull() || a.toString() == b.toString());
            };
            if (now.RecordCount() == 1 && same(now.Value(0), it->id) && same(now.Value(1), it->name))
                continue;
            // The error number is kept so that callers can still tell this case by it. The hash
            // has no fixed order, so if several receipts changed, any one of them may be named.
            throw db::Error(e.Number, QStringLiteral("收据 %1 已被其他用户修改或删除。").arg(it->number),
                            QStringLiteral("ReceiptQuery"));
        }
        // Each receipt reads as before, so there is none to name and the first error goes on
        // unchanged.
        throw;
    }
}

} // namespace cashier
