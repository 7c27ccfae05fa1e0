/*
 * Stores examination orders: a header row, the item lines and, for a person without an archive
 * number, a new archive row. Save first checks amounts, age and texts, then works inside one
 * transaction: it holds the listed codes, reads the fee items, draws the numbers and inserts. The
 * steps pass their results along in a Written record, which joins the order as entered with its
 * drawn numbers and its cost totals. The insert steps take lists, so one order or a group sharing
 * the same lines goes the same way. A refusal is thrown as a db::Error whose text is meant for the
 * user.
 */
#include "registration/RegistrationSave.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transactions.h"
#include "platform/ui/VbText.h"
#include "registration/RegistrationRules.h"
#include "services/ColumnAmount.h"
#include "services/ColumnValues.h"
#include "services/ListedCode.h"
#include "shell/Mdl_Main.h"
#include "shell/UnsettledSave.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <optional>
#include <vector>

namespace registration {

namespace {

// The old runtime's "type mismatch": a text that should be a number.
constexpr int kTypeMismatch = 13;

db::Error failure(int number, const QString& description) {
    return db::Error(number, description, QStringLiteral("RegistrationSave"));
}

// How a failure names a line: by its grid number when it has one.
QString lineName(const RegistrationOrder::Line& line, const QString& cell) {
    // A row of zero or less means the line has no grid number; CheckAmounts and InsertLines put
    // its list position plus one there first, so their messages can still point at a line.
    return line.row > 0 ? QStringLiteral("第%1行%2").arg(line.row).arg(cell) : cell;
}

// A typed quantity, price or total as its column stores it (checked by CheckAmounts before the save).
QString amount(const QString& text, const QString& what) {
    return services::StoredAmount(text, services::kAmountColumn, what, services::AmountSign::NotNegative);
}
// A price copied from the fee item, or a sum of them.
QString amount(double value, const QString& what) {
    // Passes no sign rule of its own, unlike the overload for typed text.
    return services::StoredAmount(value, services::kAmountColumn, what);
}

// A text an order writes: its box or cell, and its column in the archive (a new person's) and in the header.
struct WrittenText {
    // A pointer to the order's field, so that one loop can walk all the texts instead of repeating
    // the check for each.
    QString RegistrationOrder::*member;
    const char* label;
    const char* archive; // nullptr: not in the archive row
    const char* header;
    bool person; // one person's, named by its row in a persons' grid
};

// The position of an entry ties it to its columns in writtenColumns(), and it also sets which
// refusal the user sees first, since checking stops at the first one. A text newly written to the
// header or the archive needs its entry here to be checked before the save.
const WrittenText kWrittenTexts[] = {
    {&RegistrationOrder::infoId, "档案号", nullptr, "Info_id", true},
    {&RegistrationOrder::barCode, "条码号", nullptr, "bar_id", true},
    {&RegistrationOrder::buyer, "姓名", "Buyer", "Buyer", true},
    {&RegistrationOrder::sexText, "性别", "CheckSex", "CheckSex", true},
    {&RegistrationOrder::sexCode, "性别代码", "check_gender_id", "check_gender_id", true},
    {&RegistrationOrder::maritalText, "婚姻", "check_marital", "check_marital", true},
    {&RegistrationOrder::maritalCode, "婚姻代码", "check_marital_id", "check_marital_id", true},
    {&RegistrationOrder::gzdw, "工作单位", "Gzdw", "Gzdw", true},
    {&RegistrationOrder::sfzNo, "身份证", "SFZNo", "SFZNo", true},
    {&RegistrationOrder::dz, "地址", "DZ", "DZ", true},
    {&RegistrationOrder::tel, "电话", "Tel", "Tel", true},
    {&RegistrationOrder::moveTel, "移动电话", "MoveTel", "MoveTel", true},
    {&RegistrationOrder::remark, "备注", "Remark", "remark", true},
    {&RegistrationOrder::vipId, "VIP付款号", nullptr, "vip_id", false},
    {&RegistrationOrder::clientId, "体检团体的编码", "Client_id", "Client_id", false},
    {&RegistrationOrder::clientName, "体检团体", "Client_Name", "Client_Name", false},
    {&RegistrationOrder::checkType, "体检类型的编码", nullptr, "recipe_type", false},
    {&RegistrationOrder::packageCode, "体检套餐的编码", nullptr, "reg_type", false},
    {&RegistrationOrder::deliveryman, "业务员", nullptr, "Deliveryman", false},
    {&RegistrationOrder::deliverymanId, "业务员的编码", nullptr, "DeliverymanId", false},
    {&RegistrationOrder::checkDate, "体检日期", nullptr, "check_time", false},
    {&RegistrationOrder::specId, "加入的套餐的编码", nullptr, "Spec_id", false},
    {&RegistrationOrder::specName, "加入的套餐", nullptr, "Spec_Name", false},
};

// Each written text's columns, found in the schema once for every order and row after.
struct WrittenColumns {
    // `archive` stays empty for a text that has no archive column, mirroring the nullptr in the
    // table above.
    services::ColumnOf header;
    std::optional<services::ColumnOf> archive;
};

// The static is filled on the first call and shared from then on. Should filling it throw, nothing
// is kept and the next call tries again.
const std::vector<WrittenColumns>& writtenColumns() {
    static const std::vector<WrittenColumns> columns = [] {
        std::vector<WrittenColumns> found;
        for (const WrittenText& t : kWrittenTexts) {
            // One entry is pushed for each written text, without skipping, because TextRefusal
            // uses the same index for both tables.
            found.push_back(
                {services::ColumnOf(QStringLiteral("fz_med_out"), QLatin1String(t.header)), std::nullopt});
            if (t.archive)
                found.back().archive.emplace(QStringLiteral("fz_ao_info"), QLatin1String(t.archive));
        }
        return found;
    }();
    return columns;
}

} // namespace

// Gives the first refusal, or an empty text when all fit. An empty archive number marks a new
// person, whose texts go to two tables: a name that fits the header but not the archive is still
// refused.
QString RegistrationSave::TextRefusal(const RegistrationOrder& order, int row, bool barCodeWritten) {
    const bool newPerson = order.infoId.isEmpty();
    const std::vector<WrittenColumns>& columns = writtenColumns();
    for (std::size_t i = 0; i < std::size(kWrittenTexts); ++i) {
        const WrittenText& t = kWrittenTexts[i];
        // Without a typed bar code the save draws one and ignores what the order holds, so that
        // text must not cause a refusal.
        if (t.member == &RegistrationOrder::barCode && !barCodeWritten) continue;
        // Named only when refused: most rows of a large group are never.
        const auto name = [&t, row] {
            // The labels are UTF-8 literals with Chinese characters and need fromUtf8; the column
            // names are plain ASCII, for which QLatin1String is enough.
            const QString label = QString::fromUtf8(t.label);
            return t.person && row > 0
                       ? services::ValueNaming{QStringLiteral("第%1行%2").arg(row).arg(label),
                                               QStringLiteral("请在人员表格中改正这一格后再提交。")}
                       : services::ValueNaming{label, QStringLiteral("请改正后再提交。")};
        };
        // The dot binds tighter than the pointer-to-member operator, so this reads the order's
        // field that t.member points at.
        const QString& text = order.*t.member;
        QString refusal = services::TextRefusal(columns[i].header, text, name);
        if (refusal.isEmpty() && newPerson && columns[i].archive)
            refusal = services::TextRefusal(*columns[i].archive, text, name);
        if (!refusal.isEmpty()) return refusal;
    }
    return {};
}

// The throwing form of TextRefusal, for use where a refusal must end the save. Row 0 stands for an
// order outside a persons' grid and leaves the row number out of the message.
void RegistrationSave::HoldTexts(const RegistrationOrder& order, int row, bool barCodeWritten) {
    const QString refusal = TextRefusal(order, row, barCodeWritten);
    if (!refusal.isEmpty()) throw failure(db::ErrBadArgument, refusal);
}

// Text that does not read as a number is an error here and never counts as zero.
double RegistrationSave::Number(const QString& text, const QString& what) {
    const std::optional<double> v = ui::ReadNumber(text);
    if (!v) throw failure(kTypeMismatch, QStringLiteral("%1不是有效的数字：%2").arg(what, text));
    return *v;
}

// Runs before the transaction, so a bad amount is reported before a row is held or a number drawn.
// InsertLines and InsertHeaders convert the same texts again when they write them.
void RegistrationSave::CheckAmounts(const QList<RegistrationOrder::Line>& lines, const QString& totCount,
                                    const QString& retailTotal, const QString& gatheringTotal) {
    // A quantity, price or total below zero would be charged as it stands and printed as a negative sum;
    // one beyond its column is refused, not stored unrounded or failed by the server.
    const auto notNegative = [](const QString& text, const QString& what) {
        // The sign is tested before the column's limits, so "-5" gets the message about being
        // below zero, and "abc" has already failed in Number.
        if (Number(text, what) < 0)
            throw failure(db::ErrBadArgument, QStringLiteral("%1小于零：%2").arg(what, text.trimmed()));
        // Called for its check alone; the converted text is dropped.
        amount(text, what);
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        RegistrationOrder::Line line = lines.at(i);
        // Lines without an item code are not stored, as ItemLinesOf passes over them too, so
        // whatever their cells hold is not judged.
        if (line.itemId.trimmed().isEmpty()) continue;
        // `line` is a copy, so the number filled in serves the messages and leaves the order
        // unchanged.
        if (line.row <= 0) line.row = int(i) + 1;
        notNegative(line.quantity, lineName(line, QStringLiteral("数量")));
        notNegative(line.retailPrice, lineName(line, QStringLiteral("定价")));
        notNegative(line.gatheringPrice, lineName(line, QStringLiteral("收费价")));
    }
    notNegative(totCount, QStringLiteral("项目数量"));
    notNegative(retailTotal, QStringLiteral("体检金额"));
    notNegative(gatheringTotal, QStringLiteral("收费金额"));
}

// A blank age becomes a null of type double, so the column is left without a value instead of
// holding 0. An age that is given comes back as the text HoldAge settled on, not as typed.
QVariant RegistrationSave::Age(const QString& text, const QString& what) {
    if (text.trimmed().isEmpty()) return QVariant(QMetaType(QMetaType::Double));
    // Called for its error only: text that is no number fails here as a type mismatch, before the
    // range is looked at.
    Number(text, what);
    // Held to the archive's and the order's column: never below zero, never beyond it, two places.
    const services::HeldAmount held = services::HoldAge(text, what);
    if (!held.held()) throw failure(db::ErrBadArgument, held.refusal);
    return held.text;
}

namespace {
// A line's code that names no fee item.
db::Error noSuchItem(const QString& code) {
    // Shared by the single look-up and the lines of a save, so both tell the user the same thing.
    return failure(db::ErrNoCurrentRecord,
                   QStringLiteral("收费项目中没有编码为“%1”的项目，它可能已被删除或改了编码！\n请删除这一行，"
                                  "用[编码查询]重新选择项目后再提交。")
                       .arg(code));
}

// The fee items of the codes, read a statement's worth of codes at a time; a code several items share is
// the one of the first class.
QHash<QString, RegistrationSave::FeeItem> feeItems(db::Connection& cn, const QStringList& codes) {
    // A code without an item is simply absent from the result; the callers turn that into
    // noSuchItem.
    QHash<QString, RegistrationSave::FeeItem> items;
    db::InChunks(
        cn, QVariantList(codes.begin(), codes.end()), [&](const QVariantList& some, const QString& marks) {
            db::Recordset rs;
            rs.Open(cn,
                    QStringLiteral("SELECT item_id, item_name, retail_unit, buy_price, trade_price FROM "
                                   "fz_pb_itemmain_view_itemclass WHERE item_id IN (%1) ORDER BY class_id")
                        .arg(marks),
                    some);
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                const QString id = rs.Text(QStringLiteral("item_id"));
                // Rows come sorted by class, so the first one met for a code stays: an item listed
                // under classes 2 and 5 keeps the row of class 2, and the later one is passed
                // over.
                if (items.contains(id)) continue;
                RegistrationSave::FeeItem item;
                item.id = id;
                item.name = rs.Text(QStringLiteral("item_name"));
                // A line always has a unit: an item stored without one gives the empty text.
                item.unit = rs.Text(QStringLiteral("retail_unit"));
                if (item.unit.isNull()) item.unit = db::EmptyText;
                item.buyPrice = rs.Value(QStringLiteral("buy_price")).toDouble();
                item.tradePrice = rs.Value(QStringLiteral("trade_price")).toDouble();
                items.insert(id, item);
            }
        });
    return items;
}
} // namespace

// Goes through the same read as a save, so an item shared by several classes resolves to the same
// row in both. The code is used as passed, without trimming.
RegistrationSave::FeeItem RegistrationSave::LookUpItem(db::Connection& cn, const QString& code) {
    const QHash<QString, FeeItem> items = feeItems(cn, {code});
    const auto it = items.constFind(code);
    if (it == items.constEnd()) throw noSuchItem(code);
    return *it;
}

// Pairs each line that has a code with its fee item, keeping the order of the lines. The totals
// are added to, not set, so the caller must start them at zero; an item standing on two lines is
// added twice.
QList<RegistrationSave::ItemLine> RegistrationSave::ItemLinesOf(db::Connection& cn,
                                                                const QList<RegistrationOrder::Line>& lines,
                                                                double& buyTotal, double& tradeTotal) {
    // Every item of the lines in one read, whatever their number.
    QStringList codes;
    // The set drops repeated codes while the list keeps the order of first appearance: A, B, A
    // asks for A and B once each.
    QSet<QString> seen;
    for (const RegistrationOrder::Line& line : lines) {
        const QString code = line.itemId.trimmed();
        if (!code.isEmpty() && !seen.contains(code)) {
            seen.insert(code);
            codes << code;
        }
    }
    const QHash<QString, FeeItem> items = feeItems(cn, codes);
    QList<ItemLine> found;
    for (const RegistrationOrder::Line& line : lines) {
        const QString code = line.itemId.trimmed();
        if (code.isEmpty()) continue;
        const auto item = items.constFind(code);
        // One missing item ends the whole save; no line is dropped silently.
        if (item == items.constEnd()) throw noSuchItem(code);
        found << ItemLine{*item, line};
        buyTotal += item->buyPrice;
        tradeTotal += item->tradePrice;
    }
    return found;
}

// Gathers the codes of all orders into one list per kind, so a group is held by a single call.
// When several codes are stale, the first in the order of `named` is reported, and fee items come
// last.
void RegistrationSave::HoldCodes(db::Connection& cn, const QList<Written>& orders,
                                 const QList<RegistrationOrder::Line>& lines, services::HeldCodes& held) {
    using namespace services;
    // Each code with the text its box showed (none for the archive number, which is shown as it is), in the
    // order a refusal names them.
    const struct {
        // `code` and `shown` point at fields of the order, which lets one loop gather six kinds of
        // code.
        const Listed* list;
        QString RegistrationOrder::*code;
        QString RegistrationOrder::*shown;
    } named[] = {{&listed::CheckType(), &RegistrationOrder::checkType, &RegistrationOrder::checkTypeName},
                 {&listed::Client(), &RegistrationOrder::clientId, &RegistrationOrder::clientName},
                 {&listed::Sex(), &RegistrationOrder::sexCode, &RegistrationOrder::sexText},
                 {&listed::Marital(), &RegistrationOrder::maritalCode, &RegistrationOrder::maritalText},
                 {&listed::Archive(), &RegistrationOrder::infoId, nullptr},
                 {&listed::Salesman(), &RegistrationOrder::deliverymanId, &RegistrationOrder::deliveryman}};
    QList<NamedCodes> lists;
    for (const auto& [list, member, shownBy] : named) {
        NamedCodes n{list, {}, {}};
        for (const Written& w : orders) {
            n.codes << w.order.*member;
            if (shownBy) n.shown.insert(w.order.*member, w.order.*shownBy);
        }
        lists << n;
    }
    // Fee items belong to the lines and not to a field of the order, so they are gathered apart
    // from the loop above. The codes are trimmed as in ItemLinesOf, so the code held is the code
    // looked up.
    NamedCodes items{&listed::FeeItem(), {}, {}};
    for (const RegistrationOrder::Line& line : lines)
        items.codes << line.itemId.trimmed();
    lists << items;
    // All at once, table by table in the one order of the tables and with the session's user, so that two
    // saves never wait on each other in a cycle; then judged.
    HoldListedCodes(cn, lists, held, true);
    for (const NamedCodes& n : lists)
        RefuseStale(n, held);
}

// Three orders with 20 lines make 60 ledger rows, yet only 3 order rows of 2 values and 20 line
// rows of 11 values are bound: 226 values instead of 660. With no orders or no lines there is
// nothing to do, and an empty VALUES list would not be valid SQL.
void RegistrationSave::InsertLines(db::Connection& cn, const QStringList& outIds,
                                   const QList<ItemLine>& lines) {
    if (outIds.isEmpty() || lines.isEmpty()) return;
    // Every order takes the same lines: the orders and the lines are bound once each and the statement
    // pairs them, in order and line order.
    const QString table = QStringLiteral("fz_med_out_ledger");
    const QStringList columns{QStringLiteral("item_id"),      QStringLiteral("item_name"),
                              QStringLiteral("item_spec"),    QStringLiteral("spec_id"),
                              QStringLiteral("in_num"),       QStringLiteral("in_unit"),
                              QStringLiteral("buy_price"),    QStringLiteral("trade_price"),
                              QStringLiteral("retail_price"), QStringLiteral("gathering_price")};
    // The leading mark carries the line's position and is cast to a number so that the sort puts
    // 10 after 9, which a sort as text would not.
    QStringList lineMarks{QStringLiteral("CAST(? AS INTEGER)")}, picked;
    for (int i = 0; i < columns.size(); ++i) {
        lineMarks << cn.valueMark(table, columns.at(i));
        // The columns of a VALUES list are named column1, column2 and so on. Column1 is the
        // position, so the ledger's columns start at 2: i = 0 picks l.column2 and i = 9 picks
        // l.column11.
        picked << QStringLiteral("l.column%1").arg(i + 2);
    }
    // An order's row has two values, its position for the sort and its number; the SELECT takes
    // the number as o.column2.
    const QString orderMarks =
        QStringLiteral("CAST(? AS INTEGER), ") + cn.valueMark(table, QStringLiteral("out_id"));
    QList<QVariantList> lineRows;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const FeeItem& item = lines.at(i).item;
        RegistrationOrder::Line line = lines.at(i).line;
        if (line.row <= 0) line.row = int(i) + 1;
        // The values follow lineMarks: the position first, then `columns` in their order. Name,
        // unit, cost and trade price come from the fee item as just read, while quantity, retail
        // price and charged price are those of the order's line.
        lineRows << QVariantList{i,
                                 item.id,
                                 item.name,
                                 line.itemSpec,
                                 line.specId,
                                 amount(line.quantity, lineName(line, QStringLiteral("数量"))),
                                 item.unit,
                                 amount(item.buyPrice, lineName(line, QStringLiteral("成本"))),
                                 amount(item.tradePrice, lineName(line, QStringLiteral("限价"))),
                                 amount(line.retailPrice, lineName(line, QStringLiteral("定价"))),
                                 amount(line.gatheringPrice, lineName(line, QStringLiteral("收费价")))};
    }
    const int perLine = int(lineMarks.size());
    // A statement binds its lines once and about as many order values again, within the engine's limit.
    const int linesPer = int(std::min<qsizetype>(lines.size(), 1000));
    // The lines take their share of the limit first and the orders, at two values each, get the
    // rest. If an engine allowed 32767 values, 1000 lines would use 11000 and leave room for
    // (32767 - 11000) / 2 = 10883 orders. The floor of 1 keeps this figure above zero when the
    // lines use up the limit.
    const int ordersPer = cn.dialect().rowsPerStatement(
        2, std::max(1, (cn.dialect().maxBoundValues() - linesPer * perLine) / 2));
    // The text stops inside an open parenthesis; the loop below adds the order rows, closes it and
    // opens the second list for the lines.
    const QString head =
        QStringLiteral("INSERT INTO %1 (out_id, %2) SELECT o.column2, %3 FROM (VALUES ")
            .arg(table, columns.join(QStringLiteral(", ")), picked.join(QStringLiteral(", ")));
    const QString lineRow = lineMarks.join(QStringLiteral(", "));
    // Each batch of lines is paired with all orders before the next begins. 2500 lines go as 1000,
    // 1000 and 500, so beyond 1000 lines an order's rows are spread over several statements.
    for (qsizetype firstLine = 0; firstLine < lines.size(); firstLine += linesPer) {
        const int nLines = int(std::min<qsizetype>(linesPer, lines.size() - firstLine));
        QVariantList lineValues;
        for (qsizetype i = firstLine; i < firstLine + nLines; ++i)
            lineValues += lineRows.at(i);
        for (qsizetype first = 0; first < outIds.size(); first += ordersPer) {
            const int n = int(std::min<qsizetype>(ordersPer, outIds.size() - first));
            QVariantList values;
            values.reserve(2 * n + lineValues.size());
            // The position runs on over the whole list rather than restarting in each batch; only
            // its order within one statement matters.
            for (qsizetype i = first; i < first + n; ++i)
                values << i << outIds.at(i);
            // Values are bound by place, so the lines must come after the orders, as their marks
            // do in the statement.
            values += lineValues;
            cn.ExecRepeated(head + db::Connection::repeatedRows(orderMarks, n) +
                                QStringLiteral(") o CROSS JOIN (VALUES ") +
                                db::Connection::repeatedRows(lineRow, nLines) +
                                QStringLiteral(") l ORDER BY o.column1, l.column1"),
                            values, {});
        }
    }
}

// Expects the drawn archive number in w.ids.infoId already. The order's own infoId stays empty for
// a new person, and that is what marks it as needing a row; known persons' archive rows are left
// untouched.
void RegistrationSave::InsertArchives(db::Connection& cn, const QList<Written>& orders,
                                      const RegistrationAudit& a, const QString& time) {
    QList<QVariantList> rows;
    for (const Written& w : orders) {
        if (!w.order.infoId.isEmpty()) continue;
        const RegistrationOrder& o = w.order;
        rows << QVariantList{w.ids.infoId, o.clientId,    o.clientName,  o.buyer,    a.officeId,
                             a.officeName, a.userCode,    a.userName,    time,       o.sexCode,
                             o.sexText,    o.maritalCode, o.maritalText, Age(o.age), o.gzdw,
                             o.sfzNo,      o.dz,          o.tel,         o.moveTel,  o.remark};
    }
    // In the order of their numbers, the one order every writer of the archive holds its rows in.
    std::stable_sort(rows.begin(), rows.end(), [](const QVariantList& a, const QVariantList& b) {
        // Here `a` and `b` are two rows, and this `a` hides the audit of the same name. The first
        // value of a row is its archive number, so that must stay in front.
        return db::Dialect::keyLess(a.first().toString(), b.first().toString());
    });
    // The archive's person columns, then the remark.
    cn.InsertRows(QStringLiteral("fz_ao_info"),
                  RegistrationRules::PersonColumns() + QStringList{QStringLiteral("Remark")}, rows);
}

// Needs the numbers and both cost totals in each Written, so it comes after ItemLinesOf and after
// the counters. The archive number and bar code are read from `ids`, because the order's own
// fields may be empty when they were drawn.
void RegistrationSave::InsertHeaders(db::Connection& cn, const QList<Written>& orders,
                                     const RegistrationAudit& a, const QString& time) {
    QList<QVariantList> rows;
    for (const Written& w : orders) {
        const RegistrationOrder& o = w.order;
        const Saved& ids = w.ids;
        rows << QVariantList{ids.outId,
                             ids.infoId,
                             ids.barId,
                             o.vipId,
                             o.checkType,
                             o.packageCode,
                             o.clientId,
                             o.clientName,
                             o.buyer,
                             o.deliveryman,
                             a.officeId,
                             a.officeName,
                             a.userCode,
                             a.userName,
                             time,
                             o.checkDate,
                             o.remark,
                             amount(o.totCount, QStringLiteral("项目数量")),
                             amount(w.buyTotal, QStringLiteral("成本合计")),
                             amount(w.tradeTotal, QStringLiteral("限价合计")),
                             amount(o.retailTotal, QStringLiteral("体检金额")),
                             amount(o.gatheringTotal, QStringLiteral("收费金额")),
                             o.sexCode,
                             o.sexText,
                             o.maritalCode,
                             o.maritalText,
                             Age(o.age),
                             o.gzdw,
                             o.sfzNo,
                             o.dz,
                             o.tel,
                             o.moveTel,
                             o.deliverymanId,
                             o.specId,
                             o.specName};
    }
    // Matched to the row values by place alone: the 35 names and the 35 values must be changed
    // together, or a value lands in its neighbour's column.
    static const QStringList columns =
        QStringLiteral("out_id, Info_id, bar_id, vip_id, recipe_type, reg_type, Client_id, Client_Name, "
                       "Buyer, Deliveryman, payout_office_id, payout_office, payout_oper_id, payout_oper, "
                       "payout_time, check_time, remark, tot_count, buy_price_tot, trade_price_tot, "
                       "retail_price_tot, gathering_price_tot, check_gender_id, CheckSex, check_marital_id, "
                       "check_marital, NL, Gzdw, SFZNo, DZ, Tel, MoveTel, DeliverymanId, Spec_id, Spec_Name")
            .split(QStringLiteral(", "));
    cn.InsertRows(QStringLiteral("fz_med_out"), columns, rows);
}

QStringList RegistrationSave::NewArchiveIds(db::Connection& cn, int count) {
    try {
        return shell::GetNextIds(cn, QStringLiteral("fz_ao_info_max_id"), QStringLiteral("MAX_id"), count);
    } catch (const db::Error& e) {
        // Only the counter's missing row gets the friendlier text; any other error goes on
        // unchanged, with its own number and message.
        if (e.Number != db::ErrNoCurrentRecord) throw;
        throw failure(
            db::ErrNoCurrentRecord,
            QStringLiteral("档案号计数表fz_ao_info_max_id中没有记录，不能生成档案号！\n请由系统管理员"
                           "检查数据库后再提交。"));
    }
}

// Builds the error and leaves the throwing to the caller. It must run inside the failing
// transaction, while the counter still shows the steps taken: a counter reading 10000 after one
// draw is reported as 9999. Once rolled back, the subtraction would be one draw too many.
db::Error RegistrationSave::BarCounterFull(db::Connection& cn, int drawn, bool typedInGrid) {
    db::Recordset rs;
    rs.Open(cn,
            QStringLiteral("SELECT MAX_ID, MAX_Length FROM fz_pb_Table_MaxId WHERE LOWER(Table_Name) = "
                           "LOWER(?)"),
            {QStringLiteral("fz_med_out_barId")});
    QString stored, length;
    // Without a counter row both texts stay empty and the message is still given.
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        // The counter read here was stepped by the failing save, which rolls the steps back.
        stored = QString::number(rs.Value(QStringLiteral("MAX_ID")).toLongLong() - drawn);
        length = rs.Text(QStringLiteral("MAX_Length")).trimmed();
    }
    return failure(
        db::ErrBadArgument,
        QStringLiteral("条码号已编到%1，再编%2个就超出了条码号的长度（%3位），不能再生成条码号！\n请由系统"
                       "管理员加长条码号的位数%4后再提交。")
            .arg(stored)
            .arg(drawn)
            .arg(length, typedInGrid ? QStringLiteral("，或在人员表格的[条码号]列中填写条码号") : QString()));
}

// With `typedBarCode` the order's bar code is stored as it stands; otherwise one is drawn. The
// result is the set of numbers the order was stored under, and a failure leaves by exception.
RegistrationSave::Saved RegistrationSave::Save(db::Connection& cn, const RegistrationOrder& order,
                                               const RegistrationAudit& audit, bool typedBarCode,
                                               quint8& transLevel) {
    CheckAmounts(order.lines, order.totCount, order.retailTotal, order.gatheringTotal);
    // Called for its check alone, so that a bad age fails before the transaction; the value itself
    // is worked out again for each insert.
    Age(order.age);
    HoldTexts(order, 0, typedBarCode);
    Saved saved;
    Written w;
    // `w` and `saved` live outside the lambda because they are read after it has ended. `saved` is
    // set as the last step, once the inserts have gone through.
    const auto save = [&] {
        w.order = order;
        services::HeldCodes held;
        HoldCodes(cn, {w}, order.lines, held);
        // Comes after HoldCodes, so the items are read while their rows are held, and it fills the
        // totals that InsertHeaders writes.
        const QList<ItemLine> lines = ItemLinesOf(cn, order.lines, w.buyTotal, w.tradeTotal);
        // The counters once every row the save may wait on is held, so a registration that waits keeps no
        // other desk from them. The time read with the order counter held: orders are stamped in the order
        // they are stored.
        QString time;
        w.ids.outId =
            shell::GetNextId(cn, QStringLiteral("fz_med_out_max_id"), QStringLiteral("MAX_id"), &time);
        InsertLines(cn, {w.ids.outId}, lines);
        w.ids.infoId = order.infoId;
        if (w.ids.infoId.isEmpty()) {
            // Drawn only for a new person, and put into `w` before InsertArchives, which reads it
            // there. The header written later carries the same number.
            w.ids.infoId = NewArchiveIds(cn, 1).value(0);
            InsertArchives(cn, {w}, audit, time);
        }
        if (typedBarCode) {
            // The counter is taken even though no number is drawn, so both branches go through the
            // counters in the same order: order, archive, bar code.
            shell::HoldTableMaxId(cn, QStringLiteral("fz_med_out_barId"));
            w.ids.barId = order.barCode;
        } else {
            w.ids.barId = shell::GetTableMaxId(cn, QStringLiteral("fz_med_out_barId"));
            // An empty result means the counter has no number left within its length; throwing
            // here undoes the rows already inserted in this transaction.
            if (w.ids.barId.isEmpty()) throw BarCounterFull(cn, 1, false);
        }
        InsertHeaders(cn, {w}, audit, time);
        saved = w.ids;
    };
    // The second lambda reads the order number when it is called, not now: it is still empty here
    // and is filled inside the transaction.
    shell::KeepDrawn([&] { shell::InTransaction(cn, transLevel, save); }, [&] { return w.ids.outId; });
    return saved;
}

} // namespace registration
