// The worker download window on every engine, offscreen: opened empty, 确定 over a worker file and over the
// service, a failed query keeping the grid, editing marks, the client refused at the root and 添加.
#include "exchange/Frm_Inernet_Load_UerInfo.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "controls/treeview/TreeSelector.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/http/Cls_MsXmlhttp.h"
#include "platform/ui/MsgBox.h"
#include "services/ClaOutput.h"
#include "services/DeviceSource.h"
#include "services/Frm_Device_Connect.h"
#include "services/GridLayout.h"
#include "shell/Mdl_Main.h"
#include "support/DateRangeCheck.h"
#include "support/HttpTestPeer.h"
#include "support/TestDb.h"

#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using exchange::Frm_Inernet_Load_UerInfo;
using shell::App;

namespace {

// Drives the real window through its buttons. SetUp fills the process values, registers two
// sources, 31 for the worker file and 32 for the local HTTP peer, and replaces message boxes and
// the connection dialog by hooks. Tests call open, then connectTo, then click 确定, and read the
// outcome from the grid, messages_ and the archive.
class DownloadWindowTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        // The process values are shared by all tests of the program, so each test starts from a
        // fresh set.
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        // The window takes its dates from here and not from the machine's clock, which keeps the
        // range at March 1 and 2.
        App().ServerDate = QStringLiteral("2026-03-01");
        App().ServerDateTime = QStringLiteral("2026-03-01 09:00:00");
        App().SysManId = QStringLiteral("6385");
        App().SysManName = QStringLiteral("系统管理员");
        App().AppPath = dir_.path();
        App().CnASysSetup = testdb::settingsDatabase(dir_.path());
        // A bound for a failure only: no answer waits on it, however loaded the machine.
        previousLimit_ = http::Cls_MsXmlhttp::SetReplyLimitMs(600000);
        // Without the hook a message box would wait for a click that no one makes. It stores the
        // message and answers OK, so tests can count messages and read their texts.
        previousBox_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
        previousDialog_ =
            services::Frm_Device_Connect::SetShowHook([this](services::Frm_Device_Connect&) { ++dialogs_; });
        peer_.useCanned();
        cn().Execute("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('01', '一厂')");
        workers();
        cn().Execute(
            "INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout, ServerType, DataSource, "
            "PortOn, DataName, ServerUserID, ServerPassword, ConnectionSource) VALUES (31, '文件', 2, 0, "
            "'access', '', '', 'w.db', '', '', '')");
        // The peer's port is known only at run time and is therefore bound. The password goes in
        // sealed, the form in which the device table holds it, and has to come out as the pw the
        // peer expects.
        cn().Execute(
            "INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout, ServerType, DataSource, "
            "PortOn, DataName, ServerUserID, ServerPassword, ConnectionSource) VALUES (32, '平台', 2, 0, "
            "'webservices', '127.0.0.1', ?, '', 'svc', ?, 'http://*ServerIp*:*PORT*/sql')",
            {QString::number(peer_.port()), services::DeviceSource::Seal("pw")});
    }
    // The window goes first, while the hooks and the database it may use are still there. If it
    // has already deleted itself, the QPointer is null and the delete does nothing.
    void TearDown() override {
        delete window_.data();
        services::Frm_Device_Connect::SetShowHook(previousDialog_);
        ui::SetMsgBoxHook(previousBox_);
        http::Cls_MsXmlhttp::SetReplyLimitMs(previousLimit_);
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    // The external system's file in the program folder: three workers of the day, one deleted.
    void workers() {
        db::ConnectParams p = db::ConnectParams::sqliteFile(dir_.filePath("w.db"));
        p.createIfMissing = true;
        db::Connection cn;
        cn.Open(p);
        cn.Execute(
            "CREATE TABLE v_t_w_worker (SysId INTEGER, User_Id TEXT, Worker_Id TEXT, Worker_Name TEXT, "
            "Worker_Sex_Id TEXT, Worker_Sex_Caption TEXT, age NUMERIC, birth TEXT, Marital_Status_Id TEXT, "
            "Marital_Status_Caption TEXT, card_number TEXT, Work_Plant_Id TEXT, Work_Plant_Caption TEXT, "
            "Work_Departments_Caption TEXT, MobilePhone TEXT, Explains TEXT, Nationality TEXT, "
            "Worker_Status_Id TEXT, Work_Types_Caption TEXT, Worker_Status_Caption TEXT, EditDate TEXT, "
            "Sys_Delete INTEGER)");
        // The last column is the Sys_Delete flag. W3 lies within the range and is kept out by that
        // flag alone.
        const char* rows[][4] = {{"W1", "赵刚", "2026-03-01 08:00:00", "0"},
                                 {"W2", "钱芳", "2026-03-02 23:00:00", "0"},
                                 {"W3", "孙磊", "2026-03-01 09:00:00", "1"}};
        int n = 0;
        for (const auto& r : rows)
            cn.Execute(
                "INSERT INTO v_t_w_worker VALUES (?, 'U', ?, ?, '1', '男', 41, '1985-07-01 00:00:00', '1', "
                "'已婚', 'ID', 'P1', '一厂区', '铸造车间', '139', '粉尘', '汉族', '1', '工', '在岗', ?, ?)",
                {++n, QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                 QString::fromUtf8(r[3]).toInt()});
    }
    // Form_Load is called by hand after the window is shown. The QPointer keeps track of the
    // window, so TearDown can remove it even if a test stops early.
    Frm_Inernet_Load_UerInfo* open() {
        window_ = new Frm_Inernet_Load_UerInfo(nullptr, {});
        window_->resize(1400, 800);
        window_->show();
        window_->Form_Load();
        return window_;
    }
    // A missing column gives its own text, so it cannot be mistaken for an empty cell.
    static QString cell(Frm_Inernet_Load_UerInfo* w, int row, const char* key) {
        grid::FlexGrid* g = w->GridData();
        const int c = g->ColIndex(QLatin1String(key));
        return c < 0 ? QStringLiteral("<no column>") : g->TextMatrix(row, c);
    }
    // Counts rows with a number in the number column. Empty rows, such as one added by SetRows, do
    // not count.
    static int listed(Frm_Inernet_Load_UerInfo* w) {
        int n = 0;
        for (int r = services::kFirstDataRow; r < w->GridData()->Rows(); ++r)
            if (!w->GridData()->TextMatrix(r, services::kNumberCol).isEmpty()) ++n;
        return n;
    }
    // The click returns when the attempt is over, so a test can check 确定 in its next line.
    void connectTo(Frm_Inernet_Load_UerInfo* w, int id) {
        w->Txt_ConnDevice()->setValueIndex(QString::number(id));
        w->CmdConnect()->click();
    }
    // Looks only for numbers from this file's sources, so people already in the archive do not
    // disturb the count.
    int archived() {
        db::Recordset rs;
        rs.Open(cn(),
                "SELECT COUNT(*) FROM fz_ao_info WHERE Info_id IN ('W1', 'W2', 'W3', '4', '1', '9001')");
        rs.MoveFirst();
        return rs.Value(0).toInt();
    }

    QTemporaryDir dir_;
    testhttp::HttpTestPeer peer_{"svc", "pw"};
    // A closed window may delete itself; this pointer then turns null where a plain one would
    // dangle.
    QPointer<Frm_Inernet_Load_UerInfo> window_;
    std::vector<ui::Message> messages_;
    int dialogs_ = 0;
    int previousLimit_ = 0;
    ui::MsgBoxHook previousBox_;
    services::Frm_Device_Connect::ShowHook previousDialog_;
};

TEST_P(DownloadWindowTest, OpensEmptyWithTheDayAndTheDayAfter) {
    services::WriteInitCopyDir(QStringLiteral("D:\\导出"));
    Frm_Inernet_Load_UerInfo* w = open();
    EXPECT_EQ(w->windowTitle(), "人员信息下载");
    // 确定 stays off until a source is connected, since there is nothing to query before that.
    EXPECT_FALSE(w->CmdOK()->isEnabled());
    EXPECT_EQ(listed(w), 0);
    EXPECT_EQ(w->DTPicker1()->date(), QDate(2026, 3, 1));
    EXPECT_EQ(w->DTPicker2()->date(), QDate(2026, 3, 2));
    EXPECT_EQ(w->InitCopyDir(), "D:\\导出");
    EXPECT_TRUE(w->Button("cmdAdd")->isVisibleTo(w));
    EXPECT_TRUE(w->Button("CmdExit")->isVisibleTo(w));
    EXPECT_FALSE(w->Button("cmdEdit")->isVisibleTo(w));
    EXPECT_GE(w->Button("CmdExit")->x(), w->Button("cmdAdd")->geometry().right()) << "关闭 beside 添加";
    // The hidden cmdEdit marks the second place in the strip; CmdExit has to move there and leave
    // no gap.
    EXPECT_EQ(w->Button("CmdExit")->x(), w->Button("cmdEdit")->x()) << "in the strip's second place";
    testrange::ExpectDateRange(w->DTPicker1(), w->DTPicker2());
    EXPECT_EQ(w->TreItem()->ItemIdValue(), "");
    // Leaving the window must not overwrite the stored folder with something else.
    w->Button("CmdExit")->click();
    EXPECT_EQ(services::ReadInitCopyDir(), "D:\\导出");
}

TEST_P(DownloadWindowTest, DirectQueryEditAndSave) {
    Frm_Inernet_Load_UerInfo* w = open();
    connectTo(w, 31);
    EXPECT_TRUE(messages_.empty()) << "the download window connects silently";
    ASSERT_TRUE(w->CmdOK()->isEnabled());
    w->CmdOK()->click();
    // W2 was changed at 23:00 on the end day and the query compares with less than, so the window
    // must pass the day after its second date box, here March 3. Passing March 2 itself would lose
    // W2.
    ASSERT_EQ(listed(w), 2) << "the day and the day after, the deleted worker left out";
    EXPECT_EQ(cell(w, 3, "Info_id"), "W1");
    EXPECT_EQ(cell(w, 3, "CheckSex_Id"), "1");
    EXPECT_EQ(cell(w, 3, "NL"), "41");
    EXPECT_EQ(cell(w, 3, "birth_date"), "1985-07-01");
    EXPECT_EQ(cell(w, 4, "Info_id"), "W2");
    EXPECT_EQ(cell(w, 3, "M"), "<no column>");
    for (int r = services::kFirstDataRow; r < 5; ++r)
        EXPECT_EQ(w->GridData()->TextMatrix(r, services::kMarkCol), "") << "a fill marks nothing";

    // Listed rows are editable, empty ones and the worker number are not; a typed change marks its row.
    grid::FlexGrid* g = w->GridData();
    const int buyer = g->ColIndex("Buyer");
    EXPECT_TRUE(w->WorkerEditor()->CellEditable(3, buyer));
    EXPECT_FALSE(w->WorkerEditor()->CellEditable(3, g->ColIndex("Info_id")));
    // Rows 3 and 4 hold the workers, so this adds row 5 without one, where typing must not be
    // possible.
    g->SetRows(6);
    EXPECT_FALSE(w->WorkerEditor()->CellEditable(5, buyer));
    g->SetRow(4);
    g->SetCol(buyer);
    // Reaching the cell opened its editor; the change comes as the editor's would.
    ASSERT_TRUE(g->IsEditing());
    g->FinishEditing();
    EXPECT_EQ(g->TextMatrix(4, services::kMarkCol), "") << "an editor closed unchanged marks nothing";
    // ChangeEdit reports typing and the new text follows, in the order an editor gives them. The
    // mark depends on that report: the editor closed before it without a change left the row
    // unmarked.
    w->WorkerEditor()->ChangeEdit();
    g->SetTextMatrix(4, buyer, "钱芳芳");
    EXPECT_EQ(g->TextMatrix(4, services::kMarkCol), "-");
    EXPECT_EQ(g->TextMatrix(3, services::kMarkCol), "");

    // The root is no client.
    w->TreItem()->SelectedItem("00");
    // The root is selected but cannot own workers, so the save stops with a message before it
    // touches the archive.
    w->Button("cmdAdd")->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "请选择人员所属团体!");
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    EXPECT_EQ(archived(), 0);
    messages_.clear();

    w->TreItem()->SelectedItem("01");
    w->Button("cmdAdd")->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "人员信息下载[保存]完成！");
    // W1 and W2 are stored although only W2 is marked: the save takes the listed rows, not just
    // the edited ones.
    EXPECT_EQ(archived(), 2);
    db::Recordset rs;
    rs.Open(cn(), "SELECT Buyer, Client_Name, Remark FROM fz_ao_info WHERE Info_id = 'W2'");
    rs.MoveFirst();
    EXPECT_EQ(rs.Text("Buyer"), "钱芳芳");
    EXPECT_EQ(rs.Text("Client_Name"), "一厂");
    EXPECT_EQ(rs.Text("Remark"), "粉尘");
    EXPECT_EQ(g->TextMatrix(4, services::kMarkCol), "-") << "the save leaves the marks";

    // A failing query says why and keeps the rows.
    messages_.clear();
    // Closes the source beneath the window while 确定 is still enabled, so the click meets a dead
    // connection.
    w->Connection()->CnNet().Close();
    w->CmdOK()->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "数据连接未成功!!");
    EXPECT_EQ(listed(w), 2);

    // What follows the column dialog leaves the grid laid out and empty.
    w->GridColShow();
    // Called directly because no dialog is opened here; the grid must come back with its columns
    // and without the two workers listed before.
    w->DataOpen();
    EXPECT_EQ(listed(w), 0);
}

TEST_P(DownloadWindowTest, EveryWorkerIsListedPastAHundred) {
    {
        // The inner block ends this connection before the window opens the same file.
        db::Connection ext;
        ext.Open(db::ConnectParams::sqliteFile(dir_.filePath("w.db")));
        for (int i = 0; i < 150; ++i)
            ext.Execute(
                "INSERT INTO v_t_w_worker (SysId, Worker_Id, Worker_Name, Work_Plant_Id, Work_Plant_Caption, "
                "EditDate, Sys_Delete) VALUES (?, ?, '工人', 'P1', '一厂区', '2026-03-01 10:00:00', 0)",
                {100 + i, QStringLiteral("X%1").arg(i)});
    }
    Frm_Inernet_Load_UerInfo* w = open();
    connectTo(w, 31);
    w->CmdOK()->click();
    // 150 new workers plus W1 and W2. The deleted W3 stays out.
    EXPECT_EQ(listed(w), 152);
    // Exactly as many rows as workers: the fill leaves no blank row at the end and, by the next
    // check, none unfilled.
    EXPECT_EQ(w->GridData()->Rows(), services::kFirstDataRow + 152);
    EXPECT_FALSE(cell(w, services::kFirstDataRow + 151, "Info_id").isEmpty());
}

TEST_P(DownloadWindowTest, ServiceQueryAndItsFailures) {
    Frm_Inernet_Load_UerInfo* w = open();
    connectTo(w, 32);
    ASSERT_TRUE(w->CmdOK()->isEnabled());
    w->Txt_Plant_Caption()->setText("O'N");
    w->CmdOK()->click();
    // The peer gives its canned three rows whatever was typed; the effect of the plant box is
    // checked on the statement it logged.
    ASSERT_EQ(listed(w), 3);
    EXPECT_EQ(cell(w, 3, "Buyer"), "刘娜");
    EXPECT_EQ(cell(w, 3, "CheckSex_Id"), "2");
    EXPECT_EQ(cell(w, 5, "Work_Departments"), "市第一机械厂铸造车间");
    EXPECT_TRUE(peer_.log().back().statement.contains("Work_Plant_Id ='O\\\"N'"));

    // The service's refusal and a missing reply are told; the grid keeps its rows.
    peer_.setHandler([](const testhttp::Request&) {
        testhttp::Answer a;
        a.body = testhttp::ErrorReply("语法错误");
        return a;
    });
    w->CmdOK()->click();
    ASSERT_EQ(messages_.size(), 1u);
    // The service's own words are shown unchanged, without the text used for a lost connection.
    EXPECT_EQ(messages_[0].text, "语法错误");
    // A reply without its status part is told once, by the fill's error.
    peer_.setHandler([](const testhttp::Request&) {
        // The body is well-formed XML but has no status. The message comes from the fill alone; a
        // second one from the request would raise the count to 3.
        testhttp::Answer a;
        a.body = testhttp::WithPrefix("<root><other/></root>");
        return a;
    });
    w->CmdOK()->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_[1].text.startsWith("显示错误！")) << messages_[1].text.toStdString();
    messages_.erase(messages_.begin() + 1);
    // A status neither ok nor error, and a reply with a NUL or bytes that are no text, are told as what they
    // are, never as the network's fault nor as an empty box.
    const struct {
        QByteArray body;
        // The beginning of the message. The status is compared with its case, so OK in capitals is
        // as unknown as done.
        const char* told;
    } unread[] = {
        {testhttp::WithPrefix("<root><back_info><bata_info>OK</bata_info></back_info></root>"),
         "外部系统回复的状态“OK”无法识别"},
        {testhttp::WithPrefix("<root><back_info><bata_info>done</bata_info></back_info></root>"),
         "外部系统回复的状态“done”无法识别"},
        {testhttp::OkReply({{"1", QStringLiteral("张") + QChar(u'\0')}}), "外部系统的回复无法读取"},
        {testhttp::OkReply() + "\xff\xfe", "外部系统的回复无法读取"},
    };
    for (const auto& u : unread) {
        messages_.clear();
        // The handler refers to the array element, which lives through the click, and each round
        // sets a new handler before it clicks.
        peer_.setHandler([&u](const testhttp::Request&) {
            testhttp::Answer a;
            a.body = u.body;
            return a;
        });
        w->CmdOK()->click();
        ASSERT_EQ(messages_.size(), 1u) << u.told;
        EXPECT_TRUE(messages_[0].text.startsWith(QString::fromUtf8(u.told)))
            << messages_[0].text.toStdString();
        EXPECT_TRUE(messages_[0].text.contains("请与外部系统的管理员联系"))
            << messages_[0].text.toStdString();
        EXPECT_EQ(listed(w), 3);
    }
    messages_.clear();
    // With the peer gone the connection itself fails, and this time the message has to speak of
    // the network.
    peer_.close();
    w->CmdOK()->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith("数据连接未成功!!\n连不上外部系统"))
        << messages_[0].text.toStdString();
    EXPECT_EQ(listed(w), 3);
}

// A worker list longer than any the service owes is refused before it is read, and one cut short is told at
// once as incomplete; either keeps the grid as it was. A list within the limit is listed whole.
TEST_P(DownloadWindowTest, AListPastTheLimitOrCutShortIsToldAndKeepsTheGrid) {
    // The limit is static like the waiting time, so the old value is kept and put back at the end.
    // At 64 KB the test passes the limit with a small reply.
    const qint64 previousMost = http::Cls_MsXmlhttp::SetReplyMostBytes(64 * 1024);
    Frm_Inernet_Load_UerInfo* w = open();
    connectTo(w, 32);
    // Both arguments are captured by value, since the handler runs in a later click, after this
    // call has returned.
    auto answer = [this](qint64 bytes, testhttp::Answer::Fault fault) {
        peer_.setHandler([bytes, fault](const testhttp::Request&) {
            testhttp::Answer a;
            a.body = testhttp::LongWorkerReply(bytes, "2026-03-01");
            a.fault = fault;
            return a;
        });
    };
    answer(60 * 1024, testhttp::Answer::Fault::None);
    w->CmdOK()->click();
    EXPECT_TRUE(messages_.empty());
    const int within = listed(w);
    EXPECT_GT(within, 100);
    // The numbers of the long reply run on from 100000, so with 150 rows the last must be 100149.
    // A row lost on the way would shift it.
    EXPECT_EQ(cell(w, services::kFirstDataRow + within - 1, "Info_id"), QString::number(100000 + within - 1));

    // One kilobyte over the limit of 64. The reply is otherwise good, so its size alone causes the
    // refusal.
    answer(65 * 1024, testhttp::Answer::Fault::None);
    w->CmdOK()->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "外部系统的回复超过 64 KB，已拒收，没有读取。请缩小查询范围后再试。\n"
                                 "可缩短日期范围，或填上厂区、姓名/工号，分几次下载。");
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    EXPECT_EQ(listed(w), within);

    messages_.clear();
    // Far below the limit, so the broken connection is what gets reported. Rows that did arrive
    // must not be shown as if they were the list.
    answer(1024, testhttp::Answer::Fault::CutShort);
    w->CmdOK()->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text,
              "数据连接未成功!!\n外部系统的回复不完整：只收到一部分，连接就断开了。请稍后再试；"
              "仍不行请检查网络，或与外部系统的管理员联系。");
    EXPECT_EQ(listed(w), within);
    http::Cls_MsXmlhttp::SetReplyMostBytes(previousMost);
}

TEST_P(DownloadWindowTest, ACloseWhileTheReplyIsAwaitedWaitsAndFillsNothing) {
    Frm_Inernet_Load_UerInfo* w = open();
    connectTo(w, 32);
    // Starts as the value that fails, so the test cannot pass if the timer never runs.
    bool closedWhileWaiting = true;
    // The window is closed while the peer holds the answer; the answer comes after the close.
    peer_.setHandler([&](const testhttp::Request& r) {
        testhttp::Answer a = peer_.Canned(r);
        a.held = true;
        // The timer fires in the event loop that runs while the click waits for the reply. Closing
        // comes before the release, so the reply reaches a window already asked to close.
        QTimer::singleShot(0, [&] {
            closedWhileWaiting = w->close();
            peer_.release();
        });
        return a;
    });
    w->CmdOK()->click();
    // The close is put off, not carried out, because the query is still on the window's call
    // stack; closing there would pull the window from under it.
    EXPECT_FALSE(closedWhileWaiting);
    EXPECT_EQ(listed(w), 0) << "no fill reaches a window being closed";
    // The postponed close runs here, once the click has returned.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
}

// A close while 连接 waits ends the connect at once, without a message or the dialog; 确定 stays off.
TEST_P(DownloadWindowTest, ACloseWhileConnectWaitsEndsItCleanly) {
    Frm_Inernet_Load_UerInfo* w = open();
    http::Cls_MsXmlhttp::SetReplyLimitMs(600000); // only the close ends this wait
    bool busyShown = false;
    bool closedWhileWaiting = true;
    // The close comes once the attempt has reached the service, however slow the machine.
    peer_.setHandler([&](const testhttp::Request&) {
        // Runs from the waiting loop inside the connect click, the one moment at which the button
        // is off and the connection reports that it is connecting.
        QTimer::singleShot(0, [&] {
            busyShown = !w->CmdConnect()->isEnabled() && w->Connection()->Connecting();
            closedWhileWaiting = w->close();
        });
        // This peer never answers. With the limit at ten minutes, the click returns in good time
        // only if the close ends the wait.
        return testhttp::Answer{.fault = testhttp::Answer::Fault::Silent};
    });
    connectTo(w, 32);
    EXPECT_TRUE(busyShown);
    EXPECT_FALSE(closedWhileWaiting);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(dialogs_, 0);
    // A connect that was broken off must not leave 确定 enabled, as if a source were there.
    EXPECT_FALSE(w->CmdOK()->isEnabled());
    QCoreApplication::processEvents();
    // processEvents does not carry out a deleteLater, so the deferred deletion is sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Uses the QPointer rather than w, since the window may be gone by now; deleted and hidden are
    // both good ends.
    EXPECT_TRUE(!window_ || !window_->isVisible());
}

// Instantiates the suite for the engines, without which none of the TEST_P bodies above would run.
CHECK_ON_ENGINES(DownloadWindowTest);

} // namespace
