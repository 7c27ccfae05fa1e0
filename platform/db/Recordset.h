#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Filter.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

// A client-side snapshot of a query: the rows are held in memory, navigated, filtered, sorted and
// searched without the server; edits are written back to one base table by its key column.
class Recordset : public QObject {
    Q_OBJECT
public:
    enum LockType {
        LockReadOnly,        // no write-back
        LockOptimistic,      // Update and Delete write the current row at once
        LockBatchOptimistic, // changes are kept until UpdateBatch
    };
    enum class RowStatus : quint8 { Unchanged, Modified, New, Deleted };

    explicit Recordset(QObject* parent = nullptr);
    ~Recordset() override;

    // Runs sql with its bound values and keeps the rows. Writes go to baseTable, rows found by keyColumn.
    void Open(Connection& cn, const QString& sql, const QVariantList& params = {},
              LockType lock = LockReadOnly, const QString& baseTable = {}, const QString& keyColumn = {});
    // A new read-only record set of the rows sql returns with its bound values.
    static std::unique_ptr<Recordset> Opened(Connection& cn, const QString& sql,
                                             const QVariantList& params = {});
    // A field of a record set filled in memory: its name, the type its values are kept as, and for text the
    // most characters a value may hold (0: no limit).
    struct Field {
        QString name;
        QMetaType::Type type = QMetaType::QString;
        int size = 0;
    };
    // Opens the record set without a connection: the declared fields and no rows. Rows come from AppendRow
    // (and AddNew); values are converted to their field's type, and a value that does not fit fails with
    // ErrBadArgument. Filter, Find, Sort, navigation and field access work as on a query. Changes stay in
    // memory: UpdateBatch accepts them, CancelBatch takes them back. There is nowhere to write a row at once,
    // so LockOptimistic is refused.
    void OpenInMemory(const QList<Field>& fields, LockType lock = LockBatchOptimistic);
    // Appends one row to a record set in memory: values in field order, missing ones Null. The row shows
    // under the filter and sort in force; the current row stays where it was.
    void AppendRow(const QVariantList& values);
    bool InMemory() const { return open_ && !cn_; }

    // Runs the query again; filter and sort stay, the first row becomes current. A record set in memory
    // keeps its rows.
    void Requery();
    void Close();
    bool IsOpen() const { return open_; }

    // Fields, by name without regard to case or by position.
    int FieldCount() const { return int(names_.size()); }
    QString FieldName(int i) const { return names_.value(i); }
    const QStringList& FieldNames() const { return names_; }
    int FieldIndex(const QString& name) const; // -1 when missing
    // The field's type as the engine declares it, where it knows it: a PostgreSQL `real` reads Float,
    // though its values arrive as doubles.
    QMetaType FieldType(int field) const { return types_.value(field); }
    // The most characters a text field may hold, where that is declared (a PostgreSQL varchar(n), a text
    // field of a record set in memory); 0 where it is not known or the field is no text.
    int FieldSize(int field) const;
    QVariant Value(const QString& name) const;
    QVariant Value(int field) const;
    bool IsNull(const QString& name) const { return Value(name).isNull(); }
    // The value as text; Null reads as empty, also a Null that carries its column's type (PostgreSQL's
    // integer Null would otherwise read "0").
    QString Text(const QString& name) const {
        const QVariant v = Value(name);
        return v.isNull() ? QString() : v.toString();
    }
    void SetValue(const QString& name, const QVariant& value);
    void SetValue(int field, const QVariant& value);

    // Navigation within the filtered, sorted rows.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool Bof() const { return view_.empty() || pos_ < 0; }
    bool Eof() const { return view_.empty() || pos_ >= int(view_.size()); }
    int RecordCount() const { return int(view_.size()); }
    // 1-based position within the filter; -1 at BOF, -3 at EOF (the old values of "unknown" and "EOF").
    int AbsolutePosition() const;
    void SetAbsolutePosition(int position);

    // Filter: empty text clears it. The text form takes the syntax Filter::parse reads.
    void SetFilter(const QString& text);
    void SetFilter(const Filter& filter);
    QString FilterText() const { return filterText_; }
    // Searches from the current row (skipping `skip` rows) for the first row matching criterion;
    // lands on it and returns true, or lands on EOF (BOF searching backward) and returns false.
    bool Find(const QString& criterion, int skip = 0, bool forward = true);
    bool Find(const Filter& criterion, int skip = 0, bool forward = true);
    // "field [ASC|DESC], …"; empty restores the query's order.
    void SetSort(const QString& sort);
    QString Sort() const { return sortText_; }

    // Editing.
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    void UpdateBatch();
    void CancelBatch();
    // Fields whose values as read every write of a changed row compares, whether the row changes them or
    // not: a row another workstation changed in one of them is not written over, even by a write that
    // leaves them as they are. None unless set; names without regard to case.
    void SetComparedFields(const QStringList& names) { compared_ = names; }
    RowStatus Status() const;
    bool EditPending() const;

    // Direct access for views: row r of the filtered, sorted rows.
    QVariant cell(int row, int field) const { return rowData(view_[size_t(row)])[field]; }
    void setCell(int row, int field, const QVariant& value);
    int CurrentRow() const { return (Bof() || Eof()) ? -1 : pos_; }

signals:
    // The rows, their order or the filter changed: views reload.
    void reset();
    // Values of one row (index in the filtered rows) changed.
    void rowChanged(int row);
    // The current row moved.
    void moved();

private:
    void load();
    void rebuildView(bool moveFirst);
    int currentStorageRow(const char* what) const;
    // Rows live in chunks of a fixed number of rows: no copying as the set grows, and memory the allocator
    // can hand out again for the next set.
    static constexpr int kChunkRows = 1024;
    QVariant* rowData(int storageRow) const {
        return chunks_[size_t(storageRow / kChunkRows)].get() + size_t(storageRow % kChunkRows) * cols_;
    }
    QVariant& storageCell(int storageRow, int field) { return rowData(storageRow)[field]; }
    int appendRow(RowStatus status);
    int fieldOrThrow(const QString& name) const;
    void requireWritable(const char* what) const;
    void markModified(int storageRow);
    // Writes one row; `fields` are the record set's fields that are columns of the base table.
    // compared: by field, whether every write of a changed row compares it with its value as read.
    void writeRow(int storageRow, const std::vector<int>& fields, const std::vector<bool>& compared);
    // Inserts new rows that leave the same fields Null (those take the table's defaults) in one statement
    // and reads back what was stored: one row alone gets its key back; several hold their keys already, by
    // which each row's values are found again.
    void insertRows(const std::vector<int>& storageRows, const std::vector<int>& fields);
    // Deletes one row from the base table by its key as read.
    void deleteRow(int storageRow);
    // The value as a field of a record set in memory keeps it; unchanged for a queried one.
    QVariant stored(int field, const QVariant& value) const;
    void leaveRow();
    void removeFromView(int storageRow);
    std::vector<int> baseFields();
    // A row as it stood before a write: what a rollback of the write's transaction puts back.
    struct Before {
        int row;
        RowStatus status;
        bool hadOriginals;
        std::vector<QVariant> originals;
        bool pendingDelete;
    };
    // A cell a write replaced (a drawn key, a value read back), with what it held before.
    struct Replaced {
        int row;
        int field;
        QVariant value;
    };
    // What a write changed: its rows as they stood and the cells it replaced, in order. Only the replaced
    // cells are kept, not whole rows: the others the write leaves as they are.
    struct Written {
        std::vector<Before> rows;
        std::vector<Replaced> cells;
    };
    Before before(int storageRow, bool pendingDelete = false) const;
    // Sets a cell during a write, keeping what it held in the write's record.
    void replaceCell(int storageRow, int field, QVariant value);
    // Puts the replaced cells back as they were, latest first.
    void putBack(std::vector<Replaced>& cells);
    // Puts the cells and rows back as they stood, latest first: their changes are pending again.
    void takeBack(Written& written);
    // The rows written count as written for now; should the transaction around the write be rolled back,
    // they are pending again.
    void whenSettled(Written written);

    Connection* cn_ = nullptr;
    QString sql_;
    QVariantList params_;
    LockType lock_ = LockReadOnly;
    QString baseTable_;
    QString keyColumn_;
    bool open_ = false;

    QStringList names_;
    QList<QMetaType> types_;
    QList<int> sizes_;
    QHash<QString, int> index_; // name, lower-case and as given → field
    size_t cols_ = 0;
    std::vector<std::unique_ptr<QVariant[]>> chunks_; // kChunkRows rows each, row-major
    std::vector<RowStatus> status_;
    QHash<int, std::vector<QVariant>> originals_; // storage row → values as read
    std::vector<int> pendingDeletes_;
    Written* writing_ = nullptr; // the record of the write running now

    std::vector<int> view_; // storage rows in filter and sort order
    int pos_ = -1;
    bool onDeleted_ = false; // the current row was deleted: the next move stays in place

    Filter filter_;
    QString filterText_;
    QString sortText_;
    QStringList compared_;
    std::vector<std::pair<int, bool>> sortKeys_; // field, descending

    std::vector<Field> declared_; // the fields of a record set in memory
    quint64 generation_ = 0;      // stepped whenever the rows are read anew or dropped
};

} // namespace db
