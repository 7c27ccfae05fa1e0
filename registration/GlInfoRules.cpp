#include "registration/GlInfoRules.h"

#include "platform/db/Error.h"
#include "platform/db/Transactions.h"
#include "platform/ui/TextCut.h"
#include "registration/RegistrationSave.h"
#include "services/BatchSave.h"
#include "services/ColumnValues.h"
#include "services/GridLayout.h"
#include "services/ListedCode.h"

#include <QHash>
#include <optional>

namespace registration {

namespace {

const QString kArchive = QStringLiteral("fz_ao_info");

// The first n characters; a column without a width keeps the whole text.
QString cut(const QString& text, int n) {
    return ui::LeftChars(text, n, ui::ZeroLength::Whole);
}

const QStringList kListColumns =
    QStringLiteral("UserId, Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, "
                   "check_marital_id, check_marital, NL, birth_date, Gzdw, SFZNo, DZ, Tel, MoveTel, "
                   "payout_office_id, payout_office, payout_oper_id, payout_oper, payout_time")
        .split(QStringLiteral(", "));

// An order finds its person by the archive number.
QList<services::RowUse> archiveUses() {
    return {{.table = QStringLiteral("fz_med_out"),
             .columns = {QStringLiteral("Info_id")},
             .what = QStringLiteral("体检单"),
             .unit = QStringLiteral("张"),
             .field = QStringLiteral("Info_id"),
             .record = true}};
}

} // namespace

services::ListWindowConfig GlInfoRules::Config() {
    services::ListWindowConfig c;
    c.windowName = QStringLiteral("Frm_GlInfo");
    c.caption = QStringLiteral("体检人员档案管理");
    c.table = QStringLiteral("fz_ao_info");
    c.listColumns = kListColumns;
    c.deleteTable = QStringLiteral("fz_ao_info");
    c.usedBy = archiveUses();
    // A delete holds the persons by archive number, as a download, a registration and the save do.
    c.holdColumn = QStringLiteral("Info_id");
    // A centre's archive is large: a click reads the organisation's persons alone.
    c.nodeRead = true;
    c.nameColumn = QStringLiteral("Buyer");
    c.quickLabel = QStringLiteral("姓名");
    c.quickColumns = {QStringLiteral("Info_id"), QStringLiteral("Buyer")};
    c.rowFields = QStringLiteral("userId, Info_id, Buyer, Client_id, Client_Name, CheckSex, check_gender_id, "
                                 "check_marital_id, check_marital, birth_date, NL, Gzdw, SFZNo, DZ, Tel, "
                                 "MoveTel, payout_time, payout_oper_id, payout_oper")
                      .split(QStringLiteral(", "));
    c.printTitle = QStringLiteral("体检人员档案");
    // cmdAdd is shown by the load, according to the registration mode.
    c.shownButtons = {QStringLiteral("cmdEdit"), QStringLiteral("cmdDelete"), QStringLiteral("CmdSaveXls"),
                      QStringLiteral("cmdPrint"), QStringLiteral("CmdExit")};
    return c;
}

const std::vector<GlInfoRules::Column>& GlInfoRules::WrittenColumns() {
    static const std::vector<Column> columns = [] {
        const std::pair<const char*, const char*> fields[] = {{"Buyer", "姓名"},
                                                              {"Client_id", "单位编码"},
                                                              {"Client_Name", "单位名称"},
                                                              {"CheckSex", "性别"},
                                                              {"check_gender_id", "性别码"},
                                                              {"check_marital_id", "婚姻码"},
                                                              {"check_marital", "婚姻"},
                                                              {"birth_date", "出生日期"},
                                                              {"Gzdw", "工作单位"},
                                                              {"NL", "年龄"},
                                                              {"SFZNo", "身份证号"},
                                                              {"DZ", "地址"},
                                                              {"Tel", "电话"},
                                                              {"MoveTel", "手机"}};
        std::vector<Column> found;
        for (const auto& [name, caption] : fields)
            found.push_back({name, caption, services::ColumnOf(kArchive, QLatin1String(name))});
        return found;
    }();
    return columns;
}

void GlInfoRules::Save(db::Connection& cn, db::Recordset& list, const QList<MarkedRow>& rows,
                       const Audit& audit, quint8& transLevel) {
    // The codes a person names: a client, sex or marital status picked from a list read earlier must still
    // be listed when it is set, as the save held it before its first write.
    static const QHash<QString, const services::Listed*> named{
        {QStringLiteral("Client_id"), &services::listed::Client()},
        {QStringLiteral("check_gender_id"), &services::listed::Sex()},
        {QStringLiteral("check_marital_id"), &services::listed::Marital()}};
    // The name the row shows beside each such code, naming a pick refused as the user saw it.
    static const QHash<QString, QString> shownBy{
        {QStringLiteral("Client_id"), QStringLiteral("Client_Name")},
        {QStringLiteral("check_gender_id"), QStringLiteral("CheckSex")},
        {QStringLiteral("check_marital_id"), QStringLiteral("check_marital")}};
    // A cell the user must change: its row as the grid numbers it, and its column.
    const auto cellName = [](const MarkedRow& row, const char* caption) {
        const QString column = QString::fromUtf8(caption);
        return row.gridRow < services::kFirstDataRow
                   ? column
                   : QStringLiteral("第%1行%2").arg(row.gridRow - services::kFirstDataRow + 1).arg(column);
    };
    const QString todo = QStringLiteral("请在表格中改正这一格后再保存。");
    // A text cut to its archive column's width and held to the column, the same on every engine.
    const auto held = [&](const MarkedRow& row, const QString& field, const char* caption,
                          const services::ColumnOf& column) {
        const QString value = cut(row.cells.value(field), column.length());
        services::HoldText(column, value, [&] {
            return services::ValueNaming{cellName(row, caption), todo};
        });
        return value;
    };
    static const services::ColumnOf infoId(kArchive, QStringLiteral("Info_id"));
    // The save's stamp: the server's time, read once inside its transaction.
    QString time;
    auto writeCells = [&](services::BatchSave::Writer& to, const MarkedRow& row, bool stored) {
        for (const Column& c : WrittenColumns()) {
            const QString name = QLatin1String(c.name);
            if (name == u"NL") {
                // "35岁" keeps 35; a blank age is none, a word is no age.
                const services::HeldAmount age = services::HoldAge(
                    row.cells.value(name), cellName(row, c.caption), services::AgeText::Leading);
                if (!age.held())
                    throw db::Error(db::ErrBadArgument, age.refusal, QStringLiteral("GlInfoRules"));
                to.Set(name,
                       age.text.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(age.text));
                continue;
            }
            const QString value = held(row, name, c.caption, c.column);
            if (const services::Listed* list = named.value(name))
                services::HoldListed(to, name, *list, value, stored, row.cells.value(shownBy.value(name)));
            to.Set(name, value);
        }
        to.Set(QStringLiteral("payout_oper_id"), audit.userCode);
        to.Set(QStringLiteral("payout_oper"), audit.userName);
        if (time.isEmpty()) time = db::SaveTime(to.cn);
        to.Set(QStringLiteral("payout_time"), time);
    };
    // The archive number is written back as the grid shows it: a changed one is refused while orders name
    // the old one, as a delete is.
    const services::BatchSave save({.table = QStringLiteral("fz_ao_info"),
                                    .keyField = QStringLiteral("UserId"),
                                    .codeField = QStringLiteral("Info_id"),
                                    .usedBy = archiveUses(),
                                    .nameField = QStringLiteral("Buyer"),
                                    .number = [](db::Connection& cn, const QVariant&) -> QVariant {
                                        return RegistrationSave::NewArchiveIds(cn, 1).value(0);
                                    }});
    // The codes a person names, of every row at once, cut and held to their columns as writeCells sets
    // them (a code its column cannot take is refused here, naming its cell): held, table by table, before
    // the save's first write (the archive number drawn for a new person is one).
    const auto namedBy = [&](const MarkedRow& row, bool) {
        QList<services::NamedCode> codes;
        for (const Column& c : WrittenColumns()) {
            const QString name = QLatin1String(c.name);
            if (const services::Listed* list = named.value(name))
                codes.append(
                    {list, held(row, name, c.caption, c.column), row.cells.value(shownBy.value(name)), name});
        }
        return codes;
    };
    const services::BatchSave::Member<MarkedRow> member{
        .key = [](const MarkedRow& row) { return row.key; },
        .takesNew =
            [](const MarkedRow& row) {
                return !row.cells.value(QStringLiteral("Buyer")).trimmed().isEmpty();
            },
        .writeNew =
            [&](services::BatchSave::Writer& to, const MarkedRow& row) {
                // A typed number is not read: the counter gives it, inside this transaction.
                to.Set(QStringLiteral("Info_id"), to.Number());
                writeCells(to, row, false);
                to.Set(QStringLiteral("payout_office_id"), audit.officeId);
                to.Set(QStringLiteral("payout_office"), audit.officeName);
            },
        .writeChanged =
            [&](services::BatchSave::Writer& to, const MarkedRow& row) {
                to.Set(QStringLiteral("Info_id"), held(row, QStringLiteral("Info_id"), "档案号", infoId));
                writeCells(to, row, true);
            },
        .named = namedBy,
        // A stored person's archive number as the grid shows it, held to its column; a new one's is drawn.
        .code = [&](const MarkedRow& row, bool added) -> std::optional<QString> {
            if (added) return std::nullopt;
            return held(row, QStringLiteral("Info_id"), "档案号", infoId);
        },
    };
    save.Save(cn, list, member, rows, transLevel);
}

} // namespace registration
