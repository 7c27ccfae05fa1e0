#include "dictionaries/TreePanelConfig.h"

#include "services/LookupCombo.h"

namespace dictionaries {

ListStatement MakeListStatement(const TreePanelConfig& c, const db::Condition& condition,
                                const db::Dialect& dialect) {
    ListStatement s;
    s.sql = c.selectList + QStringLiteral(" FROM ") + db::Dialect::checkedIdentifier(c.view);
    QString where;
    if (!c.classRoot.isEmpty()) {
        where = db::Dialect::checkedIdentifier(c.classColumn) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        s.values << db::escapeLikePattern(c.classRoot) + QLatin1Char('%');
    }
    if (!condition.isEmpty()) {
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
    if (!classCode.isEmpty() && !c.classColumn.isEmpty())
        classPart = db::Filter::startsWith(c.classColumn, classCode);
    return classPart && services::TextFilter(c.quickFields, quickCode);
}

QString NodeClassName(const QString& nodeText) {
    const int dash = nodeText.indexOf(u'-');
    return dash < 0 ? QString() : nodeText.left(dash);
}

QString NodeAreaName(const QString& nodeText) {
    const int dash = nodeText.indexOf(u'-');
    return dash >= 1 ? nodeText.mid(dash + 1) : nodeText;
}

} // namespace dictionaries
