// The group registration window: its load, panes and split bar, the two column setups, the layouts saved at
// unload, the save with its one question and what it clears, and an offscreen path from the menu to the
// last person's guide sheet.
#include "registration/medstocksell_support.h"
#include "support/Dialogs.h"

#include "controls/splitbar/kxSplitBar.h"
#include "platform/report/Report.h"
#include "platform/report/Viewer.h"
#include "platform/ui/FigureWidth.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbText.h"
#include "registration/Frm_CheckGroup.h"
#include "services/Cls_Grid.h"
#include "services/Frm_PrintShow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QInputMethodEvent>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <deque>

namespace {

using namespace medstocksell;
using registration::Frm_CheckGroup;

class GroupWindowTest : public SignedInTest {
protected:
    void SetUp() override {
        SignedInTest::SetUp();
        copySheetLayouts(QStringLiteral(CHECK_SOURCE_RESOURCES "/AReport/"));
        ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            if (answers_.empty()) return int(m.defaultAnswer);
            const ui::Answer a = answers_.front();
            answers_.pop_front();
            return int(a);
        });
        previousShow_ = services::Frm_PrintShow::SetShowHook([this](services::Frm_PrintShow& f) {
            report::Report* r = f.ARV()->ReportSource();
            QString name, age;
            if (r)
                for (const auto& section : r->Sections())
                    for (const auto& c : section->Controls()) {
                        if (section->Name == u"PageHeader" && c->Name == u"姓名") name = c->Text;
                        if (section->Name == u"PageHeader" && c->Name == u"年龄") age = c->Text;
                    }
            shownNames_ << name;
            shownAges_ << age;
        });
    }
    void TearDown() override {
        services::Frm_PrintShow::SetShowHook(previousShow_);
        ui::SetInputBoxHook({});
        group_.reset();
        MedStockSellTest::TearDown();
    }
    Frm_CheckGroup* group() {
        if (!group_) {
            group_ = std::make_unique<Frm_CheckGroup>(nullptr, shell::FrameTraits{.captionPrefix = true});
            group_->resize(ui::TwipsToPixels(12000), ui::TwipsToPixels(7560));
            group_->Form_Load();
        }
        return group_.get();
    }
    // 团体登记 opened from its menu item and its events run; its frame in *frame.
    Frm_CheckGroup* openFromMenu(QMdiSubWindow** frame) {
        main().InvokeMenu(QStringLiteral("Med_CheckGroup"));
        QCoreApplication::processEvents();
        *frame = main().SubWindowOf(QStringLiteral("Frm_CheckGroup"));
        if (!*frame) return nullptr;
        auto* w = qobject_cast<Frm_CheckGroup*>((*frame)->widget());
        QCoreApplication::processEvents();
        return w;
    }
    static void put(grid::FlexGrid* g, int row, const char* key, const QString& text) {
        if (g->Rows() <= row) g->SetRows(row + 1);
        g->SetTextMatrix(row, g->ColIndex(QLatin1String(key)), text);
    }
    static QString at(grid::FlexGrid* g, int row, const char* key) {
        return g->TextMatrix(row, g->ColIndex(QLatin1String(key)));
    }
    // Two persons, type and group, and the package of three items.
    static void fill(Frm_CheckGroup* w, bool typed = false) {
        grid::FlexGrid* p = w->GridDepStock();
        const QStringList a{"张三", "男", "30", "未婚", ""}, b{"李四", "女", "28", "已婚", "T9"};
        const char* keys[] = {"Buyer", "CheckSex", "NL", "check_marital", "BarId"};
        int row = 3;
        for (const QStringList& v : {a, b}) {
            if (typed) {
                // Entering the last row marks it added and appends the next; each cell's editor takes the
                // text.
                p->SetRow(row);
                for (int i = 0; i < 5; ++i) {
                    if (p->IsEditing()) p->FinishEditing(true);
                    p->SetCol(p->ColIndex(QLatin1String(keys[i])));
                    ASSERT_TRUE(p->IsEditing()) << keys[i];
                    p->SetEditText(v[i]);
                    p->FinishEditing();
                }
            } else {
                for (int i = 0; i < 5; ++i)
                    put(p, row, keys[i], v[i]);
            }
            ++row;
        }
        pickGroupAndItems(w);
    }
    // The check type, the group and the package of three items.
    static void pickGroupAndItems(Frm_CheckGroup* w) {
        w->Combo(QStringLiteral("Txt_CheckType"))->setTextUnChange(QStringLiteral("职业健康"));
        w->Combo(QStringLiteral("TGH_Yxsdw"))->setTextUnChange(QStringLiteral("一厂"));
        w->Combo(QStringLiteral("TGH_Yxsdw"))->setValueIndex(QStringLiteral("01"));
        controls::KXComboBoxGridA* spec = w->Combo(QStringLiteral("Txtitem_spec"));
        spec->setValueIndex(QStringLiteral("01"));
        spec->setTextUnChange(QStringLiteral("三项"));
        w->Lookup(QStringLiteral("Txtitem_spec"))->LostFocus();
        w->Button(QStringLiteral("CmdItem_Spec"))->click();
    }
    // Types a discount into its box key by key, over what the box held.
    static void typeDiscount(Frm_CheckGroup* w, const QString& text) {
        controls::KXComboBoxGridA* zk = w->Combo(QStringLiteral("Txt_ZK"));
        QLineEdit* box = zk->input();
        box->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), box);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        ASSERT_EQ(zk->Value(), text);
    }
    // The three lines' charged prices and the charged total, as the window shows them.
    static QStringList chargedPrices(Frm_CheckGroup* w) {
        QStringList charged;
        for (int r = 3; r < 6; ++r)
            charged << at(w->GridData(), r, "gathering_price");
        return charged << w->Text(QStringLiteral("Txt_xfje"))->Value();
    }
    int orders() { return cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_med_out")).toInt(); }
    // Closes the column dialog once it shows, while `run` waits for it.
    static void withDialogClosed(const std::function<void()>& run) {
        testdlg::WithDialog(QStringLiteral("Frm_GridSetup"), run);
    }

    std::unique_ptr<Frm_CheckGroup> group_;
    std::deque<ui::Answer> answers_;
    QStringList shownNames_;
    QStringList shownAges_; // the guide sheet's age, "" where the sheet has none
    services::Frm_PrintShow::ShowHook previousShow_;
};

TEST_P(GroupWindowTest, LoadsBothGridsWithOneRowAndTheLists) {
    Frm_CheckGroup* w = group();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("康宁团队体检登记"));
    EXPECT_EQ(w->GridDepStock()->Rows(), 4);
    EXPECT_EQ(w->GridData()->Rows(), 4);
    EXPECT_EQ(w->Combo(QStringLiteral("Txt_ZK"))->Value(), QStringLiteral("100"));
    EXPECT_EQ(w->CheckDate()->date(), QDate(2026, 3, 1));
    EXPECT_EQ(w->LastOutId, QString());
    EXPECT_EQ(w->List(QStringLiteral("Txt_ZK"))->RecordCount(), 17);
    EXPECT_EQ(w->List(QStringLiteral("TGH_Yxsdw"))->RecordCount(), 2);
    EXPECT_EQ(w->List(QStringLiteral("Txt_CheckType"))->RecordCount(), 3);
    EXPECT_EQ(w->Combo(QStringLiteral("Txtitem_spec"))->MaxLength(), 50);
    grid::FlexGrid* p = w->GridDepStock();
    for (const char* key : {"Info_id", "Buyer", "CheckSex", "NL", "birth_date", "check_marital", "Gzdw",
                            "SFZNo", "DZ", "Tel", "MoveTel", "Remark", "BarId"})
        EXPECT_GE(p->ColIndex(QLatin1String(key)), 2) << key;
    EXPECT_EQ(p->TextMatrix(2, p->ColIndex(QStringLiteral("Buyer"))), QStringLiteral("*姓名"));
    EXPECT_EQ(p->TextMatrix(2, p->ColIndex(QStringLiteral("check_marital"))), QStringLiteral("*婚姻"));
    // Persons are added, not edited once their mark is gone.
    EXPECT_TRUE(w->PersonController()->Grid_Allow_Add());
    EXPECT_FALSE(w->PersonController()->Grid_Allow_Edit());
    EXPECT_EQ(w->GridData()->ColKey(1), QStringLiteral("rid"));
    const std::pair<const char*, const char*> tools[] = {{"CmdSave", "体检项目保存"},
                                                         {"CmdPrint", "打印体检导检单"},
                                                         {"CmdPrintShow", "打印预览体检导检单"},
                                                         {"CmdSQ", "申请化验单，打印预览化验项目"},
                                                         {"Comexit", ""}};
    for (const auto& [tool, tip] : tools) {
        ASSERT_NE(w->Tool(QLatin1String(tool)), nullptr) << tool;
        EXPECT_EQ(w->Tool(QLatin1String(tool))->toolTip(), QString::fromUtf8(tip)) << tool;
    }
    // The frozen-column box of the person grid freezes up to the current column.
    auto* frozen = w->findChild<QAbstractButton*>(QStringLiteral("ChkFrozenA"));
    ASSERT_NE(frozen, nullptr);
    p->SetCol(4);
    frozen->click();
    EXPECT_EQ(p->FrozenCols(), 3);
    frozen->click();
    EXPECT_EQ(p->FrozenCols(), 0);
}

TEST_P(GroupWindowTest, ItemSideIsTheSharedPanelOnThisWindowsControls) {
    Frm_CheckGroup* w = group();
    fill(w);
    EXPECT_EQ(w->Items()->vSpecId, QStringLiteral("01"));
    EXPECT_EQ(w->Items()->vSpecName, QStringLiteral("三项"));
    EXPECT_EQ(w->Plain(QStringLiteral("Txt_xssl"))->text(), QStringLiteral("3"));
    EXPECT_EQ(w->Plain(QStringLiteral("Txt_xsje"))->text(), QStringLiteral("180"));
    // A discount picked from its list reprices the lines too.
    controls::KXComboBoxGridA* zk = w->Combo(QStringLiteral("Txt_ZK"));
    zk->setTextUnChange(QStringLiteral("90"));
    emit zk->Click();
    EXPECT_EQ(at(w->GridData(), 3, "gathering_price"), QStringLiteral("90"));
    EXPECT_EQ(w->Text(QStringLiteral("Txt_xfje"))->Value(), QStringLiteral("162"));
    // Row delete and grid clear touch the items only.
    w->GridData()->SetRow(3);
    w->Button(QStringLiteral("CmdRowDel"))->click();
    EXPECT_EQ(at(w->GridData(), 3, "Item_Id"), QString());
    EXPECT_EQ(at(w->GridData(), 3, "rid"), QStringLiteral("1"));
    w->Button(QStringLiteral("CmdGridClear"))->click();
    EXPECT_EQ(w->Plain(QStringLiteral("Txt_xssl"))->text(), QStringLiteral("0"));
    EXPECT_EQ(at(w->GridDepStock(), 3, "Buyer"), QStringLiteral("张三"));
    EXPECT_EQ(w->Items()->vSpecId, QStringLiteral("01"));
}

// The discount is typed as well as picked: each typed text reprices the lines, to the cent; the individual
// registration window's discount stays choose-only.
TEST_P(GroupWindowTest, ATypedDiscountRepricesTheLines) {
    Frm_CheckGroup* w = group();
    fill(w);
    controls::KXComboBoxGridA* zk = w->Combo(QStringLiteral("Txt_ZK"));
    EXPECT_FALSE(zk->OnleChoose());
    zk->input()->setFocus(Qt::OtherFocusReason);
    zk->input()->selectAll();
    QTest::keyClicks(zk->input(), QStringLiteral("50"));
    EXPECT_EQ(zk->Value(), QStringLiteral("50"));
    QStringList charged;
    for (int r = 3; r < 6; ++r)
        charged << at(w->GridData(), r, "gathering_price");
    EXPECT_EQ(charged, (QStringList{"50", "25", "15"}));
    EXPECT_EQ(w->Text(QStringLiteral("Txt_xfje"))->Value(), QStringLiteral("90"));
    EXPECT_TRUE(window()->Combo(QStringLiteral("Txt_ZK"))->OnleChoose());
}

// A typed discount that is no number from 0 to 100 reprices no line; leaving the box refuses it, naming it,
// and the box and every line go back to the discount in force (the keys on the way to "150" priced the lines
// at 1 and 15 %). 提交 clicked straight from the box refuses it the same way and stores nothing; clicked
// again, it stores the prices the lines show.
TEST_P(GroupWindowTest, ADiscountOutsideZeroToAHundredIsRefusedAndThePricesStay) {
    Frm_CheckGroup* w = group();
    w->show();
    QApplication::setActiveWindow(w);
    fill(w);
    controls::KXComboBoxGridA* zk = w->Combo(QStringLiteral("Txt_ZK"));
    QLineEdit* box = zk->input();
    const auto typeIn = [&](const QString& text) { typeDiscount(w, text); };
    const auto prices = [&] { return chargedPrices(w); };
    // Enter moves on (by a Tab the box posts itself).
    const auto leave = [&] {
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    const QStringList ninety{"90", "45", "27", "162"};
    typeIn(QStringLiteral("90"));
    leave();
    ASSERT_NE(QApplication::focusWidget(), box);
    ASSERT_EQ(prices(), ninety);

    const QString advice = QStringLiteral(
        "，各项目的收费价没有改变！\n\r请输入0到100之间的数字（如 90 为九折），或从下拉列表中选择折扣。");
    const struct {
        const char* typed;
        QStringList whileTyped;
        QString told;
    } cases[] = {
        {"-5", ninety, QStringLiteral("折扣“-5”不是0到100之间的数字") + advice},
        {"150", {"15", "7.5", "4.5", "27"}, QStringLiteral("折扣“150”不是0到100之间的数字") + advice},
        {"100.5", {"100", "50", "30", "180"}, QStringLiteral("折扣“100.5”不是0到100之间的数字") + advice},
        {"abc", ninety, QStringLiteral("折扣“abc”不是0到100之间的数字") + advice},
        {"", ninety, QStringLiteral("折扣为空") + advice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages_.clear();
        typeIn(QString::fromUtf8(c.typed));
        EXPECT_EQ(prices(), c.whileTyped);
        EXPECT_TRUE(messages_.empty());
        leave();
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, c.told);
        EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
        EXPECT_EQ(zk->Value(), QStringLiteral("90"));
        EXPECT_EQ(prices(), ninety);
    }
    // 提交 clicked with "-5" still in the box: refused, nothing stored; clicked again, the lines are stored
    // as they show.
    typeIn(QStringLiteral("-5"));
    messages_.clear();
    answers_ = {ui::AnswerOk, ui::AnswerOk, ui::AnswerOk};
    QTest::mouseClick(w->Tool(QStringLiteral("CmdSave")), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("折扣“-5”不是0到100之间的数字") + advice);
    EXPECT_EQ(orders(), 0);
    EXPECT_EQ(prices(), ninety);
    messages_.clear();
    answers_ = {ui::AnswerOk, ui::AnswerOk};
    QTest::mouseClick(w->Tool(QStringLiteral("CmdSave")), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, QStringLiteral("体检登记提交完成！\n\r登记单号为：2"));
    for (const char* order : {"1", "2"})
        EXPECT_EQ(
            ui::NumberText(cn().Scalar(QStringLiteral("SELECT gathering_price_tot FROM fz_med_out WHERE "
                                                      "out_id = ?"),
                                       {QString::fromUtf8(order)})),
            QStringLiteral("162"))
            << order;
}

// 提交 takes up the discount typed into the box as one whole text before it reads a line, by its access key
// with the focus still in the box and by a click alike: "150", typed key by key (the lines priced at 1 and
// 15 % on the way), is refused, the lines go back to the discount in force and nothing is stored; "50" stores
// the prices the lines show.
TEST_P(GroupWindowTest, SubmitTakesUpTheTypedDiscountWhole) {
    Frm_CheckGroup* w = group();
    w->show();
    QApplication::setActiveWindow(w);
    fill(w);
    controls::KXComboBoxGridA* zk = w->Combo(QStringLiteral("Txt_ZK"));
    QLineEdit* box = zk->input();
    const auto typeIn = [&](const QString& text) { typeDiscount(w, text); };
    const auto shown = [&] { return chargedPrices(w); };
    enum class Path { AccessKey, Click };
    const auto submit = [&](Path path) {
        ASSERT_EQ(QApplication::focusWidget(), box);
        messages_.clear();
        if (path == Path::Click) {
            QTest::mouseClick(w->Tool(QStringLiteral("CmdSave")), Qt::LeftButton);
            return;
        }
        QTest::keyClick(box, Qt::Key_Y, Qt::AltModifier);
        // The button clicks when its pressed look has been shown.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages_.empty(); }));
    };
    for (const Path path : {Path::AccessKey, Path::Click}) {
        SCOPED_TRACE(path == Path::Click ? "clicked" : "by the access key");
        typeIn(QStringLiteral("150"));
        ASSERT_EQ(shown(), (QStringList{"15", "7.5", "4.5", "27"}));
        // Were the save to go on, every question would be answered yes.
        answers_ = {ui::AnswerOk, ui::AnswerOk, ui::AnswerOk};
        submit(path);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(
            messages_[0].text,
            QStringLiteral("折扣“150”不是0到100之间的数字，各项目的收费价没有改变！\n\r请输入0到100之间的"
                           "数字（如 90 为九折），或从下拉列表中选择折扣。"));
        EXPECT_EQ(zk->Value(), QStringLiteral("100"));
        EXPECT_EQ(shown(), (QStringList{"100", "50", "30", "180"}));
        EXPECT_EQ(orders(), 0);
    }
    typeIn(QStringLiteral("50"));
    answers_ = {ui::AnswerOk, ui::AnswerOk};
    submit(Path::AccessKey);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, QStringLiteral("体检登记提交完成！\n\r登记单号为：2"));
    EXPECT_EQ(shown(), (QStringList{"50", "25", "15", "90"}));
    for (const char* order : {"1", "2"}) {
        SCOPED_TRACE(order);
        db::Recordset lines;
        lines.Open(cn(),
                   QStringLiteral("SELECT gathering_price FROM fz_med_out_ledger WHERE out_id = ? ORDER BY "
                                  "item_id"),
                   {QString::fromUtf8(order)});
        QStringList stored;
        for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext())
            stored << ui::NumberText(lines.Value(QStringLiteral("gathering_price")));
        stored << ui::NumberText(
            cn().Scalar(QStringLiteral("SELECT gathering_price_tot FROM fz_med_out WHERE out_id = ?"),
                        {QString::fromUtf8(order)}));
        EXPECT_EQ(stored, (QStringList{"50", "25", "15", "90"}));
    }
}

// A quantity typed below zero is refused at its line in both registration windows, naming the line: the cell
// goes back to what it held and the totals stay. Typed and still open when 提交 is given by its access key,
// it is refused the same way and nothing is stored. A quantity of 0 or more is taken.
TEST_P(GroupWindowTest, AQuantityTypedBelowZeroIsRefusedAtItsLine) {
    Frm_MedStockSell* single = window();
    choose(single, "Txtitem_spec", QStringLiteral("01"));
    single->Button(QStringLiteral("CmdItem_Spec"))->click();
    Frm_CheckGroup* crowd = group();
    fill(crowd);
    for (registration::RegistrationWindow* w : {static_cast<registration::RegistrationWindow*>(single),
                                                static_cast<registration::RegistrationWindow*>(crowd)}) {
        SCOPED_TRACE(w->WindowName().toStdString());
        w->show();
        QApplication::setActiveWindow(w);
        grid::FlexGrid* g = w->GridData();
        ASSERT_EQ(at(g, 4, "Item_Name"), QStringLiteral("乙"));
        // The quantity of line 2 typed key by key into its editor.
        const auto typeIn = [&](const QString& text) {
            g->setFocus(Qt::OtherFocusReason);
            g->SetRow(4);
            g->SetCol(g->ColIndex(QStringLiteral("input_number")));
            if (!g->IsEditing()) QTest::keyClick(g, Qt::Key_Return);
            ASSERT_TRUE(g->IsEditing());
            g->Editor()->selectAll();
            QTest::keyClicks(g->Editor(), text);
            ASSERT_EQ(g->EditText(), text);
        };
        const QString told =
            QStringLiteral("第2行“乙”的数量小于零（-1），数量没有改变！\n\r请输入不小于零的数量。");
        const QString count = w->Plain(QStringLiteral("Txt_xssl"))->text();
        ASSERT_EQ(count.trimmed(), QStringLiteral("3"));

        typeIn(QStringLiteral("-1"));
        messages_.clear();
        QTest::keyClick(g->Editor(), Qt::Key_Return);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, told);
        EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
        EXPECT_EQ(at(g, 4, "input_number"), QStringLiteral("1"));
        EXPECT_EQ(w->Plain(QStringLiteral("Txt_xssl"))->text(), count);

        typeIn(QStringLiteral("-1"));
        messages_.clear();
        answers_ = {ui::AnswerOk, ui::AnswerOk, ui::AnswerOk};
        QTest::keyClick(g->Editor(), Qt::Key_Y, Qt::AltModifier);
        // The button clicks when its pressed look has been shown.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages_.empty(); }));
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, told);
        EXPECT_EQ(at(g, 4, "input_number"), QStringLiteral("1"));
        EXPECT_EQ(orders(), 0);

        typeIn(QStringLiteral("0"));
        messages_.clear();
        QTest::keyClick(g->Editor(), Qt::Key_Return);
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(at(g, 4, "input_number"), QStringLiteral("0"));
        EXPECT_EQ(w->Plain(QStringLiteral("Txt_xssl"))->text().trimmed(), QStringLiteral("2"));
        w->hide();
    }
}

// The corner controls of both grids and the strip's buttons stand where this window's design puts them;
// the individual registration window keeps the shared places.
TEST_P(GroupWindowTest, CornerControlsAndStripButtonsInTheirPlaces) {
    using ui::TwipsToPixels;
    Frm_CheckGroup* w = group();
    auto place = [](const QWidget* c) { return c ? c->geometry() : QRect(-1, -1, -1, -1); };
    auto corner = [&](QWidget* window, const char* name) {
        return place(window->findChild<QToolButton*>(QLatin1String(name)));
    };
    const QRect corners[] = {corner(w, "ChkFrozen"), corner(w, "CmdGridSetup"), corner(w, "ChkFrozenA"),
                             corner(w, "CmdGridSetupA")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(corners[i],
                  QRect(TwipsToPixels(i % 2 ? 360 : 0), 0, TwipsToPixels(360), TwipsToPixels(360)))
            << i;
    EXPECT_EQ(w->findChild<QToolButton*>(QStringLiteral("ChkFrozenA"))->parentWidget(), w->GridDepStock());
    const std::pair<const char*, int> tools[] = {
        {"CmdSave", 120}, {"CmdPrint", 1080}, {"CmdPrintShow", 2040}, {"CmdSQ", 3000}, {"Comexit", 3960}};
    for (const auto& [tool, left] : tools) {
        const QRect r = place(w->Tool(QLatin1String(tool)));
        EXPECT_EQ(r.x(), TwipsToPixels(left)) << tool;
        EXPECT_EQ(r.y(), TwipsToPixels(120)) << tool;
        EXPECT_EQ(r.height(), TwipsToPixels(420)) << tool;
        // At that height the caption stands alone, never cut under a picture.
        EXPECT_EQ(w->Tool(QLatin1String(tool))->toolButtonStyle(), Qt::ToolButtonTextOnly) << tool;
    }
    Frm_MedStockSell* single = window();
    EXPECT_EQ(corner(single, "ChkFrozen"), QRect(0, 0, TwipsToPixels(315), TwipsToPixels(300)));
    EXPECT_EQ(corner(single, "CmdGridSetup"),
              QRect(TwipsToPixels(300), 0, TwipsToPixels(315), TwipsToPixels(300)));
    const QRect save = place(single->Tool(QStringLiteral("CmdSave")));
    EXPECT_EQ(save.y(), TwipsToPixels(60));
    EXPECT_EQ(save.height(), TwipsToPixels(540));
}

TEST_P(GroupWindowTest, SplitBarKeepsItsLimits) {
    using ui::TwipsToPixels;
    Frm_CheckGroup* w = group();
    w->show();
    // At its floor the bar stands at its designed place.
    EXPECT_EQ(w->SplitBar()->x(), TwipsToPixels(7020));
    w->ContMoveSize_Resize(50, 0);
    EXPECT_EQ(w->SplitBar()->x(), TwipsToPixels(Frm_CheckGroup::kPersonPaneMin));
    EXPECT_EQ(w->PersonPane()->width(), TwipsToPixels(Frm_CheckGroup::kPersonPaneMin));
    w->ContMoveSize_Resize(6000, 0);
    EXPECT_EQ(w->SplitBar()->x(), TwipsToPixels(6000));
    EXPECT_EQ(w->ItemPane()->x(), TwipsToPixels(6075));
    EXPECT_EQ(w->ItemPane()->x() + w->ItemPane()->width(), w->PaneContainer()->width());
    // Dropped near the right edge: the bar stops where the item pane keeps its least width.
    w->ContMoveSize_Resize(float(ui::PixelsToTwips(w->PaneContainer()->width()) - 500), 0);
    EXPECT_EQ(w->ItemPane()->width(), TwipsToPixels(Frm_CheckGroup::kItemPaneMin));
    EXPECT_EQ(w->ItemPane()->x() + w->ItemPane()->width(), w->PaneContainer()->width());
    EXPECT_EQ(w->GridData()->width(), w->ItemPane()->width());
    // A wider window lets the bar go further; narrowed again, it shows the bar where both panes fit, and
    // widened, where it was put.
    w->resize(TwipsToPixels(30000), w->height());
    w->ContMoveSize_Resize(12000, 0);
    EXPECT_EQ(w->SplitBar()->x(), TwipsToPixels(12000));
    w->resize(TwipsToPixels(12000), w->height());
    EXPECT_EQ(w->SplitBar()->x(), TwipsToPixels(7020));
    w->resize(TwipsToPixels(30000), w->height());
    EXPECT_EQ(w->SplitBar()->x(), TwipsToPixels(12000));
}

// Maximised in a main window of 1024 × 768 pixels, every control of both panes can be scrolled to whole,
// wherever the split bar is dropped; the bar never hides the group and the check type.
TEST_P(GroupWindowTest, EveryControlIsReachableOnA1024By768Screen) {
    main().resize(1024, 768);
    main().InvokeMenu(QStringLiteral("Med_CheckGroup"));
    QMdiSubWindow* sub = main().SubWindowOf(QStringLiteral("Frm_CheckGroup"));
    ASSERT_NE(sub, nullptr);
    sub->showMaximized();
    QCoreApplication::processEvents();
    auto* w = qobject_cast<Frm_CheckGroup*>(sub->widget());
    ASSERT_NE(w, nullptr);
    auto* scroll = w->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* content = w->cont_Presizer();
    ASSERT_EQ(scroll->widget(), content);
    ASSERT_LT(sub->width(), 1024 + 1);

    // Whole inside each of its containers, and within the scroll bars' reach of the window's view.
    auto reachable = [&](const QWidget* c, const char* where) {
        const QString name = c->objectName().isEmpty() ? c->property("text").toString() : c->objectName();
        const QRect r(c->mapTo(content, QPoint(0, 0)), c->size());
        for (const QWidget* p = c->parentWidget(); p != content; p = p->parentWidget())
            EXPECT_TRUE(QRect(p->mapTo(content, QPoint(0, 0)), p->size()).contains(r))
                << where << ": " << name.toStdString() << " cut off by " << p->objectName().toStdString();
        EXPECT_TRUE(content->rect().contains(r)) << where << ": " << name.toStdString();
        const QSize view = scroll->viewport()->size();
        // A grid scrolls its own cells: it need not fit the view whole.
        if (!qobject_cast<const grid::FlexGrid*>(c)) {
            EXPECT_LE(r.width(), view.width()) << where << ": " << name.toStdString();
        }
        EXPECT_LE(r.right() + 1 - view.width(), scroll->horizontalScrollBar()->maximum())
            << where << ": " << name.toStdString();
        EXPECT_LE(r.bottom() + 1 - view.height(), scroll->verticalScrollBar()->maximum())
            << where << ": " << name.toStdString();
    };
    // The panes' own controls: labels, boxes, buttons and the two grids' corner controls.
    auto controlsOf = [](QWidget* pane) {
        QList<QWidget*> all;
        for (QWidget* c : pane->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(pane)) all << c;
        if (auto* g = pane->findChild<grid::FlexGrid*>(QString(), Qt::FindDirectChildrenOnly))
            for (QToolButton* b : g->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
                all << b;
        return all;
    };
    const QStringList named{"TGH_Yxsdw",      "Txt_CheckType", "Txt_Deliveryman", "Txt_ZK",   "Txt_xfje",
                            "Txt_Check_Date", "Txtitem_spec",  "CmdItem_Spec",    "Txt_xssl", "Txt_xsje",
                            "CmdBmQuery",     "CmdRowDel",     "CmdGridClear",    "GridData", "GridDepStock"};
    auto everyControl = [&](const char* where) {
        QStringList seen;
        for (QWidget* pane : {w->PersonPane(), w->ItemPane()})
            for (QWidget* c : controlsOf(pane)) {
                reachable(c, where);
                seen << c->objectName();
            }
        for (const QString& n : named)
            EXPECT_TRUE(seen.contains(n)) << where << ": " << n.toStdString();
    };
    everyControl("as opened");
    const float right = float(ui::PixelsToTwips(w->PaneContainer()->width()));
    w->ContMoveSize_Resize(right, 0);
    everyControl("bar dropped at the right edge");
    w->ContMoveSize_Resize(0, 0);
    everyControl("bar dropped at the left edge");
    // The group and the check type stand whole in the person pane, their labels too.
    for (QWidget* c : controlsOf(w->PersonPane())) {
        if (c->y() < ui::TwipsToPixels(1140)) {
            EXPECT_TRUE(w->PersonPane()->rect().contains(c->geometry()))
                << c->objectName().toStdString() << c->property("text").toString().toStdString();
        }
    }
    w->Unload();
    shell::WindowManager::Instance().UnloadPopups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(GroupWindowTest, ColumnSetups) {
    Frm_CheckGroup* w = group();
    fill(w);
    const int itemCols = w->GridData()->Cols();
    withDialogClosed([&] { w->CmdGridSetupA_Click(); });
    EXPECT_EQ(w->GridDepStock()->Rows(), 4);
    EXPECT_EQ(at(w->GridDepStock(), 3, "Buyer"), QString());
    // The item grid keeps 22 numbered lines, and past them every line up to the last one holding an item:
    // only the empty rows after it go, as in the individual registration window.
    grid::FlexGrid* g = w->GridData();
    put(g, 24, "Item_Id", QStringLiteral("10000001"));
    put(g, 25, "Item_Id", QStringLiteral("10000002"));
    put(g, 27, "Item_Id", QStringLiteral("10000004"));
    g->SetRows(31);
    withDialogClosed([&] { w->CmdGridSetup_Click(); });
    EXPECT_EQ(g->Rows(), 28);
    EXPECT_EQ(g->Cols(), itemCols);
    EXPECT_EQ(at(g, 5, "Item_Id"), QStringLiteral("10000003"));
    EXPECT_EQ(at(g, 24, "Item_Id"), QStringLiteral("10000001"));
    EXPECT_EQ(at(g, 25, "Item_Id"), QStringLiteral("10000002"));
    EXPECT_EQ(at(g, 27, "Item_Id"), QStringLiteral("10000004"));
    EXPECT_EQ(at(g, 24, "rid"), QStringLiteral("22"));
    EXPECT_EQ(at(g, 27, "rid"), QStringLiteral("25"));
    // Without later lines the grid has its 25 rows again.
    w->Button(QStringLiteral("CmdGridClear"))->click();
    withDialogClosed([&] { w->CmdGridSetup_Click(); });
    EXPECT_EQ(g->Rows(), 25);
    EXPECT_EQ(at(g, 24, "rid"), QStringLiteral("22"));
    EXPECT_TRUE(messages_.empty());
}

TEST_P(GroupWindowTest, UnloadSavesBothLayouts) {
    Frm_CheckGroup* w = group();
    w->GridDepStock()->SetColWidth(w->GridDepStock()->ColIndex(QStringLiteral("Buyer")), 2345);
    w->GridData()->SetColWidth(w->GridData()->ColIndex(QStringLiteral("Item_Name")), 3456);
    EXPECT_TRUE(w->Unload());
    auto width = [](const char* grid, const char* key) {
        return App()
            .CnASysSetup
            ->Scalar(
                QStringLiteral("SELECT FiledLong FROM TabFieldSetup WHERE FrmName = 'Frm_CheckGroup' AND "
                               "frmcont = ? AND FiledName = ?"),
                {QLatin1String(grid), QLatin1String(key)})
            .toInt();
    };
    EXPECT_EQ(width("GridDepStock", "Buyer"), 2345);
    EXPECT_EQ(width("GridData", "Item_Name"), 3456);
    EXPECT_TRUE(messages_.empty());
}

TEST_P(GroupWindowTest, ALayoutThatCannotBeSavedStillCloses) {
    Frm_CheckGroup* w = group();
    App().CnASysSetup->Close();
    EXPECT_TRUE(w->Unload());
    ASSERT_FALSE(messages_.empty());
    for (const ui::Message& m : messages_)
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("保存设置失败！"))) << m.text.toStdString();
    EXPECT_FALSE(w->isVisible());
}

TEST_P(GroupWindowTest, SaveAsksOnceThenWritesEveryPersonAndClearsTheGroup) {
    Frm_CheckGroup* w = group();
    fill(w);
    // The check comes first, and shows the row it means.
    put(w->GridDepStock(), 4, "NL", QString());
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("请输入体检人员年龄!"));
    EXPECT_EQ(w->GridDepStock()->Row(), 4);
    put(w->GridDepStock(), 4, "NL", QStringLiteral("28"));
    // On the server's day: the amounts question, Cancel by default; Cancel writes nothing.
    messages_.clear();
    answers_ = {ui::AnswerCancel};
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("您对体检收费项目金额是否确定？\n\r确定将提交数据！"));
    EXPECT_EQ(messages_[0].defaultAnswer, ui::AnswerCancel);
    EXPECT_EQ(orders(), 0);
    // Another day: only the date question, OK by default.
    messages_.clear();
    w->CheckDate()->setDate(QDate(2026, 3, 5));
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("您对体检日期是否确定？\n\r"));
    EXPECT_EQ(messages_[0].defaultAnswer, ui::AnswerOk);
    EXPECT_EQ(messages_[1].text, QStringLiteral("体检登记提交完成！\n\r登记单号为：2"));
    EXPECT_EQ(orders(), 2);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_med_out_ledger")).toInt(), 6);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT bar_id FROM fz_med_out WHERE out_id = '2'")).toString(),
              QStringLiteral("T9"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT check_time FROM fz_med_out WHERE out_id = '1'")).toString(),
              QStringLiteral("2026-03-05"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Spec_Name FROM fz_med_out WHERE out_id = '1'")).toString(),
              QStringLiteral("三项"));
    EXPECT_EQ(w->LastOutId, QStringLiteral("2"));
    // The group is emptied, the date reset, the package forgotten; persons and items stay.
    controls::KXComboBoxGridA* client = w->Combo(QStringLiteral("TGH_Yxsdw"));
    EXPECT_EQ(client->Value(), QString());
    EXPECT_EQ(client->ValueIndex(), QString());
    EXPECT_EQ(client->Tag(), QString());
    EXPECT_EQ(w->CheckDate()->date(), QDate(2026, 3, 1));
    EXPECT_EQ(w->Items()->vSpecId, QString());
    EXPECT_EQ(at(w->GridDepStock(), 3, "Buyer"), QStringLiteral("张三"));
    EXPECT_EQ(at(w->GridData(), 3, "Item_Id"), QStringLiteral("10000001"));
    EXPECT_EQ(w->Combo(QStringLiteral("Txt_CheckType"))->Value(), QStringLiteral("职业健康"));
    // Saving again without a group stops at the check.
    messages_.clear();
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("请输入体检人员的体检团体!"));
}

TEST_P(GroupWindowTest, EveryPersonIsSavedWithTheCodesOfTheRowsPicked) {
    // A second client and a second salesman under names the lists already hold.
    exec("INSERT INTO fz_pb_client (factory_id, factory_name, input_id, py) VALUES ('03', '一厂', 'YC3', "
         "'YC')");
    exec("INSERT INTO fz_pb_dr (dr_id, dr_name, input_id, py) VALUES ('9002', '钱七', 'QQ2', 'QQ')");
    Frm_CheckGroup* w = group();
    fill(w);
    choose(w, "TGH_Yxsdw", QStringLiteral("03"));
    choose(w, "Txt_Deliveryman", QStringLiteral("9002"));
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    ASSERT_EQ(orders(), 2);
    db::Recordset h;
    h.Open(cn(), QStringLiteral("SELECT Client_id, Client_Name, DeliverymanId FROM fz_med_out"));
    for (h.MoveFirst(); !h.Eof(); h.MoveNext()) {
        EXPECT_EQ(h.Text(QStringLiteral("Client_id")), QStringLiteral("03"));
        EXPECT_EQ(h.Text(QStringLiteral("Client_Name")), QStringLiteral("一厂"));
        EXPECT_EQ(h.Text(QStringLiteral("DeliverymanId")), QStringLiteral("9002"));
    }
}

TEST_P(GroupWindowTest, AFailedSaveKeepsTheWindowAndTheLastNumber) {
    Frm_CheckGroup* w = group();
    fill(w);
    w->Text(QStringLiteral("Txt_xfje"))->setText(QStringLiteral("abc"));
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 2u) << messages_[0].text.toStdString();
    EXPECT_TRUE(messages_[1].text.startsWith(QStringLiteral("存储失败！")))
        << messages_[1].text.toStdString();
    EXPECT_EQ(orders(), 0);
    EXPECT_EQ(w->LastOutId, QString());
    EXPECT_EQ(w->Combo(QStringLiteral("Txt_CheckType"))->Value(), QStringLiteral("职业健康"));
    EXPECT_EQ(w->Combo(QStringLiteral("TGH_Yxsdw"))->Value(), QStringLiteral("一厂"));
    EXPECT_EQ(w->Items()->vSpecId, QStringLiteral("01"));
}

TEST_P(GroupWindowTest, TextsThatAreNoNumbersAreRefusedWithTheirRow) {
    Frm_CheckGroup* w = group();
    fill(w);
    // An age in words: the check shows the person's row and names it.
    put(w->GridDepStock(), 4, "NL", QStringLiteral("四十五"));
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("第2行体检人员年龄不是数字!\n\r年龄：四十五"));
    EXPECT_EQ(w->GridDepStock()->Row(), 4);
    put(w->GridDepStock(), 4, "NL", QStringLiteral("45"));
    // A quantity that is no number fails the save, naming its line, before anything is written.
    put(w->GridData(), 5, "input_number", QStringLiteral("nan"));
    messages_.clear();
    answers_ = {ui::AnswerOk};
    w->CmdSave_Click();
    ASSERT_EQ(messages_.size(), 2u) << messages_[0].text.toStdString();
    EXPECT_EQ(messages_[1].text, QStringLiteral("存储失败！\n\r13  第3行数量不是有效的数字：nan"));
    EXPECT_EQ(orders(), 0);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT MAX_id FROM fz_med_out_max_id")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(w->LastOutId, QString());
}

TEST_P(GroupWindowTest, PrintsAskOnlyBeforeTheFirstSave) {
    Frm_CheckGroup* w = group();
    int asked = 0;
    QString prompt, title;
    ui::SetInputBoxHook([&](const ui::Input& in) {
        ++asked;
        prompt = in.prompt;
        title = in.title;
        return QString();
    });
    // Before a save each button asks; Cancel shows nothing.
    w->Tool(QStringLiteral("CmdPrintShow"))->click();
    w->Tool(QStringLiteral("CmdSQ"))->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(prompt,
              QStringLiteral("请输入体检单号!\r\n体检登记单号可在菜单->[检前登记]->[登记查询]中查找"));
    EXPECT_EQ(title, w->windowTitle());
    EXPECT_TRUE(shownNames_.isEmpty());
    EXPECT_TRUE(messages_.empty());
    // After a save: the last person's order, never asked.
    fill(w);
    answers_ = {ui::AnswerOk, ui::AnswerOk};
    w->CmdSave_Click();
    ASSERT_EQ(w->LastOutId, QStringLiteral("2"));
    w->Button(QStringLiteral("CmdGridClear"))->click();
    w->Tool(QStringLiteral("CmdPrintShow"))->click();
    w->Tool(QStringLiteral("CmdPrintShow"))->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(shownNames_, (QStringList{QStringLiteral("李四"), QStringLiteral("李四")}));
    // An order without application lines says so.
    cn().Execute(QStringLiteral("UPDATE fz_pb_itemmain SET item_Spec = ''"));
    messages_.clear();
    w->Tool(QStringLiteral("CmdSQ"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("没有申请化验检查的项目"));
}

// Without their layout files both sheets still go out, with what the report holds and no message.
TEST_P(GroupWindowTest, SheetsWithoutTheirLayoutsStillGoOut) {
    Frm_CheckGroup* w = group();
    fill(w);
    answers_ = {ui::AnswerOk, ui::AnswerOk};
    w->CmdSave_Click();
    ASSERT_EQ(w->LastOutId, QStringLiteral("2"));
    for (const char* f : {"体检导检单.rpx", "检查申请单.rpx"})
        ASSERT_TRUE(QFile::remove(dir_.filePath(QStringLiteral("AReport/") + QString::fromUtf8(f))));
    messages_.clear();
    w->Tool(QStringLiteral("CmdPrintShow"))->click();
    w->Tool(QStringLiteral("CmdSQ"))->click();
    EXPECT_EQ(shownNames_, (QStringList{QString(), QString()}));
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? "" : messages_[0].text.toStdString());
}

// A person given by an archive number whose archive keeps no age is registered without one, and the guide
// sheet shows none.
TEST_P(GroupWindowTest, AnArchivedPersonWithoutAnAgeKeepsNone) {
    exec("INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, "
         "check_marital, check_marital_id) VALUES ('A7', '01', '一厂', '周八', '男', '0', '未婚', '0')");
    Frm_CheckGroup* w = group();
    fill(w);
    grid::FlexGrid* p = w->GridDepStock();
    for (const char* key : {"Buyer", "CheckSex", "NL", "check_marital", "BarId"})
        put(p, 4, key, QString());
    put(p, 4, "Info_id", QStringLiteral("A7"));
    answers_ = {ui::AnswerOk, ui::AnswerOk};
    w->CmdSave_Click();
    ASSERT_EQ(w->LastOutId, QStringLiteral("2"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_med_out WHERE out_id = '2' AND Buyer = "
                                         "'周八' AND NL IS NULL"))
                  .toInt(),
              1);
    w->Tool(QStringLiteral("CmdPrintShow"))->click();
    ASSERT_EQ(shownAges_.size(), 1);
    EXPECT_EQ(shownAges_[0], QString());
}

// The fresh window's first row takes an archive number typed into it first, by a click or a double click
// and keys, as every later row does; the person is then registered by the number alone.
TEST_P(GroupWindowTest, AnArchiveNumberTypedFirstIntoTheFreshRowIsKept) {
    exec("INSERT INTO fz_ao_info (Info_id, Client_id, Client_Name, Buyer, CheckSex, check_gender_id, "
         "check_marital, check_marital_id, NL) VALUES ('A7', '01', '一厂', '周八', '男', '0', '未婚', '0', "
         "40)");
    for (const bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick ? "double click" : "click");
        exec("DELETE FROM fz_med_out_ledger");
        exec("DELETE FROM fz_med_out");
        group_.reset();
        Frm_CheckGroup* w = group();
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        pickGroupAndItems(w);
        grid::FlexGrid* p = w->GridDepStock();
        ASSERT_EQ(p->Rows(), 4);
        const int info = p->ColIndex(QStringLiteral("Info_id"));
        p->ShowCell(3, info);
        const QPoint cell(p->columnViewportPosition(info) + p->columnWidth(info) / 2,
                          p->rowViewportPosition(3) + p->rowHeight(3) / 2);
        QTest::mouseClick(p->viewport(), Qt::LeftButton, {}, cell);
        if (doubleClick) {
            // The second press of a double click goes to what the first one left over the cell.
            const QPoint global = p->viewport()->mapToGlobal(cell);
            QWidget* under = QApplication::widgetAt(global);
            ASSERT_NE(under, nullptr);
            const QPoint at = under->mapFromGlobal(global);
            QTest::mousePress(under, Qt::LeftButton, {}, at);
            QTest::mouseDClick(under, Qt::LeftButton, {}, at);
            QTest::mouseRelease(under, Qt::LeftButton, {}, at);
        }
        ASSERT_TRUE(p->IsEditing());
        QTest::keyClicks(p->Editor(), QStringLiteral("A7"));
        QTest::keyClick(p->Editor(), Qt::Key_Return);
        EXPECT_EQ(at(p, 3, "Info_id"), QStringLiteral("A7"));
        EXPECT_EQ(p->TextMatrix(3, 1), QStringLiteral("1"));
        EXPECT_EQ(p->Rows(), 5); // one empty row below it
        answers_ = {ui::AnswerOk, ui::AnswerOk};
        messages_.clear();
        w->CmdSave_Click();
        ASSERT_EQ(orders(), 1) << (messages_.empty() ? "" : messages_[0].text.toStdString());
        EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Buyer FROM fz_med_out WHERE Info_id = 'A7'")).toString(),
                  QStringLiteral("周八"));
        w->hide();
    }
}

// The amount boxes of both registration windows show the largest amount an order holds whole.
TEST_P(GroupWindowTest, TheAmountBoxesShowTheLargestAmountWhole) {
    const QString largest = QStringLiteral("99999999999.9999");
    for (registration::RegistrationWindow* w : {static_cast<registration::RegistrationWindow*>(window()),
                                                static_cast<registration::RegistrationWindow*>(group())}) {
        SCOPED_TRACE(w->WindowName().toStdString());
        controls::KXText* charged = w->Text(QStringLiteral("Txt_xfje"));
        charged->setText(largest);
        EXPECT_GE(charged->width(), ui::FigureWidth(*charged->input(), largest));
        QLineEdit* listed = w->Plain(QStringLiteral("Txt_xsje"));
        listed->setText(largest);
        EXPECT_GE(listed->width(), ui::FigureWidth(*listed, largest));
    }
}

TEST_P(GroupWindowTest, OffscreenFromTheMenuToTheLastGuideSheet) {
    QMdiSubWindow* sub = nullptr;
    Frm_CheckGroup* w = openFromMenu(&sub);
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(main().MenuItem(QStringLiteral("Med_CheckGroup"))->isChecked());
    EXPECT_EQ(w->GridDepStock()->Rows(), 4);
    fill(w, true);
    EXPECT_EQ(at(w->GridDepStock(), 4, "Buyer"), QStringLiteral("李四"));
    answers_ = {ui::AnswerOk, ui::AnswerOk};
    w->Tool(QStringLiteral("CmdSave"))->click();
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_med_out WHERE Invoice_Over = 0")).toInt(),
              2);
    w->Tool(QStringLiteral("CmdPrintShow"))->click();
    EXPECT_EQ(shownNames_, QStringList{QStringLiteral("李四")});
    w->Tool(QStringLiteral("Comexit"))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(main().MenuItem(QStringLiteral("Med_CheckGroup"))->isChecked());
    shell::WindowManager::Instance().UnloadPopups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(GroupWindowTest, ExitAsksBeforeDroppingTypedPersons) {
    QMdiSubWindow* sub = nullptr;
    Frm_CheckGroup* w = openFromMenu(&sub);
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* p = w->GridDepStock();
    // Nothing typed: 退出 closes without a word.
    messages_.clear();
    EXPECT_FALSE(w->UnsavedWork());

    // Two persons typed key by key, each cell's editor opened by Enter.
    const QStringList names{QStringLiteral("Zhang San"), QStringLiteral("Li Si")};
    p->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < 2; ++i) {
        if (p->IsEditing()) p->FinishEditing(true);
        p->SetRow(3 + i);
        p->SetCol(p->ColIndex(QStringLiteral("Buyer")));
        if (!p->IsEditing()) QTest::keyClick(p, Qt::Key_Return);
        ASSERT_TRUE(p->IsEditing());
        QTest::keyClicks(p->Editor(), names[i]);
        QTest::keyClick(p->Editor(), Qt::Key_Return);
    }
    if (p->IsEditing()) p->FinishEditing();
    ASSERT_EQ(at(p, 4, "Buyer"), names[1]);
    EXPECT_TRUE(w->UnsavedWork());

    const auto exitByKey = [&] {
        messages_.clear();
        QTest::keyClick(p, Qt::Key_E, Qt::AltModifier);
        // The button clicks when its pressed look has been shown.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages_.empty(); }));
    };
    answers_ = {ui::AnswerNo};
    exitByKey();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("尚未保存"))) << messages_[0].text.toStdString();
    EXPECT_EQ(messages_[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(messages_[0].defaultAnswer, ui::AnswerNo);
    // No: the window stays with both persons.
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_CheckGroup")), sub);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(at(p, 3, "Buyer"), names[0]);
    EXPECT_EQ(at(p, 4, "Buyer"), names[1]);
    EXPECT_TRUE(main().MenuItem(QStringLiteral("Med_CheckGroup"))->isChecked());

    // The close box asks the same; Yes drops the persons and closes.
    messages_.clear();
    answers_ = {ui::AnswerYes};
    sub->close();
    ASSERT_EQ(messages_.size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_CheckGroup")), nullptr);
    EXPECT_FALSE(main().MenuItem(QStringLiteral("Med_CheckGroup"))->isChecked());
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_med_out")).toInt(), 0);
    shell::WindowManager::Instance().UnloadPopups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(GroupWindowTest, LogoutStopsAtTypedPersonsTheUserKeeps) {
    QMdiSubWindow* sub = nullptr;
    Frm_CheckGroup* w = openFromMenu(&sub);
    ASSERT_NE(sub, nullptr);
    put(w->GridDepStock(), 3, "Buyer", QStringLiteral("张三"));
    messages_.clear();
    answers_ = {ui::AnswerNo};
    main().Logout();
    // One question, and no waiting for the window: the user keeps working in it.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_FALSE(main().Waiting());
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_CheckGroup")), sub);
    answers_ = {ui::AnswerYes};
    EXPECT_TRUE(main().CloseAllWindows());
    QCoreApplication::processEvents();
    EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_CheckGroup")), nullptr);
    shell::WindowManager::Instance().UnloadPopups();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A name typed into a person's cell whose editor is still open is typed work too: 注销, the close box and
// quitting ask before dropping it, however the editor was opened, and No keeps the name where it was typed.
TEST_P(GroupWindowTest, ANameStillInItsCellsEditorIsAskedFor) {
    struct Opening {
        const char* how;
        bool byEnter;
    };
    for (const Opening& o : {Opening{"by Enter", true}, Opening{"by the first letter typed", false}}) {
        SCOPED_TRACE(o.how);
        QMdiSubWindow* sub = nullptr;
        Frm_CheckGroup* w = openFromMenu(&sub);
        ASSERT_NE(sub, nullptr);
        grid::FlexGrid* p = w->GridDepStock();
        p->setFocus(Qt::OtherFocusReason);
        if (p->IsEditing()) p->FinishEditing(true);
        p->SetRow(3);
        p->SetCol(p->ColIndex(QStringLiteral("Buyer")));
        if (o.byEnter) QTest::keyClick(main().windowHandle(), Qt::Key_Return);
        for (const char c : {'Z', 'h', 'a', 'o'})
            QTest::keyClick(main().windowHandle(), c);
        QCoreApplication::processEvents();
        ASSERT_TRUE(p->IsEditing());
        ASSERT_EQ(p->EditText(), QStringLiteral("Zhao"));
        EXPECT_TRUE(w->UnsavedWork());

        const auto asked = [&](const char* what, const std::function<void()>& close) {
            SCOPED_TRACE(what);
            messages_.clear();
            answers_ = {ui::AnswerNo};
            close();
            QCoreApplication::processEvents();
            ASSERT_EQ(messages_.size(), 1u);
            EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("尚未保存")))
                << messages_[0].text.toStdString();
            EXPECT_EQ(main().SubWindowOf(QStringLiteral("Frm_CheckGroup")), sub);
            EXPECT_EQ(p->IsEditing() ? p->EditText() : at(p, 3, "Buyer"), QStringLiteral("Zhao"));
        };
        asked("注销", [&] { main().Logout(); });
        EXPECT_FALSE(main().Waiting());
        asked("close box", [&] { sub->close(); });
        asked("quit", [&] {
            answers_ = {ui::AnswerYes, ui::AnswerNo}; // 退出? Yes; drop the name? No
            main().close();
            messages_.erase(messages_.begin());
        });
        answers_ = {ui::AnswerYes};
        EXPECT_TRUE(main().CloseAllWindows());
        QCoreApplication::processEvents();
        shell::WindowManager::Instance().UnloadPopups();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

CHECK_ON_ENGINES(GroupWindowTest);

} // namespace

// Chinese typed through an input method from Enter out of the check type: the composition begun on the empty
// row's name opens its cell with the letters in it, the row entered as a typed key enters it (numbered,
// marked added); what is committed lands there and is the person's name. The next person's name, composed on
// the next empty row, lands the same way.
TEST_P(GroupWindowTest, NamesComposedThroughAnInputMethodLandInTheEmptyRow) {
    Frm_CheckGroup* w = group();
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    grid::FlexGrid* p = w->GridDepStock();
    pickGroupAndItems(w);
    QLineEdit* type = w->Combo(QStringLiteral("Txt_CheckType"))->input();
    type->setFocus(Qt::TabFocusReason);
    QTest::sendKeyEvent(QTest::Press, type, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
    QCoreApplication::processEvents();
    QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_Return, QStringLiteral("\r"),
                        Qt::NoModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), p);
    const int name = p->ColIndex(QStringLiteral("Buyer"));
    const auto compose = [](const QString& preedit, const QString& committed) {
        QInputMethodEvent e(preedit, {});
        e.setCommitString(committed);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &e);
    };
    for (int row = 3; row < 5; ++row) {
        SCOPED_TRACE(row);
        if (row > 3) {
            // The next empty row's name, as a click puts it.
            p->FinishEditing();
            p->setFocus(Qt::OtherFocusReason);
            p->Select(row, name);
            if (p->IsEditing()) p->FinishEditing(true);
        }
        ASSERT_EQ(p->Row(), row);
        ASSERT_EQ(p->Col(), name);
        ASSERT_FALSE(p->IsEditing());
        ASSERT_EQ(QApplication::focusWidget(), p);
        compose(QStringLiteral("z"), {});
        ASSERT_TRUE(p->IsEditing());
        EXPECT_TRUE(p->IsComposing());
        EXPECT_EQ(QApplication::focusWidget(), p) << "the composition goes on";
        EXPECT_EQ(at(p, row, "rid"), QString::number(row - 2));
        EXPECT_EQ(p->TextMatrix(row, services::kMarkCol), QStringLiteral("+"));
        compose(QStringLiteral("zhao"), {});
        compose({}, row == 3 ? QStringLiteral("赵") : QStringLiteral("李"));
        ASSERT_TRUE(p->IsEditing());
        EXPECT_EQ(QApplication::focusWidget(), p->Editor());
        QTest::keyClick(p->Editor(), Qt::Key_Return);
        EXPECT_EQ(at(p, row, "Buyer"), row == 3 ? QStringLiteral("赵") : QStringLiteral("李"));
    }
}

// Persons typed at the keyboard, each key pressed and released on whatever has the focus at that moment, as
// the keyboard delivers them: what is typed after Enter lands in the cell Enter moved to, row after row.
TEST_P(GroupWindowTest, PersonsTypedByKeyLandInTheCellsTheyWereTypedInto) {
    Frm_CheckGroup* w = group();
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    grid::FlexGrid* p = w->GridDepStock();
    const auto focused = [] {
        QWidget* f = QApplication::focusWidget();
        EXPECT_NE(f, nullptr);
        return f;
    };
    const auto press = [&](Qt::Key k, const QString& text = {}) {
        QTest::sendKeyEvent(QTest::Press, focused(), k, text, Qt::NoModifier);
        // What the press posted (a box's Enter going on as Tab) runs before the key is let go.
        QCoreApplication::processEvents();
    };
    const auto release = [&](Qt::Key k, const QString& text = {}) {
        QTest::sendKeyEvent(QTest::Release, focused(), k, text, Qt::NoModifier);
        QCoreApplication::processEvents();
    };
    const auto enter = [&] {
        press(Qt::Key_Return, QStringLiteral("\r"));
        release(Qt::Key_Return, QStringLiteral("\r"));
    };
    const auto typeIn = [&](const QString& text) {
        for (const QChar c : text) {
            const Qt::Key k = c.isLetter() ? Qt::Key(Qt::Key_A + (c.toUpper().unicode() - 'A'))
                                           : Qt::Key(Qt::Key_0 + (c.unicode() - '0'));
            press(k, QString(c));
            release(k, QString(c));
        }
    };
    // Enter in the check type's box goes on to the grid as Tab does, onto the empty row's name: a person not
    // yet in the archive is typed from the name on. Its release there moves nothing.
    pickGroupAndItems(w);
    QLineEdit* type = w->Combo(QStringLiteral("Txt_CheckType"))->input();
    type->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), type);
    enter();
    ASSERT_TRUE(p->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == p);
    EXPECT_FALSE(p->IsEditing());
    ASSERT_EQ(p->Row(), 3);
    ASSERT_EQ(p->Col(), p->ColIndex(QStringLiteral("Buyer")));
    const QString names[] = {QStringLiteral("Zhao"), QStringLiteral("Zhang")};
    for (int row = 3; row < 5; ++row) {
        SCOPED_TRACE(row);
        if (row > 3) {
            // The next row opens at its archive number; Enter passes it.
            ASSERT_TRUE(p->IsEditing());
            ASSERT_EQ(p->Col(), p->ColIndex(QStringLiteral("Info_id")));
            enter(); // no archive number
        }
        ASSERT_EQ(p->Col(), p->ColIndex(QStringLiteral("Buyer")));
        // The first key starts the cell, whether its editor is open or not.
        typeIn(names[row - 3]);
        enter();
        typeIn(QStringLiteral("M"));
        enter();
        typeIn(QStringLiteral("30"));
        enter();
        EXPECT_EQ(at(p, row, "Buyer"), names[row - 3]);
        EXPECT_EQ(at(p, row, "CheckSex"), QStringLiteral("M"));
        EXPECT_EQ(at(p, row, "NL"), QStringLiteral("30"));
        EXPECT_EQ(at(p, row, "Info_id"), QString());
        // The rest of the row is passed by Enter.
        for (int i = 0; i < 20 && p->Row() == row; ++i)
            enter();
    }
}
