/*
 * Builds the parts that tree and panel dictionaries share: the list statement with its values, the
 * filter, query fields, fill columns, and the rules for writing and for refusing codes. Much of it
 * fills structures that a window's configuration passes in or takes back. The list statement is
 * restricted by the class root and the user's condition, while the filter narrows by the chosen
 * class and the quick code.
 */
#include "dictionaries/TreePanelConfig.h"

#include "dictionaries/FeeItemStore.h"
#include "dictionaries/SharedCodeRefusal.h"
#include "platform/db/Connection.h"
#include "platform/ui/TextCut.h"
#include "services/LookupCombo.h"

namespace dictionaries {

ListStatement MakeListStatement(const TreePanelConfig& c, const db::Condition& condition,
                                const db::Dialect& dialect) {
    ListStatement s;
    // The select list has to bring its own SELECT word, since only FROM and the view are added.
    s.sql = c.selectList + QStringLiteral(" FROM ") + db::Dialect::checkedIdentifier(c.view);
    QString where;
    if (!c.classRoot.isEmpty()) {
        where = db::Dialect::checkedIdentifier(c.classColumn) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        // Values are appended in the order of their placeholders, the class root first and the
        // condition's after it. Swapping the two blocks without their values would bind the wrong
        // ones.
        s.values << db::escapeLikePattern(c.classRoot) + QLatin1Char('%');
    }
    if (!condition.isEmpty()) {
        // The brackets around the condition matter: without them, an OR inside it would let in
        // rows outside the class root.
        if (!where.isEmpty()) where += QStringLiteral(" AND ");
        where += QLatin1Char('(') + condition.sqlFor(dialect) + QLatin1Char(')');
        s.values += condition.values;
    }
    if (!where.isEmpty()) s.sql += QStringLiteral(" WHERE ") + where;
    s.sql += QStringLiteral(" ORDER BY ") + c.orderBy;
    return s;
}

db::Filter MakeListFilter(const TreePanelConfig& c, const QString& classCode, const QString& quickCode) {
    db::Filter classPart;
    // With no class chosen or no class column, the class part stays an empty filter and the quick
    // code is left to do the narrowing.
    if (!classCode.isEmpty() && !c.classColumn.isEmpty())
        classPart = db::Filter::startsWith(c.classColumn, classCode);
    return classPart && services::TextFilter(c.quickFields, quickCode);
}

QList<QueryField> DictionaryQueryFields(const QString& code, const QString& name,
                                        const QList<QueryField>& more) {
    const QString c = QStringLiteral("C");
    return QList<QueryField>{{QStringLiteral("编码"), code, c},
                             {QStringLiteral("名称"), name, c},
                             {QStringLiteral("数字码"), QStringLiteral("input_id"), c},
                             {QStringLiteral("拼音码"), QStringLiteral("PY"), c}} +
           more +
           QList<QueryField>{{QStringLiteral("创建时间"), QStringLiteral("UserDate"), QStringLiteral("D")},
                             {QStringLiteral("操作员"), QStringLiteral("UserManageName"), c}};
}

// Appends to what is there, so the order of the calls is the order of the columns.
void FillText(QList<FillColumn>& columns, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        columns.append({QLatin1String(key), FillColumn::Text});
}

void FillMemoAndStamps(QList<FillColumn>& columns) {
    FillText(columns,
             {"Item_memo", "Reg_date", "Reg_oper", "Reg_operName", "Up_date", "Up_oper", "Up_operName"});
}

QString LookupListSql(const QString& name, const QString& code, const QString& table, const QString& order) {
    // The four arguments become part of the SQL text and are not bound, so they have to be names
    // fixed in the code, never typed input.
    return QStringLiteral("SELECT %1 AS 名称, %2 AS 编码, py AS 拼音码, input_id AS 简码 FROM %3 ORDER BY %4")
        .arg(name, code, table, order);
}

services::RowUse OrderLineUses(const QString& column) {
    // One order can hold several lines with the same item, so the count goes by out_id: three
    // lines on two orders are 2 张.
    return {.table = QStringLiteral("fz_med_out_ledger"),
            .columns = {column},
            .what = QStringLiteral("体检单"),
            .unit = QStringLiteral("张"),
            .countBy = QStringLiteral("out_id"),
            .record = true};
}

void ItemDictionaryWrites(TreePanelWrites& w, const QString& table) {
    w.keyField = QStringLiteral("UserId");
    w.nameField = QStringLiteral("item_name");
    w.classField = QStringLiteral("class_id");
    w.names.insert(w.classField, &services::listed::ItemClass());
    w.codeField = QStringLiteral("item_id");
    // The table name is captured by value, since this callback runs after the function has
    // returned.
    w.firstCode = [table](db::Connection& cn) { return FeeItemStore::NextItemCode(cn, table); };
    w.codeAfter = [](const QString& greatest) { return FeeItemStore::CodeAfter(greatest); };
    w.deleteTable = table;
    w.regOper = QStringLiteral("Reg_oper");
    w.regDate = QStringLiteral("Reg_date");
    w.upOper = QStringLiteral("Up_oper");
    w.upDate = QStringLiteral("Up_date");
}

std::function<QString(db::Connection&, const QList<QHash<QString, QVariant>>&)>
ItemCodeRefused(const QString& table, const QString& noun, int newLength, int changedLength,
                const QString& classRoot) {
    // The class column is set only together with a class root; without a root, codes are compared
    // across the whole table.
    const CodeHolders holders{.table = table,
                              .keyColumn = QStringLiteral("UserId"),
                              .codeColumn = QStringLiteral("item_id"),
                              .nameColumn = QStringLiteral("item_name"),
                              .noun = noun,
                              .classColumn = classRoot.isEmpty() ? QString() : QStringLiteral("class_id"),
                              .classRoot = classRoot};
    return [=](db::Connection& cn, const QList<QHash<QString, QVariant>>& rows) -> QString {
        QList<SavedCode> saved;
        for (const QHash<QString, QVariant>& row : rows) {
            // Hash keys are matched by exact case, so the rows must carry userid, item_id and
            // item_name in lower case.
            const QString key = row.value(QStringLiteral("userid")).toString().trimmed();
            // The code as the save writes it; a new row's blank code is numbered, never shared.
            saved.append({key,
                          ui::LeftChars(row.value(QStringLiteral("item_id")).toString(),
                                        key.isEmpty() ? newLength : changedLength, ui::ZeroLength::Whole),
                          row.value(QStringLiteral("item_name")).toString()});
        }
        return SharedCodeRefusal(cn, holders, saved);
    };
}

// Sets only the last-change fields. Called after ItemDictionaryWrites, it would replace the Up_
// columns but leave the Reg_ ones.
void StampUserManage(TreePanelWrites& w) {
    w.upOper = QStringLiteral("UserManage");
    w.upOperName = QStringLiteral("UserManageName");
    w.upDate = QStringLiteral("UserDate");
}

QString NodeClassName(const QString& nodeText) {
    // Cuts at the first dash: A-B-C gives A, and a text without a dash gives an empty string.
    const int dash = nodeText.indexOf(u'-');
    return dash < 0 ? QString() : nodeText.left(dash);
}

QString NodeAreaName(const QString& nodeText) {
    const int dash = nodeText.indexOf(u'-');
    // Returns what follows the first dash, so A-B-C gives B-C. A text without a dash, or with one
    // at the very start such as -B, comes back whole.
    return dash >= 1 ? nodeText.mid(dash + 1) : nodeText;
}

} // namespace dictionaries
