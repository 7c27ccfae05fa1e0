/*
 * Seeds the package, package-line, item and item-class tables with plain SQL and reads stored
 * values back the same way, so a test can check what the code under test has written without using
 * that code. Values go in as bound parameters. The helpers know a package by its code: its lines
 * carry that code in Spec_id, while UserId is a separate key, read back where a test needs it.
 */
#include "packages_support.h"

#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "shell/Mdl_Main.h"

namespace packagestest {

// The base fixture is set up first. 101 is also the area addEntryItems passes for its items,
// stored as class_sort_id.
void PackageDbTest::SetUp() {
    CodeListDbTest::SetUp();
    shell::App().DrSortId = QStringLiteral("101");
}

// input_id and py are derived from the code: 01 gives 019 and PY01. UserId is not in the insert,
// so a test asks packageKey for it.
void PackageDbTest::addPackage(const QString& code, const QString& name, const QVariant& price,
                               const QVariant& remark) {
    server().Execute(QStringLiteral("INSERT INTO fz_pb_itemSpec (Item_type_id, Item_type, input_id, py, "
                                    "Item_money, remark) VALUES (?, ?, ?, ?, ?, ?)"),
                     {code, name, code + QStringLiteral("9"), QStringLiteral("PY") + code, price, remark});
}

// The item's class is created when it is missing, below a top class 1 created in the same way, so
// several items can share a class.
void PackageDbTest::addItem(const QString& cls, const QString& area, const QString& code, const QString& name,
                            double buy, double trade, double retail, const QString& py) {
    auto missing = [&](const QString& c) {
        return server()
                   .Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemclass WHERE class_id = ?"), {c})
                   .toInt() == 0;
    };
    if (missing(QStringLiteral("1")))
        server().Execute(QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, "
                                        "class_sort_id) VALUES ('1', '收费项目', '0', '1')"));
    // Asked after the insert above: with cls 1 the row is already there and no second one is
    // tried.
    if (missing(cls))
        server().Execute(QStringLiteral("INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id, "
                                        "class_sort_id) VALUES (?, ?, '1', ?)"),
                         {cls, QStringLiteral("类别") + cls, area});
    server().Execute(
        QStringLiteral("INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, py, custom_id, "
                       "item_type, retail_unit, item_office, buy_price, trade_price, retail_price) "
                       "VALUES (?, ?, ?, ?, ?, '化验', '次', '10000003', ?, ?, ?)"),
        {cls, code, name, py, QStringLiteral("C") + code, buy, trade, retail});
}

void PackageDbTest::addEntryItems() {
    addItem(QStringLiteral("10001"), QStringLiteral("101"), QStringLiteral("10000001"),
            QStringLiteral("血压"), 2, 5, 5, QStringLiteral("XY"));
    addItem(QStringLiteral("10001"), QStringLiteral("101"), QStringLiteral("10000002"),
            QStringLiteral("血常规"), 10, 20, 20, QStringLiteral("XCG"));
    addItem(QStringLiteral("10001"), QStringLiteral("101"), QStringLiteral("10000003"),
            QStringLiteral("肝功能"), 30, 60, 60, QStringLiteral("GGN"));
    addPackage(QStringLiteral("01"), QStringLiteral("入职体检"), 150);
}

// One date fills both Reg_date and Up_date, and one operator both Reg_oper and Up_oper.
void PackageDbTest::addLine(const QString& spec, const QString& item, double price, const QString& regDate) {
    server().Execute(
        QStringLiteral("INSERT INTO fz_pb_itemSpec_ledger (Spec_id, item_id, retail_price, Reg_oper, "
                       "Reg_date, Up_oper, Up_date) VALUES (?, ?, ?, '1001', ?, '1001', ?)"),
        {spec, item, price, regDate, regDate});
}

QVariant PackageDbTest::packageKey(const QString& code) {
    return server().Scalar(QStringLiteral("SELECT UserId FROM fz_pb_itemSpec WHERE Item_type_id = ?"),
                           {code});
}

QVariant PackageDbTest::lineKey(const QString& spec, const QString& item) {
    return server().Scalar(
        QStringLiteral("SELECT UserId FROM fz_pb_itemSpec_ledger WHERE Spec_id = ? AND item_id = ?"),
        {spec, item});
}

// Sorted by item_id, so a test can compare with a fixed list; a package with no lines gives an
// empty list.
QStringList PackageDbTest::lineItems(const QString& spec) {
    db::Recordset rs;
    rs.Open(server(),
            QStringLiteral("SELECT item_id FROM fz_pb_itemSpec_ledger WHERE Spec_id = ? ORDER BY item_id"),
            {spec});
    QStringList out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        out << rs.Text(QStringLiteral("item_id"));
    return out;
}

// A column name cannot be bound as a parameter, so it is checked as an identifier before it goes
// into the text.
QVariant PackageDbTest::lineValue(const QString& spec, const QString& item, const QString& column) {
    return server().Scalar(
        QStringLiteral("SELECT %1 FROM fz_pb_itemSpec_ledger WHERE Spec_id = ? AND item_id = ?")
            .arg(db::Dialect::checkedIdentifier(column)),
        {spec, item});
}

QVariant PackageDbTest::packageValue(const QString& code, const QString& column) {
    return server().Scalar(QStringLiteral("SELECT %1 FROM fz_pb_itemSpec WHERE Item_type_id = ?")
                               .arg(db::Dialect::checkedIdentifier(column)),
                           {code});
}

} // namespace packagestest
