#include "platform/db/Recordset.h"

#include "platform/db/ColumnText.h"
#include "platform/db/PgTypes.h"
#include "platform/db/Transactions.h"

#include <QPointer>
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <optional>
#include <utility>

namespace db {

namespace {
const QString kSource = QStringLiteral("Recordset");

[[noreturn]] void fail(int number, const QString& text) {
    throw Error(number, text, kSource);
}

// A fault of the program's own use of a record set: what went wrong, and who can mend it.
[[noreturn]] void failInternal(int number, const QString& what) {
    fail(number, QStringLiteral("程序内部错误：%1这次操作没有完成。请与系统管理员联系。").arg(what));
}

[[noreturn]] void failChanged() {
    fail(ErrRowNotFound, RowChangedText());
}

// What the optimistic write of a changed row sets and what it compares with the values as read, each in
// field order.
struct Change {
    std::vector<int> set;
    std::vector<int> compared;
    bool keep = false; // nothing changes: set's one field is written with its value as read
    QVariant value(const QVariant* cells, const std::vector<QVariant>& orig, int field) const {
        return keep ? orig[size_t(field)] : cells[field];
    }
};

// Which fields every write of a changed row compares, by field: looked up once, not once a row.
std::vector<bool> comparedOf(const QStringList& names, const QStringList& comparedNames) {
    std::vector<bool> compared(size_t(names.size()));
    for (qsizetype f = 0; f < names.size(); ++f)
        compared[size_t(f)] = comparedNames.contains(names.at(f), Qt::CaseInsensitive);
    return compared;
}

Change changeOf(const QVariant* cells, const std::vector<QVariant>& orig, const std::vector<int>& fields,
                const std::vector<bool>& isCompared) {
    Change c;
    int firstCompared = -1;
    for (int f : fields) {
        const QVariant& v = cells[f];
        const QVariant& o = orig[size_t(f)];
        const bool compared = isCompared[size_t(f)];
        if (compared && firstCompared < 0) firstCompared = f;
        if (v.isNull() == o.isNull() && (v.isNull() || v == o)) {
            if (!compared) continue;
        } else {
            c.set.push_back(f);
        }
        c.compared.push_back(f);
    }
    if (c.set.empty() && firstCompared >= 0) {
        // Nothing changes, yet the compared values must still be as read: the write keeps one of them.
        c.set.push_back(firstCompared);
        c.keep = true;
    }
    return c;
}

// The optimistic write of `rows` rows of one shape in one statement: each row is found by its key and by
// the values as read of its compared columns, joined to a list of bound values (key, new values, values as
// read); it returns the key and the columns set of each row it wrote.
QString updateStatement(Connection& cn, const QString& tableName, const QString& keyName,
                        const QStringList& names, const Change& shape, int rows) {
    // Every name pasted here is a plain identifier; every value goes in as a bound mark.
    const QString& table = Dialect::checkedIdentifier(tableName);
    const QString& key = Dialect::checkedIdentifier(keyName);
    const auto name = [&](int f) -> const QString& { return Dialect::checkedIdentifier(names.at(f)); };
    const QString values = table.compare(u"written_rows", Qt::CaseInsensitive)
                               ? QStringLiteral("written_rows")
                               : QStringLiteral("written_values");
    // Two Nulls are as read too.
    const QString same =
        cn.dialect().isPostgres() ? QStringLiteral("IS NOT DISTINCT FROM") : QStringLiteral("IS");
    // PostgreSQL takes a value list's types from its first row: that row's values are cast to the columns'.
    QStringList typed{cn.valueMark(table, key)};
    QStringList sets, checks, back{table + u'.' + key};
    int column = 1;
    for (int f : shape.set) {
        typed << cn.valueMark(table, name(f));
        sets << QStringLiteral("%1 = %2.column%3").arg(name(f), values).arg(++column);
        back << table + u'.' + name(f);
    }
    for (int f : shape.compared) {
        typed << cn.valueMark(table, name(f));
        checks << QStringLiteral("%1.%2 %3 %4.column%5").arg(table, name(f), same, values).arg(++column);
    }
    QString list = u'(' + typed.join(QStringLiteral(", ")) + u')';
    if (rows > 1)
        list += QStringLiteral(", ") +
                Connection::repeatedRows(
                    QStringList(typed.size(), QStringLiteral("?")).join(QStringLiteral(", ")), rows - 1);
    return QStringLiteral(
               "UPDATE %1 SET %2 FROM (VALUES %3) AS %4 WHERE %1.%5 = %4.column1 AND %6 RETURNING %7")
        .arg(table, sets.join(QStringLiteral(", ")), list, values, key, checks.join(QStringLiteral(" AND ")),
             back.join(QStringLiteral(", ")));
}

// A field is found by its name in any case: under its lower-case name, at the first field of that name,
// and under its name as given too, so that the usual look-up by that name makes no lower-case copy.
void indexField(QHash<QString, int>& index, const QString& name, int field) {
    const QString key = name.toLower();
    if (index.contains(key)) return;
    index.insert(key, field);
    if (key != name) index.insert(name, field);
}

// A PostgreSQL field is declared by its type's oid (a `real` column's values are read as doubles).
QMetaType declaredType(const Connection& cn, const QSqlField& field) {
    if (cn.params().serverType == u"sql" && field.typeID() > 0)
        return pgtype::Declared(unsigned(field.typeID()));
    return field.metaType();
}

// Holds the stored rows of `keys` in `table` until the transaction ends, in the one order every writer of
// the table holds its rows in (HoldRows): two batches of overlapping rows, or a batch and another writer
// that knows the rows by another column, then wait on each other instead of deadlocking, whatever order
// their rows stand in. Nothing on SQLite, whose writers go one at a time.
void holdKeys(Connection& cn, const QString& table, const QString& keyColumn, QVariantList keys) {
    if (cn.dialect().forUpdate().isEmpty()) return;
    HoldRows(cn, table, keyColumn, std::move(keys), RowHold::Update);
}
} // namespace

Recordset::Recordset(QObject* parent) : QObject(parent) {}

Recordset::~Recordset() = default;

std::unique_ptr<Recordset> Recordset::Opened(Connection& cn, const QString& sql, const QVariantList& params) {
    auto rs = std::make_unique<Recordset>();
    rs->Open(cn, sql, params);
    return rs;
}

void Recordset::Open(Connection& cn, const QString& sql, const QVariantList& params, LockType lock,
                     const QString& baseTable, const QString& keyColumn) {
    if (lock != LockReadOnly) {
        Dialect::checkedIdentifier(baseTable);
        Dialect::checkedIdentifier(keyColumn);
    }
    cn_ = &cn;
    sql_ = sql;
    params_ = params;
    lock_ = lock;
    baseTable_ = baseTable;
    keyColumn_ = keyColumn;
    filter_ = Filter();
    filterText_.clear();
    sortText_.clear();
    sortKeys_.clear();
    try {
        load();
    } catch (const Error&) {
        // The list asked for could not be read: none of the one before stays under its statement.
        Close();
        throw;
    }
    if (lock_ != LockReadOnly && FieldIndex(keyColumn_) < 0)
        failInternal(ErrItemNotFound, QStringLiteral("记录集中没有关键字段“%1”。").arg(keyColumn_));
    rebuildView(true);
}

void Recordset::OpenInMemory(const QList<Field>& fields, LockType lock) {
    if (lock == LockOptimistic)
        failInternal(ErrBadArgument, QStringLiteral("内存中的记录集不能直接写入数据库。"));
    QStringList names;
    QHash<QString, int> index;
    for (const Field& f : fields) {
        const QString key = f.name.toLower();
        if (f.name.trimmed().isEmpty() || index.contains(key) || !QMetaType(f.type).isValid())
            failInternal(ErrBadArgument, QStringLiteral("字段“%1”的定义不对。").arg(f.name));
        indexField(index, f.name, int(names.size()));
        names << f.name;
    }
    cn_ = nullptr;
    sql_.clear();
    params_.clear();
    lock_ = lock;
    baseTable_.clear();
    keyColumn_.clear();
    filter_ = Filter();
    filterText_.clear();
    sortText_.clear();
    sortKeys_.clear();
    declared_.assign(fields.begin(), fields.end());
    ++generation_;
    names_ = names;
    index_ = index;
    cols_ = size_t(names.size());
    chunks_.clear();
    status_.clear();
    originals_.clear();
    pendingDeletes_.clear();
    open_ = true;
    rebuildView(true);
}

void Recordset::AppendRow(const QVariantList& values) {
    if (!InMemory()) failInternal(ErrBadArgument, QStringLiteral("只有内存中的记录集才能这样添加行。"));
    if (size_t(values.size()) > cols_)
        failInternal(ErrBadArgument,
                     QStringLiteral("给了%1个值，记录集却有%2个字段。").arg(values.size()).arg(cols_));
    std::vector<QVariant> row(cols_);
    for (int i = 0; i < int(values.size()); ++i)
        row[size_t(i)] = stored(i, values.at(i));
    const int r = appendRow(RowStatus::Unchanged);
    std::move(row.begin(), row.end(), rowData(r));
    if (!sortKeys_.empty()) {
        rebuildView(false);
        return;
    }
    const Filter::Bound bound = filter_.bind([this](const QString& f) { return FieldIndex(f); });
    if (bound.isEmpty() || bound.matches(rowData(r))) view_.push_back(r);
    emit reset();
    emit moved();
}

QVariant Recordset::stored(int field, const QVariant& value) const {
    if (cn_) return value;
    const Field& f = declared_[size_t(field)];
    if (value.isNull()) return QVariant();
    QVariant v = value;
    if (!v.convert(QMetaType(f.type)))
        fail(ErrBadArgument,
             QStringLiteral("“%1”不能存入%2栏：类型不符。请改正后再存。").arg(value.toString(), f.name));
    if (f.type == QMetaType::QString && CheckColumnText(v.toString(), f.size).over > 0)
        fail(ErrBadArgument, QStringLiteral("“%1”太长：%3栏最多%2个字符。请改短后再存。")
                                 .arg(v.toString())
                                 .arg(f.size)
                                 .arg(f.name));
    return v;
}

void Recordset::load() {
    // The rows go from the statement straight into storage of their own, and become the record set's only
    // once the statement has ended well: a read that fails part-way leaves nothing of itself (a requery keeps
    // the rows it had), and a long list is never held a second time as the statement's whole answer.
    struct Reader final : RowSink {
        const Connection& cn;
        QStringList names;
        QHash<QString, int> index;
        QList<QMetaType> types;
        QList<int> sizes;
        size_t cols = 0;
        std::vector<std::unique_ptr<QVariant[]>> chunks;
        size_t rows = 0;

        explicit Reader(const Connection& connection) : cn(connection) {}

        void fields(const QSqlRecord& rec) override {
            names.clear();
            index.clear();
            types.clear();
            sizes.clear();
            chunks.clear();
            rows = 0;
            cols = size_t(rec.count());
            for (int i = 0; i < rec.count(); ++i) {
                names << rec.fieldName(i);
                // A name the select list repeats is found at its first place.
                indexField(index, rec.fieldName(i), i);
                types << declaredType(cn, rec.field(i));
                const bool text = rec.field(i).metaType().id() == QMetaType::QString;
                sizes << (text ? std::max(0, rec.field(i).length()) : 0);
            }
        }

        void row(QVariant* values) override {
            if (rows % kChunkRows == 0)
                chunks.push_back(
                    std::make_unique<QVariant[]>(size_t(kChunkRows) * std::max<size_t>(cols, 1)));
            std::move(values, values + cols, chunks.back().get() + (rows % kChunkRows) * cols);
            ++rows;
        }
    } reader(*cn_);
    cn_->ReadRows(sql_, params_, reader);
    names_ = std::move(reader.names);
    index_ = std::move(reader.index);
    types_ = std::move(reader.types);
    sizes_ = std::move(reader.sizes);
    cols_ = reader.cols;
    chunks_ = std::move(reader.chunks);
    status_.assign(reader.rows, RowStatus::Unchanged);
    originals_.clear();
    pendingDeletes_.clear();
    ++generation_;
    open_ = true;
}

int Recordset::appendRow(RowStatus status) {
    const int r = int(status_.size());
    if (r % kChunkRows == 0)
        chunks_.push_back(std::make_unique<QVariant[]>(size_t(kChunkRows) * std::max<size_t>(cols_, 1)));
    status_.push_back(status);
    return r;
}

void Recordset::Requery() {
    if (!open_) failInternal(ErrClosed, QStringLiteral("记录集已经关闭。"));
    if (InMemory()) {
        rebuildView(true);
        return;
    }
    load();
    // The filter and sort name fields; they stay only when the new result still has them.
    rebuildView(true);
}

void Recordset::Close() {
    open_ = false;
    ++generation_;
    names_.clear();
    index_.clear();
    types_.clear();
    sizes_.clear();
    cols_ = 0;
    chunks_.clear();
    status_.clear();
    originals_.clear();
    pendingDeletes_.clear();
    view_.clear();
    pos_ = -1;
    onDeleted_ = false;
    emit reset();
}

int Recordset::FieldSize(int field) const {
    if (InMemory()) {
        if (field < 0 || size_t(field) >= declared_.size()) return 0;
        const Field& f = declared_[size_t(field)];
        return f.type == QMetaType::QString ? f.size : 0;
    }
    return sizes_.value(field);
}

int Recordset::FieldIndex(const QString& name) const {
    const auto it = index_.constFind(name);
    return it != index_.constEnd() ? *it : index_.value(name.toLower(), -1);
}

int Recordset::fieldOrThrow(const QString& name) const {
    const int i = FieldIndex(name);
    if (i < 0)
        fail(ErrItemNotFound,
             QStringLiteral("查询结果中没有“%1”这一栏，这次操作没有完成。请检查查询语句的设置，"
                            "或与系统管理员联系。")
                 .arg(name));
    return i;
}

int Recordset::currentStorageRow(const char* what) const {
    if (!open_) failInternal(ErrClosed, QStringLiteral("记录集已经关闭。"));
    if (onDeleted_ || Bof() || Eof())
        failInternal(ErrNoCurrentRecord,
                     QStringLiteral("没有当前记录：已移到第一条之前或最后一条之后，或当前记录已删除（%1）。")
                         .arg(QLatin1String(what)));
    return view_[size_t(pos_)];
}

QVariant Recordset::Value(const QString& name) const {
    return Value(fieldOrThrow(name));
}

QVariant Recordset::Value(int field) const {
    const int r = currentStorageRow("read");
    if (field < 0 || size_t(field) >= cols_)
        failInternal(ErrItemNotFound, QStringLiteral("记录集中没有第%1个字段。").arg(field));
    return rowData(r)[field];
}

void Recordset::SetValue(const QString& name, const QVariant& value) {
    SetValue(fieldOrThrow(name), value);
}

void Recordset::SetValue(int field, const QVariant& value) {
    const int r = currentStorageRow("write");
    if (field < 0 || size_t(field) >= cols_)
        failInternal(ErrItemNotFound, QStringLiteral("记录集中没有第%1个字段。").arg(field));
    const QVariant v = stored(field, value);
    markModified(r);
    storageCell(r, field) = v;
    emit rowChanged(pos_);
}

void Recordset::setCell(int row, int field, const QVariant& value) {
    const int r = view_[size_t(row)];
    const QVariant v = stored(field, value);
    markModified(r);
    storageCell(r, field) = v;
    emit rowChanged(row);
}

void Recordset::markModified(int storageRow) {
    if (status_[size_t(storageRow)] == RowStatus::Unchanged) {
        const QVariant* begin = rowData(storageRow);
        originals_.insert(storageRow, std::vector<QVariant>(begin, begin + cols_));
        status_[size_t(storageRow)] = RowStatus::Modified;
    }
}

// --- navigation ---------------------------------------------------------------------------------

void Recordset::leaveRow() {
    // Like the old optimistic cursor: moving off an edited row saves it.
    if (lock_ == LockOptimistic && EditPending()) Update();
}

void Recordset::MoveFirst() {
    leaveRow();
    onDeleted_ = false;
    pos_ = 0;
    emit moved();
}

void Recordset::MoveLast() {
    leaveRow();
    onDeleted_ = false;
    pos_ = view_.empty() ? 0 : int(view_.size()) - 1;
    emit moved();
}

void Recordset::MoveNext() {
    if (onDeleted_) {
        // The row after the deleted one already stands at this position.
        onDeleted_ = false;
        emit moved();
        return;
    }
    if (Eof()) failInternal(ErrNoCurrentRecord, QStringLiteral("已移到最后一条之后（MoveNext）。"));
    leaveRow();
    ++pos_;
    emit moved();
}

void Recordset::MovePrevious() {
    if (!onDeleted_ && Bof())
        failInternal(ErrNoCurrentRecord, QStringLiteral("已移到第一条之前（MovePrevious）。"));
    if (!onDeleted_) leaveRow();
    onDeleted_ = false;
    pos_ = std::min(pos_, int(view_.size())) - 1;
    emit moved();
}

int Recordset::AbsolutePosition() const {
    if (Bof()) return -1;
    if (Eof()) return -3;
    return pos_ + 1;
}

void Recordset::SetAbsolutePosition(int position) {
    if (position < 1 || position > int(view_.size()))
        failInternal(ErrBadArgument, QStringLiteral("位置%1超出了记录集的范围。").arg(position));
    leaveRow();
    onDeleted_ = false;
    pos_ = position - 1;
    emit moved();
}

// --- filter, sort, find -------------------------------------------------------------------------

void Recordset::SetFilter(const QString& text) {
    Filter f = Filter::parse(text);
    SetFilter(f);
    filterText_ = text.trimmed().isEmpty() ? QString() : text;
}

void Recordset::SetFilter(const Filter& filter) {
    // Bind first: a filter naming an unknown field leaves the old one in force.
    filter.bind([this](const QString& f) { return FieldIndex(f); });
    leaveRow();
    filter_ = filter;
    filterText_ = filter.toString();
    rebuildView(true);
}

void Recordset::SetSort(const QString& sort) {
    std::vector<std::pair<int, bool>> keys;
    for (const QString& part : sort.split(u',', Qt::SkipEmptyParts)) {
        const QStringList words = part.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        bool desc = false;
        if (words.size() > 1) {
            const QString dir = words.at(1).toUpper();
            if (dir == u"DESC")
                desc = true;
            else if (dir != u"ASC" || words.size() > 2)
                failInternal(ErrBadArgument, QStringLiteral("排序条件“%1”写得不对。").arg(sort));
        }
        QString name = words.at(0);
        if (name.startsWith(u'[') && name.endsWith(u']')) name = name.mid(1, name.size() - 2);
        keys.emplace_back(fieldOrThrow(name), desc);
    }
    leaveRow();
    sortKeys_ = std::move(keys);
    sortText_ = sort;
    rebuildView(true);
}

void Recordset::rebuildView(bool moveFirst) {
    const Filter::Bound bound = filter_.bind([this](const QString& f) { return FieldIndex(f); });
    std::vector<int> rows;
    rows.reserve(status_.size());
    for (int r = 0, n = int(status_.size()); r < n; ++r) {
        if (status_[size_t(r)] == RowStatus::Deleted) continue;
        if (bound.isEmpty() || bound.matches(rowData(r))) rows.push_back(r);
    }
    if (!sortKeys_.empty()) {
        std::stable_sort(rows.begin(), rows.end(), [this](int a, int b) {
            for (const auto& [field, desc] : sortKeys_) {
                const int c = compareValues(rowData(a)[field], rowData(b)[field]);
                if (c != 0) return desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    view_ = std::move(rows);
    if (moveFirst) {
        pos_ = 0;
        onDeleted_ = false;
    }
    emit reset();
    emit moved();
}

bool Recordset::Find(const QString& criterion, int skip, bool forward) {
    return Find(Filter::parse(criterion), skip, forward);
}

bool Recordset::Find(const Filter& criterion, int skip, bool forward) {
    if (!open_) failInternal(ErrClosed, QStringLiteral("记录集已经关闭。"));
    const Filter::Bound bound = criterion.bind([this](const QString& f) { return FieldIndex(f); });
    leaveRow();
    const int n = int(view_.size());
    int start = pos_;
    if (onDeleted_ && !forward) --start;
    onDeleted_ = false;
    if (forward) {
        for (int i = std::max(0, start + skip); i < n; ++i) {
            if (bound.matches(rowData(view_[size_t(i)]))) {
                pos_ = i;
                emit moved();
                return true;
            }
        }
        pos_ = n;
    } else {
        for (int i = std::min(n - 1, start - skip); i >= 0; --i) {
            if (bound.matches(rowData(view_[size_t(i)]))) {
                pos_ = i;
                emit moved();
                return true;
            }
        }
        pos_ = -1;
    }
    emit moved();
    return false;
}

// --- editing ------------------------------------------------------------------------------------

void Recordset::requireWritable(const char* what) const {
    if (!open_) failInternal(ErrClosed, QStringLiteral("记录集已经关闭。"));
    if (lock_ == LockReadOnly)
        failInternal(ErrBadArgument, QStringLiteral("记录集是只读的（%1）。").arg(QLatin1String(what)));
}

Recordset::RowStatus Recordset::Status() const {
    if (!open_ || onDeleted_ || Bof() || Eof()) return RowStatus::Unchanged;
    return status_[size_t(view_[size_t(pos_)])];
}

bool Recordset::EditPending() const {
    if (!open_ || onDeleted_ || Bof() || Eof()) return false;
    const int r = view_[size_t(pos_)];
    const RowStatus s = status_[size_t(r)];
    return s == RowStatus::New || (s == RowStatus::Modified && originals_.contains(r));
}

void Recordset::AddNew() {
    requireWritable("AddNew");
    leaveRow();
    view_.push_back(appendRow(RowStatus::New));
    pos_ = int(view_.size()) - 1;
    onDeleted_ = false;
    emit reset();
    emit moved();
}

void Recordset::Update() {
    requireWritable("Update");
    const int r = currentStorageRow("Update");
    if (lock_ == LockOptimistic && status_[size_t(r)] != RowStatus::Unchanged) {
        Written written{{before(r)}, {}};
        try {
            writing_ = &written;
            const auto done = qScopeGuard([this] { writing_ = nullptr; });
            writeRow(r, baseFields(), comparedOf(names_, compared_));
        } catch (...) {
            takeBack(written);
            throw;
        }
        status_[size_t(r)] = RowStatus::Unchanged;
        originals_.remove(r);
        emit rowChanged(pos_);
        whenSettled(std::move(written));
    }
}

void Recordset::CancelUpdate() {
    if (!open_ || onDeleted_ || Bof() || Eof()) return;
    const int r = view_[size_t(pos_)];
    if (status_[size_t(r)] == RowStatus::New) {
        status_[size_t(r)] = RowStatus::Deleted; // never written: drop it
        removeFromView(r);
        onDeleted_ = false;
        if (pos_ > 0) --pos_;
        emit reset();
        emit moved();
    } else if (originals_.contains(r)) {
        const std::vector<QVariant> orig = originals_.take(r);
        std::copy(orig.begin(), orig.end(), rowData(r));
        status_[size_t(r)] = RowStatus::Unchanged;
        emit rowChanged(pos_);
    }
}

void Recordset::deleteRow(int r) {
    // By the key as read: a row another workstation deleted touches nothing and fails the write.
    const int keyField = FieldIndex(keyColumn_);
    const QVariant key = originals_.contains(r) ? originals_[r][size_t(keyField)] : storageCell(r, keyField);
    if (cn_->Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                         .arg(Dialect::checkedIdentifier(baseTable_), Dialect::checkedIdentifier(keyColumn_)),
                     {key}) != 1)
        fail(ErrRowNotFound,
             QStringLiteral(
                 "要删除的行已被另一台工作站修改或删除，没有删除。请取消本次操作，重新读取列表后再删除。"));
}

void Recordset::Delete() {
    requireWritable("Delete");
    const int r = currentStorageRow("Delete");
    const bool stored = status_[size_t(r)] != RowStatus::New;
    Written deleted;
    if (lock_ == LockOptimistic) {
        // Written at once; the row counts as deleted once the transaction around the write holds.
        if (stored) {
            deleteRow(r);
            deleted.rows.push_back(before(r));
        }
        originals_.remove(r);
    } else if (stored) {
        pendingDeletes_.push_back(r);
    }
    status_[size_t(r)] = RowStatus::Deleted;
    removeFromView(r);
    onDeleted_ = true;
    emit reset();
    if (!deleted.rows.empty()) whenSettled(std::move(deleted));
}

Recordset::Before Recordset::before(int r, bool pendingDelete) const {
    const auto orig = originals_.constFind(r);
    const bool had = orig != originals_.constEnd();
    return {r, status_[size_t(r)], had, had ? *orig : std::vector<QVariant>(), pendingDelete};
}

void Recordset::replaceCell(int r, int field, QVariant value) {
    QVariant& cell = storageCell(r, field);
    if (writing_)
        writing_->cells.push_back({r, field, std::exchange(cell, std::move(value))});
    else
        cell = std::move(value);
}

void Recordset::putBack(std::vector<Replaced>& cells) {
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
        storageCell(it->row, it->field) = std::move(it->value);
    cells.clear();
}

void Recordset::takeBack(Written& written) {
    putBack(written.cells);
    bool shown = false; // a row comes back into the list or leaves it
    std::vector<int> deletes;
    for (auto it = written.rows.rbegin(); it != written.rows.rend(); ++it) {
        Before& b = *it;
        shown |= (status_[size_t(b.row)] == RowStatus::Deleted) != (b.status == RowStatus::Deleted);
        status_[size_t(b.row)] = b.status;
        if (b.hadOriginals)
            originals_.insert(b.row, std::move(b.originals));
        else
            originals_.remove(b.row);
        if (b.pendingDelete) deletes.insert(deletes.begin(), b.row);
    }
    // The deletes taken back go first again, in their order; those marked since follow.
    for (int r : pendingDeletes_)
        if (std::find(deletes.begin(), deletes.end(), r) == deletes.end()) deletes.push_back(r);
    pendingDeletes_ = std::move(deletes);
    if (shown)
        rebuildView(false);
    else
        emit reset();
}

void Recordset::whenSettled(Written written) {
    if (written.rows.empty()) return;
    cn_->WhenSettled([self = QPointer<Recordset>(this), generation = generation_,
                      written = std::move(written)](bool committed) mutable {
        // Rows read anew since then are what the database holds.
        if (!committed && self && self->generation_ == generation) self->takeBack(written);
    });
}

void Recordset::removeFromView(int storageRow) {
    auto it = std::find(view_.begin(), view_.end(), storageRow);
    if (it != view_.end()) view_.erase(it);
}

std::vector<int> Recordset::baseFields() {
    const QStringList& columns = cn_->tableColumns(baseTable_);
    if (columns.isEmpty()) failInternal(ErrCommand, QStringLiteral("数据表“%1”不存在。").arg(baseTable_));
    std::vector<int> fields;
    for (int i = 0; i < int(cols_); ++i)
        if (columns.contains(names_.at(i).toLower()) && FieldIndex(names_.at(i)) == i) fields.push_back(i);
    return fields;
}

void Recordset::writeRow(int r, const std::vector<int>& fields, const std::vector<bool>& compared) {
    const int keyField = FieldIndex(keyColumn_);
    const RowStatus s = status_[size_t(r)];
    // Each write reads back what it stored, so defaults and the engine's own forms of the values are what
    // the next write of this row compares against.
    if (s == RowStatus::New) {
        insertRows({r}, fields);
    } else if (s == RowStatus::Modified) {
        // Optimistic write: the row is found by its key and by the values as read of the columns being
        // changed, so a row another workstation changed in those columns (or deleted) touches nothing.
        const std::vector<QVariant>& orig = originals_[r];
        const Change c = changeOf(rowData(r), orig, fields, compared);
        if (c.set.empty()) return;
        const auto name = [&](int f) -> const QString& { return Dialect::checkedIdentifier(names_.at(f)); };
        QStringList sets, checks, back;
        QVariantList values, originals;
        for (int f : c.set) {
            sets << name(f) + QStringLiteral(" = ?");
            values << c.value(rowData(r), orig, f);
            back << name(f);
        }
        for (int f : c.compared) {
            // The original goes back bound as the driver read it, in the column's own type, so the engine
            // compares it exactly (a `real` read back as a double is the same `real` again).
            const QVariant& o = orig[size_t(f)];
            if (o.isNull()) {
                checks << name(f) + QStringLiteral(" IS NULL");
            } else {
                checks << name(f) + QStringLiteral(" = ") + cn_->valueMark(baseTable_, names_.at(f));
                originals << o;
            }
        }
        values << orig[size_t(keyField)];
        values += originals;
        int touched = 0;
        cn_->ExecRepeated(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 RETURNING %5")
                              .arg(Dialect::checkedIdentifier(baseTable_), sets.join(u','),
                                   Dialect::checkedIdentifier(keyColumn_),
                                   checks.join(QStringLiteral(" AND ")), back.join(u',')),
                          values, [&](QSqlQuery& q) {
                              while (q.next()) {
                                  if (++touched == 1)
                                      for (int i = 0; i < int(c.set.size()); ++i)
                                          replaceCell(r, c.set[size_t(i)], q.value(i));
                              }
                          });
        if (touched != 1) failChanged();
    }
}

void Recordset::insertRows(const std::vector<int>& rows, const std::vector<int>& fields) {
    const int keyField = FieldIndex(keyColumn_);
    const auto name = [&](int f) -> const QString& { return Dialect::checkedIdentifier(names_.at(f)); };
    std::vector<int> given;
    QStringList names, returned;
    for (int f : fields) {
        if (!storageCell(rows.front(), f).isNull()) {
            given.push_back(f);
            names << name(f);
        }
        returned << name(f);
    }
    const auto keyAt = std::find(fields.begin(), fields.end(), keyField);
    if (keyAt == fields.end()) returned << Dialect::checkedIdentifier(keyColumn_);
    const int keyColumn = int(keyAt - fields.begin());
    QVariantList values;
    values.reserve(qsizetype(rows.size() * given.size()));
    for (int r : rows)
        for (int f : given)
            values << storageCell(r, f);
    const QString& table = Dialect::checkedIdentifier(baseTable_);
    const QString sql =
        names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(table, returned.join(u','))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES %3 RETURNING %4")
                  .arg(table, names.join(u','),
                       Connection::repeatedRows(QStringList(names.size(), QStringLiteral("?")).join(u','),
                                                int(rows.size())),
                       returned.join(u','));
    // Neither engine promises the order of the rows a statement returns: several are told apart by key.
    QHash<QString, int> at;
    if (rows.size() > 1)
        for (size_t k = 0; k < rows.size(); ++k)
            at.insert(storageCell(rows[k], keyField).toString(), int(k));
    std::vector<int> stored(rows.size(), 0);
    bool stray = false;
    cn_->ExecRepeated(sql, values, [&](QSqlQuery& q) {
        while (q.next()) {
            int k = 0;
            if (rows.size() > 1) {
                const auto it = at.constFind(q.value(keyColumn).toString());
                if (it == at.constEnd()) {
                    stray = true;
                    continue;
                }
                k = *it;
            }
            if (++stored[size_t(k)] != 1) continue;
            const int r = rows[size_t(k)];
            for (int i = 0; i < int(fields.size()); ++i)
                replaceCell(r, fields[size_t(i)], q.value(i));
            if (keyAt == fields.end()) replaceCell(r, keyField, q.value(keyColumn));
        }
    });
    if (stray || std::any_of(stored.begin(), stored.end(), [](int n) { return n != 1; }))
        fail(ErrRowNotFound,
             QStringLiteral("新添加的行没有存入数据库。请取消本次修改，重新读取列表后再添加。"));
}

void Recordset::UpdateBatch() {
    requireWritable("UpdateBatch");
    if (lock_ != LockBatchOptimistic) {
        if (EditPending()) Update();
        return;
    }
    if (InMemory()) {
        // Nowhere to write: the changes become the rows as they are.
        for (RowStatus& s : status_)
            if (s == RowStatus::New || s == RowStatus::Modified) s = RowStatus::Unchanged;
        originals_.clear();
        pendingDeletes_.clear();
        emit reset();
        return;
    }
    // One transaction level of its own, so a failed batch leaves the tables as they were. Each written row's
    // state, and each cell the writes replace; its values as read stay where the writes compare with them
    // until the batch holds.
    Written written;
    const auto keep = [&](int r, bool pendingDelete) {
        written.rows.push_back({r, status_[size_t(r)], originals_.contains(r), {}, pendingDelete});
    };
    for (int r : pendingDeletes_)
        keep(r, true);
    std::vector<int> rows;
    for (int r = 0, n = int(status_.size()); r < n; ++r) {
        const RowStatus s = status_[size_t(r)];
        if (s == RowStatus::New || s == RowStatus::Modified) {
            rows.push_back(r);
            keep(r, false);
        }
    }
    try {
        writing_ = &written;
        const auto done = qScopeGuard([this] { writing_ = nullptr; });
        Transaction tx(*cn_);
        // The stored rows the batch deletes or changes, by their keys as read.
        const int keyField = FieldIndex(keyColumn_);
        QVariantList held;
        for (int r : pendingDeletes_)
            held << (originals_.contains(r) ? originals_[r][size_t(keyField)] : storageCell(r, keyField));
        for (int r : rows)
            if (status_[size_t(r)] == RowStatus::Modified) held << originals_[r][size_t(keyField)];
        held.removeIf([](const QVariant& key) { return key.isNull(); });
        holdKeys(*cn_, baseTable_, keyColumn_, std::move(held));
        for (int r : pendingDeletes_)
            deleteRow(r);
        // The base table's columns once for the batch, not once per row.
        const std::vector<int> fields = rows.empty() ? std::vector<int>() : baseFields();
        // Runs of changed rows that set and compare the same fields go several to a statement, in their
        // order; every other row alone. Names pasted into such a statement are plain identifiers only.
        bool plain = Dialect::isIdentifier(baseTable_) && Dialect::isIdentifier(keyColumn_);
        for (int f : fields)
            plain = plain && Dialect::isIdentifier(names_.at(f));
        const std::vector<bool> compared = comparedOf(names_, compared_);
        const auto keyText = [&](int r) { return originals_[r][size_t(keyField)].toString(); };
        const auto nullsOf = [&](int r) {
            std::vector<bool> nulls;
            nulls.reserve(fields.size());
            for (int f : fields)
                nulls.push_back(storageCell(r, f).isNull());
            return nulls;
        };
        for (size_t i = 0; i < rows.size();) {
            const int r = rows[i];
            // New rows the engine numbers, with the same fields Null, go several to a statement: their keys
            // are drawn first, so that each finds its own values in what the statement returns.
            if (status_[size_t(r)] == RowStatus::New && storageCell(r, keyField).isNull() &&
                std::find(fields.begin(), fields.end(), keyField) != fields.end()) {
                const std::vector<bool> nulls = nullsOf(r);
                size_t j = i + 1;
                while (j < rows.size() && status_[size_t(rows[j])] == RowStatus::New &&
                       nullsOf(rows[j]) == nulls)
                    ++j;
                const QVariantList keys =
                    j - i > 1 ? cn_->DrawKeys(baseTable_, keyColumn_, int(j - i)) : QVariantList();
                if (keys.isEmpty()) {
                    for (; i < j; ++i)
                        writeRow(rows[i], fields, compared);
                    continue;
                }
                for (size_t k = i; k < j; ++k)
                    replaceCell(rows[k], keyField, keys.at(qsizetype(k - i)));
                const int given = int(std::count(nulls.begin(), nulls.end(), false)) + 1;
                const size_t most = size_t(cn_->dialect().rowsPerStatement(given));
                for (; i < j; i += std::min(most, j - i))
                    insertRows(std::vector<int>(rows.begin() + qsizetype(i),
                                                rows.begin() + qsizetype(i + std::min(most, j - i))),
                               fields);
                continue;
            }
            std::vector<Change> run;
            if (plain && status_[size_t(r)] == RowStatus::Modified)
                run.push_back(changeOf(rowData(r), originals_[r], fields, compared));
            // A row that changes its key is found again by nothing but its own statement.
            if (run.empty() || run.front().set.empty() ||
                std::find(run.front().set.begin(), run.front().set.end(), keyField) !=
                    run.front().set.end()) {
                writeRow(r, fields, compared);
                ++i;
                continue;
            }
            const Change shape = run.front();
            const int most =
                cn_->dialect().rowsPerStatement(int(1 + shape.set.size() + shape.compared.size()));
            // A row once a statement, each found by its key.
            QHash<QString, int> at{{keyText(r), 0}};
            size_t j = i + 1;
            for (; j < rows.size() && int(run.size()) < most; ++j) {
                const int next = rows[j];
                if (status_[size_t(next)] != RowStatus::Modified || at.contains(keyText(next))) break;
                Change c = changeOf(rowData(next), originals_[next], fields, compared);
                if (c.set != shape.set || c.compared != shape.compared) break;
                at.insert(keyText(next), int(run.size()));
                run.push_back(std::move(c));
            }
            if (run.size() == 1) {
                writeRow(r, fields, compared);
                ++i;
                continue;
            }
            QVariantList bound;
            bound.reserve(qsizetype(run.size() * (1 + shape.set.size() + shape.compared.size())));
            for (size_t k = 0; k < run.size(); ++k) {
                const std::vector<QVariant>& orig = originals_[rows[i + k]];
                bound << orig[size_t(keyField)];
                for (int f : shape.set)
                    bound << run[k].value(rowData(rows[i + k]), orig, f);
                for (int f : shape.compared)
                    bound << orig[size_t(f)];
            }
            // Each row the statement returns is read back; a row it does not return was changed or deleted
            // by another workstation and fails the batch, as its own write would.
            std::vector<int> touched(run.size(), 0);
            bool stray = false;
            cn_->ExecRepeated(updateStatement(*cn_, baseTable_, keyColumn_, names_, shape, int(run.size())),
                              bound, [&](QSqlQuery& q) {
                                  while (q.next()) {
                                      const auto it = at.constFind(q.value(0).toString());
                                      if (it == at.constEnd()) {
                                          stray = true;
                                      } else if (++touched[size_t(*it)] == 1) {
                                          for (int f = 0; f < int(shape.set.size()); ++f)
                                              replaceCell(rows[i + size_t(*it)], shape.set[size_t(f)],
                                                          q.value(f + 1));
                                      }
                                  }
                              });
            if (stray || std::any_of(touched.begin(), touched.end(), [](int t) { return t != 1; }))
                failChanged();
            i = j;
        }
        tx.commit();
    } catch (...) {
        // Nothing of the batch was stored: the rows are pending as before, as read and as changed. Only their
        // cells took what the writes read back.
        putBack(written.cells);
        emit reset();
        throw;
    }
    for (int r : rows)
        status_[size_t(r)] = RowStatus::Unchanged;
    // The values as read go with the rows as they stood, for a rollback of the transaction around the batch.
    for (Before& b : written.rows) {
        const auto it = originals_.find(b.row);
        if (it == originals_.end()) continue;
        b.originals = std::move(*it);
        originals_.erase(it);
    }
    pendingDeletes_.clear();
    emit reset();
    whenSettled(std::move(written));
}

void Recordset::CancelBatch() {
    if (!open_) return;
    for (auto it = originals_.begin(); it != originals_.end(); ++it)
        std::copy(it->begin(), it->end(), rowData(it.key()));
    for (size_t r = 0; r < status_.size(); ++r) {
        if (status_[r] == RowStatus::Modified)
            status_[r] = RowStatus::Unchanged;
        else if (status_[r] == RowStatus::New)
            status_[r] = RowStatus::Deleted;
    }
    for (int r : pendingDeletes_)
        status_[size_t(r)] = RowStatus::Unchanged;
    pendingDeletes_.clear();
    originals_.clear();
    rebuildView(true);
}

} // namespace db
