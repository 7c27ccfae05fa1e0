#include "dictionaries/ClassTree.h"

#include "platform/db/ChangedColumns.h"

#include "platform/db/Dialect.h"
#include "platform/db/Error.h"
#include "platform/db/Transactions.h"
#include "services/BatchSave.h"
#include "services/ColumnValues.h"
#include "services/ListedCode.h"
#include "shell/UnsettledSave.h"

#include <QSqlQuery>
#include <QStringList>

namespace dictionaries {

ClassTreeSchema ItemClassSchema() {
    ClassTreeSchema s;
    s.table = QStringLiteral("fz_pb_itemclass");
    s.codeColumn = QStringLiteral("class_id");
    s.nameColumn = QStringLiteral("class_name");
    s.parentColumn = QStringLiteral("class_top_id");
    s.counterColumn = QStringLiteral("class_MaxNo");
    s.pyColumn = QStringLiteral("py");
    s.wbColumn = QStringLiteral("wb");
    s.memoColumn = QStringLiteral("Class_Memo");
    s.areaColumn = QStringLiteral("class_sort_id");
    s.fixedColumns = {{QStringLiteral("Account_No"), 1}};
    return s;
}

ClassTreeSchema AreaSchema() {
    ClassTreeSchema s;
    s.table = QStringLiteral("fz_pb_office_sort");
    s.codeColumn = QStringLiteral("office_sort_id");
    s.nameColumn = QStringLiteral("office_sort_name");
    s.parentColumn = QStringLiteral("office_sort_top_id");
    s.counterColumn = QStringLiteral("MaxNo");
    s.pyColumn = QStringLiteral("py");
    s.wbColumn = QStringLiteral("wb");
    s.memoColumn = QStringLiteral("remark");
    return s;
}

ClassTree::ClassTree(ClassTreeSchema schema) : schema_(std::move(schema)) {
    // Every name goes into SQL text: they are checked once here.
    for (const QString* n : {&schema_.table, &schema_.codeColumn, &schema_.nameColumn, &schema_.parentColumn,
                             &schema_.counterColumn, &schema_.pyColumn, &schema_.memoColumn})
        db::Dialect::checkedIdentifier(*n);
    if (!schema_.wbColumn.isEmpty()) db::Dialect::checkedIdentifier(schema_.wbColumn);
    if (!schema_.areaColumn.isEmpty()) db::Dialect::checkedIdentifier(schema_.areaColumn);
    for (const auto& f : schema_.fixedColumns)
        db::Dialect::checkedIdentifier(f.first);
}

QString ClassTree::ChildCode(const QString& parent, int counter) {
    return parent + QString::number(counter).rightJustified(kSuffixDigits, QLatin1Char('0'));
}

db::Condition ClassTree::SubtreeCondition(const QString& column, const QString& code) {
    db::Condition c;
    const QString& name = db::Dialect::checkedIdentifier(column);
    c.sql = QStringLiteral("%1 = ? OR %1 LIKE ? ESCAPE '\\'").arg(name);
    c.values = {code, db::escapeLikePattern(code) + QLatin1Char('%')};
    return c;
}

namespace {

// A name of the schema as it goes into SQL text: a plain identifier, else an error.
const QString& id(const QString& name) {
    return db::Dialect::checkedIdentifier(name);
}

// The insert of one class row with the schema's columns.
void insertRow(db::Connection& cn, const ClassTreeSchema& s, const QString& code, const QString& parent,
               const ClassFields& f) {
    QStringList names{id(s.codeColumn), id(s.nameColumn), id(s.parentColumn)};
    QVariantList values{code, db::NonNullText(f.name), parent};
    if (!s.areaColumn.isEmpty()) {
        names << id(s.areaColumn);
        values << db::NonNullText(f.area);
    }
    names << id(s.pyColumn);
    values << db::NonNullText(f.py);
    if (!s.wbColumn.isEmpty()) {
        names << id(s.wbColumn);
        values << db::EmptyText;
    }
    names << id(s.memoColumn);
    values << db::NonNullText(f.memo);
    for (const auto& fixed : s.fixedColumns) {
        names << id(fixed.first);
        values << fixed.second;
    }
    names << id(s.counterColumn);
    values << 0;
    // The area picked is still listed, and held until the commit against its delete.
    if (!s.areaColumn.isEmpty())
        services::HoldListed(cn, services::listed::Area(), {f.area}, {{f.area, f.areaName}});
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    cn.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(id(s.table), names.join(u','), marks.join(u',')),
               values);
}

} // namespace

QString ClassTree::TextFault(const ClassFields& f) const {
    const ClassTreeSchema& s = schema_;
    const struct {
        const QString& column;
        const QString& text;
        const char* box;
    } texts[] = {
        {s.nameColumn, f.name, "类别名称"}, {s.pyColumn, f.py, "拼音简码"}, {s.memoColumn, f.memo, "描述"}};
    for (const auto& t : texts) {
        const QString fault = services::TextRefusal(
            s.table, t.column, t.text, {QString::fromUtf8(t.box), QStringLiteral("请改正后再保存。")});
        if (!fault.isEmpty()) return fault;
    }
    return {};
}

void ClassTree::holdTexts(const ClassFields& fields) const {
    if (const QString fault = TextFault(fields); !fault.isEmpty())
        throw db::Error(db::ErrBadArgument, fault, QStringLiteral("ClassTree"));
}

ClassTree::InsertResult ClassTree::InsertChild(db::Connection& cn, const QString& parent,
                                               const ClassFields& fields) const {
    const ClassTreeSchema& s = schema_;
    InsertResult result;
    holdTexts(fields);
    if (!MayHaveChildren(parent)) {
        result.outcome = Outcome::TooDeep;
        return result;
    }
    db::Transaction tx(cn);
    services::HoldSessionUser(cn);
    // Stepped first: the row stays locked until the transaction ends, so the counter read back is ours.
    const int touched = cn.Execute(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + 1 WHERE %3 = ?")
                                       .arg(id(s.table), id(s.counterColumn), id(s.codeColumn)),
                                   {parent});
    if (touched == 0) return result; // rolled back by tx
    const int stepped = cn.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(id(s.counterColumn), id(s.table), id(s.codeColumn)),
                                  {parent})
                            .toInt();
    // A code some row holds already (loaded by hand, a counter set back) is passed over, under the parent's
    // hold: the counter then stands at the code taken.
    int counter = stepped;
    const QString held =
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(id(s.table), id(s.codeColumn));
    while (counter <= kMaxCounter && cn.Scalar(held, {ChildCode(parent, counter)}).toInt() > 0)
        ++counter;
    if (counter > kMaxCounter) {
        result.outcome = Outcome::NoNumberLeft;
        return result;
    }
    if (counter != stepped)
        cn.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                       .arg(id(s.table), id(s.counterColumn), id(s.codeColumn)),
                   {counter, parent});
    result.code = ChildCode(parent, counter);
    insertRow(cn, s, result.code, parent, fields);
    // The code drawn from the parent's counter is the one the window goes on with once the class is stored.
    shell::KeepDrawn([&] { tx.commit(); }, [&] { return result.code; });
    result.outcome = Outcome::Inserted;
    return result;
}

QString ClassTree::InsertTop(db::Connection& cn, const ClassFields& fields) const {
    holdTexts(fields);
    db::Transaction tx(cn);
    services::HoldSessionUser(cn);
    const QString code = QString::fromLatin1(kTopCode);
    insertRow(cn, schema_, code, QString::fromLatin1(kTopParent), fields);
    tx.commit();
    return code;
}

std::optional<QVariantList> ClassTree::storedRow(db::Connection& cn, const QString& code, bool hold) const {
    const ClassTreeSchema& s = schema_;
    QSqlQuery q =
        cn.exec(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ?%7")
                    .arg(id(s.nameColumn), id(s.pyColumn), id(s.memoColumn),
                         s.areaColumn.isEmpty() ? QStringLiteral("NULL") : id(s.areaColumn), id(s.table),
                         id(s.codeColumn), hold ? cn.dialect().forUpdate() : QString()),
                {code});
    if (!q.next()) return std::nullopt;
    return QVariantList{q.value(0), q.value(1), q.value(2), q.value(3)};
}

ClassFields ClassTree::Stored(db::Connection& cn, const QString& code) const {
    const std::optional<QVariantList> row = storedRow(cn, code, false);
    if (!row) return {};
    const auto at = [&row](int i) { return row->at(i).isNull() ? QString() : row->at(i).toString(); };
    return {at(0), at(1), at(2), at(3)};
}

bool ClassTree::Update(db::Connection& cn, const QString& code, const ClassFields& f,
                       const ClassFields& read) const {
    const ClassTreeSchema& s = schema_;
    holdTexts(f);
    db::Transaction tx(cn);
    services::HoldSessionUser(cn);
    const bool withArea = !s.areaColumn.isEmpty();
    // Held until the commit: a class deleted at another desk meanwhile is told as gone, never as changed.
    const std::optional<QVariantList> row = storedRow(cn, code, true);
    if (!row) return false;
    const QVariantList& stored = *row;
    // Only the boxes the user changed since the window read them are written: another desk's name or
    // description meanwhile stands.
    std::vector<db::PanelColumn> boxes{
        {s.nameColumn, QStringLiteral("类别名称"), db::NonNullText(f.name), read.name},
        {s.pyColumn, QStringLiteral("拼音简码"), db::NonNullText(f.py), read.py},
        {s.memoColumn, QStringLiteral("描述"), db::NonNullText(f.memo), read.memo}};
    if (withArea)
        boxes.push_back({s.areaColumn, QStringLiteral("类别区域"), db::NonNullText(f.area), read.area});
    db::ChangedColumns changed = db::ChangedAgainstRead(boxes, stored);
    if (!changed.clashes.empty())
        throw services::Refused(
            db::ClashText(changed.clashes, QStringLiteral("请重新点选该类别，核对后再修改。")), s.table);
    // A Null another writer left is the empty text from now on, an area's in the subtree too: a Null area
    // matches no user's area.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (stored.at(qsizetype(i)).isNull() && !changed.columns.contains(boxes[i].column)) {
            changed.columns << boxes[i].column;
            changed.values << QString(db::EmptyText);
        }
    const int areaAt = withArea ? int(changed.columns.indexOf(s.areaColumn)) : -1;
    const QString area = areaAt >= 0 ? changed.values.at(areaAt).toString() : QString();
    // A Null area left by another writer counts as unlike any the user picks, so the subtree gets it too.
    const bool areaChanged = areaAt >= 0 && (stored.at(3).isNull() || stored.at(3).toString() != area);
    if (areaChanged && !area.isEmpty())
        services::HoldListed(cn, services::listed::Area(), {area}, {{area, f.areaName}});
    if (!changed.isEmpty())
        cn.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                       .arg(id(s.table), changed.setList(), id(s.codeColumn)),
                   changed.values + QVariantList{code});
    if (areaChanged) {
        const db::Condition subtree = SubtreeCondition(s.codeColumn, code);
        // The subtree's rows held in the table's one order before they are written, never in the order the
        // engine happens to meet them.
        QVariantList codes;
        {
            QSqlQuery q = cn.exec(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(id(s.codeColumn), id(s.table), subtree.sql),
                subtree.values);
            while (q.next())
                codes << q.value(0);
        }
        db::HoldRows(cn, s.table, s.codeColumn, codes, db::RowHold::Update);
        cn.Execute(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(id(s.table), id(s.areaColumn), subtree.sql),
            QVariantList{area} + subtree.values);
    }
    tx.commit();
    return true;
}

void ClassTree::deleteCode(db::Connection& cn, const QString& code, bool subtree) const {
    const db::Condition c = subtree
                                ? SubtreeCondition(schema_.codeColumn, code)
                                : db::Condition{id(schema_.codeColumn) + QStringLiteral(" = ?"), {code}, {}};
    cn.Execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(id(schema_.table), c.sql), c.values);
}

void ClassTree::DeleteSubtree(db::Connection& cn, const QString& code) const {
    db::Transaction tx(cn);
    services::HoldSessionUser(cn);
    deleteCode(cn, code, true);
    tx.commit();
}

bool ClassTree::TopOrMissing(db::Connection& cn, const QString& code) const {
    const ClassTreeSchema& s = schema_;
    QSqlQuery q = cn.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(id(s.parentColumn), id(s.table), id(s.codeColumn)),
                          {code});
    if (!q.next()) return true;
    const QString parent = q.value(0).toString().trimmed();
    return parent.isEmpty() || parent == QLatin1String(kTopParent);
}

bool ClassTree::HasChildren(db::Connection& cn, const QString& code) const {
    const ClassTreeSchema& s = schema_;
    QSqlQuery q = cn.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(id(s.codeColumn), id(s.table), id(s.parentColumn)),
                          {code});
    return q.next();
}

int ClassTree::FirstHolding(db::Connection& cn, const QString& code, const QList<DeleteTest>& tests) {
    for (int i = 0; i < tests.size(); ++i)
        if (tests.at(i) && tests.at(i)(cn, code)) return i;
    return -1;
}

int ClassTree::DeleteChecked(db::Connection& cn, const QString& code, const QList<DeleteTest>& tests,
                             bool subtree) const {
    db::Transaction tx(cn);
    services::HoldSessionUser(cn);
    // What was true when the user was asked may have changed on another workstation since. The row is held
    // before anything is counted: a desk that holds it too (adding a child steps its counter) ends first,
    // and the counts see what it wrote.
    cn.Scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(id(schema_.codeColumn), id(schema_.table)) +
            cn.dialect().forUpdate(),
        {code});
    const int refused = FirstHolding(cn, code, tests);
    if (refused >= 0) return refused; // rolled back by tx
    deleteCode(cn, code, subtree);
    tx.commit();
    return -1;
}

} // namespace dictionaries
