#include "dictionaries/FeeItemStore.h"

#include "dictionaries/FeeItemConfig.h"
#include "dictionaries/TreePanelRules.h"
#include "platform/db/ChangedColumns.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/Transactions.h"
#include "platform/ui/VbText.h"
#include "services/BatchSave.h"
#include "services/ColumnAmount.h"
#include "services/ColumnValues.h"
#include "services/ListedCode.h"

#include <optional>

namespace dictionaries {

QString FeeItemStore::GreatestCodeStatement(const QString& table) {
    // The table's numbering view holds the expression its index is built on.
    return QStringLiteral("SELECT MAX(numbered_code) FROM %1")
        .arg(db::Dialect::checkedIdentifier(table + QStringLiteral("_numbered")));
}

QString FeeItemStore::NextItemCode(db::Connection& cn, const QString& table) {
    // Held until the transaction ends before the greatest code is read: another desk numbering the same
    // table waits for this one's commit, then reads past the code it stored, so both saves store.
    if (const QString hold = cn.dialect().holdUntilEnd(); !hold.isEmpty())
        cn.exec(hold, {services::BatchSave::CodeHold(table + QStringLiteral(".numbering"), QString())});
    if (cn.tableColumns(table + QStringLiteral("_numbered")).isEmpty()) {
        // A database made before the numbering view: every item is read. The greatest by number on every
        // engine: longest first, then by text; RTRIM of every digit leaves nothing of an all-digit code.
        const QVariant greatest =
            cn.Scalar(QStringLiteral("SELECT item_id FROM ") + db::Dialect::checkedIdentifier(table) +
                          QStringLiteral(" WHERE substr(class_id, 1, 1) = ? AND substr(item_id, 1, 1) = ? "
                                         "AND RTRIM(item_id, ?) = ? "
                                         "ORDER BY LENGTH(item_id) DESC, item_id DESC LIMIT 1"),
                      {QString::fromLatin1(kClassRoot), QString::fromLatin1(kClassRoot),
                       QStringLiteral("0123456789"), db::EmptyText});
        return CodeAfter(greatest.toString());
    }
    // The greatest by number, read from the end of the table's index on the expression.
    const QVariant greatest = cn.Scalar(GreatestCodeStatement(table));
    return CodeAfter(greatest.isNull() ? QString() : QString::number(greatest.toString().toULongLong()));
}

QString FeeItemStore::CodeAfter(const QString& greatest) {
    const qulonglong counter = greatest.isEmpty() ? 0 : greatest.mid(1).toULongLong();
    return QString::fromLatin1(kClassRoot) +
           QString::number(counter + 1).rightJustified(kCodeDigits, QLatin1Char('0'));
}

bool FeeItemStore::CodeTaken(db::Connection& cn, const QString& code, const QVariant& exceptUserId) {
    QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM fz_pb_itemmain WHERE substr(class_id, 1, 1) = ? AND item_id = ?");
    const bool except = exceptUserId.isValid() && !exceptUserId.isNull();
    // The code as it would be stored: a code that differs from the item's own by blanks alone is its own.
    const QVariant own =
        except ? cn.Scalar(QStringLiteral("SELECT item_id FROM fz_pb_itemmain WHERE UserId = ?"),
                           {exceptUserId.toLongLong()})
               : QVariant();
    QVariantList params{QString::fromLatin1(kClassRoot), services::StoredCode(code, own)};
    if (except) {
        sql += QStringLiteral(" AND UserId <> ?");
        params << exceptUserId.toLongLong();
    }
    return cn.Scalar(sql, params).toLongLong() > 0;
}

bool FeeItemStore::ClassInUse(db::Connection& cn, const QString& classCode) {
    return cn.Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_itemmain_view_itemmainZD WHERE class_id = ?"),
                     {classCode})
               .toLongLong() > 0;
}

namespace {

// A price box's text as its column stores it; a text that is no number (empty, "nan", "inf", "1e400"), a
// list price below zero or a value beyond the column is refused before anything is written, naming the box
// the user must correct.
QString price(const QString& text, const QString& label,
              services::AmountSign sign = services::AmountSign::NotNegative) {
    const services::HeldAmount held = services::HoldAmount(text, services::kAmountColumn, label, sign);
    if (!held.held()) throw db::Error(db::ErrBadArgument, held.refusal, QStringLiteral("fz_pb_itemmain"));
    return held.text;
}

// The amounts of the panel in the order the statements bind them: cost, government limit price, list price,
// and the hidden retail base (empty: 0).
struct Prices {
    QString buy, trade, retail, base;
};
Prices prices(const FeeItemStore::Fields& f) {
    return {price(f.buyPrice, QStringLiteral("成本")), price(f.tradePrice, QStringLiteral("政府限价")),
            price(f.retailPrice, QStringLiteral("定价")),
            f.retailBase.trimmed().isEmpty()
                ? QStringLiteral("0")
                : price(f.retailBase, QStringLiteral("小包装换算零售包装"), services::AmountSign::Any)};
}

// The panel's columns as both statements write them: the field that holds each, its box as the panel names
// it, and how its values compare.
using F = FeeItemStore::Fields;
using C = db::PanelColumn::Compare;
using PanelField = db::PanelField<F>;
const PanelField kPanel[] = {{"class_id", &F::classId, "类别", C::Trimmed},
                             {"item_id", &F::itemId, "编码", C::Trimmed},
                             {"item_name", &F::name, "名称", C::Text},
                             {"py", &F::py, "拼音码", C::Text},
                             {"custom_id", &F::customId, "数字编码", C::Text},
                             {"log_out", &F::logOut, "是否注销", C::Trimmed},
                             {"item_office", &F::office, "所属科室", C::Trimmed},
                             {"item_Spec", &F::spec, "检查申请", C::Text},
                             {"item_type_id", &F::typeId, "检查类型", C::Trimmed},
                             {"item_type", &F::type, "检查类型", C::Text},
                             {"retail_unit", &F::retailUnit, "提示信息", C::Text},
                             {"buy_price", &F::buyPrice, "成本", C::Number},
                             {"trade_price", &F::tradePrice, "政府限价", C::Number},
                             {"retail_price", &F::retailPrice, "定价", C::Number},
                             {"retail_base", &F::retailBase, "小包装换算零售包装", C::Number},
                             {"small_unit", &F::smallUnit, "小包装单位", C::Text},
                             {"Recipe_med", &F::recipeMed, "餐前项目", C::Trimmed},
                             {"Item_memo", &F::memo, "描述", C::Text}};

const QStringList& panelColumns() {
    static const QStringList columns = [] {
        QStringList c;
        for (const PanelField& p : kPanel)
            c << QLatin1String(p.column);
        return c;
    }();
    return columns;
}

QVariantList values(const F& f) {
    QVariantList v;
    for (const PanelField& p : kPanel)
        v << f.*p.field;
    return v;
}

// The panel's values as it read them: the texts as shown, unchecked; an empty retail base is 0 as the
// statements store it (the box is hidden: the panel never shows it otherwise).
QVariantList readValues(F f) {
    if (f.retailBase.trimmed().isEmpty()) f.retailBase = QStringLiteral("0");
    return values(f);
}

QVariantList panelValues(F f) {
    const auto [buy, trade, retail, base] = prices(f);
    f.buyPrice = buy;
    f.tradePrice = trade;
    f.retailPrice = retail;
    f.retailBase = base;
    return values(f);
}

// The item's row keyed userId as stored now, in the panel's columns; none when no such item is stored.
std::optional<QVariantList> storedRow(db::Connection& cn, qlonglong userId) {
    QSqlQuery q = cn.exec(QStringLiteral("SELECT %1 FROM fz_pb_itemmain WHERE UserId = ?")
                              .arg(db::Dialect::checkedIdentifiers(panelColumns())),
                          {userId});
    if (!q.next()) return std::nullopt;
    QVariantList row;
    for (int i = 0; i < panelColumns().size(); ++i)
        row << q.value(i);
    return row;
}

// The class, department and check type the panel picked, as the grid's save holds them.
QHash<QString, QString> namedCodes(const FeeItemStore::Fields& f) {
    return {{QStringLiteral("class_id"), f.classId},
            {QStringLiteral("item_office"), f.office},
            {QStringLiteral("item_type_id"), f.typeId}};
}
// What the panel's boxes show beside those codes.
QHash<QString, QString> namedShown(const FeeItemStore::Fields& f) {
    return {{QStringLiteral("class_id"), f.className},
            {QStringLiteral("item_office"), f.officeName},
            {QStringLiteral("item_type_id"), f.type}};
}

} // namespace

QString FeeItemStore::TextFault(const Fields& f) {
    // The code is stored without the blanks at its ends; the picked codes are as wide as their lists'.
    const QString code = services::StoredCode(f.itemId);
    const struct {
        const char* column;
        const QString& text;
        const char* box;
    } texts[] = {{"item_id", code, "编码"},
                 {"item_name", f.name, "名称"},
                 {"py", f.py, "拼音码"},
                 {"custom_id", f.customId, "数字编码"},
                 {"item_Spec", f.spec, "检查申请"},
                 {"item_type", f.type, "检查类型"},
                 {"retail_unit", f.retailUnit, "提示信息"},
                 {"small_unit", f.smallUnit, "小包装单位"},
                 {"Item_memo", f.memo, "描述"}};
    for (const auto& t : texts) {
        const QString fault =
            services::TextRefusal(QStringLiteral("fz_pb_itemmain"), QLatin1String(t.column), t.text,
                                  {QString::fromUtf8(t.box), QStringLiteral("请改正后再保存。")});
        if (!fault.isEmpty()) return fault;
    }
    return {};
}

namespace {
void holdTexts(const FeeItemStore::Fields& f) {
    if (const QString fault = FeeItemStore::TextFault(f); !fault.isEmpty())
        throw services::Refused(fault, QStringLiteral("fz_pb_itemmain"));
}
} // namespace

void FeeItemStore::Insert(db::Connection& cn, const Fields& f, const QString& user) {
    holdTexts(f);
    static const QString sql =
        QStringLiteral("INSERT INTO fz_pb_itemmain (%1, Reg_oper, Up_oper) VALUES (%2)")
            .arg(db::Dialect::checkedIdentifiers(panelColumns()),
                 QStringList(panelColumns().size() + 2, QStringLiteral("?")).join(QStringLiteral(", ")));
    services::HoldSessionUser(cn);
    TreePanelRules::HoldNamed(cn, FeeItemWrites(), namedCodes(f), std::nullopt, namedShown(f));
    Fields stored = f;
    stored.itemId = services::StoredCode(f.itemId);
    // Uses left under the code (a deleted item's) would belong to the new item.
    TreePanelRules::RefuseCodeInUse(cn, FeeItemWrites(), stored.itemId);
    cn.Execute(sql, panelValues(stored) << user << user);
}

FeeItemStore::Fields FeeItemStore::Stored(db::Connection& cn, qlonglong userId) {
    Fields f;
    if (const std::optional<QVariantList> row = storedRow(cn, userId))
        for (std::size_t i = 0; i < std::size(kPanel); ++i)
            f.*kPanel[i].field =
                row->at(qsizetype(i)).isNull() ? QString() : row->at(qsizetype(i)).toString();
    return f;
}

FeeItemStore::Fields FeeItemStore::Edited(const Fields& now, const Fields& filled, const Fields& read) {
    Fields f = now;
    for (const PanelField& p : kPanel)
        if (now.*p.field == filled.*p.field) f.*p.field = read.*p.field;
    return f;
}

void FeeItemStore::Update(db::Connection& cn, qlonglong userId, const Fields& f, const Fields& read,
                          const QString& user) {
    holdTexts(f);
    const QVariantList page = panelValues(f), was = readValues(read);
    const QStringList& columns = panelColumns();
    const bool codeChanged = services::StoredCode(f.itemId) != services::StoredCode(read.itemId);
    // Another workstation deleted the item meanwhile: nothing was saved.
    const auto gone = [&] {
        return db::Error(
            db::ErrRowNotFound,
            QStringLiteral("收费项目“%1”（编码：%2）已不在字典中，可能已被其他工作站删除，未能保存！"
                           "\n\r请按“关闭”回到列表查看；如仍需要该项目，请用“添加”重新建立。")
                .arg(f.name, f.itemId),
            QStringLiteral("fz_pb_itemmain"));
    };
    services::HoldSessionUser(cn);
    // A changed code is carried or refused under its uses as the grid's save does it.
    // Only the boxes the user changed are written, each against what the panel read: another desk's price
    // or name meanwhile is never put back to the panel's reading. A code the user left is the stored one.
    const bool found = TreePanelRules::WriteRow(
        cn, FeeItemWrites(), userId, codeChanged ? std::optional<QString>(f.itemId) : std::nullopt,
        [&](const QString& code) {
            const std::optional<QVariantList> stored = storedRow(cn, userId);
            if (!stored) throw gone();
            std::vector<db::PanelColumn> boxes;
            for (int i = 0; i < columns.size(); ++i)
                boxes.push_back(
                    kPanel[i].of(kPanel[i].field == &F::itemId ? QVariant(code) : page.at(i), was.at(i)));
            const db::ChangedColumns changed = db::ChangedAgainstRead(boxes, *stored);
            if (!changed.clashes.empty())
                throw services::Refused(
                    db::ClashText(changed.clashes,
                                  QStringLiteral("请按“关闭”回到列表，刷新后重新打开该项目，核对后再修改。")),
                    QStringLiteral("fz_pb_itemmain"));
            if (changed.isEmpty()) return;
            // The item's row is held now: the class, department and check type it names cannot change
            // under the comparison, so one another desk has just deleted is never taken for unchanged.
            QHash<QString, QString> named = namedCodes(f);
            for (auto it = named.begin(); it != named.end();)
                it = changed.columns.contains(it.key()) ? std::next(it) : named.erase(it);
            TreePanelRules::HoldNamed(cn, FeeItemWrites(), named, userId, namedShown(f));
            const int touched = cn.Execute(
                QStringLiteral("UPDATE fz_pb_itemmain SET %1, Up_oper = ?, Up_date = ? WHERE UserId = ?")
                    .arg(changed.setList()),
                changed.values + QVariantList{user, db::SaveTime(cn), userId});
            if (touched == 0) throw gone();
        });
    if (!found) throw gone();
}

} // namespace dictionaries
