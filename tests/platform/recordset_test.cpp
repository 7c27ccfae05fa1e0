#include "support/TestDb.h"

#include "platform/db/Filter.h"
#include "platform/db/HoldOrder.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetModel.h"

#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <vector>

using testdb::ServerDbTest;

namespace {

class RecordsetTest : public ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        // Five users over two departments, read back through the join view.
        cn().Execute(QStringLiteral(
            "INSERT INTO fz_pb_office (office_id, office_name) VALUES ('D1', '内科'), ('D2', '外科')"));
        const struct {
            const char* id;
            const char* name;
            const char* py;
            const char* office;
        } users[] = {{"1001", "张三", "ZS", "D1"},
                     {"1002", "张三丰", "ZSF", "D2"},
                     {"1003", "李四", "LS", "D1"},
                     {"1004", "王五", "WW", "D2"},
                     {"1005", "赵六", "ZL", nullptr}};
        for (const auto& u : users)
            cn().Execute(
                QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, py, office_id) VALUES (?, ?, ?, ?)"),
                {QString::fromUtf8(u.id), QString::fromUtf8(u.name), QString::fromUtf8(u.py),
                 u.office ? QVariant(QString::fromUtf8(u.office)) : QVariant()});
    }

    void openUsers(db::Recordset& rs, db::Recordset::LockType lock = db::Recordset::LockOptimistic) {
        rs.Open(cn(),
                QStringLiteral(
                    "SELECT UserId, dr_id, dr_name, py, office_id, office_name FROM fz_pb_view_dr_sort "
                    "WHERE dr_id <> ? ORDER BY dr_id"),
                {QStringLiteral("6385")}, lock, QStringLiteral("fz_pb_dr"), QStringLiteral("UserId"));
    }

    QStringList ids(db::Recordset& rs) {
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << rs.Text(QStringLiteral("dr_id"));
        return out;
    }

    QString stored(const QString& drId, const QString& column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_pb_dr WHERE dr_id = ?")
                        .arg(db::Dialect::checkedIdentifier(column)),
                    {drId})
            .toString();
    }
};

TEST_P(RecordsetTest, NavigationAndPositions) {
    db::Recordset rs;
    openUsers(rs);
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs.Text(QStringLiteral("DR_ID")), QStringLiteral("1005")); // names without regard to case
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs.MoveNext(), db::Error);
    EXPECT_THROW(rs.Value(QStringLiteral("dr_id")), db::Error);
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    rs.SetAbsolutePosition(3);
    EXPECT_EQ(rs.Text(QStringLiteral("dr_id")), QStringLiteral("1003"));
    EXPECT_THROW(rs.Value(QStringLiteral("no_field")), db::Error);

    db::Recordset empty;
    empty.Open(cn(), QStringLiteral("SELECT dr_id FROM fz_pb_dr WHERE 1 = 0"));
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.RecordCount(), 0);
}

TEST_P(RecordsetTest, AFieldIsFoundByItsNameInAnyCaseARepeatedNameAtItsFirstPlace) {
    db::Recordset rs;
    rs.Open(cn(),
            QStringLiteral("SELECT dr_name AS \"DrName\", py AS \"drname\", dr_id AS \"Code\", "
                           "office_id AS \"CODE\" FROM fz_pb_dr WHERE dr_id = ?"),
            {QStringLiteral("1001")});
    const struct {
        const char* name;
        int field;
    } cases[] = {{"DrName", 0}, {"drname", 0}, {"DRNAME", 0}, {"Code", 2},
                 {"CODE", 2},   {"code", 2},   {"cOdE", 2},   {"Office", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rs.FieldIndex(QString::fromLatin1(c.name)), c.field);
    }
    EXPECT_EQ(rs.Text(QStringLiteral("CODE")), QStringLiteral("1001"));
}

TEST_P(RecordsetTest, NullStaysDistinguishableFromEmptyText) {
    db::Recordset rs;
    openUsers(rs);
    ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1005'")));
    EXPECT_TRUE(rs.IsNull(QStringLiteral("office_name")));
    EXPECT_EQ(rs.Text(QStringLiteral("office_name")), QString());
    rs.MoveFirst();
    EXPECT_FALSE(rs.IsNull(QStringLiteral("office_name")));
    EXPECT_EQ(rs.Text(QStringLiteral("office_name")), QStringLiteral("内科"));

    // A Null of a numeric column reads empty too, not as the number's zero.
    db::Recordset numbers;
    numbers.Open(cn(), QStringLiteral("SELECT CAST(NULL AS INTEGER) AS n, CAST(NULL AS NUMERIC(18, 2)) AS m, "
                                      "CAST(0 AS INTEGER) AS z"));
    EXPECT_TRUE(numbers.IsNull(QStringLiteral("n")));
    EXPECT_EQ(numbers.Text(QStringLiteral("n")), QString());
    EXPECT_EQ(numbers.Text(QStringLiteral("m")), QString());
    EXPECT_EQ(numbers.Text(QStringLiteral("z")), QStringLiteral("0"));
}

TEST_P(RecordsetTest, FilterSurvivesRequeryAndFollowsNewRows) {
    db::Recordset rs;
    openUsers(rs);
    rs.SetFilter(QStringLiteral("dr_name LIKE '*三*' or py like 'l%'"));
    EXPECT_EQ(ids(rs), (QStringList{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")}));
    rs.MoveFirst();
    rs.MoveNext();
    EXPECT_EQ(rs.AbsolutePosition(), 2); // within the filter

    cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, py) VALUES ('1006', '三毛', 'SM')"));
    rs.Requery();
    EXPECT_EQ(rs.FilterText(), QStringLiteral("dr_name LIKE '*三*' or py like 'l%'"));
    EXPECT_EQ(ids(rs).size(), 4);
    EXPECT_EQ(rs.AbsolutePosition(), -3); // after the loop: EOF

    rs.SetFilter(QString());
    EXPECT_EQ(rs.RecordCount(), 6);

    // A bad filter leaves the old one in force.
    rs.SetFilter(QStringLiteral("py = 'ZS'"));
    EXPECT_THROW(rs.SetFilter(QStringLiteral("nope = 1")), db::Error);
    EXPECT_EQ(rs.RecordCount(), 1);
}

TEST_P(RecordsetTest, FindSearchesFromTheCurrentRow) {
    db::Recordset rs;
    openUsers(rs);
    EXPECT_TRUE(rs.Find(QStringLiteral("py LIKE 'Z*'")));
    EXPECT_EQ(rs.Text(QStringLiteral("dr_id")), QStringLiteral("1001"));
    EXPECT_TRUE(rs.Find(QStringLiteral("py LIKE 'Z*'"), 1)); // skip the current row
    EXPECT_EQ(rs.Text(QStringLiteral("dr_id")), QStringLiteral("1002"));
    EXPECT_TRUE(rs.Find(QStringLiteral("py LIKE 'Z*'"), 1));
    EXPECT_EQ(rs.Text(QStringLiteral("dr_id")), QStringLiteral("1005"));
    EXPECT_FALSE(rs.Find(QStringLiteral("py = 'ZS'"))); // behind us: miss lands on EOF
    EXPECT_TRUE(rs.Eof());
    rs.MoveLast();
    EXPECT_TRUE(rs.Find(QStringLiteral("py = 'ZS'"), 0, false)); // backward
    EXPECT_EQ(rs.Text(QStringLiteral("dr_id")), QStringLiteral("1001"));
    EXPECT_FALSE(rs.Find(QStringLiteral("py = 'nobody'"), 0, false));
    EXPECT_TRUE(rs.Bof());
}

TEST_P(RecordsetTest, SortOrdersWithinTheFilter) {
    db::Recordset rs;
    openUsers(rs);
    rs.SetSort(QStringLiteral("office_id DESC, dr_id"));
    EXPECT_EQ(ids(rs), (QStringList{QStringLiteral("1002"), QStringLiteral("1004"), QStringLiteral("1001"),
                                    QStringLiteral("1003"), QStringLiteral("1005")}));
    rs.SetFilter(QStringLiteral("office_id <> NULL"));
    EXPECT_EQ(ids(rs).first(), QStringLiteral("1002"));
    rs.SetSort(QString());
    EXPECT_EQ(ids(rs).first(), QStringLiteral("1001"));
    EXPECT_THROW(rs.SetSort(QStringLiteral("dr_id sideways")), db::Error);
}

TEST_P(RecordsetTest, UpdateWritesTheBaseTableOfAJoinView) {
    db::Recordset rs;
    openUsers(rs);
    ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1003'")));
    rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("李四四"));
    rs.SetValue(QStringLiteral("office_name"), QStringLiteral("not a column of fz_pb_dr"));
    rs.Update();
    EXPECT_EQ(stored(QStringLiteral("1003"), QStringLiteral("dr_name")), QStringLiteral("李四四"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT office_name FROM fz_pb_office WHERE office_id = 'D1'")).toString(),
        QStringLiteral("内科"));

    // Moving off an edited row saves it, as the old optimistic cursor did.
    rs.SetValue(QStringLiteral("py"), QStringLiteral("LSS"));
    rs.MoveNext();
    EXPECT_EQ(stored(QStringLiteral("1003"), QStringLiteral("py")), QStringLiteral("LSS"));
}

TEST_P(RecordsetTest, AddNewGetsItsKeyAndDeleteRemovesTheRow) {
    db::Recordset rs;
    openUsers(rs);
    rs.AddNew();
    rs.SetValue(QStringLiteral("dr_id"), QStringLiteral("2001"));
    rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("新用户"));
    rs.Update();
    EXPECT_FALSE(rs.IsNull(QStringLiteral("UserId")));
    EXPECT_EQ(rs.Value(QStringLiteral("UserId")).toInt(),
              cn().Scalar(QStringLiteral("SELECT UserId FROM fz_pb_dr WHERE dr_id = '2001'")).toInt());
    EXPECT_EQ(rs.RecordCount(), 6);

    ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1001'"), 0, false));
    rs.Delete();
    EXPECT_THROW(rs.Value(QStringLiteral("dr_id")), db::Error); // the current row is gone
    rs.MoveNext();
    EXPECT_EQ(rs.Text(QStringLiteral("dr_id")), QStringLiteral("1002")); // the row after the deleted one
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr WHERE dr_id = '1001'")).toInt(), 0);
    EXPECT_EQ(rs.RecordCount(), 5);
}

TEST_P(RecordsetTest, ARowDeletedUnderneathIsAnErrorNotASilentLoss) {
    db::Recordset rs;
    openUsers(rs);
    ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1004'")));
    auto other = db_->connect(); // another workstation
    other->Execute(QStringLiteral("DELETE FROM fz_pb_dr WHERE dr_id = '1004'"));

    rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("改名"));
    try {
        rs.Update();
        FAIL() << "update of a vanished row succeeded";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrRowNotFound);
    }
    rs.CancelUpdate();
    EXPECT_EQ(rs.Text(QStringLiteral("dr_name")), QStringLiteral("王五"));
    try {
        rs.Delete();
        FAIL() << "delete of a vanished row succeeded";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrRowNotFound);
    }
}

// Two desks read one row and both change it: the second save is refused in the user's words, saying what
// happened and what to do, and keeps its change pending.
TEST_P(RecordsetTest, TheSecondDeskToSaveOneRowIsToldInChinese) {
    auto other = db_->connect();
    db::Recordset first, second;
    openUsers(first, db::Recordset::LockBatchOptimistic);
    second.Open(
        *other,
        QStringLiteral("SELECT UserId, dr_id, dr_name, py, office_id, office_name FROM fz_pb_view_dr_sort "
                       "WHERE dr_id <> ? ORDER BY dr_id"),
        {QStringLiteral("6385")}, db::Recordset::LockBatchOptimistic, QStringLiteral("fz_pb_dr"),
        QStringLiteral("UserId"));
    for (db::Recordset* rs : {&first, &second})
        ASSERT_TRUE(rs->Find(QStringLiteral("dr_id = '1004'")));
    first.SetValue(QStringLiteral("dr_name"), QStringLiteral("甲"));
    second.SetValue(QStringLiteral("dr_name"), QStringLiteral("乙"));
    first.UpdateBatch();
    try {
        second.UpdateBatch();
        FAIL() << "the second desk wrote over the first";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrRowNotFound);
        EXPECT_EQ(e.Description, QStringLiteral("要存储的行已被另一台工作站修改或删除，本次修改没有存入。"
                                                "请取消本次修改，重新读取列表后再改。"));
    }
    EXPECT_EQ(second.Status(), db::Recordset::RowStatus::Modified);
    EXPECT_EQ(stored(QStringLiteral("1004"), QStringLiteral("dr_name")), QStringLiteral("甲"));

    // The row deleted at the first desk: the second desk's delete is told the same way.
    second.CancelBatch();
    second.MoveFirst();
    ASSERT_TRUE(second.Find(QStringLiteral("dr_id = '1004'")));
    first.Delete();
    first.UpdateBatch();
    second.Delete();
    try {
        second.UpdateBatch();
        FAIL() << "a row deleted elsewhere was deleted again";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrRowNotFound);
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("要删除的行已被另一台工作站修改或删除")))
            << e.Description.toStdString();
    }
}

// A row another workstation changed in a column this one changes too is found by nothing: the write is an
// error, not a silent overwrite. Changes to other columns of the row are no conflict.
TEST_P(RecordsetTest, ARowChangedUnderneathIsAnErrorNotASilentOverwrite) {
    auto other = db_->connect(); // another workstation
    const struct {
        const char* what;
        const char* drId;
        const char* otherSql; // the other workstation's write, after this one read the row
        const char* column;   // what this one changes
        const char* value;
        bool conflict;
        const char* stored; // the column's value in the end
    } cases[] = {
        {"the same column", "1004", "UPDATE fz_pb_dr SET dr_name = '别人' WHERE dr_id = '1004'", "dr_name",
         "改名", true, "别人"},
        {"a Null given a value", "1005", "UPDATE fz_pb_dr SET office_id = 'D1' WHERE dr_id = '1005'",
         "office_id", "D2", true, "D1"},
        {"a value made Null", "1003", "UPDATE fz_pb_dr SET py = NULL WHERE dr_id = '1003'", "py", "LSX", true,
         ""},
        {"another column", "1002", "UPDATE fz_pb_dr SET py = 'QQ' WHERE dr_id = '1002'", "dr_name",
         "张三丰丰", false, "张三丰丰"},
        {"nothing", "1001", "UPDATE fz_pb_dr SET dr_name = '张三' WHERE dr_id = '1001'", "dr_name", "张三三",
         false, "张三三"},
    };
    for (const auto& c : cases) {
        const QString id = QString::fromUtf8(c.drId), column = QString::fromUtf8(c.column);
        db::Recordset rs;
        openUsers(rs);
        ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '%1'").arg(id))) << c.what;
        other->Execute(QString::fromUtf8(c.otherSql));
        rs.SetValue(column, QString::fromUtf8(c.value));
        try {
            rs.Update();
            EXPECT_FALSE(c.conflict) << c.what << ": overwritten";
        } catch (const db::Error& e) {
            EXPECT_TRUE(c.conflict) << c.what << ": " << e.Description.toStdString();
            EXPECT_EQ(e.Number, db::ErrRowNotFound) << c.what;
            rs.CancelUpdate();
        }
        EXPECT_EQ(stored(id, column), QString::fromUtf8(c.stored)) << c.what;
    }
    EXPECT_EQ(stored(QStringLiteral("1002"), QStringLiteral("py")), QStringLiteral("QQ"));

    // In a batch the one conflict undoes the whole batch.
    db::Recordset rs;
    openUsers(rs, db::Recordset::LockBatchOptimistic);
    rs.MoveFirst();
    rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("甲"));
    ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1002'")));
    rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("乙"));
    other->Execute(QStringLiteral("UPDATE fz_pb_dr SET dr_name = '丙' WHERE dr_id = '1002'"));
    EXPECT_THROW(rs.UpdateBatch(), db::Error);
    EXPECT_EQ(stored(QStringLiteral("1001"), QStringLiteral("dr_name")), QStringLiteral("张三三"));
    EXPECT_EQ(stored(QStringLiteral("1002"), QStringLiteral("dr_name")), QStringLiteral("丙"));
    EXPECT_EQ(cn().TransLevel(), 0);
}

// Fields written as a pair are compared together: a change of one is refused when the other changed
// underneath (a Null given a value too), while a field not named may change freely.
TEST_P(RecordsetTest, ComparedFieldsInABatchWhetherNullOrNot) {
    auto other = db_->connect();
    const struct {
        const char* what;
        const char* otherSql;
        bool conflict;
    } cases[] = {
        {"the compared field changed", "UPDATE fz_pb_dr SET py = 'QQ' WHERE dr_id = '1005'", true},
        {"a Null compared field given a value", "UPDATE fz_pb_dr SET office_id = 'D1' WHERE dr_id = '1005'",
         true},
        {"another field changed", "UPDATE fz_pb_dr SET input_id = 'X' WHERE dr_id = '1005'", false},
    };
    for (const auto& c : cases) {
        cn().Execute(QStringLiteral("UPDATE fz_pb_dr SET py = 'ZL', office_id = NULL WHERE dr_id = '1005'"));
        db::Recordset rs;
        openUsers(rs, db::Recordset::LockBatchOptimistic);
        rs.SetComparedFields({QStringLiteral("PY"), QStringLiteral("office_id")});
        ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1005'"))) << c.what;
        other->Execute(QString::fromUtf8(c.otherSql));
        rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("赵六六"));
        if (c.conflict) {
            EXPECT_THROW(rs.UpdateBatch(), db::Error) << c.what;
            EXPECT_EQ(stored(QStringLiteral("1005"), QStringLiteral("dr_name")), QStringLiteral("赵六"))
                << c.what;
        } else {
            EXPECT_NO_THROW(rs.UpdateBatch()) << c.what;
            EXPECT_EQ(stored(QStringLiteral("1005"), QStringLiteral("dr_name")), QStringLiteral("赵六六"))
                << c.what;
        }
        cn().Execute(QStringLiteral("UPDATE fz_pb_dr SET dr_name = '赵六' WHERE dr_id = '1005'"));
    }
}

// The comparison with the values as read is exact for every type the engines return, floating-point and
// NUMERIC included, and a row written by this record set is found again by what the write stored (its
// defaults too): editing a row twice is no conflict with oneself.
TEST_P(RecordsetTest, ValuesAsReadFindTheirRowAgain) {
    cn().Execute(QStringLiteral("CREATE TABLE t_amount (k INTEGER NOT NULL PRIMARY KEY, f DOUBLE PRECISION, "
                                "n NUMERIC(12,2), r REAL, t VARCHAR(20), d VARCHAR(10) DEFAULT 'new')"));
    cn().Execute(QStringLiteral("INSERT INTO t_amount (k, f, n, r, t) VALUES (1, 0.1, 12345.67, 0.1, 'a '), "
                                "(2, 1.0 / 3, 0.01, 3.3, NULL)"));
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT k, f, n, r, t, d FROM t_amount ORDER BY k"), {},
            db::Recordset::LockOptimistic, QStringLiteral("t_amount"), QStringLiteral("k"));
    const QVariant edits[][2] = {{QVariant(2.5), QVariant(7.25)},
                                 {QVariant(100.125), QVariant(0.07)}, // PostgreSQL stores 100.13
                                 {QVariant(1.5), QVariant(2.75)},
                                 {QVariant(QStringLiteral("b")), QVariant(QStringLiteral("c "))},
                                 {QVariant(QStringLiteral("old")), QVariant(QStringLiteral("older"))}};
    for (int row = 1; row <= 2; ++row) {
        rs.SetAbsolutePosition(row);
        for (int field = 1; field < rs.FieldCount(); ++field) {
            for (const QVariant& value : edits[field - 1]) {
                rs.SetValue(field, value);
                EXPECT_NO_THROW(rs.Update())
                    << "row " << row << " field " << rs.FieldName(field).toStdString();
            }
        }
    }
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM t_amount WHERE f = 7.25 AND n = 0.07 AND r = 2.75 "
                                   "AND t = 'c ' AND d = 'older'"))
            .toInt(),
        2);

    rs.AddNew();
    rs.SetValue(QStringLiteral("k"), 3);
    rs.Update();
    EXPECT_EQ(rs.Text(QStringLiteral("d")), QStringLiteral("new")); // the default, as stored
    rs.SetValue(QStringLiteral("d"), QStringLiteral("newer"));
    EXPECT_NO_THROW(rs.Update());
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT d FROM t_amount WHERE k = 3")).toString(),
              QStringLiteral("newer"));
}

TEST_P(RecordsetTest, BatchUpdateWritesAllOrNothing) {
    db::Recordset rs;
    openUsers(rs, db::Recordset::LockBatchOptimistic);
    ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1001'")));
    rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("甲"));
    rs.MoveNext();
    rs.Delete();
    rs.AddNew();
    rs.SetValue(QStringLiteral("dr_id"), QStringLiteral("1001")); // collides with an existing code
    rs.Update();
    EXPECT_EQ(stored(QStringLiteral("1001"), QStringLiteral("dr_name")),
              QStringLiteral("张三")); // nothing written yet
    EXPECT_THROW(rs.UpdateBatch(), db::Error);
    EXPECT_EQ(stored(QStringLiteral("1001"), QStringLiteral("dr_name")), QStringLiteral("张三"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr")).toInt(), 6);
    EXPECT_EQ(cn().TransLevel(), 0);

    rs.MoveLast();
    rs.SetValue(QStringLiteral("dr_id"), QStringLiteral("3001"));
    rs.UpdateBatch();
    EXPECT_EQ(stored(QStringLiteral("1001"), QStringLiteral("dr_name")), QStringLiteral("甲"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr WHERE dr_id IN ('1002', '3001')")).toInt(),
        1);

    rs.MoveFirst();
    rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("乙"));
    rs.CancelBatch();
    rs.MoveFirst();
    EXPECT_EQ(rs.Text(QStringLiteral("dr_name")), QStringLiteral("甲"));
}

TEST_P(RecordsetTest, ComparedFieldsGuardEveryWriteOfAChangedRow) {
    db::Recordset rs;
    openUsers(rs, db::Recordset::LockBatchOptimistic);
    rs.SetComparedFields({QStringLiteral("PY"), QStringLiteral("office_id")});
    // Another workstation changes a compared field the write does not change.
    cn().Execute(QStringLiteral("UPDATE fz_pb_dr SET py = ? WHERE dr_id = ?"),
                 {QStringLiteral("X"), QStringLiteral("1001")});
    ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1001'")));
    rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("甲"));
    EXPECT_THROW(rs.UpdateBatch(), db::Error);
    EXPECT_EQ(stored(QStringLiteral("1001"), QStringLiteral("dr_name")), QStringLiteral("张三"));
    rs.CancelBatch();

    // A row set to the values it had is still checked, and written back unchanged when it is as read.
    ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1003'")));
    rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("李四"));
    EXPECT_NO_THROW(rs.UpdateBatch());
    rs.MoveFirst();
    ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1005'"))); // office_id Null as read
    rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("赵六"));
    EXPECT_NO_THROW(rs.UpdateBatch());
    cn().Execute(QStringLiteral("DELETE FROM fz_pb_dr WHERE dr_id = ?"), {QStringLiteral("1004")});
    rs.MoveFirst();
    ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1004'")));
    rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("王五"));
    EXPECT_THROW(rs.UpdateBatch(), db::Error);
    EXPECT_EQ(cn().TransLevel(), 0);
}

TEST_P(RecordsetTest, CancelBatchBringsBackDeletedRows) {
    db::Recordset rs;
    openUsers(rs, db::Recordset::LockBatchOptimistic);
    ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1002'")));
    rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("改名"));
    rs.Delete();
    ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1004'")));
    rs.Delete();
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.CancelBatch();
    EXPECT_EQ(ids(rs), (QStringList{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003"),
                                    QStringLiteral("1004"), QStringLiteral("1005")}));
    ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1002'"), 0, false));
    EXPECT_EQ(rs.Text(QStringLiteral("dr_name")), QStringLiteral("张三丰"));
    rs.UpdateBatch(); // nothing left to write
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr WHERE dr_id IN ('1002', '1004')")).toInt(),
        2);
}

TEST_P(RecordsetTest, ReadOnlySetsRefuseWrites) {
    db::Recordset rs;
    rs.Open(cn(), QStringLiteral("SELECT dr_id FROM fz_pb_dr"));
    EXPECT_THROW(rs.AddNew(), db::Error);
    EXPECT_THROW(rs.Delete(), db::Error);
    EXPECT_THROW(rs.Open(cn(), QStringLiteral("SELECT dr_id FROM fz_pb_dr"), {},
                         db::Recordset::LockOptimistic, QStringLiteral("fz_pb_dr; DROP TABLE fz_pb_dr"),
                         QStringLiteral("UserId")),
                 db::Error);
    EXPECT_THROW(rs.Open(cn(), QStringLiteral("SELECT dr_id FROM fz_pb_dr"), {},
                         db::Recordset::LockOptimistic, QStringLiteral("fz_pb_dr"), QStringLiteral("UserId")),
                 db::Error); // the key is not among the fields
}

TEST_P(RecordsetTest, OpenedHandsBackAReadOnlySetOfTheBoundQuery) {
    const auto rs = db::Recordset::Opened(
        cn(), QStringLiteral("SELECT dr_id FROM fz_pb_dr WHERE office_id = ? ORDER BY dr_id"),
        {QStringLiteral("D2")});
    EXPECT_EQ(ids(*rs), (QStringList{QStringLiteral("1002"), QStringLiteral("1004")}));
    EXPECT_THROW(rs->AddNew(), db::Error);
    // A value is never part of the statement: a quote in it finds nothing and harms nothing.
    EXPECT_EQ(db::Recordset::Opened(cn(), QStringLiteral("SELECT dr_id FROM fz_pb_dr WHERE dr_id = ?"),
                                    {QStringLiteral("1001' OR '1' = '1")})
                  ->RecordCount(),
              0);
}

TEST_P(RecordsetTest, ModelFollowsFilterAndEdits) {
    db::Recordset rs;
    openUsers(rs);
    db::RecordsetModel model(&rs);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString().toLower(), QStringLiteral("dr_id"));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    rs.SetFilter(db::Filter::startsWith(QStringLiteral("py"), QStringLiteral("z")));
    EXPECT_GE(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("1005"));
    EXPECT_EQ(model.data(model.index(2, 5)).toString(), QString()); // Null shows empty

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    rs.MoveFirst();
    rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("张三三"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("张三三"));
}

// Rows written inside a transaction count as written only once the outermost commit holds: when the
// transaction around the write is rolled back, or its commit is refused, the changes are pending again and
// the next write stores them, instead of failing as changed by another user.
TEST_P(RecordsetTest, RowsCountAsWrittenOnlyOnceTheOutermostCommitHolds) {
    cn().Execute(QStringLiteral("CREATE TABLE t_parent (code VARCHAR(12) NOT NULL PRIMARY KEY)"));
    cn().Execute(QStringLiteral("CREATE TABLE t_child (code VARCHAR(12) REFERENCES t_parent (code) "
                                "DEFERRABLE INITIALLY DEFERRED)"));
    const struct {
        const char* what;
        db::Recordset::LockType lock;
        bool commitRefused; // else rolled back
    } cases[] = {
        {"batch, rolled back", db::Recordset::LockBatchOptimistic, false},
        {"batch, commit refused", db::Recordset::LockBatchOptimistic, true},
        {"at once, rolled back", db::Recordset::LockOptimistic, false},
        {"at once, commit refused", db::Recordset::LockOptimistic, true},
    };
    for (const auto& c : cases) {
        const bool batch = c.lock == db::Recordset::LockBatchOptimistic;
        db::Recordset rs;
        openUsers(rs, c.lock);
        cn().BeginTrans();
        ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1003'"))) << c.what;
        rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("改名"));
        if (batch) {
            rs.AddNew();
            rs.SetValue(QStringLiteral("dr_id"), QStringLiteral("1006"));
            rs.SetValue(QStringLiteral("dr_name"), QStringLiteral("新人"));
            ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1004'"), 0, false)) << c.what;
            rs.Delete();
            rs.UpdateBatch();
        } else {
            rs.Update();
            ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1004'"))) << c.what;
            rs.Delete();
        }
        if (c.commitRefused) {
            // A deferred check fails the outermost COMMIT on both engines.
            cn().Execute(QStringLiteral("INSERT INTO t_child (code) VALUES ('none')"));
            EXPECT_THROW(cn().CommitTrans(), db::Error) << c.what;
        } else {
            cn().RollbackTrans();
        }
        ASSERT_EQ(cn().TransLevel(), 0) << c.what;
        EXPECT_EQ(stored(QStringLiteral("1003"), QStringLiteral("dr_name")), QStringLiteral("李四"))
            << c.what;
        EXPECT_EQ(stored(QStringLiteral("1004"), QStringLiteral("dr_name")), QStringLiteral("王五"))
            << c.what;

        // Written again, everything lands once.
        if (batch) {
            EXPECT_NO_THROW(rs.UpdateBatch()) << c.what;
        } else {
            EXPECT_EQ(rs.RecordCount(), 5) << c.what; // the deleted row is back in the list
            ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1003'"), 0, false)) << c.what;
            EXPECT_TRUE(rs.EditPending()) << c.what;
            EXPECT_NO_THROW(rs.Update()) << c.what;
            ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1004'"))) << c.what;
            EXPECT_NO_THROW(rs.Delete()) << c.what;
        }
        EXPECT_EQ(stored(QStringLiteral("1003"), QStringLiteral("dr_name")), QStringLiteral("改名"))
            << c.what;
        EXPECT_EQ(stored(QStringLiteral("1004"), QStringLiteral("dr_name")), QString()) << c.what;
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr WHERE dr_id = '1006'")).toInt(),
                  batch ? 1 : 0)
            << c.what;
        // Back as the fixture made them, for the next case.
        cn().Execute(QStringLiteral("DELETE FROM fz_pb_dr WHERE dr_id = '1006'"));
        cn().Execute(QStringLiteral("UPDATE fz_pb_dr SET dr_name = '李四' WHERE dr_id = '1003'"));
        cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, py, office_id) VALUES "
                                    "('1004', '王五', 'WW', 'D2')"));
    }
}

// A batch rolled back, or refused at the outermost COMMIT, leaves every row pending exactly as before: each
// cell the writes replaced (values read back in the engine's form, defaults of new rows) holds its pending
// value again, and the values as read, the statuses and the deletes are back.
TEST_P(RecordsetTest, ARolledBackBatchLeavesEveryRowPendingAsBefore) {
    cn().Execute(QStringLiteral("CREATE TABLE t_back (k INTEGER NOT NULL PRIMARY KEY, n NUMERIC(12,2), "
                                "t VARCHAR(20), d VARCHAR(10) DEFAULT 'new')"));
    db::RegisterHoldOrder(QStringLiteral("t_back"), {QStringLiteral("k"), db::HoldOrder::Whole});
    cn().Execute(QStringLiteral("CREATE TABLE t_back_parent (code VARCHAR(12) NOT NULL PRIMARY KEY)"));
    cn().Execute(QStringLiteral("CREATE TABLE t_back_child (code VARCHAR(12) REFERENCES t_back_parent (code) "
                                "DEFERRABLE INITIALLY DEFERRED)"));
    const auto rowsOf = [](db::Recordset& rs) {
        QList<QVariantList> rows;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            QVariantList row{int(rs.Status())};
            for (int f = 0; f < rs.FieldCount(); ++f)
                row << rs.Value(f);
            rows << row;
        }
        return rows;
    };
    for (const bool commitRefused : {false, true}) {
        const char* what = commitRefused ? "commit refused" : "rolled back";
        cn().Execute(QStringLiteral("DELETE FROM t_back"));
        for (int k = 1; k <= 6; ++k)
            cn().Execute(QStringLiteral("INSERT INTO t_back (k, n, t, d) VALUES (?, ?, ?, 'old')"),
                         {k, k + 0.25, QStringLiteral("r%1").arg(k)});
        db::Recordset rs;
        rs.Open(cn(), QStringLiteral("SELECT k, n, t, d FROM t_back ORDER BY k"), {},
                db::Recordset::LockBatchOptimistic, QStringLiteral("t_back"), QStringLiteral("k"));
        const QList<QVariantList> asRead = rowsOf(rs);
        // Four changed rows of one shape, a deleted one, and new rows that leave a defaulted field Null.
        rs.MoveFirst();
        for (int k = 1; k <= 4; ++k, rs.MoveNext()) {
            rs.SetValue(QStringLiteral("n"), QStringLiteral("%1.5").arg(k));
            rs.SetValue(QStringLiteral("t"), QStringLiteral("x%1").arg(k));
        }
        rs.Delete();
        for (int k = 7; k <= 9; ++k) {
            rs.AddNew();
            rs.SetValue(QStringLiteral("k"), k);
            rs.SetValue(QStringLiteral("n"), QStringLiteral("3"));
            rs.SetValue(QStringLiteral("t"), QStringLiteral("new%1").arg(k));
        }
        const QList<QVariantList> pending = rowsOf(rs);

        cn().BeginTrans();
        ASSERT_NO_THROW(rs.UpdateBatch()) << what;
        rs.MoveLast();
        EXPECT_EQ(rs.Text(QStringLiteral("d")), QStringLiteral("new")) << what; // read back
        if (commitRefused) {
            cn().Execute(QStringLiteral("INSERT INTO t_back_child (code) VALUES ('none')"));
            EXPECT_THROW(cn().CommitTrans(), db::Error) << what;
        } else {
            cn().RollbackTrans();
        }
        ASSERT_EQ(cn().TransLevel(), 0) << what;
        EXPECT_EQ(rowsOf(rs), pending) << what;
        rs.CancelBatch();
        EXPECT_EQ(rowsOf(rs), asRead) << what;
    }
}

// A batch of many changed rows, written several rows a statement, keeps each row's own write: every row is
// found by its key and its compared values as read, what the engine stored is read back (the next write of
// the row compares with it), and one row another workstation changed or deleted anywhere in the batch fails
// it whole, with the single row's error, leaving every row as it was and every change pending.
TEST_P(RecordsetTest, ABatchOfManyRowsWritesOrFailsAsEachRowAlone) {
    cn().Execute(QStringLiteral("CREATE TABLE t_many (k INTEGER NOT NULL PRIMARY KEY, f DOUBLE PRECISION, "
                                "n NUMERIC(12,2), t VARCHAR(20), c CHAR(6), d VARCHAR(10) DEFAULT 'new')"));
    db::RegisterHoldOrder(QStringLiteral("t_many"), {QStringLiteral("k"), db::HoldOrder::Whole});
    constexpr int kRows = 300;
    const auto reset = [&] {
        cn().Execute(QStringLiteral("DELETE FROM t_many"));
        QList<QVariantList> rows;
        // Every seventh row's compared text is Null.
        for (int k = 1; k <= kRows; ++k)
            rows << QVariantList{k, k / 3.0, k + 0.5,
                                 k % 7 ? QVariant(QStringLiteral("r%1").arg(k)) : QVariant(),
                                 QStringLiteral("c%1").arg(k)};
        cn().InsertRows(QStringLiteral("t_many"),
                        {QStringLiteral("k"), QStringLiteral("f"), QStringLiteral("n"), QStringLiteral("t"),
                         QStringLiteral("c")},
                        rows);
    };
    const auto storedSum = [&] {
        return cn().Scalar(QStringLiteral("SELECT SUM(n) FROM t_many")).toDouble();
    };
    const struct {
        const char* what;
        const char* otherSql; // another workstation's write after the rows were read
        double otherSum;      // what it adds to the stored amounts
        bool conflict;
    } cases[] = {
        {"nothing underneath", "", 0, false},
        {"a column nobody compares", "UPDATE t_many SET d = 'other' WHERE k = 150", 0, false},
        {"a written column changed in one row", "UPDATE t_many SET n = 1 WHERE k = 150", 1 - 150.5, true},
        {"the last row deleted", "DELETE FROM t_many WHERE k = 300", -300.5, true},
        {"a compared Null given a value", "UPDATE t_many SET t = 'x' WHERE k = 147", 0, true},
        {"a compared value made Null", "UPDATE t_many SET t = NULL WHERE k = 2", 0, true},
    };
    const QString lost = QStringLiteral(
        "要存储的行已被另一台工作站修改或删除，本次修改没有存入。请取消本次修改，重新读取列表后再改。");
    auto other = db_->connect();
    for (const auto& c : cases) {
        reset();
        const double before = storedSum();
        db::Recordset rs;
        rs.Open(cn(), QStringLiteral("SELECT k, f, n, t, c, d FROM t_many ORDER BY k"), {},
                db::Recordset::LockBatchOptimistic, QStringLiteral("t_many"), QStringLiteral("k"));
        // A blank-padded text among them: compared whole.
        rs.SetComparedFields({QStringLiteral("t"), QStringLiteral("c")});
        // Runs of rows that write the same columns, longer than one statement takes, and a row between them
        // that writes others.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const int k = rs.Value(QStringLiteral("k")).toInt();
            rs.SetValue(QStringLiteral("n"), QStringLiteral("%1.125").arg(k * 2)); // stored as 2 places
            if (k > 100 && k <= 200) rs.SetValue(QStringLiteral("f"), k * 0.25);
            if (k == 250) rs.SetValue(QStringLiteral("d"), QStringLiteral("alone"));
        }
        if (*c.otherSql) other->Execute(QString::fromUtf8(c.otherSql));
        if (c.conflict) {
            try {
                rs.UpdateBatch();
                ADD_FAILURE() << c.what << ": written over";
            } catch (const db::Error& e) {
                EXPECT_EQ(e.Number, db::ErrRowNotFound) << c.what;
                EXPECT_EQ(e.Description, lost) << c.what;
            }
            EXPECT_EQ(cn().TransLevel(), 0) << c.what;
            EXPECT_DOUBLE_EQ(storedSum(), before + c.otherSum) << c.what; // nothing of the batch
            // The changes are pending still: the list shows them and cancelling brings back what was read.
            rs.MoveFirst();
            EXPECT_EQ(rs.Status(), db::Recordset::RowStatus::Modified) << c.what;
            EXPECT_EQ(rs.Value(QStringLiteral("n")).toString(), QStringLiteral("2.125")) << c.what;
            rs.CancelBatch();
            rs.MoveFirst();
            EXPECT_DOUBLE_EQ(rs.Value(QStringLiteral("n")).toDouble(), 1.5) << c.what;
            continue;
        }
        ASSERT_NO_THROW(rs.UpdateBatch()) << c.what;
        EXPECT_EQ(cn().TransLevel(), 0) << c.what;
        // What each row holds now is what the list shows.
        QHash<int, QPair<double, double>> now;
        QSqlQuery q = cn().exec(QStringLiteral("SELECT k, f, n FROM t_many"));
        while (q.next())
            now.insert(q.value(0).toInt(), {q.value(1).toDouble(), q.value(2).toDouble()});
        ASSERT_EQ(now.size(), kRows) << c.what;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const int k = rs.Value(QStringLiteral("k")).toInt();
            EXPECT_DOUBLE_EQ(now[k].first, k > 100 && k <= 200 ? k * 0.25 : k / 3.0)
                << c.what << " row " << k;
            EXPECT_NEAR(now[k].second, k * 2 + 0.125, 0.0051) << c.what << " row " << k;
            EXPECT_DOUBLE_EQ(rs.Value(QStringLiteral("n")).toDouble(), now[k].second)
                << c.what << " row " << k;
            EXPECT_EQ(rs.Status(), db::Recordset::RowStatus::Unchanged) << c.what;
        }
        // Written again, every row is found by what was stored.
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            rs.SetValue(QStringLiteral("n"), rs.Value(QStringLiteral("k")).toInt() + 0.25);
        EXPECT_NO_THROW(rs.UpdateBatch()) << c.what;
        EXPECT_DOUBLE_EQ(storedSum(), kRows * (kRows + 1) / 2 + kRows * 0.25) << c.what;
    }
}

// New rows the engine numbers go several to a statement, their keys drawn first: each row gets its own key
// and what was stored for it, however the engine orders what the statement returns; a row the table refuses
// anywhere among them fails the batch whole, leaving every row pending without a key; and a batch written
// inside a transaction that is then rolled back leaves its rows pending as they were, to be written once.
TEST_P(RecordsetTest, NewRowsWrittenSeveralToAStatementEachGetTheirOwnKey) {
    cn().Execute(QStringLiteral("INSERT INTO fz_pb_dr (dr_id) VALUES ('gone')"));
    const qlonglong gone =
        cn().Scalar(QStringLiteral("SELECT UserId FROM fz_pb_dr WHERE dr_id = 'gone'")).toLongLong();
    cn().Execute(QStringLiteral("DELETE FROM fz_pb_dr WHERE dr_id = 'gone'"));
    const auto count = [&] { return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr")).toInt(); };
    const int before = count();
    // More rows than one statement takes, in runs that leave different fields Null.
    constexpr int kNew = 120;
    const auto nameOf = [](int i) { return QStringLiteral("新人%1").arg(i); };
    const auto officeOf = [](int i) { return i % 60 >= 50 ? QStringLiteral("D1") : QString(); };
    db::Recordset rs;
    openUsers(rs, db::Recordset::LockBatchOptimistic);
    const auto add = [&](const QString& drId, int i) {
        rs.AddNew();
        rs.SetValue(QStringLiteral("dr_id"), drId);
        rs.SetValue(QStringLiteral("dr_name"), nameOf(i));
        if (!officeOf(i).isEmpty()) rs.SetValue(QStringLiteral("office_id"), officeOf(i));
        rs.Update();
    };
    const auto pendingWithoutKeys = [&](const char* what) {
        int pending = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            if (rs.Status() != db::Recordset::RowStatus::New) continue;
            ++pending;
            EXPECT_TRUE(rs.IsNull(QStringLiteral("UserId"))) << what;
        }
        EXPECT_EQ(pending, kNew) << what;
        EXPECT_EQ(count(), before) << what;
        EXPECT_EQ(cn().TransLevel(), 0) << what;
    };
    for (int i = 0; i < kNew; ++i)
        add(i == 45 ? QStringLiteral("1001") : QStringLiteral("N%1").arg(i), i); // 1001 is taken

    EXPECT_THROW(rs.UpdateBatch(), db::Error);
    pendingWithoutKeys("refused");

    ASSERT_TRUE(rs.Find(QStringLiteral("dr_id = '1001'"), 0, false));
    rs.SetValue(QStringLiteral("dr_id"), QStringLiteral("N45"));
    cn().BeginTrans();
    ASSERT_NO_THROW(rs.UpdateBatch());
    EXPECT_EQ(count(), before + kNew);
    cn().RollbackTrans();
    pendingWithoutKeys("rolled back");

    ASSERT_NO_THROW(rs.UpdateBatch());
    EXPECT_EQ(count(), before + kNew);
    QSet<qlonglong> keys;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QString drId = rs.Text(QStringLiteral("dr_id"));
        if (!drId.startsWith(u'N')) continue;
        const qlonglong key = rs.Value(QStringLiteral("UserId")).toLongLong();
        EXPECT_GT(key, gone) << drId.toStdString();
        keys.insert(key);
        EXPECT_EQ(rs.Status(), db::Recordset::RowStatus::Unchanged) << drId.toStdString();
        // The row stored under the key is this row, with the values it was given (what the list reads back
        // after the save would carry a loss of its own).
        const int i = drId.mid(1).toInt();
        QSqlQuery q = cn().exec(
            QStringLiteral("SELECT dr_id, dr_name, office_id FROM fz_pb_dr WHERE UserId = ?"), {key});
        ASSERT_TRUE(q.next()) << drId.toStdString();
        EXPECT_EQ(q.value(0).toString(), drId);
        EXPECT_EQ(q.value(1).toString(), nameOf(i)) << drId.toStdString();
        EXPECT_EQ(q.value(2).toString(), officeOf(i)) << drId.toStdString();
        EXPECT_EQ(rs.Text(QStringLiteral("office_id")), officeOf(i)) << drId.toStdString();
    }
    EXPECT_EQ(keys.size(), kNew);
    // Written again, each row is found by the key it got.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (rs.Text(QStringLiteral("dr_id")).startsWith(u'N'))
            rs.SetValue(QStringLiteral("py"), rs.Text(QStringLiteral("dr_id")));
    ASSERT_NO_THROW(rs.UpdateBatch());
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_pb_dr WHERE py = dr_id")).toInt(), kNew);
}

// New rows saved together keep an empty text apart from a Null in the same field, whichever comes first and
// whether they go one or several to a statement: each row stores what it was given.
TEST_P(RecordsetTest, NewRowsSavedTogetherKeepEmptyTextApartFromNull) {
    const char* const null = nullptr;
    const struct {
        const char* what;
        std::vector<const char*> offices; // nullptr: the field left Null
    } cases[] = {
        {"empty after Null", {null, ""}},
        {"Null after empty", {"", null}},
        {"runs of each", {null, null, "", "", null, null}},
        {"runs of each, empty first", {"", "", null, null, "", ""}},
        {"mixed with a value", {null, "", "D1", "", null, "D1", null}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db::Recordset rs;
        openUsers(rs, db::Recordset::LockBatchOptimistic);
        QStringList codes;
        for (const char* office : c.offices) {
            codes << QStringLiteral("E%1").arg(++n);
            rs.AddNew();
            rs.SetValue(QStringLiteral("dr_id"), codes.back());
            if (office) rs.SetValue(QStringLiteral("office_id"), QString::fromLatin1(office));
            rs.Update();
        }
        ASSERT_NO_THROW(rs.UpdateBatch());
        for (size_t i = 0; i < c.offices.size(); ++i) {
            const QString& code = codes.at(qsizetype(i));
            SCOPED_TRACE(code.toStdString());
            QSqlQuery q = cn().exec(QStringLiteral("SELECT CASE WHEN office_id IS NULL THEN 1 ELSE 0 END, "
                                                   "office_id FROM fz_pb_dr WHERE dr_id = ?"),
                                    {code});
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toInt() == 1, c.offices[i] == nullptr);
            if (c.offices[i]) {
                EXPECT_EQ(q.value(1).toString(), QString::fromLatin1(c.offices[i]));
            }
            rs.MoveFirst();
            ASSERT_TRUE(rs.Find(db::Filter::equals(QStringLiteral("dr_id"), code)));
            EXPECT_EQ(rs.IsNull(QStringLiteral("office_id")), c.offices[i] == nullptr);
        }
    }
}

CHECK_ON_ENGINES(RecordsetTest);

} // namespace
