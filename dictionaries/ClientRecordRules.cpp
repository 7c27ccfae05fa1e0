#include "dictionaries/ClientRecordRules.h"

#include "dictionaries/CodeListConfig.h"
#include "platform/db/Error.h"
#include "services/BatchSave.h"
#include "services/ColumnValues.h"

#include <optional>
#include <vector>

namespace dictionaries {

namespace {

const QString kKey = QStringLiteral("UserId");
// The form keeps no layout: nothing it writes is cut.
constexpr int kUncut = 1000000000;

// No client shown (the form right after opening): the command has nothing to work on.
[[noreturn]] void noneShown(const QString& command) {
    throw db::Error(
        db::ErrItemNotFound,
        QStringLiteral("还没有显示客户单位，无法%1！\n\r请先在“简码”中选择单位，按“确定”显示后再%1。")
            .arg(command),
        QStringLiteral("fz_pb_client"));
}

// The shown client is no longer in the form's list.
[[noreturn]] void notListed(const QString& code, const QString& name) {
    throw db::Error(db::ErrItemNotFound,
                    QStringLiteral("客户单位“%1”（编码：%2）已不在单位名录中，可能已被删除，未能保存！\n\r"
                                   "请按“取消”，再在“简码”中重新查找该单位。")
                        .arg(name, code),
                    QStringLiteral("fz_pb_client"));
}

// The client list's configuration as the form writes: its twelve columns by the list's rules, uncut; no
// audit; a client added without a code as well.
CodeListConfig formConfig() {
    CodeListConfig c = ClientConfig();
    QList<CodeListConfig::WrittenColumn> written;
    for (const QString& column : ClientRecordRules::RecordColumns())
        for (const CodeListConfig::WrittenColumn& w : c.writtenColumns)
            if (w.name == column) written << w;
    c.writtenColumns = written;
    c.writeAudit = false;
    c.newRowNeedsCode = false;
    return c;
}

// The key of a shown client, a whole number; none shown fails the command.
qlonglong wholeKey(const QString& key, const QString& command) {
    bool whole = false;
    const qlonglong k = key.trimmed().toLongLong(&whole);
    if (!whole) noneShown(command);
    return k;
}

} // namespace

ClientRecordRules::ClientRecordRules(db::Connection& cn) : cn_(cn), list_(cn, formConfig()) {}

const QStringList& ClientRecordRules::RecordColumns() {
    static const QStringList columns{
        QStringLiteral("factory_id"),      QStringLiteral("factory_name"), QStringLiteral("py"),
        QStringLiteral("input_id"),        QStringLiteral("linkman"),      QStringLiteral("factory_tel"),
        QStringLiteral("factory_MoveTel"), QStringLiteral("linkaddr"),     QStringLiteral("UnitProperty"),
        QStringLiteral("UnitManNumber"),   QStringLiteral("BalanceType"),  QStringLiteral("remark")};
    return columns;
}

std::unique_ptr<db::Recordset> ClientRecordRules::OpenClients() const {
    return list_.OpenList({});
}

std::unique_ptr<db::Recordset> ClientRecordRules::OpenLookup() const {
    return db::Recordset::Opened(
        cn_, QStringLiteral("SELECT factory_name AS 名称, factory_id AS 编码, input_id AS 简码, "
                            "py AS 拼音码 FROM fz_pb_client"));
}

std::unique_ptr<db::Recordset> ClientRecordRules::OpenKinds() const {
    return db::Recordset::Opened(
        cn_, QStringLiteral("SELECT a_name AS 名称, a_id AS 编码, py AS 拼音码, input_id AS 简码 "
                            "FROM fz_pb_UnitProperty"));
}

std::unique_ptr<db::Recordset> ClientRecordRules::OpenBalanceTypes() const {
    return db::Recordset::Opened(
        cn_, QStringLiteral("SELECT a_name AS 名称, a_id AS 编码, py AS 拼音码, input_id AS 简码 "
                            "FROM fz_pb_BalanceType"));
}

db::Filter ClientRecordRules::CodeFilter(const QString& code) {
    if (code.trimmed().isEmpty()) return {};
    return db::Filter::equals(QStringLiteral("factory_id"), code);
}

QString ClientRecordRules::TextFault(const QStringList& values) {
    // The boxes' labels in RecordColumns' order; the persons are stored as a number.
    static const char* const labels[] = {"编码",     "单位名称", "拼音码",   "数字码", "负责人",   "电话",
                                         "移动电话", "单位地址", "单位性质", nullptr,  "结账方式", "摘要"};
    static const std::vector<std::optional<services::ColumnOf>> columns = [] {
        std::vector<std::optional<services::ColumnOf>> found;
        for (qsizetype i = 0; i < RecordColumns().size(); ++i)
            found.push_back(labels[i] ? std::optional(services::ColumnOf(QStringLiteral("fz_pb_client"),
                                                                         RecordColumns().at(i)))
                                      : std::nullopt);
        return found;
    }();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i]) continue;
        // The code is stored without the blanks at its ends.
        const QString text = i == 0 ? services::StoredCode(values.value(0)) : values.value(qsizetype(i));
        const QString refusal = services::TextRefusal(*columns[i], text, [i] {
            return services::ValueNaming{QString::fromUtf8(labels[i]), QStringLiteral("请改正后再保存。")};
        });
        if (!refusal.isEmpty()) return refusal;
    }
    return {};
}

void ClientRecordRules::Save(db::Recordset& clients, bool adding, const QString& key,
                             const QStringList& values, quint8& transLevel) const {
    // A text its column cannot take is refused before anything is written, the same on every engine.
    if (const QString fault = TextFault(values); !fault.isEmpty())
        throw services::Refused(fault, QStringLiteral("fz_pb_client"));
    const QString code = values.value(RecordColumns().indexOf(QStringLiteral("factory_id")));
    const QString name = values.value(RecordColumns().indexOf(QStringLiteral("factory_name")));
    if (!adding) {
        // The form changes the client it shows: one the list no longer holds is not passed over.
        const qlonglong k = wholeKey(key, QStringLiteral("修改"));
        if (clients.RecordCount() == 0) notListed(code, name);
        clients.MoveFirst();
        if (!clients.Find(db::Filter::equals(kKey, k))) notListed(code, name);
    }
    try {
        list_.SaveMarkedRows(clients, {{adding ? QString() : key.trimmed(), values}},
                             QList<int>(values.size(), kUncut), {}, transLevel);
    } catch (const db::Error& e) {
        // Listed, but deleted on another workstation since: rolled back already, told as the client gone.
        if (adding || e.Number != db::ErrRowNotFound) throw;
        notListed(code, name);
    }
}

void ClientRecordRules::Delete(const QString& key, quint8& transLevel) const {
    list_.DeleteKeys({wholeKey(key, QStringLiteral("删除"))}, transLevel);
}

} // namespace dictionaries
