// The earlier registration window on every engine: its frame and 25 numbered lines, its band of commands,
// the lines edited in the window, the shared look-ups, package and save, the sheets; and the scratch person
// window over the upload window's layout.
#include "registration/medstocksell_support.h"

#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "platform/ui/Twips.h"
#include "registration/Form1.h"
#include "registration/Frm_MedStockSellA.h"
#include "services/Cls_Grid.h"
#include "services/Frm_PrintShow.h"
#include "services/InGridEditor.h"

#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <deque>

namespace {

using namespace medstocksell;
using registration::Frm_MedStockSellA;

// Drives the earlier registration window, and Form1 in one case, and reads the result back from
// grid cells, total boxes, messages and stored rows. Message boxes and sheet previews go through
// hooks that record into messages_ and shown_ and answer at once, so nothing waits for a user.
// Most cases work on one window that windowA() builds on first use and cellA() reads; data that
// the load is to find must therefore be written before that first call. The hooks capture the
// fixture, so teardown gives back the preview hook and drops the window before the base cleans up.
class MedStockSellATest : public SignedInTest {
protected:
    void SetUp() override {
        SignedInTest::SetUp();
        copySheetLayouts(QStringLiteral(CHECK_SOURCE_RESOURCES "/AReport/"));
        // Answers with the default button, except that a default of Cancel becomes OK. A question
        // that would stop the command if merely confirmed is thus passed, and the case goes on to
        // the work behind it.
        ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(m.defaultAnswer == ui::AnswerCancel ? ui::AnswerOk : m.defaultAnswer);
        });
        previousShow_ = services::Frm_PrintShow::SetShowHook([this](services::Frm_PrintShow& f) {
            report::Report* r = f.ARV()->ReportSource();
            // Notes one number for a preview: the record count of its report, 0 when the report
            // has no recordset, -1 when the viewer has no report at all. An empty shown_ therefore
            // means that no preview was opened, which differs from a preview of nothing.
            shown_ << (r ? r->Recordset() ? r->Recordset()->RecordCount() : 0 : -1);
        });
    }
    void TearDown() override {
        // The hook goes first because its lambda holds this fixture; the window goes next, while
        // what the base set up still stands.
        services::Frm_PrintShow::SetShowHook(previousShow_);
        a_.reset();
        MedStockSellTest::TearDown();
    }
    // Form_Load is called by hand because the window is not shown here. Later calls return the
    // same window without loading again, so lines and texts put in by a case survive any number of
    // cellA() calls.
    Frm_MedStockSellA* windowA() {
        if (!a_) {
            a_ = std::make_unique<Frm_MedStockSellA>(nullptr, shell::FrameTraits{.captionPrefix = true});
            a_->Form_Load();
        }
        return a_.get();
    }
    // Rows are grid rows, not line numbers: the first line is row 3, so line n stands in row n +
    // 2. The column is found by its key, which keeps the cases independent of the column order.
    QString cellA(int row, const char* key) {
        grid::FlexGrid* g = windowA()->GridData();
        return g->TextMatrix(row, g->ColIndex(QLatin1String(key)));
    }
    // Fills in the person by hand, for the case that saves an order without first looking up a
    // stored person.
    void personA(Frm_MedStockSellA* w) {
        w->Text(QStringLiteral("Txt_Buyer"))->setText(QStringLiteral("孙一"));
        w->Text(QStringLiteral("Txt_NL"))->setText(QStringLiteral("35"));
        w->Combo(QStringLiteral("Txt_CheckSex"))->setText(QStringLiteral("女"));
        w->Combo(QStringLiteral("Cmb_check_maritalA"))->setTextUnChange(QStringLiteral("已婚"));
        w->Combo(QStringLiteral("Txt_CheckType"))->setText(QStringLiteral("入职"));
    }
    // Joined with a bar in the failure output, so that an unexpected message can be read in the
    // log.
    QStringList texts() const {
        QStringList out;
        for (const ui::Message& m : messages_)
            out << m.text;
        return out;
    }

    // Null until windowA() is called. The cases that open a window by name, build their own or use
    // Form1 leave it null.
    std::unique_ptr<Frm_MedStockSellA> a_;
    QList<int> shown_;
    services::Frm_PrintShow::ShowHook previousShow_;
};

TEST_P(MedStockSellATest, AFreshWindowHas22NumberedLinesAndItsCommandsInItsBand) {
    Frm_MedStockSellA* w = windowA();
    grid::FlexGrid* g = w->GridData();
    // Three head rows and 22 lines. Row 3 carries number 1 and the last row, 24, carries 24 - 2 =
    // 22.
    EXPECT_EQ(g->Rows(), 25);
    EXPECT_EQ(cellA(3, "rid"), QStringLiteral("1"));
    EXPECT_EQ(cellA(24, "rid"), QStringLiteral("22"));
    EXPECT_EQ(w->Combo(QStringLiteral("Txt_ZK"))->Value(), QStringLiteral("100"));
    EXPECT_EQ(w->CheckDate()->date(), QDate(2026, 3, 1));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("康宁体检登记"));
    // The five commands sit in the frame of the band, not in a tool strip.
    for (const char* b : {"CmdSave", "CmdPrint", "CmdPrintShow", "CmdSQ", "Comexit"}) {
        QPushButton* button = w->Button(QLatin1String(b));
        ASSERT_NE(button, nullptr) << b;
        EXPECT_EQ(button->parentWidget(), w->Fram_cmd()) << b;
        EXPECT_EQ(w->Tool(QLatin1String(b)), nullptr) << b;
    }
    EXPECT_EQ(w->Fram_cmd()->parentWidget(), w->Picture2());
    w->show();
    QCoreApplication::processEvents();
    // isVisibleTo() asks about the box's own state below the window. The box is hidden but keeps
    // its place in the focus chain, where the tab order case expects it last.
    EXPECT_FALSE(w->Text(QStringLiteral("Txt_vipid"))->isVisibleTo(w));
    // A caption reaching over the box before it lets the clicks through to that box.
    for (QLabel* l : w->cont_Presizer()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->text() == u"婚姻：") {
            EXPECT_TRUE(l->testAttribute(Qt::WA_TransparentForMouseEvents));
        }
    // The lines are the window's own: an editor, no controller.
    EXPECT_EQ(w->Items()->Controller(), nullptr);
    ASSERT_NE(w->Items()->Editor(), nullptr);
    // The band's frame: at its place in a narrow band, at the right edge of a wide one.
    w->cont_Presizer()->resize(ui::px(12000), ui::px(9000));
    // QRect::right() is x + width - 1, so one is added to get the edge that has to meet the band's
    // width.
    EXPECT_EQ(w->Fram_cmd()->geometry().right() + 1, w->Picture2()->width());
    // The band alone is narrowed here, without the surrounding container. The frame has to leave
    // the right edge and return to its fixed place at 2580 twips.
    w->Picture2()->resize(ui::px(8000), w->Picture2()->height());
    EXPECT_EQ(w->Fram_cmd()->x(), ui::px(2580));
}

TEST_P(MedStockSellATest, AfterThePackageButtonTheTabOrderRunsGridCommandsAndCorner) {
    Frm_MedStockSellA* w = windowA();
    // Only the relative order of these names is checked. Other widgets may stand between them in
    // the chain and are passed over by the walk.
    const QStringList expected{"GridData",   "CmdSave",      "CmdPrint",     "Comexit",
                               "CmdBmQuery", "CmdRowDel",    "CmdGridClear", "CmdGridSetup",
                               "ChkFrozen",  "CmdPrintShow", "CmdSQ",        "Txt_vipid"};
    QStringList walked;
    QWidget* start = w->Button(QStringLiteral("CmdItem_Spec"));
    ASSERT_NE(start, nullptr);
    // The focus chain is a ring, so the walk ends when it comes back to the package button or when
    // all expected names are found. A missing name thus gives a shorter list, not an endless loop.
    for (QWidget* next = start->nextInFocusChain(); next != start && walked.size() < expected.size();
         next = next->nextInFocusChain())
        if (expected.contains(next->objectName()) && !walked.contains(next->objectName()))
            walked << next->objectName();
    EXPECT_EQ(walked, expected);
}

TEST_P(MedStockSellATest, APackageAtADiscountAndTheTotalsWithTheirBlank) {
    // The price is raised to 150 both in the package's line and at the item itself, before the
    // window is built, so the sums below follow from one price.
    exec("UPDATE fz_pb_itemSpec_ledger SET retail_price = 150 WHERE Spec_Id = '02'");
    exec("UPDATE fz_pb_itemmain SET retail_price = 150 WHERE item_id = '10000004'");
    Frm_MedStockSellA* w = windowA();
    // Set before the package is fetched, so that its line arrives already discounted.
    w->Combo(QStringLiteral("Txt_ZK"))->setText(QStringLiteral("95"));
    choose(w, "Txtitem_spec", QStringLiteral("02"));
    w->Button(QStringLiteral("CmdItem_Spec"))->click();
    // 150 × 95 / 100 = 142.5. Of the totals below, Txt_xsje keeps the undiscounted 150 and
    // Txt_xfje shows the 142.5; their texts begin with a blank, which the comparison includes.
    EXPECT_EQ(cellA(3, "gathering_price"), QStringLiteral("142.5"));
    EXPECT_EQ(w->Plain(QStringLiteral("Txt_xssl"))->text(), QStringLiteral(" 1"));
    EXPECT_EQ(w->Plain(QStringLiteral("Txt_xsje"))->text(), QStringLiteral(" 150"));
    EXPECT_EQ(w->Text(QStringLiteral("Txt_xfje"))->Value(), QStringLiteral(" 142.5"));
    // A picked discount reprices the lines too.
    controls::KXComboBoxGridA* zk = w->Combo(QStringLiteral("Txt_ZK"));
    // Setting the text stands for the choice and the Click sent after it for the pick, on which
    // the lines are priced anew from the undiscounted price: 150 × 80 / 100 = 120, not 80 percent
    // of 142.5.
    zk->setTextUnChange(QStringLiteral("80"));
    emit zk->Click();
    EXPECT_EQ(cellA(3, "gathering_price"), QStringLiteral("120"));
    // A quantity typed into a line marks it, totals, and AfterEdit unmarks it.
    grid::FlexGrid* g = w->GridData();
    // ChangeEdit takes no cell, so the current row and column have to point at the quantity before
    // it is called. AfterEdit gets its cell as arguments.
    g->SetRow(3);
    g->SetCol(g->ColIndex(QStringLiteral("input_number")));
    w->Items()->Editor()->ChangeEdit();
    g->SetTextMatrix(3, g->Col(), QStringLiteral("3"));
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("-"));
    // The total already follows the new quantity before AfterEdit is called; that call is needed
    // for taking the mark away.
    EXPECT_EQ(w->Plain(QStringLiteral("Txt_xssl"))->text(), QStringLiteral(" 3"));
    w->Items()->Editor()->AfterEdit(3, g->Col());
    EXPECT_EQ(g->TextMatrix(3, 0), QString());
    // Clearing: blank totals of nothing, the lines numbered again.
    w->Button(QStringLiteral("CmdGridClear"))->click();
    EXPECT_EQ(w->Plain(QStringLiteral("Txt_xsje"))->text(), QStringLiteral(" 0"));
    EXPECT_EQ(cellA(3, "rid"), QStringLiteral("1"));
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(MedStockSellATest, TheSharedSaveTakesTheNumberOnlyAfterTheCommit) {
    order(5, QStringLiteral("B001"), QStringLiteral("8"), QStringLiteral("周八"));
    exec("INSERT INTO fz_ao_info (Info_id, Buyer) VALUES ('8', '周八')");
    Frm_MedStockSellA* w = windowA();
    // The bar-code look-up of the shared code.
    w->Text(QStringLiteral("Txt_BarId"))->setText(QStringLiteral("B001"));
    w->Button(QStringLiteral("CmdBarId"))->click();
    EXPECT_EQ(w->vInfoId, QStringLiteral("8"));
    // The name is locked while a stored person is chosen. The reset after a successful save opens
    // it again, as checked at the end.
    EXPECT_FALSE(w->Text(QStringLiteral("Txt_Buyer"))->Enabled());
    choose(w, "Txt_CheckType", QStringLiteral("02"));
    choose(w, "Txtitem_spec", QStringLiteral("01"));
    w->Button(QStringLiteral("CmdItem_Spec"))->click();
    // A failing save keeps no number.
    exec("DROP TABLE fz_med_out_max_id");
    // Without its number table the save cannot finish. The window has to keep the person and the
    // lines, because the second click below saves the same entry without anything being typed
    // again.
    w->Button(QStringLiteral("CmdSave"))->click();
    EXPECT_EQ(w->vOutId, QString());
    ASSERT_FALSE(messages_.empty());
    EXPECT_TRUE(messages_.back().text.startsWith(QStringLiteral("存储失败！")));
    EXPECT_EQ(w->Text(QStringLiteral("Txt_Buyer"))->Value(), QStringLiteral("周八"));
    messages_.clear();
    exec("CREATE TABLE fz_med_out_max_id (MAX_id INTEGER)");
    // The counter starts at 0, so the next order gets number 1.
    exec("INSERT INTO fz_med_out_max_id (MAX_id) VALUES (0)");
    w->Button(QStringLiteral("CmdSave"))->click();
    EXPECT_EQ(w->vOutId, QStringLiteral("1"));
    EXPECT_EQ(texts().last(), QStringLiteral("体检登记提交完成！\n\r登记单号为：1"));
    EXPECT_EQ(messages_.back().title, w->windowTitle());
    // The order number is bound as text, for the ledger count and for the person's number alike.
    // Package 01 brings three lines, hence three ledger rows.
    const QVariantList one{QStringLiteral("1")};
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_med_out_ledger WHERE out_id = ?"), one).toInt(),
        3);
    // The order has to point at the person found through the bar code, number 8.
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Info_id FROM fz_med_out WHERE out_id = ?"), one).toString(),
              QStringLiteral("8"));
    // Reset for the next examinee: person and lines gone, the number kept for the sheets.
    EXPECT_EQ(w->Text(QStringLiteral("Txt_Buyer"))->Value(), QString());
    EXPECT_TRUE(w->Text(QStringLiteral("Txt_Buyer"))->Enabled());
    EXPECT_EQ(w->vInfoId, QString());
    EXPECT_EQ(cellA(3, "Item_Id"), QString());
    EXPECT_EQ(w->Plain(QStringLiteral("Txt_xsje"))->text(), QStringLiteral(" 0"));
}

TEST_P(MedStockSellATest, TheApplicationSheetOfAnOrderWithoutApplicationLinesEndsSilently) {
    // Emptied for all items before the window is built, so none of the package's lines belongs on
    // an application sheet.
    exec("UPDATE fz_pb_itemmain SET item_Spec = ''");
    Frm_MedStockSellA* w = windowA();
    personA(w);
    choose(w, "Txt_CheckType", QStringLiteral("02"));
    choose(w, "Txtitem_spec", QStringLiteral("01"));
    w->Button(QStringLiteral("CmdItem_Spec"))->click();
    w->Button(QStringLiteral("CmdSave"))->click();
    // The sheets below work from this number. The save has already cleared the lines in the
    // window, so without it the rest of the case would prove nothing.
    ASSERT_EQ(w->vOutId, QStringLiteral("1")) << texts().join(u'|').toStdString();
    messages_.clear();
    w->Button(QStringLiteral("CmdSQ"))->click();
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
    // Empty, not 0 or -1: the command ends before any preview is opened.
    EXPECT_TRUE(shown_.isEmpty());
    // The guide sheet of the same order is previewed with its three lines.
    w->Button(QStringLiteral("CmdPrintShow"))->click();
    // One preview with three records. The same order can thus be printed, which shows that the
    // silence before came from the missing application lines and not from a missing order.
    EXPECT_EQ(shown_, (QList<int>{3}));
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(MedStockSellATest, OpenedByNameItsUnloadUnticksB5WhileTheRegistrationWindowIsOpen) {
    // No menu item opens it: by name, shown as a child of the main window; band 3 stays as it was.
    const bool band = main().ToolBandVisible();
    // The strip and the band's visibility are noted before the window is opened, to be compared
    // once it is shown.
    QWidget* strip = main().CurrentToolStrip();
    shell::BusinessWindow* opened =
        shell::WindowManager::Instance().Load(QStringLiteral("Frm_MedStockSellA"), &main());
    auto* w = qobject_cast<Frm_MedStockSellA*>(opened);
    ASSERT_NE(w, nullptr);
    // Load by name only hands back the window; the case places it in the MDI area itself, where
    // SubWindowOf() later looks for it.
    main().mdiArea()->addSubWindow(w)->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->GridData()->Rows(), 25);
    EXPECT_EQ(main().ToolBandVisible(), band);
    EXPECT_EQ(main().CurrentToolStrip(), strip);
    // The registration window opens from its menu item, ticking it.
    main().InvokeMenu(QStringLiteral("B5"));
    QCoreApplication::processEvents();
    ASSERT_NE(main().SubWindowOf(QStringLiteral("Frm_MedStockSell")), nullptr);
    ASSERT_TRUE(main().MenuItem(QStringLiteral("B5"))->isChecked());
    // Makes this window the active one again while the registration window stays open behind it,
    // so the order below is made with both of them alive.
    main().mdiArea()->setActiveSubWindow(main().SubWindowOf(QStringLiteral("Frm_MedStockSellA")));
    // Offscreen: a look-up, a package, 提交 and the preview of the guide sheet.
    exec("INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, check_gender_id, CheckSex, "
         "check_marital_id, check_marital, NL) VALUES ('8', '02', '二中', '周八', '1', '女', '1', '已婚', "
         "'41')");
    w->Text(QStringLiteral("Txt_InfoId"))->setText(QStringLiteral("8"));
    w->Button(QStringLiteral("CmdInfoId"))->click();
    EXPECT_EQ(w->Text(QStringLiteral("Txt_Buyer"))->Value(), QStringLiteral("周八"));
    choose(w, "Txt_CheckType", QStringLiteral("02"));
    choose(w, "Txtitem_spec", QStringLiteral("01"));
    w->Button(QStringLiteral("CmdItem_Spec"))->click();
    w->Button(QStringLiteral("CmdSave"))->click();
    EXPECT_EQ(w->vOutId, QStringLiteral("1")) << texts().join(u'|').toStdString();
    w->Button(QStringLiteral("CmdPrintShow"))->click();
    EXPECT_EQ(shown_, (QList<int>{3})) << texts().join(u'|').toStdString();
    w->Button(QStringLiteral("Comexit"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_MedStockSellA")), nullptr);
    EXPECT_NE(main().SubWindowOf(QStringLiteral("Frm_MedStockSell")), nullptr);
    // The tick goes although the registration window is still there, as the line before shows. The
    // tick of B5 is therefore no proof of whether that window is open.
    EXPECT_FALSE(main().MenuItem(QStringLiteral("B5"))->isChecked());
    shell::WindowManager::Instance().UnloadPopups();
    // Objects given to deleteLater() are normally destroyed when control returns to the event
    // loop. Sending those events here destroys them before the teardown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(MedStockSellATest, TheColumnSetupDropsTheLinesAndTheUnloadKeepsTheRegistrationLayout) {
    Frm_MedStockSellA* w = windowA();
    choose(w, "Txtitem_spec", QStringLiteral("01"));
    w->Button(QStringLiteral("CmdItem_Spec"))->click();
    ASSERT_EQ(cellA(3, "Item_Id"), QStringLiteral("10000001"));
    // Kept to show that laying the grid out anew empties the lines but does not add up again: the
    // total still shows the sum of the dropped package.
    const QString listed = w->Plain(QStringLiteral("Txt_xsje"))->text();
    // Laid out anew after the column dialog: 22 empty numbered lines, the totals as they were.
    w->Items()->AfterColumnSetup();
    grid::FlexGrid* g = w->GridData();
    EXPECT_EQ(g->Rows(), 25);
    EXPECT_EQ(cellA(3, "Item_Id"), QString());
    EXPECT_EQ(cellA(24, "rid"), QStringLiteral("22"));
    EXPECT_EQ(w->Plain(QStringLiteral("Txt_xsje"))->text(), listed);
    // Closing writes the widths into the rows the registration window lays its grid out from.
    g->SetColWidth(g->ColIndex(QStringLiteral("Item_Name")), 3456);
    // The chosen package is typed work: the close asks first.
    const ui::MsgBoxHook before = ui::SetMsgBoxHook([this](const ui::Message& m) {
        messages_.push_back(m);
        return int(ui::AnswerYes);
    });
    EXPECT_TRUE(w->Unload());
    ui::SetMsgBoxHook(before);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("尚未保存")));
    messages_.clear();
    EXPECT_EQ(
        App()
            .CnASysSetup
            ->Scalar(
                QStringLiteral("SELECT FiledLong FROM TabFieldSetup WHERE FrmName = ? AND frmcont = ? "
                               "AND FiledName = ?"),
                {QStringLiteral("Frm_MedStockSell"), QStringLiteral("GridData"), QStringLiteral("Item_Name")})
            .toInt(),
        3456);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

TEST_P(MedStockSellATest, AMissingLayoutIsAnErrorAtLoad) {
    // Deleted under the registration window's name, because that is where this window's layout is
    // read from. It has to happen before the window is built.
    App().CnASysSetup->Execute(QStringLiteral("DELETE FROM TabFieldSetup WHERE FrmName = ?"),
                               {QStringLiteral("Frm_MedStockSell")});
    Frm_MedStockSellA w(nullptr, shell::FrameTraits{});
    // Form_Load is not called by hand here: showing the window brings the load about, and the
    // error has to be reported exactly once.
    w.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("错误！"))) << messages_[0].text.toStdString();
    EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
}

TEST_P(MedStockSellATest, Form1RunsTheUploadLayoutUnderTheControllerAndSavesItOnClose) {
    registration::Form1* f = registration::Form1::Load();
    ASSERT_NE(f, nullptr);
    // A second Load returns the form already open instead of making another.
    EXPECT_EQ(registration::Form1::Load(), f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Form1"));
    EXPECT_TRUE(f->isWindow());
    grid::FlexGrid* g = f->GridData();
    ASSERT_NE(f->Controller(), nullptr);
    // Three head rows and one line, with the current row on that line.
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->Row(), 3);
    const int outCol = g->ColIndex(QStringLiteral("out_id"));
    ASSERT_GE(outCol, 0);
    EXPECT_FALSE(g->findChild<QWidget*>(QStringLiteral("Cmb_Check_Date_Bz"))->isVisibleTo(g));
    // Enter on a row with an examination number goes no further.
    g->SetTextMatrix(3, outCol, QStringLiteral("12"));
    // The handler gets the key by pointer and sets it to 0 to swallow it; 13 is Enter.
    int key = 13;
    emit g->KeyPress(&key);
    EXPECT_EQ(key, 0);
    // Closing writes the widths back.
    g->SetColWidth(outCol, 2345);
    f->close();
    // Runs the deletions the close may have left waiting, so the form is gone before the teardown.
    // The width is then read from the row of the upload window, not from one named Form1.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(
        App()
            .CnASysSetup
            ->Scalar(QStringLiteral("SELECT FiledLong FROM TabFieldSetup WHERE FrmName = ? AND frmcont = ? "
                                    "AND FiledName = ?"),
                     {QStringLiteral("Frm_Inernet_Upload_CheckInfo"), QStringLiteral("GridData"),
                      QStringLiteral("out_id")})
            .toInt(),
        2345);
    EXPECT_TRUE(messages_.empty()) << texts().join(u'|').toStdString();
}

// A TEST_P suite runs none of its cases until it is instantiated; this does it for the engines.
CHECK_ON_ENGINES(MedStockSellATest);

} // namespace
