// The device import window inside the main window, offscreen, on every server engine with SQLite device
// files: the load, the connect (no device, a device gone, a missing file, the site's ODBC text), the list of
// a range and a number, the ticks, the lazy fill of a long list, a second device clearing the first one's
// rows, the download, the column dialog before any connect and the export folder kept on unload; and the
// demo device downloaded from the menu.
#include "support/DateRangeCheck.h"
#include "support/TestDb.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "database/Provision.h"
#include "device_support.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "results/Frm_ConnDevice.h"
#include "results/RegisterWindows.h"
#include "services/ClaOutput.h"
#include "services/DeviceSource.h"
#include "services/Frm_Device_Connect.h"
#include "services/InGridEditor.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using results::Frm_ConnDevice;
using services::Frm_Device_Connect;
using shell::App;

namespace {

// Drives the import window through the real main window and checks what comes out in three places:
// the grid, the messages and dialogs caught by hooks, and the server's device tables. The fixture
// seeds four device rows and two SQLite device files, and open() then brings the window up from
// its menu. A test that downloads goes through the steps in order: connectTo() picks and opens a
// device, CmdOK lists its examinations, cmdAdd stores the ticked rows. The catalogue of messages
// and dialogs grows over the whole test, so a test that counts after several steps clears it in
// between.
struct Shown {
    QString caption;
    QString server;
    QString data;
    QString password;
};

// The test keeps its own connections, a_ and b_, to the device files and writes examinations
// through them; the window reaches the same files through the device rows on the server.
class DeviceImportWindowTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        // App() is shared by the whole process, so it starts from blank values here and nothing
        // set by an earlier test reaches this one.
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        App().AppPath = appDir_.path();
        App().SysManId = QStringLiteral("6385");
        App().SysManName = QStringLiteral("系统管理员");
        App().ServerDateTime = QStringLiteral("2026-03-01 10:20:30");
        // The pickers open on this date and the day after, which fixes the default range for the
        // tests at 1 to 2 March 2026. A test that needs another range must change it before
        // open().
        App().ServerDate = QStringLiteral("2026-03-01 ");
        App().CnASysSetup = testdb::settingsDatabase(settingsDir_.path());
        // No message box appears, so an unattended run does not stop at one; each message is
        // answered OK and kept for the checks. The hook before it is put back in TearDown.
        previousMsg_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
        // Takes the place of showing the connection dialog. The texts are copied out at once, so
        // the checks do not depend on how long the form lives.
        previousShow_ = Frm_Device_Connect::SetShowHook([this](Frm_Device_Connect& f) {
            shown_.push_back({f.windowTitle(), f.TxtServerName()->text(), f.TxtServerData()->text(),
                              f.TxtPassword()->text()});
        });
        // Both real device files lie in appDir_, which is also App().AppPath: row 1 names its file
        // without a folder, row 2 gives the folder. Row 3 names a file that is never created, and
        // row 4 has neither folder nor file.
        devicetest::deviceRow(cn(), 1, QStringLiteral("甲仪"), QString(), QStringLiteral("a.db"));
        devicetest::deviceRow(cn(), 2, QStringLiteral("乙仪"), appDir_.path(), QStringLiteral("b.db"));
        devicetest::deviceRow(cn(), 3, QStringLiteral("丢失"), appDir_.path(), QStringLiteral("gone.db"));
        devicetest::deviceRow(cn(), 4, QStringLiteral("站点"), QString(), QString(), QStringLiteral("odbc"));
        a_ = device(QStringLiteral("a.db"));
        b_ = device(QStringLiteral("b.db"));
    }
    // The order matters: the main window goes while both hooks are still in place, so a message
    // raised on closing is caught and not shown. The hooks capture this fixture and must be put
    // back before it is destroyed. The connections held here and in App() are let go before the
    // base class tears down.
    void TearDown() override {
        App().AppExiting = true;
        main_.reset();
        Frm_Device_Connect::SetShowHook(previousShow_);
        ui::SetMsgBoxHook(previousMsg_);
        a_.reset();
        b_.reset();
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    // Opening with createIfMissing makes the file, and the device's tables are added to it. The
    // caller owns the connection.
    std::unique_ptr<db::Connection> device(const QString& file) {
        db::ConnectParams p = db::ConnectParams::sqliteFile(appDir_.filePath(file));
        p.createIfMissing = true;
        auto cn = std::make_unique<db::Connection>();
        cn->Open(p);
        devicetest::createDevice(*cn);
        return cn;
    }
    // The first call registers the windows and builds the main window; later calls only invoke the
    // menu item again. The result is null when no such window came up, which is why each test
    // asserts on it before going on.
    Frm_ConnDevice* open() {
        if (!main_) {
            results::RegisterWindows(shell::WindowManager::Instance());
            main_ = std::make_unique<shell::Mdi_Main>();
            main_->show();
            // Qt gives keyboard focus only within the active window, and the number box test
            // checks hasFocus().
            QApplication::setActiveWindow(main_.get());
            shell::SetAllRight(cn(), *main_);
        }
        main_->InvokeMenu(QStringLiteral("Mem_ConnDevice"));
        // Lets events queued by the menu call run before the child window is looked up.
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = main_->SubWindowOf(QStringLiteral("Frm_ConnDevice"));
        return sub ? qobject_cast<Frm_ConnDevice*>(sub->widget()) : nullptr;
    }
    void connectTo(Frm_ConnDevice* w, const QString& id) {
        w->ChooseDevice(id);
        QTest::mouseClick(w->CmdConnect(), Qt::LeftButton);
    }
    // Finds the column by its key, so the checks hold whatever order the layout puts the columns
    // in.
    static QString cell(Frm_ConnDevice* w, int row, const char* key) {
        return w->GridData()->TextMatrix(row, w->GridData()->ColIndex(QString::fromUtf8(key)));
    }
    // Data starts at row 3, since the grid has three rows when nothing is listed. The result is
    // then empty, so first() may only be called when a row is expected.
    static QStringList column(Frm_ConnDevice* w, const char* key) {
        QStringList out;
        for (int r = 3; r < w->GridData()->Rows(); ++r)
            out << cell(w, r, key);
        return out;
    }
    // Counts over all devices. There is one header for each examination and device, also for an
    // examination that came without values.
    int headers() {
        return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_Device_LoadData")).toInt();
    }

    QTemporaryDir settingsDir_;
    // Declared before a_ and b_, so it is destroyed after them and the folder outlives the
    // connections to its files.
    QTemporaryDir appDir_;
    std::unique_ptr<db::Connection> a_, b_;
    std::unique_ptr<shell::Mdi_Main> main_;
    std::vector<ui::Message> messages_;
    std::vector<Shown> shown_;
    ui::MsgBoxHook previousMsg_;
    Frm_Device_Connect::ShowHook previousShow_;
};

TEST_P(DeviceImportWindowTest, LoadsTheDevicesTheDatesAndTheLayout) {
    Frm_ConnDevice* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("连接设备读取检查数据"));
    EXPECT_EQ(w->DTPicker1()->date(), QDate(2026, 3, 1));
    EXPECT_EQ(w->DTPicker2()->date(), QDate(2026, 3, 2));
    testrange::ExpectDateRange(w->DTPicker1(), w->DTPicker2());
    // Listing needs an open device, so the button stays disabled until a connect succeeds.
    EXPECT_FALSE(w->CmdOK()->isEnabled());
    EXPECT_EQ(w->Devices()->RecordCount(), 4);
    // The window's own copy of the device rows must not carry the password column at all; -1 means
    // the field is not there.
    EXPECT_EQ(w->Devices()->FieldIndex(QStringLiteral("ServerPassword")), -1);
    EXPECT_EQ(w->Txt_ConnDevice()->MaxLength(), 12);
    EXPECT_EQ(w->Txt_ConnDevice()->GridColWidth(), QStringLiteral("3500;600;"));
    EXPECT_EQ(w->Txt_ConnDevice()->ListRows(), 10);
    EXPECT_EQ(w->Txt_ConnDevice()->FontSize(), 9);
    EXPECT_TRUE(w->Txt_ConnDevice()->Enabled());
    EXPECT_EQ(w->GridData()->Rows(), 3);
    // Each key must resolve to a column beyond 0 and 1; a name missing from the layout fails with
    // the key printed.
    for (const char* key :
         {"load_data", "check_id", "check_Name", "check_Date", "check_Doctor", "check_Other"})
        EXPECT_GT(w->GridData()->ColIndex(QString::fromUtf8(key)), 1) << key;
    EXPECT_TRUE(w->Editor()->EditFlag());
    EXPECT_FALSE(w->Editor()->AddFlag());
    EXPECT_TRUE(messages_.empty());
}

TEST_P(DeviceImportWindowTest, ConnectsOnlyToAChosenDeviceThatStillExists) {
    Frm_ConnDevice* w = open();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->CmdConnect(), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("请选择连接的设备"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
    EXPECT_TRUE(shown_.empty());
    EXPECT_FALSE(w->CmdOK()->isEnabled());

    messages_.clear();
    connectTo(w, QStringLiteral("1"));
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(w->CmdOK()->isEnabled());
    EXPECT_TRUE(w->DeviceConnection().IsOpen());

    // A row deleted meanwhile fails the connect; there is nothing for the dialog to correct.
    cn().Execute(QStringLiteral("DELETE FROM fz_ch_device_setup WHERE a_id = 1"));
    connectTo(w, QStringLiteral("1"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, QStringLiteral("服务连接错误信息"));
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("服务器不能连接!")));
    EXPECT_TRUE(shown_.empty());
    // The earlier connect had enabled the button, so this shows that a failed connect takes it
    // away again.
    EXPECT_FALSE(w->CmdOK()->isEnabled());
}

TEST_P(DeviceImportWindowTest, AFailedConnectShowsTheErrorAndTheDialogWithoutThePassword) {
    Frm_ConnDevice* w = open();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* id;
        const char* data;
        const char* told; // the start of the message, when the case decides it
    };
    // A missing file, told as such and never as a network out of reach; a site connection text no driver on
    // this machine can open.
    for (const Case& c : {Case{"3", "gone.db", "数据库文件不存在："}, Case{"4", "", ""}}) {
        messages_.clear();
        shown_.clear();
        connectTo(w, QString::fromUtf8(c.id));
        ASSERT_EQ(messages_.size(), 1u) << c.id;
        EXPECT_EQ(messages_[0].title, QStringLiteral("服务连接错误信息"));
        EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
        // The site's text fails with whatever the ODBC layer of the machine reports, so only the
        // missing file has its wording checked.
        if (*c.told) {
            EXPECT_TRUE(messages_[0].text.startsWith(QString::fromUtf8(c.told)))
                << messages_[0].text.toStdString();
            EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("gone.db")));
            EXPECT_FALSE(messages_[0].text.contains(QStringLiteral("网络")));
        }
        // One failed connect opens the dialog once. The size is asserted first because the next
        // checks index into the list.
        ASSERT_EQ(shown_.size(), 1u) << c.id;
        EXPECT_EQ(shown_[0].caption, QStringLiteral("检查设备连接"));
        EXPECT_EQ(shown_[0].data, QString::fromUtf8(c.data));
        EXPECT_EQ(shown_[0].password, QString()) << "the stored password is never shown";
        EXPECT_FALSE(w->CmdOK()->isEnabled());
    }
}

// A device database whose server refuses the login says so, in Chinese alone, and opens the dialog.
TEST_P(DeviceImportWindowTest, ARefusedLoginIsToldAsSuch) {
    if (!db_->isPostgres()) GTEST_SKIP() << "a login is refused by a server";
    const db::ConnectParams& p = cn().params();
    devicetest::deviceRow(cn(), 5, QStringLiteral("库仪"), p.dataSource, p.dataName, QStringLiteral("sql"));
    // Host, port, database and user are those of the test's own working connection, so the
    // password is the only thing wrong. It goes through Seal because the row holds it in sealed
    // form.
    cn().Execute(
        QStringLiteral("UPDATE fz_ch_device_setup SET PortOn = ?, ServerUserID = ?, ServerPassword = ? "
                       "WHERE a_id = 5"),
        {p.port, p.userId, services::DeviceSource::Seal(QStringLiteral("not-") + p.password)});
    Frm_ConnDevice* w = open();
    ASSERT_NE(w, nullptr);
    connectTo(w, QStringLiteral("5"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, QStringLiteral("服务连接错误信息"));
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("服务器拒绝登录：数据库用户或密码不正确。")))
        << messages_[0].text.toStdString();
    // The engine's English reason would contain this word; its absence shows that the text was not
    // passed on.
    EXPECT_FALSE(messages_[0].text.contains(QStringLiteral("password")));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_FALSE(w->CmdOK()->isEnabled());
}

TEST_P(DeviceImportWindowTest, ListsTheRangeAndNumberTicksAndDownloads) {
    // With the range from 1 March up to but not including 3 March, 1001, 1002 and the one numbered
    // -1 are in. 1003 at midnight on 3 March is just past the end, and 1004 is one second before
    // the start.
    devicetest::exam(*a_, 1001, QStringLiteral("张三"), QStringLiteral("2026-03-01 08:00:00"),
                     QStringLiteral("空腹"));
    devicetest::exam(*a_, 1002, QStringLiteral("李四"), QStringLiteral("2026-03-02 23:00:00"));
    devicetest::exam(*a_, -1, QStringLiteral("无号"), QStringLiteral("2026-03-01 09:00:00"));
    devicetest::exam(*a_, 1003, QStringLiteral("王五"), QStringLiteral("2026-03-03 00:00:00"));
    devicetest::exam(*a_, 1004, QStringLiteral("赵六"), QStringLiteral("2026-02-28 23:59:59"));
    devicetest::value(*a_, 1001, QStringLiteral("10000005"), QStringLiteral("心率"), QStringLiteral("72"));
    devicetest::value(*a_, 1002, QStringLiteral("10000005"), QStringLiteral("心率"), QStringLiteral("81"));
    devicetest::order(cn(), QStringLiteral("1001"));
    Frm_ConnDevice* w = open();
    ASSERT_NE(w, nullptr);
    connectTo(w, QStringLiteral("1"));
    // The untouched pickers list the server date and the day after.
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    // The device's -1 stands for no number and is shown as an empty cell.
    EXPECT_EQ(column(w, "check_id").mid(0, 3), (QStringList{"1001", "1002", ""}));
    EXPECT_EQ(column(w, "check_Other").first(), QStringLiteral("空腹"));
    EXPECT_EQ(column(w, "load_data").mid(0, 3), (QStringList{"0", "0", "0"}));
    // Three fixed rows and three examinations.
    EXPECT_EQ(w->GridData()->Rows(), 6);

    // 全选 decides the ticks of rows filled afterwards only.
    QTest::mouseClick(w->Cont_Select(), Qt::LeftButton);
    ASSERT_TRUE(w->Cont_Select()->isChecked());
    EXPECT_EQ(column(w, "load_data").mid(0, 3), (QStringList{"0", "0", "0"}));
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    EXPECT_EQ(column(w, "load_data").mid(0, 3), (QStringList{"1", "1", "0"}))
        << "a row without a number stays";

    // The number typed: only that examination; a non-number lists nothing.
    w->TxtItemId()->setText(QStringLiteral("1002"));
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    EXPECT_EQ(w->RstList()->RecordCount(), 1);
    EXPECT_EQ(cell(w, 3, "check_Name"), QStringLiteral("李四"));
    // The typed text must not reach the query as a condition: were it joined in, OR 1=1 would list
    // everything instead of nothing.
    w->TxtItemId()->setText(QStringLiteral("1002 OR 1=1"));
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    EXPECT_EQ(w->RstList()->RecordCount(), 0);
    EXPECT_EQ(w->GridData()->Rows(), 10) << "seven empty rows";
    // Listing again with the box empty brings back all three rows. 全选 is still on, so the two
    // numbered rows come back ticked, which the next step relies on.
    w->TxtItemId()->setText(QString());
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);

    // The user clears the second tick by Enter on it.
    grid::FlexGrid* g = w->GridData();
    // Row 4 is the second examination, 1002, as the data starts at row 3.
    g->SetRow(4);
    g->SetCol(g->ColIndex(QStringLiteral("load_data")));
    int enter = 13;
    w->Editor()->KeyPress(&enter);
    EXPECT_EQ(column(w, "load_data").mid(0, 2), (QStringList{"1", "0"}));

    messages_.clear();
    w->Button(QStringLiteral("cmdAdd"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("数据下载完成"));
    EXPECT_EQ(messages_[0].title, QStringLiteral("连接设备读取检查数据"));
    // Of the three rows 1002 was unticked and the third has no number, so 1001 alone is stored.
    // Its order was made above; without one its reading would be left out.
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT item_value FROM fz_ch_Device_loadData_ledger WHERE Check_id = "
                                   "'1001' AND Device_id = '1'"))
            .toString(),
        "72");
    EXPECT_EQ(column(w, "check_id").mid(0, 3), (QStringList{"1001", "1002", ""})) << "the list stays";
    EXPECT_EQ(column(w, "load_data").mid(0, 2), (QStringList{"1", "0"})) << "the ticks stay";
}

// A device that keeps its numbers in a fixed-width column: the grid shows them without the blanks, the
// download stores them so, and an examination without values on the device is named, not counted as stored.
TEST_P(DeviceImportWindowTest, APaddedNumberIsShownAndStoredWithoutItsBlanks) {
    // SQLite does not pad CHAR(10), so the six blanks after the four digits are written out in the
    // inserts. The view is not made again: only a repeated download reads it, and both numbers
    // here are new.
    for (const char* sql :
         {"DROP VIEW View_check_ledger", "DROP TABLE dev_check", "DROP TABLE dev_value",
          "CREATE TABLE dev_check (check_id CHAR(10), check_Name VARCHAR(50), check_Date "
          "VARCHAR(19), check_Doctor VARCHAR(50), check_Other VARCHAR(100))",
          "CREATE TABLE dev_value (Check_id CHAR(10), Item_Id VARCHAR(20), Item_Name "
          "VARCHAR(50), item_value VARCHAR(200), item_valuea VARCHAR(200))",
          "INSERT INTO dev_check VALUES ('2602      ', '赵丽', '2026-03-01 08:00:00', '', '')",
          "INSERT INTO dev_check VALUES ('2603      ', '钱明', '2026-03-01 09:00:00', '', '')",
          "INSERT INTO dev_value VALUES ('2602      ', '10000005', '心率', '72', '')"})
        b_->Execute(QString::fromUtf8(sql));
    // Both numbers have an order, so 2603 can be named only for its missing values and not for a
    // missing order.
    devicetest::order(cn(), QStringLiteral("2602"));
    devicetest::order(cn(), QStringLiteral("2603"));
    Frm_ConnDevice* w = open();
    ASSERT_NE(w, nullptr);
    connectTo(w, QStringLiteral("2"));
    QTest::mouseClick(w->Cont_Select(), Qt::LeftButton);
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    EXPECT_EQ(column(w, "check_id").mid(0, 2), (QStringList{"2602", "2603"}));
    EXPECT_EQ(column(w, "load_data").mid(0, 2), (QStringList{"1", "1"}));
    messages_.clear();
    w->Button(QStringLiteral("cmdAdd"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(
        messages_[0].text,
        QStringLiteral("数据下载完成，已存入 1 个体检号的检查数据。\n\r下列体检号在设备中没有读到检查数值，"
                       "结果录入中没有它们的设备数据：2603。\n\r请在设备上核对这些体检号的检查已经完成"
                       "并保存，再下载一次。"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT item_value FROM fz_ch_Device_loadData_ledger WHERE Check_id = "
                                   "'2602' AND Device_id = '2'"))
            .toString(),
        "72");
    // 2603 gets a header although it has no values, so there are two headers while the message
    // counts one examination as stored.
    EXPECT_EQ(headers(), 2);
}

TEST_P(DeviceImportWindowTest, TheNumberBoxTakesTheFocusAndWhatIsTypedNarrowsTheList) {
    devicetest::exam(*a_, 1001, QStringLiteral("张三"), QStringLiteral("2026-03-01 08:00:00"));
    devicetest::exam(*a_, 1002, QStringLiteral("李四"), QStringLiteral("2026-03-01 09:00:00"));
    Frm_ConnDevice* w = open();
    ASSERT_NE(w, nullptr);
    connectTo(w, QStringLiteral("1"));
    // The control hands its focus to an inner widget, and that is the one which must take the
    // click and the keys.
    QWidget* input = w->TxtItemId()->focusProxy();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->isEnabled());
    EXPECT_TRUE(input->focusPolicy() & Qt::TabFocus) << "Tab reaches it";
    QTest::mouseClick(input, Qt::LeftButton);
    EXPECT_TRUE(input->hasFocus());
    QTest::keyClicks(input, QStringLiteral("1002"));
    EXPECT_EQ(w->TxtItemId()->Value(), QStringLiteral("1002"));
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    EXPECT_EQ(column(w, "check_id").first(), QStringLiteral("1002"));
    EXPECT_EQ(w->RstList()->RecordCount(), 1);
}

TEST_P(DeviceImportWindowTest, AConnectWithTheServerConnectionClosedSaysSoAndOpensNoDialog) {
    Frm_ConnDevice* w = open();
    ASSERT_NE(w, nullptr);
    // This device's file is missing, which with the server open would bring up the dialog. That
    // none appears below is therefore due to the closed server connection.
    w->ChooseDevice(QStringLiteral("3"));
    App().CnServer->Close();
    // The handler is called directly and not by a click, so that an exception leaving it is seen
    // here instead of passing through Qt's event handling.
    EXPECT_NO_THROW(w->CmdConnect_Click());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].title, QStringLiteral("服务连接错误信息"));
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("重新登录"))) << messages_[0].text.toStdString();
    EXPECT_TRUE(shown_.empty()) << "nothing to correct without the server";
    EXPECT_FALSE(w->CmdOK()->isEnabled());
}

TEST_P(DeviceImportWindowTest, ALongListFillsAsItScrollsAndOnlyFilledRowsDownload) {
    // One transaction for all the inserts spares a commit for each of the 250 rows.
    db::Transaction t(*a_);
    // Each examination gets its own minute, all within 1 March: i = 1 gives 08:01, i = 60 gives
    // 09:00 and i = 250 gives 12:10.
    for (int i = 1; i <= 250; ++i)
        devicetest::exam(*a_, 5000 + i, QStringLiteral("人%1").arg(i),
                         QStringLiteral("2026-03-01 %1:%2:00")
                             .arg(8 + i / 60, 2, 10, QChar(u'0'))
                             .arg(i % 60, 2, 10, QChar(u'0')));
    t.commit();
    {
        db::Transaction orders(cn());
        // Every number gets an order, so the count at the end depends only on which rows were
        // filled.
        for (int i = 1; i <= 250; ++i)
            devicetest::order(cn(), QString::number(5000 + i));
        orders.commit();
    }
    Frm_ConnDevice* w = open();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->Cont_Select(), Qt::LeftButton);
    connectTo(w, QStringLiteral("1"));
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    grid::FlexGrid* g = w->GridData();
    // The grid has its full length from the start, 250 rows and the three fixed ones, but only
    // rows 3 to 100 are filled.
    EXPECT_EQ(g->Rows(), 253);
    EXPECT_FALSE(cell(w, 100, "check_id").isEmpty());
    EXPECT_TRUE(cell(w, 101, "check_id").isEmpty());
    EXPECT_TRUE(cell(w, 101, "load_data").isEmpty());
    // Moves the top row from 3 to 150, which fills rows 150 to 220. Rows 101 to 149 were jumped
    // over and stay empty.
    w->List()->GridData_AfterScroll(3, 1, 150, 1);
    // Grid row 150 shows record 147, counted from 0, because of the three fixed rows.
    EXPECT_EQ(cell(w, 150, "check_Name"),
              w->RstList()->cell(147, w->RstList()->FieldIndex(QStringLiteral("check_Name"))).toString());
    EXPECT_EQ(cell(w, 220, "load_data"), QStringLiteral("1"));
    EXPECT_TRUE(cell(w, 221, "check_id").isEmpty());
    w->Button(QStringLiteral("cmdAdd"))->click();
    // Rows 3 to 100 make 98 and rows 150 to 220 make 71, so 169 of the 250 are stored; the 49
    // jumped over and the 32 after row 220 are not.
    EXPECT_EQ(headers(), 98 + 71) << "rows not yet scrolled in are not downloaded";
}

TEST_P(DeviceImportWindowTest, AServiceTypeDeviceIsReadThroughItsConnectionText) {
    devicetest::exam(*b_, 7001, QStringLiteral("钱七"), QStringLiteral("2026-03-01"));
    // Row 4 has no folder or file of its own, so the connection text is the only way to b.db, and
    // 7001 can come only from there.
    cn().Execute(
        QStringLiteral("UPDATE fz_ch_device_setup SET ServerType = 'webservices', ConnectionSource = ? "
                       "WHERE a_id = 4"),
        {QStringLiteral("Driver=SQLite3;Database=") + appDir_.filePath(QStringLiteral("b.db"))});
    Frm_ConnDevice* w = open();
    ASSERT_NE(w, nullptr);
    connectTo(w, QStringLiteral("4"));
    ASSERT_TRUE(messages_.empty()) << messages_.front().text.toStdString();
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    EXPECT_EQ(cell(w, 3, "check_id"), QStringLiteral("7001"));
}

TEST_P(DeviceImportWindowTest, AnotherDevicesConnectClearsTheGrid) {
    devicetest::exam(*a_, 1001, QStringLiteral("张三"), QStringLiteral("2026-03-01"));
    // With an order in place 1001 could be stored, so the count of 0 at the end comes from the
    // cleared grid and not from a missing order.
    devicetest::order(cn(), QStringLiteral("1001"));
    Frm_ConnDevice* w = open();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->Cont_Select(), Qt::LeftButton);
    connectTo(w, QStringLiteral("1"));
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    ASSERT_EQ(cell(w, 3, "check_id"), QStringLiteral("1001"));
    connectTo(w, QStringLiteral("2"));
    EXPECT_EQ(w->GridData()->Rows(), 3);
    // The list itself is dropped along with the rows, so nothing of the first device is left for a
    // later scroll to fill in.
    EXPECT_EQ(w->RstList(), nullptr);
    EXPECT_EQ(w->DeviceId(), QStringLiteral("2"));
    w->Button(QStringLiteral("cmdAdd"))->click();
    EXPECT_EQ(headers(), 0) << "device A's rows are never stored under device B";
}

TEST_P(DeviceImportWindowTest, TheColumnStepsBeforeAnyConnectOnlyLayOutAndUnloadKeepsTheFolder) {
    shell::WriteIni(QStringLiteral("InitCopyDir"), QStringLiteral("/export/a"));
    Frm_ConnDevice* w = open();
    ASSERT_NE(w, nullptr);
    // With no device connected this must neither fail nor list anything: the three fixed rows stay
    // and no message comes.
    w->DataOpen();
    EXPECT_EQ(w->GridData()->Rows(), 3);
    EXPECT_TRUE(messages_.empty());
    // Changed behind the open window. The folder read when the window loaded is written back on
    // unload, so /export/a wins over this one.
    shell::WriteIni(QStringLiteral("InitCopyDir"), QStringLiteral("/export/b"));
    ASSERT_TRUE(w->Unload());
    EXPECT_EQ(services::ReadInitCopyDir(), QStringLiteral("/export/a"));
    EXPECT_TRUE(messages_.empty());
}

TEST_P(DeviceImportWindowTest, TheDemoDeviceDownloadsFromTheMenu) {
    // The demo folder's device file, with the demo device row.
    database::prepareDemoFolder(appDir_.path());
    // The demo row uses a_id 1, which a seeded row already has, so the seeded rows go first.
    cn().Execute(QStringLiteral("DELETE FROM fz_ch_device_setup"));
    cn().Execute(QStringLiteral(
        "INSERT INTO fz_ch_device_setup (a_id, a_name, Connect_Type, logout, ServerType, DataSource, PortOn, "
        "DataName, ServerUserID, ServerPassword, ConnectionSource, SqlString, SqlStringLedger) VALUES (1, "
        "'生化分析仪', 0, 0, 'access', '', '', 'Biochem.db', '', '', '', 'SELECT check_id, check_Name, "
        "check_Date, check_Doctor, check_Other FROM device_check', 'SELECT Check_id, Item_Id, Item_Name, "
        "item_value, item_valuea FROM device_value')"));
    // Replaces the fixed date before open(), so the pickers start on the real current day; the
    // nine examinations expected below must fall in that range.
    App().ServerDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The demo database's orders, on this server.
    {
        db::Connection demo;
        demo.Open(db::ConnectParams::sqliteFile(appDir_.filePath(QStringLiteral("CheckData.db"))));
        // Only the order numbers are copied, as the download asks just whether an order holds the
        // number.
        QSqlQuery q = demo.exec(QStringLiteral("SELECT out_id FROM fz_med_out"));
        db::Transaction t(cn());
        while (q.next())
            devicetest::order(cn(), q.value(0).toString());
        t.commit();
    }
    Frm_ConnDevice* w = open();
    ASSERT_NE(w, nullptr);
    connectTo(w, QStringLiteral("1"));
    ASSERT_TRUE(w->CmdOK()->isEnabled());
    QTest::mouseClick(w->Cont_Select(), Qt::LeftButton);
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    // Nine are listed and seven stored: one has no number and one is 9101, which no order holds.
    EXPECT_EQ(w->RstList()->RecordCount(), 9);
    EXPECT_TRUE(column(w, "check_id").contains(QStringLiteral("2601")));
    w->Button(QStringLiteral("cmdAdd"))->click();
    ASSERT_FALSE(messages_.empty());
    // Every numbered reading but the one under a number no order holds, which the message names.
    EXPECT_TRUE(
        messages_.back().text.startsWith(QStringLiteral("数据下载完成，已存入 7 个体检号的检查数据。")))
        << messages_.back().text.toStdString();
    EXPECT_TRUE(messages_.back().text.contains(QStringLiteral("没有存入：9101。")));
    EXPECT_EQ(messages_.back().icon, ui::Icon::Warning);
    EXPECT_EQ(headers(), 7);
    // The seven stored examinations have 21 values between them, and none may be left from 9101.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_Device_loadData_ledger")).toInt(), 21);
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_Device_LoadData WHERE Check_id = '9101'"))
            .toInt(),
        0);
}

TEST_P(DeviceImportWindowTest, AListTheDeviceCannotGiveIsToldAsTheDevicesMismatch) {
    // Only the table name in the list statement is wrong, so the connect still succeeds and the
    // fault first shows when the list is read.
    cn().Execute(
        QStringLiteral("UPDATE fz_ch_device_setup SET SqlString = ? WHERE a_id = 1"),
        {QStringLiteral("SELECT check_id, check_Name, check_Date, check_Doctor, check_Other FROM dev_chek")});
    Frm_ConnDevice* w = open();
    ASSERT_NE(w, nullptr);
    connectTo(w, QStringLiteral("1"));
    ASSERT_TRUE(messages_.empty());
    QTest::mouseClick(w->CmdOK(), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1u);
    // The message parts are joined by \n\r, in that order. At least three are needed before the
    // second and third are read by index.
    const QStringList lines = messages_[0].text.split(QStringLiteral("\n\r"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(
        lines[1].contains(QStringLiteral("设备的数据库或它的设置与程序读取的不一致，读不出检查列表。")))
        << messages_[0].text.toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("请检查设备设置中的数据库是否选对")));
    // The engine's own reason comes last and names the table, which points at the statement to
    // correct.
    EXPECT_TRUE(messages_[0].text.endsWith(QStringLiteral("no such table: dev_chek")));
    EXPECT_EQ(w->GridData()->Rows(), 3);
}

// Cases written with TEST_P run only once they are instantiated with parameters; here each engine
// becomes one.
CHECK_ON_ENGINES(DeviceImportWindowTest);

} // namespace
