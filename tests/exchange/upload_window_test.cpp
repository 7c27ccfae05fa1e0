// The upload window on every engine, offscreen: the day's examinations with their marks, the tree and the
// search, print and viewer, 上传 refused without a service connected last, and a walk with its close.
#include "exchange/Frm_Inernet_Upload_CheckInfo.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "controls/treeview/TreeSelector.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/http/Cls_MsXmlhttp.h"
#include "platform/report/Document.h"
#include "platform/report/Viewer.h"
#include "platform/ui/MsgBox.h"
#include "results/Frm_BGJbhbtjMan_ledger.h"
#include "services/DeviceSource.h"
#include "services/Frm_Device_Connect.h"
#include "services/Frm_PrintShow.h"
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

using exchange::Frm_Inernet_Upload_CheckInfo;
using shell::App;

namespace {

// Runs the upload window against a fresh server database and an HTTP peer inside the test process.
// Tests put in rows with examination() and source(), then call open(), pick a source with
// connectTo() and press the buttons. Results are read from four places: the grid through cell(),
// the table through mark(), the recorded messages and the peer's log. SetUp swaps process-wide
// values and hooks, so TearDown has to put each of them back before the next test. Rows changed
// after open() reach the grid only through another search.
class UploadWindowTest : public testdb::ServerDbTest {
protected:
    // The base comes first because db_ is used straight after it. Assigning a new ProcessValues
    // then clears whatever an earlier test left in App().
    void SetUp() override {
        ServerDbTest::SetUp();
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        // The list opens on this day alone: an examination at 23:59:59 is in it and one at the
        // next midnight is not.
        App().ServerDate = QStringLiteral("2026-03-01 ");
        App().AppPath = dir_.path();
        App().CnASysSetup = testdb::settingsDatabase(dir_.path());
        // A bound for a failure only: no answer waits on it, however loaded the machine.
        previousLimit_ = http::Cls_MsXmlhttp::SetReplyLimitMs(600000);
        // Each message is kept and answered with OK, so no box waits for a user and tests can
        // compare text, icon and title.
        previousBox_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
        // The connect dialog is counted instead of shown. Tests that expect none compare dialogs_
        // with 0.
        previousDialog_ =
            services::Frm_Device_Connect::SetShowHook([this](services::Frm_Device_Connect&) { ++dialogs_; });
        previousViewer_ = results::SetResultViewerHook([this](const QString& id) { viewed_ << id; });
        // Canned answers let a connect and an upload succeed. They hold until a test sets a
        // handler of its own.
        peer_.useCanned();
        // The tree's clients. Examinations may carry longer codes: 0105 has no row here, yet it is
        // found under 01 because its code begins with it.
        cn().Execute("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('01', '一厂')");
        cn().Execute("INSERT INTO fz_pb_client (factory_id, factory_name) VALUES ('02', '二中')");
        cn().Execute("INSERT INTO fz_ch_CheckItem (class_id, item_id, item_code, item_name, Log_out) "
                     "VALUES ('1', 'I1', 'ZY1-1', '身高', 1)");
    }
    // The window goes first, while the hooks, App() and the connection it may use are still in
    // place. Deleting a null pointer does nothing, so a test whose window has already gone needs
    // no special case. Emptying App() drops the server connection before the base takes its
    // database down.
    void TearDown() override {
        delete window_.data();
        results::SetResultViewerHook(previousViewer_);
        services::Frm_Device_Connect::SetShowHook(previousDialog_);
        ui::SetMsgBoxHook(previousBox_);
        http::Cls_MsXmlhttp::SetReplyLimitMs(previousLimit_);
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    // Writes one examination to three tables under a single id, which serves as both Check_id and
    // out_id. An empty QVariant as review stores Null. The sys value is the upload mark: 0 is not
    // sent, 1 is sent, and 2 is claimed by an upload under way.
    void examination(const QString& id, const QString& client, const QString& buyer, const QString& time,
                     const QVariant& review, int sys, const QString& info = QStringLiteral("4")) {
        cn().Execute("INSERT INTO fz_med_out (out_id, Info_id, bar_id, Client_id, Client_Name, Buyer) "
                     "VALUES (?, ?, ?, ?, ?, ?)",
                     {id, info, "B" + id, client, client == "01" ? "一厂" : "二中", buyer});
        cn().Execute("INSERT INTO fz_ch_CheckTable (Check_id, out_id, payout_time, Check_ZJ, Check_Review, "
                     "Sys_Synchronous) VALUES (?, ?, ?, '结论', ?, ?)",
                     {id, id, time, review, sys});
        cn().Execute(
            "INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id, item_value, check_flag, "
            "check_YC) VALUES (?, ?, 'I1', '170', '1', '0')",
            {id, id});
    }
    // The service answers every request with an error.
    void refuseEverything() {
        // Call this after connectTo(). Connecting sends a request too, and it would be refused
        // like the rest.
        peer_.setHandler([](const testhttp::Request&) {
            testhttp::Answer a;
            a.body = testhttp::ErrorReply("拒绝");
            return a;
        });
    }
    // Adds a row to the device table, whose id connectTo() later selects. The type webservices
    // leads to the peer, with its port read at run time and the login peer_ was built with. Any
    // other type names a database file in the test's own directory. The tests add their sources
    // before open().
    void source(int id, const QString& type) {
        if (type == "webservices")
            cn().Execute(
                "INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout, ServerType, "
                "DataSource, PortOn, DataName, ServerUserID, ServerPassword, ConnectionSource) VALUES "
                "(?, ?, 2, 0, ?, '127.0.0.1', ?, '', 'svc', ?, 'http://*ServerIp*:*PORT*/sql')",
                {id, "平台", type, QString::number(peer_.port()), services::DeviceSource::Seal("pw")});
        else
            cn().Execute(
                "INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout, ServerType, "
                "DataSource, PortOn, DataName, ServerUserID, ServerPassword, ConnectionSource) VALUES "
                "(?, ?, 2, 0, ?, ?, '', 'ASysSetup.db', '', '', '')",
                {id, "本地", type, dir_.path()});
    }
    // Form_Load is called by hand after show(). The pointer returned is the one window_ watches,
    // and TearDown deletes the window, so a test must not delete it itself.
    Frm_Inernet_Upload_CheckInfo* open() {
        window_ = new Frm_Inernet_Upload_CheckInfo(nullptr, {});
        window_->resize(1400, 800);
        window_->show();
        window_->Form_Load();
        return window_;
    }
    // Finds the column by key, so a layout with another column order does not matter. An unknown
    // key gives a readable text instead of reading column -1, and the comparison then fails with
    // that text.
    static QString cell(Frm_Inernet_Upload_CheckInfo* w, int row, const char* key) {
        grid::FlexGrid* g = w->GridData();
        const int c = g->ColIndex(QLatin1String(key));
        return c < 0 ? QStringLiteral("<no column>") : g->TextMatrix(row, c);
    }
    // Selects the source by its id and presses 连接. The click returns only when the attempt has
    // ended, so tests can check messages and state on the next line. While it waits, events still
    // run, and the held answers further down depend on that.
    void connectTo(Frm_Inernet_Upload_CheckInfo* w, int id) {
        w->Txt_ConnDevice()->setValueIndex(QString::number(id));
        w->CmdConnect()->click();
    }
    // Reads the mark from the table and not from the grid, so it shows what was really stored. The
    // examination must exist.
    int mark(const QString& id) {
        db::Recordset rs;
        rs.Open(cn(), "SELECT Sys_Synchronous FROM fz_ch_CheckTable WHERE Check_id = ?", {id});
        rs.MoveFirst();
        return rs.Value(0).toInt();
    }

    // Holds the settings database and is also the directory a database source points to.
    QTemporaryDir dir_;
    testhttp::HttpTestPeer peer_{"svc", "pw"};
    // Becomes null by itself when the window is deleted, which keeps the delete in TearDown from
    // hitting a dead window.
    QPointer<Frm_Inernet_Upload_CheckInfo> window_;
    std::vector<ui::Message> messages_;
    QStringList viewed_;
    int dialogs_ = 0;
    int previousLimit_ = 0;
    ui::MsgBoxHook previousBox_;
    services::Frm_Device_Connect::ShowHook previousDialog_;
    results::ResultViewerHook previousViewer_;
};

// Compared character by character, including the line break written as \n\r and the space at the
// end.
const QString kNotConnected = QStringLiteral("网络未连接！\n\r请选择网络名称，点[连接]再试！！ ");

// The four examinations cover the edges of a day, a client code below another, a Null review and a
// mark already set. The test then narrows and widens the list step by step.
TEST_P(UploadWindowTest, ListsTheDayWithItsMarks) {
    examination("11", "01", "王一", "2026-03-01 08:00:00", "1", 0);
    examination("12", "0105", "李二", "2026-03-01 23:59:59", QVariant(), 1);
    examination("13", "02", "张三", "2026-03-01 12:00:00", "0", 0);
    // The first instant of the next day: left out of the one-day list, and the fourth row once the
    // range ends on 2 March.
    examination("14", "01", "赵四", "2026-03-02 00:00:00", "1", 0);
    // A site's layout that lets every column be edited.
    App().CnASysSetup->Execute("UPDATE TabFieldSetup SET FiledReadOnly = '0' WHERE FrmName = ?",
                               {"Frm_Inernet_Upload_CheckInfo"});
    Frm_Inernet_Upload_CheckInfo* w = open();
    EXPECT_EQ(w->windowTitle(), "体检信息上传");
    grid::FlexGrid* g = w->GridData();
    // Three rows stand above the data, so three examinations make six rows and the first one is
    // row 3.
    ASSERT_EQ(g->Rows(), 3 + 3);
    EXPECT_EQ(cell(w, 3, "out_id"), "11");
    EXPECT_EQ(cell(w, 4, "Check_Review"), "0") << "a Null review mark shows 0";
    EXPECT_EQ(cell(w, 4, "Sys_Synchronous"), "1");
    EXPECT_EQ(cell(w, 3, "Info_id"), "4");
    EXPECT_EQ(cell(w, 3, "Error_Synchronous"), "");
    // The cells the upload reads stay read-only whatever the layout says.
    for (const char* key : {"userId", "Check_id", "out_id", "Info_id", "Sys_Synchronous", "Check_Review"}) {
        const int c = g->ColIndex(QLatin1String(key));
        // Stops before a missing column's index is used in the line below.
        ASSERT_GE(c, 0) << key;
        EXPECT_FALSE(services::ColumnMeta(*g, c).editable) << key;
    }
    // Shows that the layout change above took effect. Without this check, the read-only results
    // could come from a layout that never allowed editing.
    EXPECT_TRUE(services::ColumnMeta(*g, g->ColIndex("Buyer")).editable);
    // The strip: 上传, 打印, 关闭 from the strip's first place on, one place after another.
    QToolButton* upload = w->Button("cmdUpload");
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(upload->text(), "上传(&S)");
    EXPECT_LT(upload->x(), w->Button("cmdPrint")->x());
    EXPECT_LT(w->Button("cmdPrint")->x(), w->Button("CmdExit")->x());
    // cmdAdd is hidden here but keeps its place, so it and cmdEdit give the measure. With a first
    // place at 0 and a step of 60, 上传 belongs at 0, 打印 at 60 and 关闭 at 120.
    const int first = w->Button("cmdAdd")->x();
    const int step = w->Button("cmdEdit")->x() - first;
    EXPECT_EQ(upload->x(), first);
    EXPECT_EQ(w->Button("cmdPrint")->x(), first + step);
    EXPECT_EQ(w->Button("CmdExit")->x(), first + 2 * step);
    // As wide and high as the others: none reaches under the next.
    EXPECT_EQ(upload->geometry().size(), w->Button("cmdPrint")->geometry().size());
    EXPECT_EQ(upload->y(), w->Button("cmdPrint")->y());
    testrange::ExpectDateRange(w->DTPicker1(), w->DTPicker2());
    EXPECT_FALSE(w->Button("cmdAdd")->isVisibleTo(w->Cont_ToolsBar()));
    // The source box and 连接 come before the dates.
    EXPECT_LT(w->CmdConnect()->x(), w->DTPicker1()->x());
    EXPECT_EQ(w->CmdConnect()->text(), "连接(&Q)");

    // The tree filters by the client code's beginning, and so does the search within it.
    w->TreItem()->SelectedItem("01");
    w->TreItem_NodeClick();
    // Codes 01 and 0105 both begin with 01 and 02 does not, so two rows stay: 3 + 2.
    ASSERT_EQ(g->Rows(), 5);
    EXPECT_EQ(cell(w, 4, "out_id"), "12");
    w->TxtItemId()->setText("李");
    w->CmdOK()->click();
    // The name is searched inside the chosen client, which leaves 李二 alone: 3 + 1.
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(cell(w, 3, "Buyer"), "李二");

    // A range of two days.
    w->TreItem()->SelectedItem("00");
    // With node 00 chosen and the name empty, clients 01, 0105 and 02 are all listed, so 00 is not
    // used as a code beginning.
    w->TxtItemId()->setText("");
    w->DTPicker2()->setDate(QDate(2026, 3, 2));
    w->CmdOK()->click();
    EXPECT_EQ(g->Rows(), 3 + 4);
    EXPECT_TRUE(messages_.empty());
}

// Prints the list and then opens the viewer from a row, with hooks in place of both the preview
// and the viewer.
TEST_P(UploadWindowTest, PrintAndViewer) {
    examination("11", "01", "王一", "2026-03-01 08:00:00", "1", 0);
    Frm_Inernet_Upload_CheckInfo* w = open();
    QStringList pageTexts;
    int shown = 0;
    // The texts are copied inside the hook, while the form and its document surely exist. Only the
    // first page is read, which is enough for one examination.
    auto previous = services::Frm_PrintShow::SetShowHook([&](services::Frm_PrintShow& f) {
        ++shown;
        if (const report::Document* doc = f.ARV()->Pages(); doc && doc->PageCount() > 0)
            pageTexts = doc->PageTexts(0);
    });
    w->Button("cmdPrint")->click();
    // Put back at once, because the hook refers to local variables of this test.
    services::Frm_PrintShow::SetShowHook(previous);
    // The column the upload writes is no field of the list: the print leaves it out.
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? std::string() : messages_[0].text.toStdString());
    EXPECT_EQ(shown, 1);
    // The printed heading differs from the window's title, 体检信息上传.
    EXPECT_TRUE(pageTexts.contains("体检情况查询")) << pageTexts.join(u'|').toStdString();
    EXPECT_TRUE(pageTexts.contains("王一"));

    w->GridData()->SetRow(3);
    w->GridData_DblClick();
    EXPECT_EQ(viewed_, QStringList{"11"});
    // Twelve rows make 11 the last valid index. It lies well below the single examination in row
    // 3, so it is blank.
    w->GridData()->SetRows(12);
    w->GridData()->SetRow(11);
    w->GridData_DblClick();
    EXPECT_EQ(viewed_.size(), 1) << "a blank row opens nothing";
}

// An upload needs a service as the source connected last. Having no connection and having a
// database connected after a service must end in the same refusal.
TEST_P(UploadWindowTest, UploadIsRefusedWithoutAServiceConnectedLast) {
    examination("11", "01", "王一", "2026-03-01 08:00:00", "1", 0);
    source(31, "webservices");
    source(32, "access");
    Frm_Inernet_Upload_CheckInfo* w = open();
    w->Button("cmdUpload")->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, kNotConnected);
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    EXPECT_EQ(messages_[0].title, "体检信息上传");

    // A service, then a database: the client kept from the service must not send.
    connectTo(w, 31);
    // NetConnected() is true for the service and for the database alike, so it alone cannot decide
    // whether an upload may start.
    EXPECT_TRUE(w->NetConnected());
    connectTo(w, 32);
    EXPECT_TRUE(w->NetConnected());
    messages_.clear();
    // Connecting has already reached the peer, so the log is compared with its length at this
    // point and not with zero.
    const std::size_t before = peer_.log().size();
    w->Button("cmdUpload")->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, kNotConnected);
    EXPECT_EQ(peer_.log().size(), before);
    EXPECT_EQ(mark("11"), 0);
    EXPECT_EQ(dialogs_, 0);
}

// Walks three rows in different states, first with a service that accepts and then with one that
// refuses.
TEST_P(UploadWindowTest, ConnectUploadAndMarks) {
    examination("11", "01", "王一", "2026-03-01 08:00:00", "1", 0);
    examination("12", "01", "李二", "2026-03-01 09:00:00", "1", 1);
    // Not reviewed, so it is skipped, as is 12, which is already marked. Only 11 is sent, which
    // gives 1 uploaded, 0 failed and 2 skipped.
    examination("13", "01", "张三", "2026-03-01 10:00:00", "0", 0);
    source(31, "webservices");
    Frm_Inernet_Upload_CheckInfo* w = open();
    connectTo(w, 31);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "网络连接成功!!");
    messages_.clear();
    w->Button("cmdUpload")->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "体检信息[上传]完成！\r\n上传：1  失败：0  跳过：2");
    EXPECT_EQ(messages_[0].icon, ui::Icon::Information);
    // The row and the table must agree: the grid shows the new mark without another search.
    EXPECT_EQ(cell(w, 3, "Sys_Synchronous"), "1");
    EXPECT_EQ(mark("11"), 1);
    EXPECT_EQ(mark("13"), 0);
    EXPECT_TRUE(w->Button("cmdUpload")->isEnabled());

    // The service refuses everything: the failure shows in the row and the message warns.
    cn().Execute("UPDATE fz_ch_CheckTable SET Check_Review = '1' WHERE Check_id = '13'");
    // The upload reads the review mark from the grid, so the list has to be searched again to see
    // the change. Now 13 is due while 11 and 12 both carry mark 1: 0 uploaded, 1 failed, 2
    // skipped.
    w->CmdOK()->click();
    refuseEverything();
    messages_.clear();
    w->Button("cmdUpload")->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "体检信息[上传]完成！\r\n上传：0  失败：1  跳过：2");
    EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
    // Row 5 is the third examination, 13. The service's own text, 拒绝, follows the fixed beginning.
    EXPECT_EQ(cell(w, 5, "Error_Synchronous"), "发生错误！！拒绝");

    // 关闭 releases the connection and the client.
    w->Button("CmdExit")->click();
    // The window object is still there after the click, so it can be asked what it has let go of.
    EXPECT_EQ(w->Connection(), nullptr);
    EXPECT_FALSE(w->NetConnected());
}

// A failed examination whose mark cannot be set back is told in its row and in the completion message.
TEST_P(UploadWindowTest, AReleaseThatFailsIsTold) {
    examination("11", "01", "王一", "2026-03-01 08:00:00", "1", 0);
    source(31, "webservices");
    // The database refuses to set a claimed mark back.
    if (cn().dialect().isPostgres()) {
        // PostgreSQL triggers call a function, so that is created first. The quotes are doubled
        // because the body itself stands in a quoted string.
        cn().Execute("CREATE FUNCTION keep_claim() RETURNS trigger LANGUAGE plpgsql AS "
                     "'BEGIN RAISE EXCEPTION ''kept''; END'");
        // Only the change from 2 back to 0 is refused. Claiming the row, 0 to 2, still works, so
        // the upload gets as far as the request and fails only when it tries to undo the claim.
        cn().Execute("CREATE TRIGGER keep_claim BEFORE UPDATE ON fz_ch_CheckTable FOR EACH ROW WHEN "
                     "(OLD.Sys_Synchronous = 2 AND NEW.Sys_Synchronous = 0) EXECUTE FUNCTION keep_claim()");
    } else {
        cn().Execute(
            "CREATE TRIGGER keep_claim BEFORE UPDATE ON fz_ch_CheckTable WHEN OLD.Sys_Synchronous = 2 "
            "AND NEW.Sys_Synchronous = 0 BEGIN SELECT RAISE(ABORT, 'kept'); END");
    }
    Frm_Inernet_Upload_CheckInfo* w = open();
    connectTo(w, 31);
    // Set after the connect, so that the examination is refused and not the connection.
    refuseEverything();
    messages_.clear();
    w->Button("cmdUpload")->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "体检信息[上传]完成！\r\n上传：0  失败：1  跳过：0\r\n其中 1 "
                                 "条上传失败的体检未能复原上传标记，10 分钟后方可再上传。");
    EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
    EXPECT_EQ(cell(w, 3, "Error_Synchronous"), "发生错误！！拒绝；上传标记未能复原，10分钟后方可再上传");
    // The claim stays in the table, which is why both texts tell the user to wait before sending
    // again.
    EXPECT_EQ(mark("11"), 2);
}

// Closes the window while the first request is unanswered. The close is put off, the walk stops
// after that request, the user is told, and only then does the window go.
TEST_P(UploadWindowTest, ACloseDuringTheWalkWaitsForTheRequestUnderWay) {
    examination("11", "01", "王一", "2026-03-01 08:00:00", "1", 0);
    examination("12", "01", "李二", "2026-03-01 09:00:00", "1", 0);
    source(31, "webservices");
    Frm_Inernet_Upload_CheckInfo* w = open();
    connectTo(w, 31);
    messages_.clear();
    // Both flags start at the value the test does not want, so a handler that never runs makes it
    // fail.
    bool closedWhileWaiting = true;
    bool commandsOff = false;
    int n = 0;
    peer_.setHandler([&](const testhttp::Request& r) {
        testhttp::Answer a = peer_.Canned(r);
        // The first answer is held until the window has been closed.
        if (n++ == 0) {
            // The order matters: the answer is marked as held and the timer fires only after this
            // handler has returned, when the upload is waiting in its event loop. The close then
            // comes in the middle of the wait, and release() lets the walk go on to its end.
            a.held = true;
            QTimer::singleShot(0, [&] {
                commandsOff = !w->Button("cmdUpload")->isEnabled() && !w->CmdOK()->isEnabled();
                // A close during the walk is turned down for the moment and returns false. The
                // window remembers it and closes later.
                closedWhileWaiting = w->close();
                peer_.release();
            });
        }
        return a;
    });
    // The user learns what was sent and what was not while the window is still there, before it goes.
    bool shownBeforeTheClose = false;
    const ui::MsgBoxHook previous = ui::SetMsgBoxHook([&](const ui::Message& m) {
        messages_.push_back(m);
        shownBeforeTheClose = w->isVisible();
        // Gives a close that is already queued the chance to run while the message is up. The
        // second look at isVisible() would catch a window that vanished behind its own message.
        QCoreApplication::processEvents();
        shownBeforeTheClose = shownBeforeTheClose && w->isVisible();
        return int(ui::AnswerOk);
    });
    w->Button("cmdUpload")->click();
    // The hook refers to local variables, so it is taken out as soon as the click has returned.
    ui::SetMsgBoxHook(previous);
    EXPECT_TRUE(commandsOff);
    EXPECT_FALSE(closedWhileWaiting) << "the window stays while its request waits";
    EXPECT_TRUE(w->LastCounts().stopped);
    EXPECT_EQ(n, 1) << "nothing is sent after the request under way";
    // The claim on 11 was set back although its request had been answered. Both examinations are
    // therefore free for the next upload, and both are listed as not sent.
    EXPECT_EQ(mark("11"), 0);
    EXPECT_EQ(mark("12"), 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text,
              "体检信息[上传]因窗口关闭而中止！\r\n上传：0  失败：0  跳过：0\r\n未上传：11、12");
    EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
    EXPECT_TRUE(shownBeforeTheClose);
    // Then it closes.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
}

// While 连接 waits on the service the whole window waits with it: every command but 关闭 is off, and each is
// back when the answer is in.
TEST_P(UploadWindowTest, EveryCommandWaitsWhileConnecting) {
    source(31, "webservices");
    Frm_Inernet_Upload_CheckInfo* w = open();
    QList<QWidget*> commands = {w->Button("cmdUpload"), w->Button("cmdPrint"), w->CmdOK(),
                                w->CmdConnect(),        w->Txt_ConnDevice(),   w->TreItem()};
    // The grid's own setup button has no accessor here and is looked up by its object name.
    commands += w->GridData()->findChildren<QWidget*>(QStringLiteral("CmdGridSetup"));
    // Six commands plus the one found by name. If that lookup came back empty, the loops below
    // would pass without testing it.
    ASSERT_EQ(commands.size(), 7);
    QStringList onWhileWaiting;
    bool exitOn = false;
    peer_.setHandler([&](const testhttp::Request& r) {
        // The answer is held until the commands have been looked at.
        testhttp::Answer a = peer_.Canned(r);
        // Every request is held and brings its own timer and release, so a connect that asks more
        // than once does not get stuck.
        a.held = true;
        QTimer::singleShot(0, [&] {
            for (QWidget* c : std::as_const(commands))
                if (c->isEnabled()) onWhileWaiting << c->objectName();
            exitOn = w->Button("CmdExit")->isEnabled();
            peer_.release();
        });
        return a;
    });
    // Returns once the answer has been released, so the checks below see the window after the
    // wait.
    connectTo(w, 31);
    EXPECT_TRUE(onWhileWaiting.isEmpty()) << onWhileWaiting.join(u',').toStdString();
    EXPECT_TRUE(exitOn) << "关闭 stays: a close waits for the answer";
    EXPECT_TRUE(w->NetConnected());
    for (QWidget* c : std::as_const(commands))
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
}

// 连接 shows it is busy and cannot be pressed twice; a close while it waits ends it at once, with no message
// and no dialog, and the window then closes.
TEST_P(UploadWindowTest, ConnectIsBusyOnceAndACloseEndsItCleanly) {
    source(31, "webservices");
    Frm_Inernet_Upload_CheckInfo* w = open();
    http::Cls_MsXmlhttp::SetReplyLimitMs(600000); // only the close ends this wait
    bool busyShown = false;
    bool closedWhileWaiting = true;
    // The presses come once the attempt has reached the service, however slow the machine.
    peer_.setHandler([&](const testhttp::Request&) {
        // Run from the event loop and not inside the handler, so that the connect is already
        // waiting when the presses come.
        QTimer::singleShot(0, [&] {
            busyShown = !w->CmdConnect()->isEnabled() && !w->Txt_ConnDevice()->isEnabled() &&
                        w->Connection()->Connecting();
            w->CmdConnect_Click(); // a second press does nothing
            closedWhileWaiting = w->close();
        });
        // The peer never answers, so connectTo() below can return only because of the close.
        return testhttp::Answer{.fault = testhttp::Answer::Fault::Silent};
    });
    connectTo(w, 31);
    EXPECT_TRUE(busyShown);
    EXPECT_FALSE(closedWhileWaiting) << "the window stays until the connect has returned";
    // The second press came while the first attempt was waiting and must not have sent a request
    // of its own.
    EXPECT_EQ(peer_.log().size(), 1u) << "one attempt at a time";
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(dialogs_, 0);
    EXPECT_FALSE(w->NetConnected());
    // The postponed close runs with the queued events. A deletion asked for with deleteLater()
    // needs the explicit DeferredDelete call, since processEvents() does not deliver it by itself
    // here.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Asks window_ and not w, because w may point to a deleted window by now.
    EXPECT_TRUE(!window_ || !window_->isVisible());
}

// Runs each test above once for every engine.
CHECK_ON_ENGINES(UploadWindowTest);

} // namespace
