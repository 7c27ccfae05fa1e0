/*
 * Reads a query that has just run to its end and gives its rows back as a new query that no longer
 * depends on the driver's own result. ReadWhole copies row after row into PackedRows, and
 * HeldResult then serves them through Qt's result interface, unpacking a value when it is asked
 * for. Cells have no index of their own: a row is walked from its start, and HeldResult keeps the
 * cell positions of the row it last walked. The packing, the walking and the unpacking must agree
 * on one byte layout.
 */
#include "platform/db/WholeAnswer.h"

#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace db {

namespace {

// The held rows packed: each value as its kind and its bytes, row after row in blocks that never move. A
// long answer then costs about what its data does, not a variant and a string of its own for every value.
class PackedRows {
public:
    // One row's values, `width` of them.
    void add(const QVariant* values, int width) {
        // The row is packed into a reused buffer first, since its size must be known before a
        // block is chosen; a row is not split between blocks.
        row_.clear();
        for (int i = 0; i < width; ++i)
            pack(values[i]);
        const size_t size = row_.size();
        // The rest of a block too small for the row stays unused. A row longer than kBlock gets a
        // block of exactly its size, which leaves no room, so the next row opens another.
        if (left_ < size) {
            const size_t block = std::max(kBlock, size);
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(block));
            free_ = blocks_.back().get();
            left_ = block;
        }
        std::memcpy(free_, row_.data(), size);
        rows_.push_back(free_);
        free_ += size;
        left_ -= size;
    }

    int count() const { return int(rows_.size()); }

    // Where each value of the row begins.
    void find(int row, int width, std::vector<const char*>& cells) const {
        // The width must be the one the row was packed with, as nothing in the bytes marks where a
        // row ends.
        cells.resize(size_t(width));
        const char* p = rows_[size_t(row)];
        for (int i = 0; i < width; ++i) {
            cells[size_t(i)] = p;
            p = skip(p);
        }
    }

    QVariant value(const char* cell) const {
        const char* p = cell + 1;
        switch (Kind(*cell)) {
        case Null:
            // A null keeps its type id, so the reader gets a null of the same type back.
            return QVariant(QMetaType(get<int>(p)));
        case Int64:
            return QVariant(get<qint64>(p));
        case Int32:
            return QVariant(get<int>(p));
        case Double:
            return QVariant(get<double>(p));
        case Bool:
            return QVariant(*p != 0);
        case NullText:
            return QVariant(QString());
        case Text: {
            // Copied byte by byte: the characters lie where the row put them, aligned or not.
            const int length = get<int>(p);
            QString text(length, Qt::Uninitialized);
            std::memcpy(text.data(), p + sizeof(int), size_t(length) * sizeof(QChar));
            return QVariant(text);
        }
        case NullBytes:
            return QVariant(QByteArray());
        case Bytes: {
            const int length = get<int>(p);
            return QVariant(QByteArray(p + sizeof(int), length));
        }
        case Other:
            return others_[size_t(get<quint32>(p))];
        }
        return QVariant();
    }

private:
    enum Kind : char { Null, Int64, Int32, Double, Bool, NullText, Text, NullBytes, Bytes, Other };
    static constexpr size_t kBlock = size_t(1) << 20;

    template <typename T> static T get(const char* p) {
        T out;
        std::memcpy(&out, p, sizeof(T));
        return out;
    }

    // The kind is one byte and the value follows unpadded. A change to what is written here needs
    // the same change in value and skip.
    template <typename T> void put(Kind kind, const T& v) {
        row_.push_back(char(kind));
        row_.append(reinterpret_cast<const char*>(&v), sizeof(T));
    }

    // The stored length counts characters for a text and bytes for binary data, while bytes is the
    // size copied. "abc" takes 1 + 4 + 6 = 11 bytes with its kind and length.
    void putData(Kind kind, const void* data, int length, int bytes) {
        put(kind, length);
        row_.append(static_cast<const char*>(data), size_t(bytes));
    }

    void pack(const QVariant& v) {
        if (v.isNull()) {
            put(Null, v.typeId());
            return;
        }
        switch (v.typeId()) {
        case QMetaType::LongLong:
            put(Int64, v.toLongLong());
            return;
        case QMetaType::Int:
            put(Int32, v.toInt());
            return;
        case QMetaType::Double:
            put(Double, v.toDouble());
            return;
        case QMetaType::Bool:
            put(Bool, char(v.toBool()));
            return;
        case QMetaType::QString: {
            const QString& s = *static_cast<const QString*>(v.constData());
            // A null string inside a variant that is not null has its own kind, so it does not
            // come back as an empty string, which is a Text of length 0.
            if (s.isNull()) {
                row_.push_back(char(NullText));
                return;
            }
            // The size in bytes is twice the character count and has to fit an int.
            if (s.size() > INT_MAX / 2) break;
            putData(Text, s.constData(), int(s.size()), int(s.size()) * int(sizeof(QChar)));
            return;
        }
        case QMetaType::QByteArray: {
            const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
            if (b.isNull()) {
                row_.push_back(char(NullBytes));
                return;
            }
            if (b.size() > INT_MAX) break;
            putData(Bytes, b.constData(), int(b.size()), int(b.size()));
            return;
        }
        default:
            break;
        }
        // A value of another driver's kind, or one too large to pack: kept as it is.
        put(Other, quint32(others_.size()));
        // The cell holds the index this value gets here, which is the list's size before the push:
        // 0 for the first.
        others_.push_back(v);
    }

    static const char* skip(const char* cell) {
        const char* p = cell + 1;
        switch (Kind(*cell)) {
        case Null:
            return p + sizeof(int);
        case Int64:
        case Double:
            return p + 8;
        case Int32:
            return p + sizeof(int);
        case Bool:
            return p + 1;
        case NullText:
        case NullBytes:
            return p;
        case Text:
            return p + sizeof(int) + size_t(get<int>(p)) * sizeof(QChar);
        case Bytes:
            return p + sizeof(int) + size_t(get<int>(p));
        case Other:
            return p + sizeof(quint32);
        }
        return p;
    }

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    size_t left_ = 0;
    std::vector<const char*> rows_; // where each row begins
    std::vector<QVariant> others_;
    std::string row_; // the row being packed
};

class HeldResult final : public QSqlResult {
public:
    HeldResult(const QSqlDriver* driver, QSqlRecord record, PackedRows rows, int affected)
        : QSqlResult(driver), record_(std::move(record)), rows_(std::move(rows)), affected_(affected) {
        // No statement is executed on this result, so it is marked by hand as an active select;
        // QSqlQuery does not step through a result without both.
        setSelect(true);
        setActive(true);
    }

protected:
    QVariant handle() const override { return QVariant(); }

    QVariant data(int i) override {
        const int width = record_.count();
        if (at() < 0 || i < 0 || i >= width) return QVariant();
        // Reading several columns of one row walks it once; moving to another row makes found_
        // differ and the cells are found again.
        if (found_ != at()) {
            rows_.find(at(), width, cells_);
            found_ = at();
        }
        return rows_.value(cells_[size_t(i)]);
    }

    bool isNull(int i) override { return data(i).isNull(); }

    // The rows are fixed, so a new statement is refused.
    bool reset(const QString&) override { return false; }

    // A row out of range leaves the position as it was, and an empty answer makes fetchFirst and
    // fetchLast fail here.
    bool fetch(int i) override {
        if (i < 0 || i >= rows_.count()) return false;
        setAt(i);
        return true;
    }

    bool fetchFirst() override { return fetch(0); }

    bool fetchLast() override { return fetch(rows_.count() - 1); }

    // With three rows the position goes 0, 1, 2 and then after the last, where further calls keep
    // returning false.
    bool fetchNext() override {
        if (at() == QSql::AfterLastRow) return false;
        if (fetch(at() == QSql::BeforeFirstRow ? 0 : at() + 1)) return true;
        setAt(QSql::AfterLastRow);
        return false;
    }

    int size() override { return rows_.count(); }

    int numRowsAffected() override { return affected_; }

    QSqlRecord record() const override { return record_; }

private:
    QSqlRecord record_;
    PackedRows rows_;
    int affected_;
    int found_ = -1;                 // the row whose values cells_ points at
    std::vector<const char*> cells_; // where each value of that row begins
};

} // namespace

// Uses q up: it is either moved into the answer or finished, so the caller goes on with the
// returned query.
WholeAnswer ReadWhole(QSqlQuery& q) {
    WholeAnswer out;
    if (!q.isSelect()) {
        out.query = std::move(q);
        return out;
    }
    // Taken while q is active, because the held result must describe the columns after q is
    // finished.
    const QSqlRecord record = q.record();
    const int width = record.count();
    PackedRows rows;
    std::vector<QVariant> values(static_cast<size_t>(width));
    while (q.next()) {
        for (int i = 0; i < width; ++i)
            values[size_t(i)] = q.value(i);
        rows.add(values.data(), width);
    }
    // next returns false at the end and on a failure alike; the error tells them apart. It is
    // copied before finish, which clears it.
    if (q.lastError().isValid()) {
        out.error = q.lastError();
        q.finish();
        return out;
    }
    // Asked before finish, since an inactive query answers -1.
    const int affected = q.numRowsAffected();
    q.finish();
    // The new query owns the HeldResult and deletes it.
    out.query = QSqlQuery(new HeldResult(q.driver(), record, std::move(rows), affected));
    return out;
}

} // namespace db
