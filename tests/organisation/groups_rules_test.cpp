// The group list's configuration, its filter, batch save and delete, on every engine.
#include "../dictionaries/TreePanelSave.h"
#include "support/TestDb.h"

#include "dictionaries/TreePanelRules.h"
#include "organisation/Frm_ManageGroup.h"
#include "organisation/UserConfig.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "shell/Mdl_Main.h"

#include <QSqlQuery>
#include <QStringList>

using namespace dictionaries;
using namespace organisation;
using Row = TreePanelRules::MarkedRow;

namespace {

// Runs the group list's configuration against a real database table: its SELECT, its search
// filter, the batch save and the delete by key. SetUp stores four groups and then opens the list
// on them, so each test starts from the same rows. Saves go through that open list and the
// configuration's write rules, while the checks read the table again over the connection and not
// from the list. The tests that write share level_, which must be back at 0 after a write, whether
// it succeeded or was refused.
class GroupRulesTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        // App() is state of the whole process, so it is reset here and in TearDown to keep values
        // from leaking between tests.
        shell::App() = shell::ProcessValues();
        group(QStringLiteral("6385"), QStringLiteral("管理组"), QStringLiteral("GLZ"));
        group(QStringLiteral("G01"), QStringLiteral("综合组"), QStringLiteral("ZHZ"));
        // The quote in this name and the percent sign in the next give the filter test characters
        // that have a meaning of their own in SQL or in a filter.
        group(QStringLiteral("G02"), QStringLiteral("收'费组"), QStringLiteral("SFZ"));
        group(QStringLiteral("G03"), QStringLiteral("百分%组"), QStringLiteral("BFZ"));
        config_ = ManageGroupConfig();
        const ListStatement s = MakeListStatement(config_, {}, cn().dialect());
        list_ = std::make_unique<db::Recordset>();
        // Opened only after the four inserts, so that the recordset holds these rows when a test
        // filters or saves them.
        list_->Open(cn(), s.sql, s.values, db::Recordset::LockBatchOptimistic, config_.baseTable,
                    config_.keyColumn);
    }
    void TearDown() override {
        shell::App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    void group(const QString& code, const QString& name, const QString& py) {
        cn().Execute(
            QStringLiteral("INSERT INTO Fz_pb_ManageGroup (Group_id, Group_name, py, input_id, if_use, "
                           "Group_right) VALUES (?, ?, ?, '', '1', 'R')"),
            {code, name, py});
    }
    // Gives an empty string when no group has the code. An empty key marks a new row in a save, so
    // a mistyped code here would insert instead of update.
    QString key(const QString& code) {
        return cn()
            .Scalar(QStringLiteral("SELECT UserId FROM Fz_pb_ManageGroup WHERE Group_id = ?"), {code})
            .toString();
    }
    // The column name is spliced into the SQL because a placeholder can stand only for a value;
    // pass nothing but fixed column names.
    QVariant field(const QString& code, const QString& column) {
        return cn().Scalar(QStringLiteral("SELECT %1 FROM Fz_pb_ManageGroup WHERE Group_id = ?").arg(column),
                           {code});
    }
    QStringList codes() {
        QStringList out;
        QSqlQuery q = cn().exec(QStringLiteral("SELECT Group_id FROM Fz_pb_ManageGroup ORDER BY Group_id"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Cell names are lowercased on the way in, so "UserExponent" is kept as "userexponent". Code
    // that changes a cell afterwards must use the lowercase name or it adds a second cell.
    static Row row(const QString& key, std::initializer_list<std::pair<const char*, QVariant>> cells) {
        Row r;
        r.key = key;
        for (const auto& [k, v] : cells)
            r.cells.insert(QString::fromUtf8(k).toLower(), v);
        return r;
    }
    // The id and name passed here are what the save stamps into UserManage and UserManageName. The
    // returned span lets a test check the time stamped on the row.
    testdb::ClockSpan save(const QList<Row>& rows) {
        return treepaneltest::SaveRows(cn(), *list_, config_.writes, rows, QStringLiteral("10002"),
                                       {QStringLiteral("6385"), QStringLiteral("管理员")}, level_);
    }
    // Filters the recordset that is already open, without running the query again. Each call sets
    // a new filter, so the cases don't build on each other.
    QStringList shown(const QString& area, const QString& search) {
        list_->SetFilter(MakeListFilter(config_, area, search));
        QStringList out;
        if (list_->RecordCount() == 0) return out;
        for (list_->MoveFirst(); !list_->Eof(); list_->MoveNext())
            out << list_->Text(QStringLiteral("Group_id"));
        return out;
    }

    TreePanelConfig config_;
    std::unique_ptr<db::Recordset> list_;
    // Transaction depth, handed to both the save and the delete; 0 means that no transaction was
    // left open.
    quint8 level_ = 0;
};

// With nothing passed for the second argument the statement has no WHERE and no bound values, so
// every group is listed.
TEST_P(GroupRulesTest, TheListAndItsTraits) {
    EXPECT_EQ(MakeListStatement(config_, {}, cn().dialect()).sql,
              QStringLiteral("SELECT UserId, Group_id, Group_name, py, input_id, wb, if_use, UserDate, "
                             "UserExponent, UserManage, UserManageName, Group_right FROM Fz_pb_ManageGroup "
                             "ORDER BY Group_id"));
    EXPECT_TRUE(MakeListStatement(config_, {}, cn().dialect()).values.isEmpty());
    EXPECT_EQ(config_.layoutForm, QStringLiteral("Frm_ManageUser"));
    EXPECT_EQ(config_.layoutGrid, QStringLiteral("GridData"));
    EXPECT_EQ(config_.treeCaption, QStringLiteral("区域类(F4)"));
    EXPECT_TRUE(config_.commandRow && config_.searchBox && config_.fullFill && config_.typedMarks);
    EXPECT_FALSE(config_.hasPanel);
    EXPECT_FALSE(config_.writes.check); // group codes log nobody in
    EXPECT_EQ(config_.uniqueFailed, UserCodeTaken());
}

TEST_P(GroupRulesTest, TheFilterKeepsTheSearchTextAsText) {
    const QStringList all{QStringLiteral("6385"), QStringLiteral("G01"), QStringLiteral("G02"),
                          QStringLiteral("G03")};
    // "zh" finds G01 through its py "ZHZ", whatever the case. "g0" occurs in no name or py, so its
    // three hits show that the codes are searched too. Taken as wildcards, "%" and "*" would
    // return all four groups.
    const struct {
        const char* area;
        const char* search;
        QStringList codes;
    } cases[] = {
        {"", "", all},
        {"10002", "", all}, // groups have no area: the tree filters nothing
        {"", "zh", {QStringLiteral("G01")}},
        {"10002", "zh", {QStringLiteral("G01")}},
        {"", "   ", all}, // blanks only: no search
        {"", " G0", {}},  // a leading blank stays part of the text
        {"", "'", {QStringLiteral("G02")}},
        {"", "%", {QStringLiteral("G03")}},
        {"", "*", {}},
        {"", "g0", {QStringLiteral("G01"), QStringLiteral("G02"), QStringLiteral("G03")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(QString::fromUtf8(c.area), QString::fromUtf8(c.search)), c.codes)
            << c.area << "|" << c.search;
}

TEST_P(GroupRulesTest, TheUserListsKeysAreWrittenToTheGroupsColumns) {
    // The key() calls run before the save starts, so G01 is still found under its old code
    // although its row is about to become G11.
    const testdb::ClockSpan span = save({
        row(QString(), {{"dr_id", QStringLiteral("N123456789012345")},
                        {"dr_name", QString(60, QChar(u'名'))},
                        {"dr_sort_id", QStringLiteral("10002")},
                        {"office_id", QStringLiteral("10000001")},
                        {"input_id", QString(15, QChar(u'1'))},
                        {"py", QString(25, QChar(u'P'))},
                        {"UserExponent", QString(60, QChar(u'x'))}}),
        // A new row without a name is passed over.
        row(QString(), {{"dr_id", QStringLiteral("N2")}, {"dr_name", QStringLiteral("   ")}}),
        // The kept code stays, the rest of its row is written.
        row(key(QStringLiteral("6385")), {{"dr_id", QStringLiteral("7000")},
                                          {"dr_name", QStringLiteral("新管理组")},
                                          {"UserExponent", QString(60, QChar(u'y'))}}),
        row(key(QStringLiteral("G01")),
            {{"dr_id", QStringLiteral("G11")}, {"dr_name", QStringLiteral("综合")}}),
        // A key no longer listed is passed over.
        row(QStringLiteral("999999"), {{"dr_id", QStringLiteral("G99")}, {"dr_name", QStringLiteral("无")}}),
    });
    EXPECT_EQ(level_, 0);
    // G01 is missing because its row was found by key and renamed to G11. 7000, N2 and G99 are
    // missing because a kept code and two skipped rows wrote none of them. The 16 characters of
    // the new code were cut to 12.
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("6385"), QStringLiteral("G02"), QStringLiteral("G03"),
                                    QStringLiteral("G11"), QStringLiteral("N12345678901")}));
    const QString n = QStringLiteral("N12345678901");
    EXPECT_EQ(field(n, QStringLiteral("Group_name")).toString(),
              QString(50, QChar(u'名'))); // cut to its column
    EXPECT_EQ(field(n, QStringLiteral("input_id")).toString(), QString(12, QChar(u'1')));
    EXPECT_EQ(field(n, QStringLiteral("py")).toString(), QString(20, QChar(u'P')));
    EXPECT_EQ(field(n, QStringLiteral("UserExponent")).toString(), QString(50, QChar(u'x')));
    EXPECT_EQ(field(n, QStringLiteral("UserManage")).toString(), QStringLiteral("6385"));
    EXPECT_EQ(field(n, QStringLiteral("UserManageName")).toString(), QStringLiteral("管理员"));
    EXPECT_TRUE(span.spans(field(n, QStringLiteral("UserDate")).toString()));
    // Area, department and stop mark stand behind nothing; the rights column is never written.
    EXPECT_TRUE(field(n, QStringLiteral("if_use")).isNull());
    // A missing row would read as null too; the name checked above proves that the row exists.
    EXPECT_TRUE(field(n, QStringLiteral("Group_right")).isNull());
    EXPECT_EQ(field(QStringLiteral("6385"), QStringLiteral("Group_name")).toString(),
              QStringLiteral("新管理组"));
    EXPECT_EQ(field(QStringLiteral("6385"), QStringLiteral("UserExponent")).toString(),
              QString(50, QChar(u'y')));
    // These are the values SetUp stored: saving an existing row leaves the columns it doesn't
    // write as they were.
    EXPECT_EQ(field(QStringLiteral("6385"), QStringLiteral("if_use")).toString(), QStringLiteral("1"));
    EXPECT_EQ(field(QStringLiteral("6385"), QStringLiteral("Group_right")).toString(), QStringLiteral("R"));
    EXPECT_EQ(field(QStringLiteral("G11"), QStringLiteral("Group_name")).toString(), QStringLiteral("综合"));
}

TEST_P(GroupRulesTest, ADuplicateCodeWritesNothingAndARetryWritesEachRowOnce) {
    // The valid row comes first on purpose: G05 can be absent after the failure only if the whole
    // batch is undone, not just the row that clashed.
    const QList<Row> rows{
        row(QString(), {{"dr_id", QStringLiteral("G05")}, {"dr_name", QStringLiteral("甲")}}),
        row(QString(), {{"dr_id", QStringLiteral("G01")}, {"dr_name", QStringLiteral("乙")}}),
    };
    try {
        save(rows);
        ADD_FAILURE() << "a taken code was stored";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number, db::ErrIntegrity);
    }
    EXPECT_EQ(level_, 0);
    EXPECT_FALSE(codes().contains(QStringLiteral("G05")));
    // G05 is sent again with its empty key, as a new row. Anything kept from the failed attempt
    // would make it clash or appear twice.
    QList<Row> fixed = rows;
    fixed[1].cells.insert(QStringLiteral("dr_id"), QStringLiteral("G06"));
    save(fixed);
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("6385"), QStringLiteral("G01"), QStringLiteral("G02"),
                                    QStringLiteral("G03"), QStringLiteral("G05"), QStringLiteral("G06")}));
}

TEST_P(GroupRulesTest, DeleteByKeyPassesOverUnsavedRows) {
    // The empty key stands for a row that was never saved. It is skipped without an error and
    // isn't counted, so two keys give a result of 1.
    const int deleted =
        TreePanelRules::DeleteKeys(cn(), config_.writes, {key(QStringLiteral("G02")), QString()}, level_);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("6385"), QStringLiteral("G01"), QStringLiteral("G03")}));
}

CHECK_ON_ENGINES(GroupRulesTest);

} // namespace
