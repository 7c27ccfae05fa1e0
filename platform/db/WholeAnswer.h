#pragma once

#include <QSqlError>
#include <QSqlQuery>

namespace db {

// A statement's rows read through before anyone sees one: `q`, just run, is read to its end; its rows come
// back as a result of their own, packed close (about the size of their data), or, when its reading ended on a
// failure rather than after its last row, the failure does (and no row).
struct WholeAnswer {
    QSqlQuery query;
    QSqlError error; // valid: the rows ended on it
};
WholeAnswer ReadWhole(QSqlQuery& q);

} // namespace db
