/*
 * Prepares what the registration window's tests run on: a seeded database, filled-in process
 * values, a message box hook that records instead of showing, and helpers that work the window as
 * a user would. SetUp seeds the tables first; the window and the main window are built on first
 * use by window() and main(), so a test can still add rows or change process values before it
 * calls a helper. The grid helpers and totals() go through window() and load it if needed.
 * TearDown then runs backwards: windows, hook, process values, database.
 */
#pragma once

// The registration window's tests share one database: check types, clients, a salesman, four fee items and
// three packages; sexes and marital statuses come with every database.
#include "support/TestDb.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "database/Provision.h"
#include "dictionaries/Frm_itemZDQuery.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "registration/Frm_MedStockSell.h"
#include "registration/ItemPanel.h"
#include "registration/RegisterWindows.h"
#include "registration/RegistrationLists.h"
#include "registration/RegistrationRules.h"
#include "services/LookupCombo.h"
#include "services/PickerWindow.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <tuple>
#include <vector>

namespace medstocksell {

using registration::Frm_MedStockSell;
using registration::ItemPanel;
using shell::App;

// GoogleTest makes a new fixture object for each test, so the windows, the recorded messages and
// the temporary folder do not pass from one test to the next.
class MedStockSellTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        // App() is shared by the whole process, so it starts from defaults here; a field not set
        // below keeps its default.
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        App().AppPath = dir_.path();
        App().ManageName = QStringLiteral("康宁");
        // A fixed day lets FreshWindow expect 2026-03-01 in the date box whenever the tests run.
        App().ServerDateTime = QStringLiteral("2026-03-01 10:20:30");
        App().ServerDate = QStringLiteral("2026-03-01 ");
        App().UserMode = QStringLiteral("standard");
        App().CnASysSetup = testdb::settingsDatabase(dir_.path());
        // Records the message and answers OK, so no test stops at a box and a test can check that
        // nothing was shown. The former hook is kept for TearDown.
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
        // The first entry names std::tuple because the loop takes its element type from it; the
        // other braced lists convert to that type. Only the third row holds ZL, which the filter
        // tests rely on.
        for (const auto& [id, name, input, py] : {std::tuple{"01", "职业健康", "ZY", "ZYJK"},
                                                  {"02", "入职", "RZ", "RZ"},
                                                  {"03", "驻留检查", "ZL03", "ZLJC"}})
            exec("INSERT INTO fz_Pb_CheckType (a_id, a_name, input_id, py) VALUES (?, ?, ?, ?)",
                 {id, name, input, py});
        // The sexes ("0" 男, "1" 女) and marital statuses ("0" 未婚, "1" 已婚) come with every database.
        exec("INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py) VALUES ('01', '一厂', 'YC', "
             "'YC')");
        exec("INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py) VALUES ('02', '二中', 'EZ', "
             "'EZ')");
        exec("INSERT INTO fz_pb_dr (dr_id, dr_name, input_id, py) VALUES ('9001', '钱七', 'QQ', 'QQ')");
        exec(
            "INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id) VALUES ('1', '收费项目', '0')");
        exec(
            "INSERT INTO fz_pb_itemclass (class_id, class_name, class_top_id) VALUES ('10001', '一般', '1')");
        // The prices of the first three items add up to 180, the list total the tests expect. The
        // fourth, 10.01, forces rounding under a discount: at 95 it comes to 9.5095.
        item("10000001", "甲", 100);
        item("10000002", "乙", 50);
        item("10000003", "丙", 30);
        item("10000004", "丁", 10.01);
        exec("INSERT INTO fz_pb_itemSpec (Item_type_id, Item_type, input_id, py) VALUES ('01', '三项', '01', "
             "'SX')");
        exec("INSERT INTO fz_pb_itemSpec (Item_type_id, Item_type, input_id, py) VALUES ('02', '一项', '02', "
             "'YX')");
        exec("INSERT INTO fz_pb_itemSpec (Item_type_id, Item_type, input_id, py) VALUES ('03', '四项', '03', "
             "'SIX')");
        // Package 01 copies the fee items' own prices, so these rows must follow the item() calls
        // above; with no item to select from, nothing would be inserted.
        for (const char* i : {"10000001", "10000002", "10000003"})
            exec("INSERT INTO fz_pb_itemSpec_ledger (Spec_Id, item_id, retail_price) "
                 "SELECT '01', item_id, retail_price FROM fz_pb_itemmain WHERE item_id = ?",
                 {i});
        exec("INSERT INTO fz_pb_itemSpec_ledger (Spec_Id, item_id, retail_price) VALUES ('02', '10000004', "
             "10.01)");
        // Package 03 prices its lines at 1 instead of the fee item's price, so its totals show
        // that the package's price is used: two lines left give 2, not 150.
        for (const char* i : {"10000001", "10000002", "10000003", "10000004"})
            exec("INSERT INTO fz_pb_itemSpec_ledger (Spec_Id, item_id, retail_price) VALUES ('03', ?, 1)",
                 {i});
    }
    void TearDown() override {
        // Set while the windows are destroyed, and gone again with the reset of the process values
        // below.
        App().AppExiting = true;
        // The windows go first, while the connection and the recording hook still exist. The hook
        // captures this fixture, so it has to be replaced before the fixture itself is destroyed.
        window_.reset();
        main_.reset();
        ui::SetMsgBoxHook(previous_);
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    // Binds the parameters rather than building them into the text. A failing statement throws
    // db::Error, which the tests of duplicate keys wait for.
    void exec(const char* sql, const QVariantList& params = {}) {
        cn().Execute(QString::fromUtf8(sql), params);
    }
    // Class 10001 is fixed here and is inserted before the first call. The item_Spec text 化验 is
    // what the order view later returns as item_sp.
    void item(const char* id, const char* name, double price) {
        exec(
            "INSERT INTO fz_pb_itemmain (class_id, item_id, item_name, item_type, retail_unit, buy_price, "
            "trade_price, retail_price, item_Spec) VALUES ('10001', ?, ?, '一般检查', '次', 1, 2, ?, '化验')",
            {QString::fromUtf8(id), QString::fromUtf8(name), price});
    }
    // The person's details are the same for each order except name, bar code and archive number.
    // Tel is Null on purpose, to show how the window displays a missing value. A repeated outId
    // throws.
    void order(int outId, const QString& bar, const QString& info, const QString& buyer) {
        exec("INSERT INTO fz_med_out (out_id, Info_id, bar_id, Client_id, Client_Name, Buyer, "
             "check_gender_id, "
             "CheckSex, check_marital_id, check_marital, NL, Gzdw, Tel) VALUES (?, ?, ?, '02', '二中', ?, "
             "'1', '女', "
             "'1', '已婚', 41, '二中', NULL)",
             {outId, info, bar, buyer});
    }
    // A window loaded without the main window.
    Frm_MedStockSell* window() {
        // Builds and loads on the first call, then returns the same window. After window_.reset()
        // the next call gives a fresh one, which invalidates pointers taken earlier.
        if (!window_) {
            window_ = std::make_unique<Frm_MedStockSell>(nullptr, shell::FrameTraits{.captionPrefix = true});
            window_->Form_Load();
        }
        return window_.get();
    }
    QString cell(int row, const char* key) {
        grid::FlexGrid* g = window()->GridData();
        return g->TextMatrix(row, g->ColIndex(QLatin1String(key)));
    }
    QStringList column(const char* key) {
        QStringList out;
        // Rows 0 to 2 are headings, so entry 0 of the result is grid row 3 and entry i is row i +
        // 3. Empty lines count too.
        for (int r = 3; r < window()->GridData()->Rows(); ++r)
            out << cell(r, key);
        return out;
    }
    QStringList totals() {
        // In order: quantity, amount at list price, amount charged. Package 01 at discount 90
        // gives 3, 180, 162.
        Frm_MedStockSell* w = window();
        return {w->Plain(QStringLiteral("Txt_xssl"))->text(), w->Plain(QStringLiteral("Txt_xsje"))->text(),
                w->Text(QStringLiteral("Txt_xfje"))->Value()};
    }
    // The box entered, the row of that code picked from its list as the drop-down picks it (the code, then
    // the name without Change, then Click), and the box left.
    static void choose(registration::RegistrationWindow* w, const char* box, const QString& code) {
        controls::KXComboBoxGridA* b = w->Combo(QLatin1String(box));
        // Entering comes first because some boxes read their list again then; the search below
        // must see the rows as they are after that.
        w->Lookup(QLatin1String(box))->GotFocus();
        const db::Recordset& list = *w->List(QLatin1String(box));
        QString name;
        for (int r = 0; r < list.RecordCount(); ++r)
            if (list.cell(r, list.FieldIndex(QStringLiteral("编码"))).toString() == code)
                name = list.cell(r, list.FieldIndex(QStringLiteral("名称"))).toString();
        b->setValueIndex(code);
        // Setting the text without Change keeps the list from being filtered by the name just
        // picked.
        b->setTextUnChange(name);
        emit b->Click();
        w->Lookup(QLatin1String(box))->LostFocus();
    }
    // 加入 after the package of that code was picked.
    void package(const QString& code) {
        choose(window(), "Txtitem_spec", code);
        window()->CmdItem_Spec_Click();
    }
    // A picker grid whose current row holds one fee item.
    static std::unique_ptr<grid::FlexGrid> pickerRow(const QString& code, const QString& price) {
        // The caller owns the grid and must keep it alive while the panel reads it.
        auto g = std::make_unique<grid::FlexGrid>();
        g->SetCols(5);
        g->SetRows(4);
        const QStringList keys{QStringLiteral("Item_Id"), QStringLiteral("Item_Name"),
                               QStringLiteral("Item_Type"), QStringLiteral("retail_unit"),
                               QStringLiteral("retail_price")};
        // The name is made from the code, so it differs from the seeded one (项目10000004, not 丁)
        // and shows that a line was filled from the picker's row.
        const QStringList values{code, QStringLiteral("项目") + code, QStringLiteral("一般检查"),
                                 QStringLiteral("次"), price};
        for (int c = 0; c < 5; ++c) {
            g->SetColKey(c, keys[c]);
            g->SetTextMatrix(3, c, values[c]);
        }
        g->SetRow(3);
        return g;
    }
    // 体检登记 opened from its menu item, as a user opens it; its frame in *frame when asked.
    Frm_MedStockSell* openFromMenu(QMdiSubWindow** frame = nullptr) {
        // Returns nullptr if the menu item opened no such window, so callers check the result
        // before using it.
        main().InvokeMenu(QStringLiteral("B5"));
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = main().SubWindowOf(QStringLiteral("Frm_MedStockSell"));
        if (frame) *frame = sub;
        return sub ? qobject_cast<Frm_MedStockSell*>(sub->widget()) : nullptr;
    }
    shell::Mdi_Main& main() {
        if (!main_) {
            // The windows are registered before the main window can open one from its menu; the
            // rights are applied last, as they need the finished main window.
            registration::RegisterWindows(shell::WindowManager::Instance());
            main_ = std::make_unique<shell::Mdi_Main>();
            main_->show();
            QApplication::setActiveWindow(main_.get());
            shell::SetAllRight(cn(), *main_);
        }
        return *main_;
    }

    // The guide and application sheet layouts in the program folder, copied from `layouts`.
    void copySheetLayouts(const QString& layouts) {
        // The folder is made first because QFile::copy does not create missing folders.
        QDir(dir_.path()).mkpath(QStringLiteral("AReport"));
        for (const char* f : {"体检导检单.rpx", "检查申请单.rpx"})
            QFile::copy(layouts + QString::fromUtf8(f),
                        dir_.filePath(QStringLiteral("AReport/") + QString::fromUtf8(f)));
    }

    // Holds the program folder and the settings database. It is declared first, so it is destroyed
    // after the other members below, which may still use files in it.
    QTemporaryDir dir_;
    std::unique_ptr<Frm_MedStockSell> window_;
    std::unique_ptr<shell::Mdi_Main> main_;
    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previous_;
};

// The system administrator signed in at the examination centre.
class SignedInTest : public MedStockSellTest {
protected:
    void SetUp() override {
        // The base goes first because it resets App(); run after the lines below, it would wipe
        // the signed-in user.
        MedStockSellTest::SetUp();
        App().SysManId = QStringLiteral("6385");
        App().SysManName = QStringLiteral("系统管理员");
        App().OfficeId = QStringLiteral("10000001");
        App().OfficeName = QStringLiteral("体检中心");
    }
};

} // namespace medstocksell
