/*
 * Describes the package contents window and does its database work apart from any widget. The
 * configuration drives the list, tree and search, while the open functions each return a newly
 * opened record set that the caller owns. Saving takes the marked grid rows and passes them
 * through a batch save, with callbacks that say how a row is keyed, which new rows count and what
 * is written. Holds on the package and the fee items come before the column values, and a refusal
 * leaves as an exception through the caller's transaction.
 */
#include "dictionaries/ItemSpecLedgerRules.h"

#include "platform/db/Condition.h"
#include "platform/db/Error.h"
#include "platform/ui/TextCut.h"
#include "services/BatchSave.h"
#include "services/ColumnAmount.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"

#include <cmath>

namespace dictionaries {

namespace {

// Spliced into the package query as SQL text, so it has to stay a fixed list of column names.
const QString kPackageColumns = QStringLiteral("UserId, Item_type_id, Item_type, input_id, py, wb, UserDate, "
                                               "UserManage, UserManageName, Item_money, remark");

} // namespace

services::ListWindowConfig ItemSpecLedgerRules::Config() {
    services::ListWindowConfig c;
    c.windowName = QStringLiteral("Frm_ZdItemSpec_ledger");
    c.openMaximised = true;
    c.caption = QStringLiteral("体检套餐组合项目设置");
    // Rows are read from the view, which also carries item names and prices, while the table named
    // next is the one the save and the delete work on.
    c.table = QStringLiteral("fz_pb_view_Itemspec_ledger");
    c.baseTable = QStringLiteral("fz_pb_itemSpec_ledger");
    c.listColumns = {
        QStringLiteral("UserId"),       QStringLiteral("item_id"),      QStringLiteral("Spec_Id"),
        QStringLiteral("Spec_Name"),    QStringLiteral("retail_price"), QStringLiteral("reg_oper"),
        QStringLiteral("Reg_operName"), QStringLiteral("reg_date"),     QStringLiteral("up_oper"),
        QStringLiteral("Up_operName"),  QStringLiteral("up_date"),      QStringLiteral("item_type"),
        QStringLiteral("retail_unit"),  QStringLiteral("item_memo"),    QStringLiteral("item_name"),
        QStringLiteral("custom_id"),    QStringLiteral("py"),           QStringLiteral("wb"),
        QStringLiteral("buy_price"),    QStringLiteral("trade_price"),  QStringLiteral("retail_priceA")};
    c.orderColumn = QStringLiteral("Spec_Id");
    // Lines of one package share the same Spec_Id, so the item code is needed as a second key to
    // give them a settled order.
    c.moreOrderColumns = {QStringLiteral("item_id")};
    c.deleteTable = QStringLiteral("fz_pb_itemSpec_ledger");
    c.treeCaption = QStringLiteral("体检套餐(F4)");
    c.treeRoot = QStringLiteral("套餐名称");
    // The aliases give package rows the column names item_id and ITEM_NAME, the same ones the item
    // picker's class tree uses. The statement has one placeholder, so whoever runs it must bind
    // exactly one value, the item_type.
    c.treeSql =
        QStringLiteral("SELECT UserId, Item_type_id AS item_id, Item_type AS ITEM_NAME, input_id, "
                       "CAST(? AS VARCHAR(2)) AS item_type, py, wb, UserDate, UserManage, UserManageName, "
                       "Item_money, remark FROM fz_pb_itemSpec ORDER BY Item_type_id");
    // The lines of the chosen package only: package 01 is not package 011.
    c.prefixColumn = QStringLiteral("Spec_Id");
    c.exactPrefix = true;
    c.quickLabel = QStringLiteral("简码");
    c.quickLookup = true;
    c.quickColumns = {QStringLiteral("item_id"), QStringLiteral("item_name"), QStringLiteral("custom_id"),
                      QStringLiteral("py")};
    c.rowFields = {
        QStringLiteral("userId"),        QStringLiteral("Spec_Name"),   QStringLiteral("item_id"),
        QStringLiteral("item_name"),     QStringLiteral("item_type"),   QStringLiteral("retail_unit"),
        QStringLiteral("buy_price"),     QStringLiteral("trade_price"), QStringLiteral("retail_price"),
        QStringLiteral("retail_priceA"), QStringLiteral("Reg_date"),    QStringLiteral("Reg_oper"),
        QStringLiteral("Reg_operName"),  QStringLiteral("Up_date"),     QStringLiteral("Up_oper"),
        QStringLiteral("Up_operName")};
    c.printTitle = QStringLiteral("体检套餐组合项目字典");
    c.shownButtons = {QStringLiteral("cmdAdd"),     QStringLiteral("cmdEdit"),  QStringLiteral("cmdDelete"),
                      QStringLiteral("CmdSaveXls"), QStringLiteral("cmdQuery"), QStringLiteral("cmdPrint"),
                      QStringLiteral("CmdExit")};
    c.queryFields = {{QStringLiteral("编码"), QStringLiteral("item_id")},
                     {QStringLiteral("名称"), QStringLiteral("item_name")},
                     {QStringLiteral("数字码"), QStringLiteral("custom_id")},
                     {QStringLiteral("拼音码"), QStringLiteral("PY")},
                     {QStringLiteral("创建时间"), QStringLiteral("reg_date"), QStringLiteral("D")},
                     {QStringLiteral("操作员"), QStringLiteral("Reg_operName")}};
    // While lines are added or edited the chosen package stays.
    c.nodeMovesRow = false;
    return c;
}

// The code is bound as a value, and only the fixed column list is put into the text. An unknown
// code gives an open record set without rows, not a null pointer.
std::unique_ptr<db::Recordset> ItemSpecLedgerRules::OpenPackage(db::Connection& cn, const QString& code) {
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(
        cn,
        QStringLiteral("SELECT DISTINCT %1 FROM fz_pb_itemSpec WHERE Item_type_id = ? ORDER BY Item_type_id")
            .arg(kPackageColumns),
        {code});
    return rs;
}

std::unique_ptr<db::Recordset> ItemSpecLedgerRules::OpenItemLookup(db::Connection& cn) {
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(cn,
             QStringLiteral("SELECT item_name, item_id, py, custom_id FROM fz_pb_itemmain_view_itemmainZD "
                            "ORDER BY item_id"));
    return rs;
}

// The percent sign is added after the escaping, so it alone acts as a wildcard. Area 01 becomes
// the pattern 01%, which finds 01 and 0102 but not 10; an empty area becomes a bare % and finds
// every item whose class_sort_id is not null.
std::unique_ptr<db::Recordset> ItemSpecLedgerRules::OpenItemPick(db::Connection& cn, const QString& area) {
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(cn,
             QStringLiteral(
                 "SELECT class_name, item_id, item_name, custom_id, py, item_spec, item_type, retail_unit, "
                 "buy_price, trade_price, retail_price, retail_base, small_unit, class_id "
                 "FROM fz_pb_itemmain_view_itemclass WHERE class_sort_id LIKE ? ESCAPE '\\' "
                 "ORDER BY item_id"),
             {db::escapeLikePattern(area) + QLatin1Char('%')});
    return rs;
}

namespace {
// A line's fee item gone since it was picked: told in this window's words, where another item is picked by
// typing its code into the line's entry column (the line cannot be deleted while it is edited).
const services::Listed& lineItem() {
    // Built once from a copy of the general fee item entry, so the changed wording stays in this
    // window. Its address is handed to the batch save below, which is why it has to be a static
    // object and not a temporary.
    static const services::Listed l = [] {
        services::Listed l = services::listed::FeeItem();
        l.stale =
            QStringLiteral("收费项目“%1”已被删除或改了编码，未能保存！\n请在这一行的“输入编码”中输入另一个"
                           "项目的编码并回车，选定项目后再保存。");
        return l;
    }();
    return l;
}
} // namespace

QString ItemSpecLedgerRules::Price(const QString& text, const QString& what) {
    // A line's price is what registration charges for the item by default: never below zero.
    const services::HeldAmount held =
        services::HoldLeadingAmount(text, services::kAmountColumn, what, services::AmountSign::NotNegative);
    // Thrown and not returned, so a bad price met while a line is being written ends the whole
    // save instead of skipping that line.
    if (!held.held()) throw services::Refused(held.refusal, QStringLiteral("Frm_ZdItemSpec_ledger"));
    return held.text;
}

namespace {
// How a refusal names a line: by its grid number and its item.
QString linePrice(const ItemSpecLedgerRules::MarkedLine& row) {
    const QString item = QStringLiteral("“%1”的套餐价格").arg(row.itemName.trimmed());
    return row.line > 0 ? QStringLiteral("第%1行").arg(row.line) + item : item;
}
} // namespace

void ItemSpecLedgerRules::Save(db::Connection& cn, db::Recordset& lines, const QList<MarkedLine>& rows,
                               const QString& specId, const Audit& audit, quint8& transLevel,
                               const QString& specName) {
    // A line's fee item, picked from a list read earlier, is still listed and held until the commit; so is
    // the package a new line goes into. Held for every line at once before the save's first write.
    const auto namedBy = [&](const MarkedLine& row, bool added) {
        // Only an added line names the package, because a changed line does not write its package
        // code. The package comes before the item, the same order in which the new-line writer
        // asks for them.
        QList<services::NamedCode> codes;
        if (added) codes.append({&services::listed::Package(), specId, specName});
        codes.append({&lineItem(), ui::LeftChars(row.itemId, 12), row.itemName});
        return codes;
    };
    // Judged by that hold as each line is written.
    const auto holdItem = [](services::BatchSave::Writer& to, const MarkedLine& row) {
        // The code is cut to 12 characters here exactly as where it is named and where it is
        // written. If one of the three cuts differed, the code checked would not be the code
        // stored: a 13-character code would be held whole but written short.
        services::HoldListed(to, {}, lineItem(), ui::LeftChars(row.itemId, 12), false, row.itemName);
    };
    // UserId identifies a stored line; a marked row brings it as its key, and an empty key stands
    // for a line added in the grid.
    const services::BatchSave save(
        {.table = QStringLiteral("fz_pb_itemSpec_ledger"), .keyField = QStringLiteral("UserId")});
    // The callbacks capture the arguments of this call by reference, so they are valid only while
    // the save below runs and must not be kept for later.
    const services::BatchSave::Member<MarkedLine> member{
        .key = [](const MarkedLine& row) { return row.key; },
        .takesNew = [](const MarkedLine& row) { return !row.itemName.trimmed().isEmpty(); },
        .writeNew =
            [&](services::BatchSave::Writer& to, const MarkedLine& row) {
                // A line belongs to a package: none is stored while no package is chosen.
                if (specId.isEmpty())
                    throw db::Error(db::ErrBadArgument,
                                    QStringLiteral("没有选择体检套餐，请先在左边选择套餐。"),
                                    QStringLiteral("Frm_ZdItemSpec_ledger"));
                // The package is asked for before any column is set, so a package deleted in the
                // meantime is reported as such and no line is left pointing to it.
                services::HoldListed(to, {}, services::listed::Package(), specId, false, specName);
                holdItem(to, row);
                to.Set(QStringLiteral("item_id"), ui::LeftChars(row.itemId, 12));
                to.Set(QStringLiteral("Spec_id"), specId);
                to.Set(QStringLiteral("retail_price"), Price(row.price, linePrice(row)));
                // A new line gets the same user as creator and last editor, so the Up_ columns are
                // filled from the start.
                to.Set(QStringLiteral("Reg_oper"), audit.userCode);
                to.Set(QStringLiteral("Up_oper"), audit.userCode);
                to.Set(QStringLiteral("Reg_date"), to.Time());
                to.Set(QStringLiteral("Up_date"), to.Time());
            },
        .writeChanged =
            [&](services::BatchSave::Writer& to, const MarkedLine& row) {
                // A changed line may have been given another item, so the item is checked here too
                // and not only for new lines.
                holdItem(to, row);
                to.Set(QStringLiteral("item_id"), ui::LeftChars(row.itemId, 12));
                // Spec_id and the Reg_ columns are left out on purpose of the change: the line
                // stays in its package and keeps its creator, even if another package is selected.
                to.Set(QStringLiteral("retail_price"), Price(row.price, linePrice(row)));
                to.Set(QStringLiteral("Up_oper"), audit.userCode);
                to.Set(QStringLiteral("Up_date"), to.Time());
            },
        .named = namedBy,
    };
    // The transaction level is passed on by reference, so the caller's counter follows what the
    // batch save opens and closes.
    save.Save(cn, lines, member, rows, transLevel);
}

} // namespace dictionaries
