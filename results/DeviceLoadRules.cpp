#include "results/DeviceLoadRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/FailureKind.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transactions.h"
#include "services/ColumnValues.h"
#include "services/ListedCode.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <cmath>
#include <concepts>

namespace results {

namespace {

constexpr int DeviceKind = 0;
// The numbers a message lists before it only counts the rest.
constexpr int kListedNumbers = 20;

// One value record of the device as stored text; Null stays Null.
struct DeviceValue {
    QVariant checkId, itemId, itemName, value, valueA;
};

QVariant text(const db::Recordset& rs, const QString& field) {
    const QVariant v = rs.Value(field);
    return v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v.toString());
}

// A number written as a number: digits with an optional sign, fraction and exponent.
bool isNumber(const QString& t) {
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(t).hasMatch();
}

// A number that compares exactly as a number: a whole number of 64 bits, or one that a double holds (no
// more than 15 digits before its exponent), so that a neighbouring number is never taken for it.
bool isExactNumber(const QString& t) {
    if (!isNumber(t)) return false;
    bool whole = false;
    t.toLongLong(&whole);
    if (whole) return true;
    int digits = 0;
    for (QChar c : t) {
        if (c == u'e' || c == u'E') break;
        if (c.isDigit()) ++digits;
    }
    return digits <= 15;
}

// How the device's Check_id is compared with an examination number, whatever type the device keeps it in
// (a text, a fixed-width text padded with blanks, a whole number, a real, or on SQLite no type at all): a
// number compares as a number, any other number as the device's text without its padding. The number is
// always bound.
class NumberMatch {
public:
    explicit NumberMatch(db::Connection& device) : device_(device) {}

    // The condition appended to the statement for the number, and its bound values; none when no row of the
    // device can hold the number (a text in a numeric column).
    std::optional<std::pair<QString, QVariantList>> condition(const QString& statement,
                                                              const QString& number) {
        const QString& type = device_.params().serverType;
        if (type == u"access") {
            // The cast's numeric affinity converts a text or untyped value that looks like a number before
            // the comparison, and still lets an index on a numeric column find the rows.
            if (isExactNumber(number))
                return {{QStringLiteral(" WHERE Check_id = CAST(? AS NUMERIC)"), {number}}};
            return {{QStringLiteral(" WHERE TRIM(Check_id) = ?"), {number}}};
        }
        if (type != u"sql") return {{QStringLiteral(" WHERE Check_id = ?"), {number}}};
        // PostgreSQL types the bound value as the column: a numeric column takes the number as it is, a text
        // column is compared without its padding.
        switch (kind(statement)) {
        case Kind::Whole: {
            bool whole = false;
            const qlonglong n = number.toLongLong(&whole);
            if (whole) return {{QStringLiteral(" WHERE Check_id = ?"), {n}}};
            // A whole number written with a fraction of zeros ("2601.0").
            if (!isExactNumber(number)) return std::nullopt;
            const double d = number.toDouble();
            if (d != std::floor(d)) return std::nullopt;
            return {{QStringLiteral(" WHERE Check_id = ?"), {qlonglong(d)}}};
        }
        case Kind::Number:
            if (!isNumber(number)) return std::nullopt;
            return {{QStringLiteral(" WHERE Check_id = ?"), {number}}};
        case Kind::Text:
            break;
        }
        return {{QStringLiteral(" WHERE TRIM(Check_id) = ?"), {number}}};
    }

private:
    enum class Kind { Whole, Number, Text };
    // The type of the statement's Check_id, asked of the device once for each statement of a download.
    Kind kind(const QString& statement) {
        if (const auto it = kinds_.find(statement); it != kinds_.end()) return *it;
        const std::unique_ptr<db::Recordset> rs =
            db::Recordset::Opened(device_, statement + QStringLiteral(" WHERE 1 = 0"));
        const int field = rs->FieldIndex(QStringLiteral("Check_id"));
        Kind k = Kind::Text;
        switch (field < 0 ? QMetaType::UnknownType : rs->FieldType(field).id()) {
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            k = Kind::Whole;
            break;
        case QMetaType::Float:
        case QMetaType::Double:
            k = Kind::Number;
            break;
        default:
            break;
        }
        kinds_.insert(statement, k);
        return k;
    }

    db::Connection& device_;
    QHash<QString, Kind> kinds_;
};

// The value records of one examination from the device: its own statement for a first download, the fixed
// view for a repeated one. Read whole before the server is written, so that a failure of the device is told
// as the device's. The values are kept under the number they were read for, as its header is.
QList<DeviceValue> readValues(NumberMatch& match, db::Connection& device, const QString& statement,
                              const QString& checkId, DeviceLoadRules::Reading reading) {
    QList<DeviceValue> out;
    try {
        const auto condition = match.condition(statement, checkId);
        if (!condition) return out;
        std::unique_ptr<db::Recordset> rs =
            db::Recordset::Opened(device, statement + condition->first, condition->second);
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            // Every field is read, so that a statement without one is told.
            text(*rs, QStringLiteral("Check_id"));
            out.push_back({checkId, text(*rs, QStringLiteral("Item_Id")),
                           text(*rs, QStringLiteral("Item_Name")), text(*rs, QStringLiteral("item_value")),
                           text(*rs, QStringLiteral("item_valuea"))});
        }
    } catch (const db::Error& e) {
        throw DeviceLoadRules::DeviceText(e, reading, checkId);
    }
    return out;
}

// A failure that the device's database or its settings cannot cause: the device not answering, busy, out
// of memory or space.
bool notTheSettings(const db::Error& e) {
    if (e.Number == db::ErrClosed || e.Number == db::ErrServerUnreachable) return true;
    const QString& code = e.NativeCode;
    if (code.size() == 5) {
        for (const char* cls : {"08", "40", "53", "55", "57", "58"})
            if (code.startsWith(QLatin1String(cls))) return true;
        return false;
    }
    bool ok = false;
    const int native = code.toInt(&ok);
    if (!ok) return false;
    switch (native & 0xff) {
    case 5:  // busy
    case 6:  // locked
    case 7:  // out of memory
    case 10: // input or output
    case 13: // full
    case 15: // lock protocol
        return true;
    default:
        return false;
    }
}

// The device tables' text columns, found in the schema once for every download after.
struct DeviceColumns {
    services::ColumnOf checkId, checkDate, checkName, checkOther, checkDoctor; // of fz_ch_Device_LoadData
    services::ColumnOf valueCheckId, itemId, itemName, itemValue, itemValueA;  // of its ledger
};

const DeviceColumns& deviceColumns() {
    static const DeviceColumns columns = [] {
        const auto header = [](const char* c) {
            return services::ColumnOf(QStringLiteral("fz_ch_Device_LoadData"), QLatin1String(c));
        };
        const auto ledger = [](const char* c) {
            return services::ColumnOf(QStringLiteral("fz_ch_Device_loadData_ledger"), QLatin1String(c));
        };
        return DeviceColumns{header("Check_id"),    header("check_Date"),   header("Check_Name"),
                             header("check_Other"), header("check_Doctor"), ledger("Check_id"),
                             ledger("item_id"),     ledger("item_name"),    ledger("item_value"),
                             ledger("item_valueA")};
    }();
    return columns;
}

QString examination(const QString& checkId) {
    return QStringLiteral("体检号 %1 ").arg(checkId);
}

// A device value held to its column of the device tables before it is stored: the refusal names the
// examination and the field (`what()`, asked only then); the user cannot change it here.
template <std::invocable What>
void holdDeviceText(const services::ColumnOf& column, const QVariant& value, What&& what) {
    if (value.isNull()) return;
    services::HoldText(column, value.toString(), [&] {
        return services::ValueNaming{
            what(), QStringLiteral("这一检查的数据来自设备，这里不能修改：请在设备上改正后重新下载，"
                                   "或不勾选这一行。没有存入任何检查。")};
    });
}

void holdHeader(const DeviceLoadRules::Ticked& row) {
    const DeviceColumns& c = deviceColumns();
    const auto of = [&row](const char* field) {
        return [&row, field] {
            return examination(row.check_id) + QStringLiteral("的") + QString::fromUtf8(field);
        };
    };
    holdDeviceText(c.checkId, row.check_id, [] { return QStringLiteral("体检号"); });
    holdDeviceText(c.checkDate, row.check_Date, of("检查日期"));
    holdDeviceText(c.checkName, row.check_Name, of("姓名"));
    holdDeviceText(c.checkOther, row.check_Other, of("其他"));
    holdDeviceText(c.checkDoctor, row.check_Doctor, of("检查医生"));
}

void holdValue(const QString& checkId, const DeviceValue& v) {
    const DeviceColumns& c = deviceColumns();
    const auto of = [&checkId](const char* field) {
        return [&checkId, field] {
            return examination(checkId) + QStringLiteral("的") + QString::fromUtf8(field);
        };
    };
    const auto ofItem = [&checkId, &v](const char* field) {
        return [&checkId, &v, field] {
            return examination(checkId) + QStringLiteral("项目 %1 的").arg(v.itemId.toString()) +
                   QString::fromUtf8(field);
        };
    };
    holdDeviceText(c.valueCheckId, v.checkId, of("结果所属的体检号"));
    holdDeviceText(c.itemId, v.itemId, of("项目编码"));
    holdDeviceText(c.itemName, v.itemName, ofItem("项目名称"));
    holdDeviceText(c.itemValue, v.value, ofItem("结果"));
    holdDeviceText(c.itemValueA, v.valueA, ofItem("附加结果"));
}

// The numbers among `numbers` (each once) that `table` holds rows of from the device, several numbers a
// statement: read for a whole download at once, as each number's own question would answer.
QSet<QString> heldOf(db::Connection& server, const QString& table, const QString& deviceId,
                     const QStringList& numbers) {
    QSet<QString> held;
    db::InChunks(
        server, QVariantList(numbers.begin(), numbers.end()),
        [&](const QVariantList& some, const QString& marks) {
            QSqlQuery q = server.exec(
                QStringLiteral("SELECT DISTINCT Check_id FROM %1 WHERE Device_id = ? AND Check_id IN (%2)")
                    .arg(db::Dialect::checkedIdentifier(table), marks),
                QVariantList{deviceId} + some);
            while (q.next())
                held.insert(q.value(0).toString());
        });
    return held;
}

const QString kHeaders = QStringLiteral("fz_ch_Device_LoadData");
const QString kLedger = QStringLiteral("fz_ch_Device_loadData_ledger");

// The headers downloaded before that take a new reading: each its own texts, all the same writer and time,
// several headers a statement.
void updateHeaders(db::Connection& server, const QString& deviceId,
                   const QList<DeviceLoadRules::Ticked>& rows, const DeviceLoadRules::Writer& writer,
                   const QString& time) {
    constexpr int kOwn = 5; // the number and the four texts of each header
    // PostgreSQL takes a value list's types from its first row: that row's values are cast to the columns'.
    const QString first = u'(' +
                          QStringList{server.valueMark(kHeaders, QStringLiteral("Check_id")),
                                      server.valueMark(kHeaders, QStringLiteral("check_Date")),
                                      server.valueMark(kHeaders, QStringLiteral("Check_Name")),
                                      server.valueMark(kHeaders, QStringLiteral("check_Other")),
                                      server.valueMark(kHeaders, QStringLiteral("check_Doctor"))}
                              .join(QStringLiteral(", ")) +
                          u')';
    const QString marks = QStringList(kOwn, QStringLiteral("?")).join(QStringLiteral(", "));
    const int per = server.dialect().rowsPerStatement(kOwn);
    for (qsizetype at = 0; at < rows.size(); at += per) {
        const int n = int(std::min<qsizetype>(per, rows.size() - at));
        QVariantList values{writer.SysManId, writer.SysManName, time, db::EmptyText};
        for (qsizetype i = at; i < at + n; ++i) {
            const DeviceLoadRules::Ticked& row = rows.at(i);
            values << row.check_id << row.check_Date << row.check_Name << row.check_Other << row.check_Doctor;
        }
        values << deviceId;
        QString list = first;
        if (n > 1) list += QStringLiteral(", ") + db::Connection::repeatedRows(marks, n - 1);
        server.ExecRepeated(
            QStringLiteral("UPDATE fz_ch_Device_LoadData SET check_Date = taken.column2, Check_Name = "
                           "taken.column3, check_Other = taken.column4, check_Doctor = taken.column5, "
                           "payout_oper_id = ?, payout_oper = ?, payout_time = ?, poison_id = ? "
                           "FROM (VALUES %1) AS taken "
                           "WHERE fz_ch_Device_LoadData.Check_id = taken.column1 "
                           "AND fz_ch_Device_LoadData.Device_id = ?")
                .arg(list),
            values, {});
    }
}

// The values of the numbers from the device, several numbers a statement.
void deleteValues(db::Connection& server, const QString& deviceId, const QStringList& numbers) {
    db::InChunks(server, QVariantList(numbers.begin(), numbers.end()),
                 [&](const QVariantList& some, const QString& marks) {
                     server.Execute(
                         QStringLiteral("DELETE FROM fz_ch_Device_loadData_ledger WHERE Device_id = ? AND "
                                        "Check_id IN (%1)")
                             .arg(marks),
                         QVariantList{deviceId} + some);
                 });
}

} // namespace

std::unique_ptr<db::Recordset> DeviceLoadRules::OpenDevices(db::Connection& server) {
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(server,
             QStringLiteral("SELECT a_name, a_id, UserId, ConnectionSource, SqlString, SqlStringLedger, "
                            "ServerType, DataSource, DataName, ServerUserID, PortOn "
                            "FROM fz_ch_device_setup WHERE logout = 0 AND Connect_Type = ?"),
             {DeviceKind});
    return rs;
}

std::unique_ptr<db::Recordset> DeviceLoadRules::OpenList(db::Connection& device, const QString& sqlString,
                                                         const QString& fromDate, const QString& endDate) {
    auto rs = std::make_unique<db::Recordset>();
    try {
        rs->Open(device,
                 QStringLiteral(" ") + sqlString +
                     QStringLiteral(" WHERE check_Date >= ? AND check_Date < ?"),
                 {fromDate, endDate});
    } catch (const db::Error& e) {
        throw DeviceText(e, Reading::List);
    }
    return rs;
}

db::Filter DeviceLoadRules::ListFilter(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return {};
    bool whole = false;
    const qlonglong n = t.toLongLong(&whole);
    if (whole) return db::Filter::equals(QStringLiteral("check_id"), n);
    bool number = false;
    const double d = t.toDouble(&number);
    if (number) return db::Filter::equals(QStringLiteral("check_id"), d);
    // No number is an examination number: a condition no row meets.
    return db::Filter::compare(QStringLiteral("check_id"), db::Filter::Lt, 0) &&
           db::Filter::compare(QStringLiteral("check_id"), db::Filter::Gt, 0);
}

DeviceLoadRules::Stored DeviceLoadRules::Store(db::Connection& server, quint8& level, db::Connection& device,
                                               const QString& deviceId, const QString& sqlStringLedger,
                                               const QList<Ticked>& ticked, const Writer& writer) {
    // A device that keeps its numbers in a fixed-width column gives them with blanks after: the number is
    // the text without them, compared, held and stored so.
    QList<Ticked> rows = ticked;
    for (Ticked& row : rows)
        row.check_id = row.check_id.trimmed();
    // The examinations' own texts are held to their columns before anything is written; their values as
    // each is read, before it is written, so a refusal rolls every examination back.
    for (const Ticked& row : rows)
        if (!row.check_id.isEmpty()) holdHeader(row);
    // The device is read before the server's transaction opens, so that no transaction waits on a device
    // (a session idle in its transaction for long is ended by the server). A number is read as its first
    // download or as a repeated one, by what the server holds; one that another desk downloaded between the
    // reading and the transaction is read the other way and the transaction run again.
    QStringList numbers;
    {
        QSet<QString> seen;
        for (const Ticked& row : rows)
            if (!row.check_id.isEmpty() && !seen.contains(row.check_id)) {
                seen.insert(row.check_id);
                numbers << row.check_id;
            }
    }
    NumberMatch match(device);
    QHash<QString, QList<DeviceValue>> firstReading, againReading;
    const auto read = [&](const QString& checkId, bool again) {
        QHash<QString, QList<DeviceValue>>& kept = again ? againReading : firstReading;
        if (kept.contains(checkId)) return;
        kept.insert(checkId,
                    again ? readValues(match, device,
                                       QStringLiteral("SELECT Check_id, item_id, item_name, item_value, "
                                                      "item_valuea FROM View_check_ledger"),
                                       checkId, Reading::ValuesAgain)
                          : readValues(match, device, sqlStringLedger, checkId, Reading::Values));
    };
    struct ReadAgain {};
    Stored result;
    for (;;) {
        {
            const QSet<QString> downloaded = heldOf(server, kHeaders, deviceId, numbers);
            for (const QString& number : numbers)
                read(number, downloaded.contains(number));
        }
        try {
            shell::InTransaction(server, level, [&] {
                result = {};
                // Nothing more is stored under a user deleted since the login.
                services::HoldSessionUser(server);
                QStringList held;
                for (const Ticked& row : rows)
                    held << row.check_id;
                // The examination records are held as a desk's result save holds its own, so a desk that
                // compares a line's device reading with the one its page showed sees no download store
                // another meanwhile. Held before the orders, in the order a rebuild of the items takes the
                // two; the records in their table's one order, as 审核 holds them.
                static const services::Listed records{QStringLiteral("fz_ch_CheckTable"),
                                                      QStringLiteral("out_id"), QStringLiteral("体检记录")};
                services::HoldListedOnly(server, records, held);
                // A reading is stored only under a number an order holds, and that order stays until the
                // commit: an order registered later under the same number is never offered another person's
                // reading.
                const QSet<QString> ordered =
                    services::HoldListedOnly(server, services::listed::Order(), held);
                const QString time = db::SaveTime(server);
                // What the server holds of the download's numbers, read at once while they are held.
                QStringList stored;
                for (const QString& number : numbers)
                    if (ordered.contains(number)) stored << number;
                const QSet<QString> downloaded = heldOf(server, kHeaders, deviceId, stored);
                // Each examination once, in the order ticked: what it becomes, its values held to their
                // columns before anything is written.
                enum class Fate { Unordered, WithoutValues, Replaced, New };
                struct Planned {
                    const Ticked* row;
                    Fate fate;
                    const QList<DeviceValue>* values = nullptr;
                };
                QList<Planned> plan;
                QStringList withoutValues;
                QSet<QString> done;
                for (const Ticked& row : rows) {
                    if (row.check_id.isEmpty() || done.contains(row.check_id)) continue;
                    done.insert(row.check_id);
                    if (!ordered.contains(row.check_id)) {
                        plan.push_back({&row, Fate::Unordered});
                        continue;
                    }
                    // Downloaded before from this device: its values are those of the device's view, and
                    // only a reading that gives values replaces the earlier one.
                    const bool before = downloaded.contains(row.check_id);
                    const QHash<QString, QList<DeviceValue>>& readings = before ? againReading : firstReading;
                    const auto reading = readings.constFind(row.check_id);
                    if (reading == readings.constEnd()) throw ReadAgain{};
                    if (before && reading->isEmpty()) {
                        plan.push_back({&row, Fate::WithoutValues});
                        withoutValues << row.check_id;
                        continue;
                    }
                    for (const DeviceValue& v : *reading)
                        holdValue(row.check_id, v);
                    plan.push_back({&row, before ? Fate::Replaced : Fate::New, &*reading});
                }
                // A reading without values keeps what the earlier download stored: it is told with those
                // that came without values, as keeping the earlier values when there are any.
                const QSet<QString> earlier = heldOf(server, kLedger, deviceId, withoutValues);
                QList<Ticked> replaced;
                QStringList replacedNumbers;
                QList<QVariantList> headers, values;
                for (const Planned& p : plan) {
                    const Ticked& row = *p.row;
                    switch (p.fate) {
                    case Fate::Unordered:
                        result.unordered << row.check_id;
                        continue;
                    case Fate::WithoutValues:
                        (earlier.contains(row.check_id) ? result.kept : result.empty) << row.check_id;
                        continue;
                    case Fate::Replaced:
                        replaced << row;
                        replacedNumbers << row.check_id;
                        break;
                    case Fate::New:
                        headers << QVariantList{deviceId,        row.check_Date,    row.check_id,
                                                row.check_Name,  row.check_Other,   row.check_Doctor,
                                                writer.SysManId, writer.SysManName, time,
                                                db::EmptyText};
                        break;
                    }
                    for (const DeviceValue& v : *p.values)
                        values << QVariantList{deviceId, v.checkId, v.itemId, v.itemName, v.value, v.valueA};
                    // A header without values gives result entry nothing: it is told, never counted as
                    // stored.
                    if (p.values->isEmpty())
                        result.empty << row.check_id;
                    else
                        ++result.stored;
                }
                // Written a statement's worth of rows at a time: the headers taking a new reading, their
                // earlier values, the new headers, then every value in the order read.
                updateHeaders(server, deviceId, replaced, writer, time);
                deleteValues(server, deviceId, replacedNumbers);
                server.InsertRows(kHeaders,
                                  {QStringLiteral("Device_id"), QStringLiteral("check_Date"),
                                   QStringLiteral("Check_id"), QStringLiteral("Check_Name"),
                                   QStringLiteral("check_Other"), QStringLiteral("check_Doctor"),
                                   QStringLiteral("payout_oper_id"), QStringLiteral("payout_oper"),
                                   QStringLiteral("payout_time"), QStringLiteral("poison_id")},
                                  headers);
                server.InsertRows(kLedger,
                                  {QStringLiteral("Device_id"), QStringLiteral("Check_id"),
                                   QStringLiteral("item_id"), QStringLiteral("item_name"),
                                   QStringLiteral("item_value"), QStringLiteral("item_valueA")},
                                  values);
            });
            return result;
        } catch (const ReadAgain&) {
        }
    }
}

std::optional<DeviceLoadRules::Stored>
DeviceLoadRules::LoadDeviceData(QWidget* owner, db::Connection& server, quint8& level, db::Connection& device,
                                const QString& deviceId, const QString& sqlStringLedger,
                                const QList<Ticked>& rows, const Writer& writer) {
    Stored stored;
    if (!shell::Guarded(
            owner, shell::Trap(QStringLiteral("存储失败！"), shell::Transactions(server, level)),
            [&] { stored = Store(server, level, device, deviceId, sqlStringLedger, rows, writer); }))
        return std::nullopt;
    return stored;
}

QString DeviceLoadRules::DoneText(const Stored& stored) {
    if (stored.Complete()) return QStringLiteral("数据下载完成");
    const auto listed = [](const QStringList& all) {
        QString numbers = all.mid(0, kListedNumbers).join(QStringLiteral("、"));
        if (all.size() > kListedNumbers) numbers += QStringLiteral(" 等 %1 个").arg(all.size());
        return numbers;
    };
    QStringList parts;
    if (stored.stored > 0)
        parts << QStringLiteral("数据下载完成，已存入 %1 个体检号的检查数据。").arg(stored.stored);
    if (!stored.unordered.isEmpty())
        parts << QStringLiteral("下列体检号没有体检登记，它们的检查数据没有存入：%1。\n\r请在设备上核对这些"
                                "体检号；体检登记之后再下载它们的检查数据。")
                     .arg(listed(stored.unordered));
    if (!stored.empty.isEmpty() || !stored.kept.isEmpty()) {
        QStringList without;
        if (!stored.empty.isEmpty())
            without << QStringLiteral(
                           "下列体检号在设备中没有读到检查数值，结果录入中没有它们的设备数据：%1。")
                           .arg(listed(stored.empty));
        if (!stored.kept.isEmpty())
            without << QStringLiteral("下列体检号在设备中没有读到检查数值，结果录入中仍是上次下载的设备数据："
                                      "%1。")
                           .arg(listed(stored.kept));
        parts << without.join(QStringLiteral("\n\r")) +
                     QStringLiteral("\n\r请在设备上核对这些体检号的检查已经完成并保存，再下载一次。");
    }
    return parts.join(QStringLiteral("\n\r"));
}

db::Error DeviceLoadRules::DeviceText(const db::Error& e, Reading reading, const QString& checkId) {
    if (e.IsConnectionLost()) {
        // The data layer's words speak of the server; it is the device that went.
        const QString line =
            (reading == Reading::List
                 ? QStringLiteral("读取设备的检查列表时与设备的数据库的连接断开了，列表没有读出。")
                 : QStringLiteral("读取设备中体检号 %1 的检查数值时与设备的数据库的连接断开了，本次下载的数据"
                                  "都没有存入。")
                       .arg(checkId)) +
            QStringLiteral("\n\r请检查网络是否连通、设备的数据库是否在运行，然后点[连接]重新连接设备，再读出"
                           "列表、勾选后重新下载。");
        return db::Error(e.Number, line, QStringLiteral("Device"), e.NativeCode);
    }
    QString line;
    const bool inUse = db::KindOf(e) == db::FailureKind::InUse;
    if (inUse) {
        // The device's own program holds its database while it writes a measurement.
        line = reading == Reading::List
                   ? QStringLiteral("设备的数据库正被设备的程序占用（锁定），列表没有读出。")
                   : QStringLiteral("设备的数据库正被设备的程序占用（锁定），读不出体检号 %1 的检查数值，"
                                    "本次下载没有存入。")
                         .arg(checkId);
        line += QStringLiteral("\n\r请等设备的程序保存完测量结果（或关闭设备的程序）后再试。");
    } else if (notTheSettings(e)) {
        line = reading == Reading::List
                   ? QStringLiteral("读取设备的检查列表时设备的数据库没有正常应答，列表没有读出。")
                   : QStringLiteral("读取设备中体检号 %1 的检查数值时设备的数据库没有正常应答，"
                                    "本次下载没有存入。")
                         .arg(checkId);
        line +=
            QStringLiteral("\n\r请检查设备的数据库能否连接（网络是否连通、设备的数据库是否在运行）后再试。");
    } else if (reading == Reading::List) {
        line = QStringLiteral(
            "设备的数据库或它的设置与程序读取的不一致，读不出检查列表。\n\r请检查设备设置中的数据库是否选对，"
            "列表语句是否从设备的表中读出 check_id、check_Name、check_Date、check_Doctor、check_Other "
            "这几列。");
    } else if (reading == Reading::Values) {
        line = QStringLiteral("设备的数据库或它的设置与程序读取的不一致，读不出体检号 %1 的检查数值，"
                              "本次下载没有存入。\n\r请检查设备设置中的数值语句是否从设备的表中读出 "
                              "Check_id、Item_Id、Item_Name、item_value、item_valuea 这几列。")
                   .arg(checkId);
    } else {
        line = QStringLiteral("设备的数据库与程序读取的不一致，读不出体检号 %1 再次下载的检查数值，"
                              "本次下载没有存入。\n\r下载过的体检号再下载时读设备数据库中的视图 "
                              "View_check_ledger：请检查设备的数据库中有这个视图，并且它有 "
                              "Check_id、Item_Id、Item_Name、item_value、item_valuea 这几列。")
                   .arg(checkId);
    }
    // The engine's own words follow: the line the data layer puts before them speaks of the server. A wait
    // given up (a lock, a time-out) is told by the line alone, a device file that cannot be opened, read or
    // written by the line and what to check of the file; their words go to the log.
    const QString reason = e.EngineText.isEmpty() ? e.Description : e.EngineText;
    const bool fileFault = db::IsFileFault(e.NativeCode);
    if (inUse || db::IsWait(e.NativeCode) || fileFault) {
        qWarning().noquote() << "Device" << e.NativeCode << reason;
        return db::Error(e.Number, fileFault ? line + u'\n' + db::UserLine(e.NativeCode) : line,
                         QStringLiteral("Device"), e.NativeCode);
    }
    return db::Error(e.Number, line + u'\n' + reason, QStringLiteral("Device"), e.NativeCode);
}

} // namespace results
