/*
 * Reads a running select to its end and keeps the rows in memory, so the statement can be finished
 * while its rows are still in use. HoldWhole copies the cells, finishes the source query and
 * returns a new query over a HeldResult, which answers from that copy. A query that is no select
 * passes through as it is; a read that fails gives its error and no rows.
 */
#include "platform/db/HeldResult.h"

#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <vector>

namespace db {

namespace {

class HeldResult final : public QSqlResult {
public:
    HeldResult(const QSqlDriver* driver, QSqlRecord record, std::vector<QVariant> cells, int rows,
               int affected)
        : QSqlResult(driver), record_(std::move(record)), cells_(std::move(cells)), rows_(rows),
          affected_(affected) {
        // QSqlQuery moves only over a result that is both active and a select, and no statement
        // runs here to set either.
        setSelect(true);
        setActive(true);
    }

protected:
    QVariant handle() const override { return QVariant(); }

    QVariant data(int i) override {
        const int width = record_.count();
        if (at() < 0 || i < 0 || i >= width) return QVariant();
        // With 3 columns, column 1 of row 2 is cell 2 * 3 + 1 = 7.
        return cells_[size_t(at()) * size_t(width) + size_t(i)];
    }

    bool isNull(int i) override { return data(i).isNull(); }

    bool reset(const QString&) override { return false; }

    bool fetch(int i) override {
        if (i < 0 || i >= rows_) return false;
        setAt(i);
        return true;
    }

    bool fetchFirst() override { return fetch(0); }

    // With no rows this asks for row -1, which fetch() refuses.
    bool fetchLast() override { return fetch(rows_ - 1); }

    bool fetchNext() override {
        if (at() == QSql::AfterLastRow) return false;
        if (fetch(at() == QSql::BeforeFirstRow ? 0 : at() + 1)) return true;
        setAt(QSql::AfterLastRow);
        return false;
    }

    int size() override { return rows_; }

    int numRowsAffected() override { return affected_; }

    QSqlRecord record() const override { return record_; }

private:
    QSqlRecord record_;
    std::vector<QVariant> cells_; // row after row
    int rows_;
    int affected_;
};

} // namespace

HeldRows HoldWhole(QSqlQuery& q) {
    HeldRows out;
    if (!q.isSelect()) {
        out.query = std::move(q);
        return out;
    }
    const QSqlRecord record = q.record();
    const int width = record.count();
    std::vector<QVariant> cells;
    int rows = 0;
    while (q.next()) {
        for (int i = 0; i < width; ++i)
            cells.push_back(q.value(i));
        ++rows;
    }
    if (q.lastError().isValid()) {
        // Copied before finish(), which clears the query's last error.
        out.error = q.lastError();
        q.finish();
        return out;
    }
    // Read before finish() too: an inactive query answers -1.
    const int affected = q.numRowsAffected();
    q.finish();
    out.query = QSqlQuery(new HeldResult(q.driver(), record, std::move(cells), rows, affected));
    return out;
}

} // namespace db
