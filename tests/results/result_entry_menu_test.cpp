// Result entry inside the main window on every engine: "检查录入" opens the one working window, a second
// click keeps its examinee, and the value picker's footer opens the value dictionary only with its menu
// right.
#include "support/TestDb.h"

#include "controls/text/KXText.h"
#include "database/Provision.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/ui/MsgBox.h"
#include "results/Frm_CheckJL.h"
#include "results/RegisterWindows.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>

using shell::App;

namespace {

class ResultEntryMenuTest : public testdb::ServerDbTest {
protected:
    void SetUp() override {
        ServerDbTest::SetUp();
        App() = shell::ProcessValues();
        App().CnServer = db_->connect();
        settingsDb_ = std::make_unique<testdb::FreshDatabase>(GetParam(), testdb::Content::Settings);
        App().CnASysSetup = settingsDb_->connect();
        App().SysManId = QStringLiteral("6385");
        App().ManageName = QStringLiteral("阳光");
        dictionaries::RegisterWindows(shell::WindowManager::Instance());
        results::RegisterWindows(shell::WindowManager::Instance());
        main_ = std::make_unique<shell::Mdi_Main>();
        main_->show();
        QApplication::setActiveWindow(main_.get());
        shell::SetAllRight(cn(), *main_);
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(ui::AnswerOk);
        });
    }
    void TearDown() override {
        ui::SetMsgBoxHook(previous_);
        App().AppExiting = true;
        main_.reset();
        App() = shell::ProcessValues();
        ServerDbTest::TearDown();
    }
    results::Frm_CheckJL* entry() {
        return dynamic_cast<results::Frm_CheckJL*>(
            shell::WindowManager::Instance().Find(QStringLiteral("Frm_CheckJL")));
    }

    std::unique_ptr<testdb::FreshDatabase> settingsDb_;
    std::unique_ptr<shell::Mdi_Main> main_;
    std::vector<ui::Message> messages_;
    ui::MsgBoxHook previous_;
};

TEST_P(ResultEntryMenuTest, TheMenuOpensOneWindowAndTheFooterOpensTheValuesOnlyWithTheRight) {
    cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Buyer, check_gender_id, recipe_source) "
                                "VALUES ('5001', '王五', '0', '0')"));
    main_->InvokeMenu(QStringLiteral("med_Check_Lr"));
    results::Frm_CheckJL* w = entry();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("阳光检查结果录入"));
    qobject_cast<controls::KXText*>(w->Ctl(QStringLiteral("Txt_DjNo")))->setText(QStringLiteral("5001"));
    w->Button(QStringLiteral("CmdBmQuery"))->click();
    EXPECT_EQ(w->mOut_id, QStringLiteral("5001"));
    main_->InvokeMenu(QStringLiteral("med_Check_Lr"));
    EXPECT_EQ(entry(), w);
    EXPECT_EQ(w->mOut_id, QStringLiteral("5001"));
    EXPECT_EQ(qobject_cast<controls::KXText*>(w->Ctl(QStringLiteral("Txt_DjNo")))->Text(),
              QStringLiteral("5001"));

    w->Cmb_item_value_FootClick(1);
    EXPECT_EQ(main_->SubWindowOf(QStringLiteral("Frm_CheckItemValue")), nullptr);
    w->Cmb_item_value_FootClick(0);
    ASSERT_NE(main_->SubWindowOf(QStringLiteral("Frm_CheckItemValue")), nullptr);
    main_->SubWindowOf(QStringLiteral("Frm_CheckItemValue"))->close();
    QApplication::processEvents();
    main_->MenuItem(QStringLiteral("med_dict_CheckItem_Value"))->setEnabled(false);
    w->Cmb_item_value_FootClick(0);
    EXPECT_EQ(main_->SubWindowOf(QStringLiteral("Frm_CheckItemValue")), nullptr);
    EXPECT_TRUE(messages_.empty());

    // A number that is also another order's bar code opens its own order, and creates it.
    cn().Execute(
        QStringLiteral("INSERT INTO fz_med_out (out_id, bar_id, Buyer, check_gender_id, recipe_source) "
                       "VALUES ('5002', '', '甲', '0', '0'), ('5003', '5002', '乙', '0', '0')"));
    qobject_cast<controls::KXText*>(w->Ctl(QStringLiteral("Txt_DjNo")))->setText(QStringLiteral("5002"));
    w->Button(QStringLiteral("CmdBmQuery"))->click();
    EXPECT_EQ(w->mOut_id, QStringLiteral("5002"));
    EXPECT_EQ(qobject_cast<controls::KXText*>(w->Ctl(QStringLiteral("Txt_Buyer")))->Text(),
              QStringLiteral("甲"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id IN ('5002', '5003')"))
            .toInt(),
        1);
    EXPECT_TRUE(messages_.empty());
}

} // namespace

CHECK_ON_ENGINES(ResultEntryMenuTest);
