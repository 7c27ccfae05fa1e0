// The worker download without widgets: the query texts, the direct read of an external worker file, the
// reply of the service and the save into the person archive on every engine.
#include "exchange/WorkerDownloadRules.h"
#include "platform/ui/VbText.h"

#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/http/Cls_MsXmlhttp.h"
#include "platform/http/Cls_XmlHttp_Data.h"
#include "support/HttpTestPeer.h"
#include "support/SessionUser.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using exchange::WorkerDownloadRules;

namespace {

// The whole text is compared, so the five blanks after the view name and the spelling of each
// alias count. The sex code goes out here as CheckSexa, yet the recordset that ReadDirect returns
// holds it as CheckSex_Id; renaming an alias therefore means changing the read as well.
const QString kDirectHead = QStringLiteral(
    "select SysId AS SysId,User_Id AS User_Id,Worker_Id AS Info_id,Worker_Name AS Buyer,Worker_Sex_Id AS "
    "CheckSexa,EditDate AS EditDate,MobilePhone AS MoveTel,birth AS birth_date,age AS NL,Marital_Status_Id "
    "AS "
    "Marital_Status_Id,Nationality AS Nationality,Worker_Status_Id AS Worker_Status_Id,card_number AS "
    "SFZNo,Explains AS Remark,Work_Departments_Caption AS Work_Departments,Work_Plant_Caption AS Work_Plant "
    ",Work_Types_Caption AS Work_Types_Caption,Worker_Sex_Caption AS CheckSex,Worker_Status_Caption AS "
    "Worker_Status_Caption,Marital_Status_Caption AS Marital_Status from v_t_w_worker     ");
// The order of this list is also the order in which ReadReply takes the fields of a reply. SysId
// is field 0, Info_id field 1, birth_date field 6 and Remark field 13, the indexes the reply test
// writes to. Moving a column here without moving its key would put values under the wrong name.
const QString kHttpHead = QStringLiteral(
    "select SysId AS SysId,Worker_Id AS Info_id,Worker_Name AS Buyer,Worker_Sex_Id AS CheckSexId,"
    "Worker_Sex_Caption AS CheckSex,age AS NL,birth AS birth_date,Marital_Status_Id AS "
    "Marital_Status_Id,Marital_Status_Caption AS Marital_Status ,card_number AS SFZNo,Work_Plant_Caption AS "
    "Work_Plant ,Work_Departments_Caption AS Work_Departments,MobilePhone AS MoveTel,Explains AS "
    "Remark,Nationality AS Nationality,Worker_Status_Id AS Worker_Status_Id,Work_Types_Caption AS "
    "Work_Types_Caption,Worker_Status_Caption AS Worker_Status_Caption,EditDate AS EditDate,User_Id AS "
    "User_Id from v_t_w_worker    ");

// The same typed boxes go through both builders. The direct text stays fixed and carries the
// values as parameters, while the service text has them written in, so that is where quotes need
// replacing.
TEST(WorkerQueryTest, BothTextsForTypedBoxes) {
    struct Case {
        const char* plant;
        const char* worker;
        const char* httpPlant; // as the service's text carries it
        const char* httpWorker;
    };
    // Both kinds of quote become a backslash and a double quote in the service text: O'Neil turns
    // into O\"Neil and a"b into a\"b. A typed percent sign is left as it is, so 9% is searched as
    // 9%% and still works as a wildcard.
    const Case cases[] = {
        {"", "", "", ""},
        {"一厂区", "王", "一厂区", "王"},
        {"O'Neil", "a\"b", "O\\\"Neil", "a\\\"b"},
        {"%", "9%", "%", "9%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plant);
        const WorkerDownloadRules::Query q{"2026-03-01", "2026-03-03", QString::fromUtf8(c.plant),
                                           QString::fromUtf8(c.worker)};
        const WorkerDownloadRules::Statement s = WorkerDownloadRules::DirectStatement(q);
        EXPECT_EQ(s.sql, kDirectHead + " where   EditDate >= ? AND  EditDate < ?  and (Work_Plant_Id =? or "
                                       "Work_Plant_Caption LIke ?) and (Worker_Id =? or Worker_Name LIke ?) "
                                       "and Sys_Delete=0");
        // The order follows the question marks: the two dates, then each box twice, first as typed
        // for the exact code or number and then with a percent sign for the beginning of the name.
        // An empty box gives a bare percent sign, which matches any caption that is not null.
        EXPECT_EQ(s.params, (QVariantList{"2026-03-01", "2026-03-03", q.plant, q.plant + "%", q.worker,
                                          q.worker + "%"}));
        EXPECT_EQ(WorkerDownloadRules::HttpStatement(q),
                  kHttpHead +
                      " where   EditDate >= '2026-03-01' AND  EditDate < '2026-03-03'  and "
                      "(Work_Plant_Id ='" +
                      QString::fromUtf8(c.httpPlant) + "' or Work_Plant_Caption LIke '" +
                      QString::fromUtf8(c.httpPlant) + "%') and (Worker_Id ='" +
                      QString::fromUtf8(c.httpWorker) + "' or Worker_Name LIke '" +
                      QString::fromUtf8(c.httpWorker) + "%') and Sys_Delete=0");
    }
}

// Dates reach the rules as a date, a date with time or text, depending on the source. All of them
// must end as the same ten characters, and a null as an empty text, so that the grid and the
// archive see one form.
TEST(WorkerQueryTest, OneTextFormForDatesAndAges) {
    EXPECT_EQ(WorkerDownloadRules::DateText(QDate(1988, 5, 14)), "1988-05-14");
    EXPECT_EQ(WorkerDownloadRules::DateText(QDateTime(QDate(1988, 5, 14), QTime(8, 0))), "1988-05-14");
    EXPECT_EQ(WorkerDownloadRules::DateText(QStringLiteral("1988-05-14 00:00:00")), "1988-05-14");
    EXPECT_EQ(WorkerDownloadRules::DateText(QStringLiteral("1988-05-14")), "1988-05-14");
    EXPECT_EQ(WorkerDownloadRules::DateText(QVariant()), "");
    // A whole number held as a double loses its decimals. Text that is not a plain number passes
    // unchanged, so 35岁 still shows its unit in the grid and is reduced to 35 only by the save.
    EXPECT_EQ(ui::NumberText(QVariant(38.0)), "38");
    EXPECT_EQ(ui::NumberText(QVariant(qlonglong(41))), "41");
    EXPECT_EQ(ui::NumberText(QVariant(QStringLiteral("35岁"))), "35岁");
    // The number after 0C is the length. With no digits, or with something else such as x5, the
    // result is 0, and a save with length 0 stores an empty remark.
    EXPECT_EQ(WorkerDownloadRules::RemarkLength("0C200"), 200);
    EXPECT_EQ(WorkerDownloadRules::RemarkLength("0C20"), 20);
    EXPECT_EQ(WorkerDownloadRules::RemarkLength("0C"), 0);
    EXPECT_EQ(WorkerDownloadRules::RemarkLength("0Cx5"), 0);
}

// An external worker database: 250 workers changed on 2026-03-01 and 02, one deleted, one changed on the
// 3rd, one without plant name.
class ExternalWorkers : public ::testing::Test {
protected:
    // Builds the worker file anew for each test in a temporary folder, so the file does not exist
    // yet and has to be created on opening.
    void SetUp() override {
        db::ConnectParams p = db::ConnectParams::sqliteFile(dir_.filePath("w.db"));
        p.createIfMissing = true;
        cn_.Open(p);
        cn_.Execute(
            "CREATE TABLE t_w_worker (SysId INTEGER, User_Id VARCHAR(20), Worker_Id VARCHAR(20), "
            "Worker_Name VARCHAR(20), Worker_Sex_Id VARCHAR(2), Worker_Sex_Caption VARCHAR(4), age "
            "NUMERIC, birth VARCHAR(19), Marital_Status_Id VARCHAR(2), Marital_Status_Caption "
            "VARCHAR(4), card_number VARCHAR(20), Work_Plant_Id VARCHAR(12), Work_Plant_Caption "
            "VARCHAR(50), Work_Departments_Caption VARCHAR(50), MobilePhone VARCHAR(20), Explains "
            "VARCHAR(200), Nationality VARCHAR(20), Worker_Status_Id VARCHAR(2), Work_Types_Caption "
            "VARCHAR(20), Worker_Status_Caption VARCHAR(10), EditDate VARCHAR(19), Sys_Delete INTEGER)");
        // The statements name the view, not the table. Keeping both lets a test drop the view to
        // make the query fail.
        cn_.Execute("CREATE VIEW v_t_w_worker AS SELECT * FROM t_w_worker");
        // One transaction around the 254 inserts spares SQLite a commit of its own for each row;
        // the rows stay only because of the commit at the end.
        db::Transaction t(cn_);
        // Odd numbers go to plant P1 on the 1st and even ones to P2 on the 2nd, 125 each. The hour
        // is padded to two digits, 7 becoming 07, because EditDate is text and is compared
        // character by character.
        for (int i = 1; i <= 250; ++i)
            add(i, i % 2 ? "P1" : "P2", i % 2 ? "一厂区" : "二厂区",
                QStringLiteral("2026-03-0%1 %2:00:00")
                    .arg(i % 2 ? 1 : 2)
                    .arg(i % 24, 2, 10, QLatin1Char('0')),
                0);
        add(251, "P1", "一厂区", "2026-03-01 10:00:00", 1);   // deleted
        // As text, 2026-03-03 00:00:00 is longer than 2026-03-03 and so sorts after it. The
        // comparison with less than leaves the row out even at midnight.
        add(252, "P1", "一厂区", "2026-03-03 00:00:00", 0);   // the day after the range
        // With an empty plant box the code is compared with an empty text and a null caption
        // matches no LIKE, so this worker drops out until its code P3 is asked for.
        add(253, "P3", QVariant(), "2026-03-01 10:00:00", 0); // no plant name
        add(254, "P1", "一厂区", "2026-02-28 23:59:59", 0);   // the day before
        t.commit();
    }
    // Values follow from n so the tests can work them out: worker 1 has number 9001, name 工人1 and
    // age 30 + 1 % 30 = 31. The plant is a QVariant so that a null can be stored.
    void add(int n, const QString& plantId, const QVariant& plant, const QString& edited, int deleted) {
        cn_.Execute(
            "INSERT INTO t_w_worker VALUES (?, ?, ?, ?, '1', '男', ?, ?, '1', '已婚', ?, ?, ?, '车间', "
            "'139', '', '汉族', '1', '工', '在岗', ?, ?)",
            {n, "U" + QString::number(n), QString::number(9000 + n), QStringLiteral("工人%1").arg(n),
             30 + n % 30, "1990-01-02 00:00:00", "ID" + QString::number(n), plantId, plant, edited, deleted});
    }
    // Walks the recordset to its end. A caller that goes on to read cells of the same recordset
    // must call MoveFirst again.
    QStringList ids(db::Recordset& rs) {
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << rs.Text("Info_id");
        return out;
    }
    // Declared before the connection, so it is destroyed after it: the file is closed before its
    // folder is removed.
    QTemporaryDir dir_;
    db::Connection cn_;
};

TEST_F(ExternalWorkers, EveryRowOfTheRangeIsRead) {
    auto rs = WorkerDownloadRules::ReadDirect(cn_, {"2026-03-01", "2026-03-03", "", ""});
    const QStringList read = ids(*rs);
    // Of the 254 rows, four are outside: one deleted, one too late, one without plant name and one
    // too early. Each fails exactly one condition, so a lost condition shows as 251 and as the
    // number of its row.
    EXPECT_EQ(read.size(), 250) << "every worker of the range, past a hundred, none deleted or without plant";
    EXPECT_FALSE(read.contains("9251"));
    EXPECT_FALSE(read.contains("9252"));
    EXPECT_FALSE(read.contains("9253"));
    EXPECT_FALSE(read.contains("9254"));
    rs->MoveFirst();
    EXPECT_EQ(rs->Text("Buyer"), "工人1");
    EXPECT_EQ(rs->Text("CheckSex_Id"), "1");
    EXPECT_EQ(rs->Text("NL"), "31");
    EXPECT_EQ(rs->Text("birth_date"), "1990-01-02");
    EXPECT_EQ(rs->Text("marital_status_id"), "1");
    EXPECT_EQ(rs->Text("marital_status"), "已婚");
    EXPECT_EQ(rs->Text("Work_Plant"), "一厂区");

    // A plant code lists the worker without plant name, with an empty plant cell.
    rs = WorkerDownloadRules::ReadDirect(cn_, {"2026-03-01", "2026-03-03", "P3", ""});
    // Found through Work_Plant_Id = 'P3'; the comparison of the null caption adds nothing but does
    // no harm inside the or.
    ASSERT_EQ(ids(*rs), QStringList{"9253"});
    rs->MoveFirst();
    EXPECT_EQ(rs->Text("Work_Plant"), "");
    // A plant name's beginning and a worker's number.
    EXPECT_EQ(ids(*WorkerDownloadRules::ReadDirect(cn_, {"2026-03-01", "2026-03-03", "二", ""})).size(), 125);
    // Names here begin with 工人, so 9007 can match only as the exact Worker_Id, not as the
    // beginning of a name.
    EXPECT_EQ(ids(*WorkerDownloadRules::ReadDirect(cn_, {"2026-03-01", "2026-03-03", "", "9007"})),
              QStringList{"9007"});
    // A quote is a character of the text.
    EXPECT_EQ(ids(*WorkerDownloadRules::ReadDirect(cn_, {"2026-03-01", "2026-03-03", "O'N", ""})).size(), 0);
    // The end day is left out: the day before it is the last read.
    EXPECT_EQ(ids(*WorkerDownloadRules::ReadDirect(cn_, {"2026-03-02", "2026-03-03", "", ""})).size(), 125);
}

TEST_F(ExternalWorkers, AFailingQueryThrows) {
    // The table stays, so the connection is good and the statement alone fails. The error must
    // reach the caller rather than look like an empty list.
    cn_.Execute("DROP VIEW v_t_w_worker");
    EXPECT_THROW(WorkerDownloadRules::ReadDirect(cn_, {"2026-03-01", "2026-03-03", "", ""}), db::Error);
}

// Runs a real request against a local peer that gives a prepared body. A test calls answer first,
// then HttpOpenSelect on the client, and then ReadReply, which turns what the client holds into a
// recordset.
class WorkerReplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A bound for a failure only: no answer waits on it, however loaded the machine.
        previousLimit_ = http::Cls_MsXmlhttp::SetReplyLimitMs(600000);
        client_.setHttpUrl(peer_.url());
        client_.setServerUserID("svc");
        client_.setServerPassword("pw");
        // Any statement will do, because the handler set by answer does not look at the request.
        client_.setCommandText("select 1");
    }
    // The limit is static and outlives the test, so the value found at the start is put back.
    void TearDown() override { http::Cls_MsXmlhttp::SetReplyLimitMs(previousLimit_); }
    // The body is captured by value because the handler runs later, when the caller's argument may
    // be gone.
    void answer(const QByteArray& body) {
        peer_.setHandler([body](const testhttp::Request&) {
            testhttp::Answer a;
            a.body = body;
            return a;
        });
    }
    testhttp::HttpTestPeer peer_{"svc", "pw"};
    http::Cls_XmlHttp_Data client_;
    int previousLimit_ = 0;
};

TEST_F(WorkerReplyTest, PositionsShortRowsAndEmptyFields) {
    QList<QStringList> rows = testhttp::CannedWorkers("2026-03-01");
    // Fields count from SysId at 0, so 13 is the remark and 6, in the next line, the birth date.
    rows[1][13] = "";                          // <f/>
    rows[1][6] = "1967-02-11 00:00:00";        // a time part
    // Five fields reach as far as CheckSex. The keys after it must come back empty, and the row
    // must not be dropped or shift its neighbours.
    rows.append({"9", "77", "短", "1", "男"}); // a short row
    answer(testhttp::OkReply(rows));
    ASSERT_TRUE(client_.HttpOpenSelect());
    auto rs = WorkerDownloadRules::ReadReply(client_);
    ASSERT_EQ(rs->RecordCount(), 4);
    rs->MoveFirst();
    // The expected values begin with Info_id: Keys() does not name SysId, so key i stands for
    // field i + 1 of the reply.
    const QStringList first = {"4", "刘娜", "2", "女",     "38",           "1988-05-14",
                               "1", "已婚", "",  "一厂区", "市第一机械厂", "13900000004",
                               ""};
    for (int i = 0; i < first.size(); ++i)
        EXPECT_EQ(rs->Text(WorkerDownloadRules::Keys()[i]), first[i])
            << WorkerDownloadRules::Keys()[i].toStdString();
    rs->MoveNext();
    EXPECT_EQ(rs->Text("birth_date"), "1967-02-11");
    EXPECT_EQ(rs->Text("Remark"), "");
    rs->MoveLast();
    EXPECT_EQ(rs->Text("Info_id"), "77");
    EXPECT_EQ(rs->Text("CheckSex"), "男");
    EXPECT_EQ(rs->Text("NL"), "");
    EXPECT_EQ(rs->Text("Remark"), "");
}

// The count a reply states is not what bounds the reading. A loop that ran to 5000 here would go
// past the three rows present.
TEST_F(WorkerReplyTest, ARowCountAboveTheRowsGivesTheRowsThere) {
    QByteArray body = testhttp::OkReply(testhttp::CannedWorkers("2026-03-01"));
    body.replace("<row_count>3</row_count>", "<row_count>5000</row_count>");
    // Makes sure the replacement found its text; otherwise the test would pass on an unchanged
    // reply.
    ASSERT_TRUE(body.contains("5000"));
    answer(body);
    ASSERT_TRUE(client_.HttpOpenSelect());
    EXPECT_EQ(client_.Http_Row_Count(), 5000);
    EXPECT_EQ(WorkerDownloadRules::ReadReply(client_)->RecordCount(), 3);
}

// The save on every engine.
class WorkerSaveTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        // The client the workers are saved under.
        cn().Execute(
            QStringLiteral("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('01', '一厂')"));
    }
    // A worker that passes every check, with keys as the grid names them. Tests replace single
    // fields, so a refusal can be traced to the one changed. DZ is not among the keys, which lets
    // the tests see that it survives an update.
    static WorkerDownloadRules::Row row(const QString& id, const QString& name, const QString& age = "35",
                                        const QString& remark = "") {
        return {{"Info_id", id},
                {"Buyer", name},
                {"CheckSex_Id", "1"},
                {"CheckSex", "男"},
                {"NL", age},
                {"birth_date", "1990-01-02"},
                {"SFZNo", "ID" + id},
                {"MoveTel", "139"},
                {"marital_status_id", "1"},
                {"marital_status", "已婚"},
                {"Remark", remark},
                {"Work_Departments", "铸造车间"}};
    }
    // The four operator texts go along with each save, and the last, 系统管理员, is what payout_oper
    // holds afterwards. The default length of 200 leaves short remarks uncut.
    void save(const QList<WorkerDownloadRules::Row>& rows, int remarkLength = 200) {
        WorkerDownloadRules(cn()).WorkerInfoSave(rows, "01", "一厂", remarkLength,
                                                 {"10000004", "前台", "6385", "系统管理员"}, level_);
    }
    // The tests rely on the positions in this select: 0 Buyer, 3 NL, 4 Remark, 6 DZ. No row gives
    // an empty list and a null gives an empty text, so a missing person and an unknown value stay
    // distinct.
    QVariantList archived(const QString& id) {
        db::Recordset rs;
        rs.Open(cn(),
                "SELECT Buyer, Client_id, Client_Name, NL, Remark, Gzdw, DZ, payout_oper, birth_date FROM "
                "fz_ao_info WHERE Info_id = ?",
                {id});
        if (rs.RecordCount() == 0) return {};
        rs.MoveFirst();
        QVariantList out;
        for (int i = 0; i < rs.FieldCount(); ++i)
            out << (rs.Value(i).isNull() ? QString() : rs.Value(i).toString());
        return out;
    }
    // Counts the whole table, so tests compare with a count taken beforehand instead of a fixed
    // number.
    int count() {
        db::Recordset rs;
        rs.Open(cn(), "SELECT COUNT(*) FROM fz_ao_info");
        rs.MoveFirst();
        return rs.Value(0).toInt();
    }
    // Handed to each save and expected to be 0 afterwards, both when the rows were stored and when
    // the save threw.
    quint8 level_ = 0;
};

// A number found is updated, a new one inserted without the blanks at its ends, one of blanks passed over.
TEST_P(WorkerSaveTest, InsertsUpdatesAndKeepsOtherColumns) {
    // The person starts under another client and with an address. The save has to move the client
    // from 02 to 01 and leave the address alone.
    cn().Execute(
        "INSERT INTO fz_ao_info (Info_id, Buyer, Client_id, Client_Name, DZ) VALUES ('W1', '旧', '02', "
        "'二中', '住址')");
    const int before = count();
    // Four rows go in but the table grows by one: W1 exists already, W2 is new, and the numbers
    // that are empty or blank are skipped without stopping the batch. The length 20 cuts the
    // 25-character remark after its second 0.
    save({row("W1", "赵刚", "35岁", "12345678901234567890abcde"), row(" W2 ", "O'Neil"), row("", "无号"),
          row("   ", "空号")},
         20);
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(count(), before + 1);
    QVariantList w1 = archived("W1");
    ASSERT_EQ(w1.size(), 9);
    // Taking the age out compares it as a number, whatever decimals an engine shows, and leaves
    // eight texts to compare as one list.
    EXPECT_DOUBLE_EQ(w1.takeAt(3).toDouble(), 35.0) << "the age's leading number";
    EXPECT_EQ(w1, (QVariantList{"赵刚", "01", "一厂", "12345678901234567890", "铸造车间", "住址",
                                "系统管理员", "1990-01-02"}));
    EXPECT_EQ(archived("W2").value(0), "O'Neil") << "the number without its blanks";
    // A second save adds no row; a remark without a length is saved empty.
    save({row("W1", "赵刚", "35岁", "备注"), row("W2", "O'Neil")}, 0);
    EXPECT_EQ(count(), before + 1);
    EXPECT_EQ(archived("W1").value(4), "");
}

// The other system may send an archived number with blanks at its ends: it finds its row as the number is
// stored, so the batch updates that person instead of breaking the unique number with a second row.
TEST_P(WorkerSaveTest, AnArchivedNumberSentWithBlanksUpdatesItsRow) {
    cn().Execute("INSERT INTO fz_ao_info (Info_id, Buyer, DZ) VALUES ('W1', '旧', '住址')");
    const int before = count();
    // Row W2 shows that the batch goes on after the update; it accounts for the one row gained.
    save({row(" W1  ", "赵刚"), row("W2", "钱明")});
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(count(), before + 1);
    const QVariantList w1 = archived("W1");
    ASSERT_EQ(w1.size(), 9);
    EXPECT_EQ(w1.value(0), "赵刚");
    EXPECT_EQ(w1.value(6), "住址") << "the columns the download leaves keep their values";
}

TEST_P(WorkerSaveTest, AFailureOnTheLastRowKeepsNothing) {
    const int before = count();
    // A name longer than the archive column fails where the engine checks it; a key twice in one insert
    // would not, so the last row breaks the unique number instead.
    cn().Execute("INSERT INTO fz_ao_info (Info_id, Buyer) VALUES ('X', '已有')");
    // With this index the name 已有 of the third row collides with person X, after W1 and W2 have
    // gone in. That forces a failure inside the running batch, which no check of the values
    // beforehand would catch.
    cn().Execute("CREATE UNIQUE INDEX ux_test_buyer ON fz_ao_info (Buyer)");
    EXPECT_THROW(save({row("W1", "甲"), row("W2", "乙"), row("W3", "已有")}), db::Error);
    EXPECT_EQ(level_, 0);
    // The one row more is X, inserted by the test after the count; W1 and W2 were rolled back.
    EXPECT_EQ(count(), before + 1);
    EXPECT_TRUE(archived("W1").isEmpty());
    EXPECT_TRUE(archived("W2").isEmpty());
}

// A session whose user another desk deleted since the login stores no worker.
TEST_P(WorkerSaveTest, ASessionWhoseUserWasDeletedStoresNoWorker) {
    const int before = count();
    testsession::LogIn801(cn());
    // Deletes through a connection of its own, as another desk would, while the session still
    // holds its login.
    testsession::Delete801(*db_->connect());
    testsession::ExpectRefusedAsDeleted([&] { save({row("W1", "甲"), row("W2", "乙")}); });
    // The process values outlive the test, so the login must not carry over into later saves.
    shell::App().SysManId.clear();
    shell::App().SysManName.clear();
    EXPECT_EQ(level_, 0);
    EXPECT_EQ(count(), before);
}

// A value beyond its archive column, a NUL or an age that is no age is refused the same on both engines,
// before anything is stored, naming the worker and the field.
TEST_P(WorkerSaveTest, AValueBeyondItsColumnIsRefusedNamingTheWorkerAndField) {
    struct Case {
        const char* what;
        QString key;
        QString value;
        QStringList named; // texts the refusal holds
    };
    const QString longId = QString(100, u'7');
    // Each case spoils one field of a good row. The emoji name has 21 characters but 42 UTF-16
    // units, and the message must say 21. NUMERIC(10, 2) leaves eight digits before the point, so
    // an age of twelve digits cannot fit.
    const QList<Case> cases = {
        {"a 100-character number",
         "Info_id",
         longId,
         {"人员“钱明”的工号“7777", "最多 20 个字符，这里有 100 个", "外部系统"}},
        {"a sex code of three", "CheckSex_Id", "X9Z", {"“钱明”", "性别代码“X9Z”", "最多 2 个字符"}},
        {"a name of 21 characters beyond the plane",
         "Buyer",
         QString(21, u'x').replace(u'x', "😀"),
         {"姓名", "最多 20 个字符，这里有 21 个", "在表格中改正"}},
        {"blanks past the end", "CheckSex", "男    ", {"性别", "末尾有多余的空格"}},
        {"a NUL",
         "SFZNo",
         QStringLiteral("12") + QChar(u'\0') + "34",
         {"“钱明”", "身份证号中含有不允许的空字符"}},
        {"an age beyond NUMERIC(10, 2)", "NL", "123456789012", {"“钱明”", "年龄", "太大"}},
        {"an age below zero", "NL", "-30", {"年龄", "小于零"}},
        {"an age in words", "NL", "四十", {"年龄“四十”不是数字"}},
    };
    const int before = count();
    for (const Case& c : cases) {
        WorkerDownloadRules::Row bad = row("W2", "钱明");
        bad[c.key] = c.value;
        try {
            // The bad row comes second, behind a good one, so the unchanged count shows that W1
            // was not stored on the way to the refusal.
            save({row("W1", "赵刚"), bad});
            ADD_FAILURE() << c.what << ": stored";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number, db::ErrBadArgument) << c.what;
            for (const QString& n : c.named)
                EXPECT_TRUE(e.Description.contains(n)) << c.what << ": " << e.Description.toStdString();
            EXPECT_TRUE(e.Description.contains("没有存入任何人员")) << c.what;
        }
        EXPECT_EQ(level_, 0) << c.what;
        EXPECT_EQ(count(), before) << c.what << ": nothing stored";
    }
}

// What fits is stored as the column holds it: characters beyond the basic plane count once, as both
// engines count them; an age rounds to the column's scale; a blank age is none, not 0.
TEST_P(WorkerSaveTest, ValuesThatFitAreStoredAsTheColumnHoldsThem) {
    // Twenty characters, forty UTF-16 units: a check by QString length would refuse a name that
    // fits.
    const QString twenty = QString(20, u'x').replace(u'x', "😀");
    WorkerDownloadRules::Row w1 = row("W1", twenty, "12.345");
    // Cut to three characters this is a, b and the emoji, four UTF-16 units. Cutting at three
    // units would split the surrogate pair and leave half a character.
    w1["Remark"] = "ab😀cd";
    save({w1, row("W2", "钱明", "  ")}, 3);
    EXPECT_EQ(level_, 0);
    const QVariantList a = archived("W1");
    ASSERT_EQ(a.size(), 9);
    EXPECT_EQ(a.value(0), twenty);
    EXPECT_DOUBLE_EQ(a.value(3).toDouble(), 12.35) << "rounded to two places";
    EXPECT_EQ(a.value(4), "ab😀") << "the remark cut after the whole character";
    EXPECT_EQ(archived("W2").value(3), "") << "a blank age stays unknown";
}

// The TEST_P bodies run only once their suite is instantiated; this line does that for the
// engines.
CHECK_ON_ENGINES(WorkerSaveTest);

} // namespace
