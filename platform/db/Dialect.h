#pragma once

#include <QString>
#include <QStringList>

namespace db {

// The few places where SQLite and PostgreSQL differ. Everything else is written once in portable SQL.
class Dialect {
public:
    enum Kind { Sqlite, Postgres, Other };

    explicit Dialect(Kind kind = Sqlite) : kind_(kind) {}
    Kind kind() const { return kind_; }
    bool isPostgres() const { return kind_ == Postgres; }
    bool isSqlite() const { return kind_ == Sqlite; }

    // The server's local time as text "yyyy-MM-dd HH:mm:ss".
    QString nowText() const;
    // The server's time in UTC as text "yyyy-MM-dd HH:mm:ss": a stamp that orders the same across a change
    // of the local clock.
    QString utcNowText() const;
    // Case-insensitive pattern match operator: the old server compared text without regard to case.
    QString like() const { return kind_ == Postgres ? QStringLiteral("ILIKE") : QStringLiteral("LIKE"); }
    // Column definition that replaces the IDENTITY token of the portable schema.
    QString identityColumn() const;
    // Statement that opens a transaction; on SQLite the write lock is taken at once so two writers
    // never deadlock on the upgrade from a read lock; on PostgreSQL at read committed, as the writes that
    // hold a value (holdUntilEnd) and then count it need, whatever the server's default isolation.
    QString beginTransaction() const;
    // Clause that locks the rows a SELECT reads until the transaction ends (" FOR UPDATE" on PostgreSQL);
    // empty on SQLite, whose BEGIN IMMEDIATE already serialises the writers.
    QString forUpdate() const { return kind_ == Postgres ? QStringLiteral(" FOR UPDATE") : QString(); }
    // Clause that holds the rows a SELECT reads against a delete or a change until the transaction ends,
    // while other readers that hold them too go on (" FOR SHARE" on PostgreSQL); empty on SQLite.
    QString forShare() const { return kind_ == Postgres ? QStringLiteral(" FOR SHARE") : QString(); }
    // Statement that holds the value bound to it (a whole number standing for a name) until the transaction
    // ends, so that a second transaction asking for the same value waits for the first to end; empty on
    // SQLite, where BEGIN IMMEDIATE lets one writer in at a time.
    QString holdUntilEnd() const {
        return kind_ == Postgres ? QStringLiteral("SELECT pg_advisory_xact_lock(CAST(? AS BIGINT))")
                                 : QString();
    }
    // Statement that holds the `count` values bound to it as holdUntilEnd does, one after the other in the
    // order they are bound; empty on SQLite.
    QString holdAllUntilEnd(int count) const;
    // The order in which writers hold rows by a text column (HoldOrder): as text compared by its
    // characters' code points (keyLess). keyOrder gives the ORDER BY term of a key column that sorts so on
    // PostgreSQL, whose own collation may sort by language rules instead; SQLite holds no rows.
    QString keyOrder(const QString& column) const {
        return kind_ == Postgres ? QStringLiteral("CAST(%1 AS TEXT) COLLATE \"C\"").arg(column) : column;
    }
    static bool keyLess(QStringView a, QStringView b);
    // The most values one statement binds: PostgreSQL's protocol counts them in 16 bits; SQLite's default
    // limit since 3.32 (the writes' RETURNING needs 3.35).
    int maxBoundValues() const { return kind_ == Postgres ? 65535 : 32766; }
    // Rows of `valuesPerRow` bound values each that one statement takes: within the engine's limit, and at
    // most `most`, so that one statement's text stays small.
    int rowsPerStatement(int valuesPerRow, int most = 1000) const;
    // Rewrites the tokens of the portable schema scripts for this engine.
    QString translateScript(const QString& portableSql) const;

    // True when the name is a plain identifier that may be put into SQL text unquoted:
    // [A-Za-z_][A-Za-z0-9_]* holding at least one letter, and no reserved word of SQLite or PostgreSQL.
    static bool isIdentifier(const QString& name);
    // The name itself when it is a plain identifier, else throws db::Error.
    static const QString& checkedIdentifier(const QString& name);
    // The names, each checked and followed by `after` (" = ?" for a SET list), joined by `separator`.
    static QString checkedIdentifiers(const QStringList& names, const QString& after = {},
                                      const QString& separator = QStringLiteral(", "));
    // True for a plain identifier or up to three joined by dots: a column named with its table
    // ("a.custom_id"), as WHERE clauses over joins need them.
    static bool isQualifiedName(const QString& name);
    // The name itself when it is a qualified name, else throws db::Error.
    static const QString& checkedQualifiedName(const QString& name);

private:
    Kind kind_;
};

} // namespace db
