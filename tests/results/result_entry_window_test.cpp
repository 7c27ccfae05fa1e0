// The result entry window on every engine, on the demo data: the demo number creates its record and shows the
// rows of the first department, a value above range typed into the picker ticks high and abnormal, fills the
// memo and marks the row, and the marks follow the value and read back after a save; a save on a lost
// connection; a line another desk saved since the page was read refused and the page read again; a miss, a
// finished examination and the rebuild; the scroll fill over many lines; the value picker's filter; the
// unload with one failing layout save.
#include "stored_lines.h"
#include "support/CommitRelay.h"
#include "support/TestDb.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "database/Provision.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "results/CheckList.h"
#include "results/Cmb_item_value.h"
#include "results/Frm_CheckJL.h"
#include "results/ResultPages.h"
#include "services/Cls_Grid.h"
#include "services/GridLayout.h"
#include "services/ListGrid.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <functional>

using results::Frm_CheckJL;
using shell::App;

namespace {

// The check list keeps name, code and tick of a row together: a listed code is ticked again and becomes
// the current row, a new code is appended ticked, never a second row for one code.
TEST(CheckListTest, AListedCodeIsTickedAgainAndANewOneAppendedTicked) {
    struct Case {
        const char* name;
        const char* code;
        bool appended;
        QStringList names, codes;
        std::vector<bool> ticks;
    };
    // Starts from 甲/A ticked and 乙/B unticked.
    const Case cases[] = {
        {"乙", "B", false, {"甲", "乙"}, {"A", "B"}, {true, true}},
        {"甲", "A", false, {"甲", "乙"}, {"A", "B"}, {true, false}},
        {"丙", "C", true, {"甲", "乙", "丙"}, {"A", "B", "C"}, {true, false, true}},
        // The code decides: another name for a listed code changes nothing of its row but the tick.
        {"别名", "B", false, {"甲", "乙"}, {"A", "B"}, {true, true}},
        {"甲", "a", true, {"甲", "乙", "甲"}, {"A", "B", "a"}, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        results::CheckList list;
        list.Append(QStringLiteral("甲"), QStringLiteral("A"), true);
        list.Append(QStringLiteral("乙"), QStringLiteral("B"), false);
        EXPECT_EQ(list.TickOrAppend(QString::fromUtf8(c.name), QString::fromUtf8(c.code)), c.appended);
        EXPECT_EQ(list.Names(), c.names);
        EXPECT_EQ(list.Codes(), c.codes);
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.Ticked(i), c.ticks[size_t(i)]) << i;
        if (!c.appended) {
            EXPECT_EQ(list.currentIndex().row(), list.Codes().indexOf(QString::fromUtf8(c.code)));
        }
        const std::vector<results::CheckSaveRules::Entry>& e = list.Entries();
        ASSERT_EQ(int(e.size()), list.Count());
        EXPECT_EQ(e.back().code, c.codes.back());
    }
    // A click on a box unticks it; the model shows the name and keeps the code beside it.
    results::CheckList list;
    list.Append(QStringLiteral("甲"), QStringLiteral("A"), true);
    results::CheckListModel& m = *list.Model();
    EXPECT_EQ(m.data(m.index(0), Qt::DisplayRole).toString(), QStringLiteral("甲"));
    EXPECT_EQ(m.data(m.index(0), results::CheckListModel::CodeRole).toString(), QStringLiteral("A"));
    EXPECT_TRUE(m.flags(m.index(0)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_TRUE(m.setData(m.index(0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(list.Ticked(0));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

class ResultEntryWindowTest : public ::testing::TestWithParam<std::string> {
protected:
    // The hazards stored for the examination and not withdrawn, by code.
    QStringList storedHazards(const QString& out) {
        QStringList codes;
        QSqlQuery q = cn().exec(QStringLiteral("SELECT item_id FROM fz_ch_checktable_ask_hazardous_ledger "
                                               "WHERE out_id = ? AND log_out = ? ORDER BY item_id"),
                                {out, 0});
        while (q.next())
            codes << q.value(0).toString();
        return codes;
    }
    void SetUp() override {
        fresh_ = std::make_unique<testdb::FreshDatabase>(GetParam(), testdb::Content::Demo);
        App() = shell::ProcessValues();
        App().CnServer = fresh_->connect();
        App().ManageName = QStringLiteral("示范");
        App().SysManId = QStringLiteral("6385");
        App().ServerDateTime = QStringLiteral("2026-03-01 08:00:00");
        App().CnASysSetup = testdb::settingsDatabase(dir_.path());
        previous_ = ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(answer_);
        });
        w_ = std::make_unique<Frm_CheckJL>(nullptr, shell::FrameTraits{});
        w_->resize(1200, 900);
        w_->show();
    }
    void TearDown() override {
        w_.reset();
        ui::SetMsgBoxHook(previous_);
        App() = shell::ProcessValues();
        fresh_.reset();
    }
    db::Connection& cn() { return *App().CnServer; }
    grid::FlexGrid& g() { return *w_->Pages()->GridData(); }
    // Every question answered 是, every other message OK; all recorded.
    void answerYes() {
        ui::SetMsgBoxHook([this](const ui::Message& m) {
            messages_.push_back(m);
            return int(m.buttons == ui::Buttons::YesNo ? ui::AnswerYes : ui::AnswerOk);
        });
    }
    // A column of order 2601's examination record as stored.
    QString storedRecord(const char* column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_ch_CheckTable WHERE out_id = '2601'")
                        .arg(db::Dialect::checkedIdentifier(QLatin1String(column))))
            .toString();
    }
    void lookUp(const QString& typed) {
        qobject_cast<controls::KXText*>(w_->Ctl(QStringLiteral("Txt_DjNo")))->setText(typed);
        w_->Button(QStringLiteral("CmdBmQuery"))->click();
    }
    QString cell(int row, const char* key) {
        return g().TextMatrix(row, g().ColIndex(QString::fromLatin1(key)));
    }
    int state(int row, const char* key) {
        return g().Cell(grid::flexcpChecked, row, g().ColIndex(QString::fromLatin1(key))).toInt();
    }
    int rowOf(const QString& item) {
        for (int r = services::kFirstDataRow; r < g().Rows(); ++r)
            if (cell(r, "Item_Id") == item) return r;
        return -1;
    }
    int filled() {
        int n = 0;
        for (int r = services::kFirstDataRow; r < g().Rows(); ++r)
            n += !cell(r, "Item_Id").isEmpty();
        return n;
    }
    int marked() {
        int n = 0;
        for (int r = services::kFirstDataRow; r < g().Rows(); ++r)
            n += !g().TextMatrix(r, services::kMarkCol).isEmpty();
        return n;
    }
    // Opens the value picker on the value cell of a row, as a click there does.
    results::Cmb_item_value* pick(int row) {
        g().SetRow(row);
        g().SetCol(g().ColIndex(QStringLiteral("item_value")));
        w_->Pages()->Controller(0)->GridEditCell(QStringLiteral("Click"));
        return w_->Picker();
    }
    // Order 2601 looked up as by the button with another page in front, so that no cell of the grid is
    // current, and the grid entered by Tab from the doctor's box.
    void tabIntoTheGrid() {
        QApplication::setActiveWindow(w_.get());
        lookUp(QStringLiteral("2601"));
        w_->mGrid_Setup_GridA_GridChildControlVisible();
        g().Select(1, 1);
        w_->Combo(QStringLiteral("TxtCheck_Dr"))->input()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 12 && QApplication::focusWidget() != &g(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), &g());
    }
    // Right walks the row to the column; the value picker opened on the way is left at its text's end.
    void rightTo(int col) {
        results::Cmb_item_value* picker = w_->Picker();
        for (int i = 0; i < 6 && g().Col() != col; ++i) {
            if (QApplication::focusWidget() == picker->Editor()) picker->Editor()->end(false);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        }
        ASSERT_EQ(g().Col(), col);
    }

    std::unique_ptr<testdb::FreshDatabase> fresh_;
    // The box's text box takes or loses the focus, as a Tab does, and the box reports it as the
    // application's focus change does.
    static void focus(controls::KXComboBoxGridA* box, QEvent::Type type) {
        QFocusEvent e(type, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->input(), &e);
        if (type == QEvent::FocusIn)
            emit box->GotFocus();
        else
            emit box->LostFocus();
    }
    // The focus passes through the box: in, then out.
    static void passThrough(controls::KXComboBoxGridA* box) {
        focus(box, QEvent::FocusIn);
        focus(box, QEvent::FocusOut);
    }

    QTemporaryDir dir_;
    std::vector<ui::Message> messages_;
    ui::Answer answer_ = ui::AnswerOk;
    ui::MsgBoxHook previous_;
    std::unique_ptr<Frm_CheckJL> w_;
};

TEST_P(ResultEntryWindowTest, TheDemoNumberCreatesItsRecordAndAValueAboveRangeMarksTheRow) {
    EXPECT_EQ(w_->windowTitle(), QStringLiteral("检查结果录入"));
    EXPECT_FALSE(w_->Button(QStringLiteral("CmdSave"))->isEnabled());
    EXPECT_FALSE(w_->Button(QStringLiteral("CmdOfficeOK"))->isEnabled());
    EXPECT_EQ(w_->mOffice_id, QStringLiteral("10000001"));
    EXPECT_EQ(w_->Combo(QStringLiteral("TxtCheck_office"))->Value(), QStringLiteral("内科"));
    EXPECT_TRUE(w_->Combo(QStringLiteral("TxtCheck_Dr"))->Value().isEmpty());
    EXPECT_EQ(g().Rows(), 25);
    EXPECT_EQ(cell(24, "rid"), QStringLiteral("22"));

    lookUp(QStringLiteral("TJ2601"));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(w_->mOut_id, QStringLiteral("2601"));
    EXPECT_FALSE(w_->mCheck_id.isEmpty());
    EXPECT_TRUE(w_->mRecordShown);
    EXPECT_TRUE(w_->Button(QStringLiteral("CmdSave"))->isEnabled());
    EXPECT_EQ(qobject_cast<controls::KXText*>(w_->Ctl(QStringLiteral("Txt_Buyer")))->Text(),
              QStringLiteral("李强"));
    // The man gets the items of his fee items, never the women's; the first department's rows show.
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_checkTable_Ledger WHERE out_id = '2601'"))
            .toInt(),
        8);
    EXPECT_EQ(filled(), 5);
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(cell(rowOf(QStringLiteral("10000005")), "item_value"),
              QStringLiteral("72")); // the device's value
    const int r = rowOf(QStringLiteral("10000003"));
    ASSERT_GE(r, 3);
    EXPECT_EQ(cell(r, "value_max"), QStringLiteral("139."));

    results::Cmb_item_value* picker = pick(r);
    ASSERT_TRUE(picker->isVisible());
    picker->Editor()->setText(QStringLiteral(" 150 "));
    EXPECT_EQ(cell(r, "item_value"), QStringLiteral("150"));
    EXPECT_EQ(state(r, "check_YC_h"), 1);
    EXPECT_EQ(state(r, "check_YC"), 1);
    EXPECT_EQ(state(r, "check_YC_l"), 2);
    EXPECT_EQ(state(r, "check_flag"), 1);
    EXPECT_EQ(cell(r, "value_memo"), QStringLiteral("血压偏高"));
    EXPECT_EQ(g().TextMatrix(r, services::kMarkCol), QStringLiteral("-"));
    EXPECT_EQ(marked(), 1);
    // Clearing the abnormal box by a click takes the hint and the high tick away; done stays ticked. The
    // value picked from the list is a word, which the range check does not judge.
    g().SetRow(r);
    g().SetCol(g().ColIndex(QStringLiteral("check_YC")));
    picker->Editor()->setText(QStringLiteral("偏高"));
    EXPECT_EQ(state(r, "check_YC"), 1);
    g().EditCell();
    EXPECT_EQ(state(r, "check_YC"), 2);
    EXPECT_EQ(state(r, "check_YC_h"), 2);
    EXPECT_TRUE(cell(r, "value_memo").isEmpty());
    EXPECT_EQ(state(r, "check_flag"), 1);
    // A row whose line has no mark yet still has boxes to click.
    const int heart = rowOf(QStringLiteral("10000005"));
    EXPECT_EQ(state(heart, "check_YC"), 2);
    EXPECT_EQ(state(heart, "check_flag"), 2);

    // Looked up again, the typed results let go: the record is not created twice.
    answer_ = ui::AnswerYes;
    lookUp(QStringLiteral(" 2601 "));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id = '2601'")).toInt(),
        1);
    EXPECT_EQ(marked(), 0);
}

TEST_P(ResultEntryWindowTest, ResultsSavedOnTheFirstPageAndTheSubmitFinishTheExamination) {
    lookUp(QStringLiteral("TJ2601"));
    const int r = rowOf(QStringLiteral("10000003"));
    ASSERT_GE(r, 3);
    pick(r)->Editor()->setText(QStringLiteral("it's 150"));
    ASSERT_EQ(marked(), 1);
    controls::KXComboBoxGridA* dr = w_->Combo(QStringLiteral("TxtCheck_Dr"));
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("请输入检查医生姓名"));
    dr->setText(QStringLiteral("张医生"));

    // A failing save keeps the mark and stores nothing; the retry stores the value as typed.
    if (fresh_->isPostgres()) {
        cn().Execute(
            QStringLiteral("CREATE FUNCTION refuse_write() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                           "'refused'; END $$ LANGUAGE plpgsql"));
        cn().Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON fz_ch_CheckKsTable FOR EACH ROW "
                                    "EXECUTE FUNCTION refuse_write()"));
    } else {
        cn().Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON fz_ch_CheckKsTable BEGIN "
                                    "SELECT RAISE(ABORT, 'refused'); END"));
    }
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_.back().text.startsWith(QStringLiteral("存储失败！")));
    EXPECT_EQ(marked(), 1);
    EXPECT_EQ(App().TransLevel, 0);
    EXPECT_TRUE(
        cn().Scalar(QStringLiteral("SELECT item_value FROM fz_ch_checkTable_Ledger WHERE out_id = '2601' "
                                   "AND item_id = '10000003'"))
            .toString()
            .isEmpty());
    cn().Execute(fresh_->isPostgres() ? QStringLiteral("DROP TRIGGER refuse ON fz_ch_CheckKsTable")
                                      : QStringLiteral("DROP TRIGGER refuse"));
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("内科体检记录提交完成！\n\r体检科室为：内科"));
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT item_value FROM fz_ch_checkTable_Ledger WHERE out_id = '2601' "
                                   "AND item_id = '10000003'"))
            .toString(),
        QStringLiteral("it's 150"));

    // The submit without a chief doctor brings the chief page forward.
    messages_.clear();
    w_->Button(QStringLiteral("CmdSave"))->click();
    EXPECT_EQ(w_->Pages()->currentIndex(), 1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("请选择主检医生！！"));
    w_->Combo(QStringLiteral("TxtCheck_Oper"))->setText(QStringLiteral("张医生"));
    w_->Pages()->TxtCheck_ZJ()->setPlainText(QStringLiteral("一\n二"));
    messages_.clear();
    w_->Button(QStringLiteral("CmdSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("内科体检记录提交完成！\n\r体检号为：2601"));
    EXPECT_TRUE(w_->mOut_id.isEmpty());
    EXPECT_TRUE(qobject_cast<controls::KXText*>(w_->Ctl(QStringLiteral("Txt_Buyer")))->Text().isEmpty());
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Check_Over FROM fz_ch_CheckTable WHERE out_id = '2601'"))
                  .toString(),
              QStringLiteral("1"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT Check_ZJ FROM fz_ch_CheckTable WHERE out_id = '2601'")).toString(),
        QStringLiteral("一\r二"));
    messages_.clear();
    lookUp(QStringLiteral("TJ2601"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("检查体检报告已经完成!"));
}

// A device value outside its item's range is proposed with the marks and hint the same value typed gets,
// the row left for the doctor to tick done; done and saved, it is stored as abnormal on its side.
TEST_P(ResultEntryWindowTest, ADeviceValueOutsideItsRangeIsProposedMarkedAndSavedAsAbnormal) {
    cn().Execute(
        QStringLiteral("INSERT INTO fz_ch_Device_LoadData (Device_id, Check_id, Check_Name, payout_time) "
                       "VALUES ('1', '2602', '赵丽', '2026-03-01 07:00:00')"));
    for (const auto& [item, value] : {std::pair{"10000003", "150"}, {"10000004", "-80"}, {"10000001", "170"}})
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_Device_loadData_ledger (Device_id, Check_id, item_id, "
                                    "item_value, item_valueA) VALUES ('1', '2602', ?, ?, '')"),
                     {QLatin1String(item), QLatin1String(value)});
    lookUp(QStringLiteral("2602"));
    ASSERT_TRUE(w_->mRecordShown);
    struct Case {
        const char* item;
        const char* value;
        int high, low, abnormal;
        const char* memo;
    };
    const Case cases[] = {{"10000003", "150", 1, 2, 1, "血压偏高"},
                          {"10000004", "-80", 2, 1, 1, "血压偏低"},
                          {"10000001", "170", 2, 2, 2, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const int r = rowOf(QLatin1String(c.item));
        ASSERT_GE(r, 3);
        EXPECT_EQ(cell(r, "item_value"), QLatin1String(c.value));
        EXPECT_EQ(state(r, "check_YC_h"), c.high);
        EXPECT_EQ(state(r, "check_YC_l"), c.low);
        EXPECT_EQ(state(r, "check_YC"), c.abnormal);
        EXPECT_EQ(cell(r, "value_memo"), QString::fromUtf8(c.memo));
        EXPECT_EQ(state(r, "check_flag"), 2) << "the doctor ticks it done";
    }
    EXPECT_EQ(marked(), 0);

    // Ticked done by a click and saved: stored as high and as low, never as normal.
    for (const char* item : {"10000003", "10000004"}) {
        g().SetRow(rowOf(QLatin1String(item)));
        g().SetCol(g().ColIndex(QStringLiteral("check_flag")));
        g().EditCell();
    }
    EXPECT_EQ(marked(), 2);
    w_->Combo(QStringLiteral("TxtCheck_Dr"))->setText(QStringLiteral("张医生"));
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("内科体检记录提交完成！\n\r体检科室为：内科"));
    QSqlQuery q =
        cn().exec(QStringLiteral("SELECT item_id, item_value, check_flag, check_YC, value_memo FROM "
                                 "fz_ch_checkTable_Ledger WHERE out_id = '2602' AND item_id IN "
                                 "('10000003', '10000004') ORDER BY item_id"));
    QStringList stored;
    while (q.next())
        stored << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString(), q.value(4).toString()}
                      .join(u'|');
    EXPECT_EQ(stored, (QStringList{"10000003|150|1|2|血压偏高", "10000004|-80|1|3|血压偏低"}));
}

// A composition begun over a result shown selected in the picker and ended with nothing (Esc) leaves the
// picker, the cell and the line as they were: a stored 172 stays stored, a device's 72 on a line not yet
// examined leaves it not examined, and the save after changes neither.
TEST_P(ResultEntryWindowTest, ACompositionThatEndsInNothingChangesNoCellAndNoLine) {
    lookUp(QStringLiteral("TJ2601"));
    const int height = rowOf(QStringLiteral("10000001")), heart = rowOf(QStringLiteral("10000005"));
    ASSERT_GE(height, services::kFirstDataRow);
    ASSERT_GE(heart, services::kFirstDataRow);
    pick(height)->Editor()->setText(QStringLiteral("172"));
    w_->Combo(QStringLiteral("TxtCheck_Dr"))->setText(QStringLiteral("张医生"));
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    ASSERT_EQ(marked(), 0);
    const auto stored = [this] { return desktest::StoredLines(cn(), QStringLiteral("2601")); };
    const QStringList before = stored();
    const auto send = [](QWidget* to, const QString& preedit) {
        QInputMethodEvent e(preedit, {});
        QCoreApplication::sendEvent(to, &e);
    };
    const struct {
        int row;
        const char* shown;
        int done;
    } lines[] = {{height, "172", 1}, {heart, "72", 2}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.shown);
        ASSERT_EQ(state(line.row, "check_flag"), line.done);
        results::Cmb_item_value* picker = pick(line.row);
        ASSERT_EQ(picker->Editor()->selectedText(), QLatin1String(line.shown));
        send(picker->Editor(), QStringLiteral("y"));
        send(picker->Editor(), QStringLiteral("yin"));
        EXPECT_EQ(picker->Text(), QString()); // the letters compose where the value was
        EXPECT_EQ(cell(line.row, "item_value"), QLatin1String(line.shown));
        send(picker->Editor(), QString());
        EXPECT_EQ(picker->Text(), QLatin1String(line.shown));
        EXPECT_EQ(picker->Editor()->selectedText(), QLatin1String(line.shown));
        EXPECT_EQ(cell(line.row, "item_value"), QLatin1String(line.shown));
        EXPECT_EQ(state(line.row, "check_flag"), line.done);
        EXPECT_TRUE(g().TextMatrix(line.row, services::kMarkCol).isEmpty());
    }
    EXPECT_EQ(marked(), 0);
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(state(heart, "check_flag"), 2);
    EXPECT_EQ(cell(height, "item_value"), QStringLiteral("172"));
}

// Desk A saves 血红蛋白 and the summary of 检验科 after this page was read: this page's 血红蛋白 is refused
// naming it, with the offer to read the page again; declined, the page stays as typed; accepted, it shows
// A's work, and what is typed then is stored without touching A's summary.
TEST_P(ResultEntryWindowTest, ALineAnotherDeskSavedSinceThePageWasReadIsRefusedAndThePageReadAgain) {
    lookUp(QStringLiteral("2601"));
    controls::KXComboBoxGridA* office = w_->Combo(QStringLiteral("TxtCheck_office"));
    office->setText(QStringLiteral("检验科"));
    focus(office, QEvent::FocusOut);
    w_->Button(QStringLiteral("CmdOfficeOK"))->click();
    const int hb = rowOf(QStringLiteral("10000006"));
    ASSERT_GE(hb, 3);
    auto stored = [&](const char* sql) { return cn().Scalar(QString::fromUtf8(sql)).toString(); };

    auto other = fresh_->connect();
    results::CheckSaveRules::KsSave a;
    a.outId = QStringLiteral("2601"), a.checkId = w_->mCheck_id, a.officeId = QStringLiteral("10000003");
    a.operId = QStringLiteral("6385"), a.operName = QStringLiteral("王医生"),
    a.summary = QStringLiteral("A的小结");
    a.lines = {{cell(hb, "userid"),
                QStringLiteral("10000006"),
                QStringLiteral("130"),
                {},
                1,
                0,
                0,
                0,
                QStringLiteral("血红蛋白")}};
    quint8 level = 0;
    shell::InTransaction(*other, level, [&] { results::CheckSaveRules::SaveKsResult(*other, a, {}); });

    // The user types 血红蛋白, which A changed, and another line, which A left alone.
    const int own = hb == services::kFirstDataRow ? hb + 1 : services::kFirstDataRow;
    ASSERT_FALSE(cell(own, "Item_Id").isEmpty());
    const QString ownItem = cell(own, "Item_Id");
    pick(hb)->Editor()->setText(QStringLiteral("150"));
    pick(own)->Editor()->setText(QStringLiteral("自己的"));
    w_->Combo(QStringLiteral("TxtCheck_Dr"))->setText(QStringLiteral("张医生"));
    answer_ = ui::AnswerNo;
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_.front().text,
              QStringLiteral(
                  "检查项目“血红蛋白”的结果在本页读出之后已被另一台工作站修改，这次保存没有存入任何数据。"
                  "\n\r是否重新读取本页？选“是”显示现在存储的内容，本页其余的录入保留，仍待保存；"
                  "选“否”保留本页的录入，但重新读取之前不能保存。"));
    EXPECT_EQ(messages_.front().buttons, ui::Buttons::YesNo);
    // 否 keeps the page as typed and says it cannot be saved until read again.
    EXPECT_EQ(messages_.back().text, results::CheckSaveRules::Changed::KeptText());
    EXPECT_TRUE(messages_.back().text.contains(QStringLiteral("重新读取本页之前不能保存")));
    EXPECT_EQ(cell(hb, "item_value"), QStringLiteral("150"));
    EXPECT_EQ(marked(), 2);
    EXPECT_EQ(App().TransLevel, 0);
    const char* value =
        "SELECT item_value FROM fz_ch_checkTable_Ledger WHERE out_id = '2601' AND item_id = '10000006'";
    EXPECT_EQ(stored(value), QStringLiteral("130"));

    // 是 reads the page again: A's line shows as stored, the user's other line keeps its typing, still to
    // be saved.
    answer_ = ui::AnswerYes;
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(cell(hb, "item_value"), QStringLiteral("130"));
    EXPECT_TRUE(g().TextMatrix(hb, services::kMarkCol).isEmpty());
    EXPECT_EQ(cell(own, "item_value"), QStringLiteral("自己的"));
    EXPECT_EQ(g().TextMatrix(own, services::kMarkCol), QStringLiteral("-"));
    EXPECT_EQ(marked(), 1);
    EXPECT_EQ(w_->Pages()->findChild<QTextEdit*>(QStringLiteral("TxtKsxj"))->toPlainText(),
              QStringLiteral("A的小结"));

    pick(hb)->Editor()->setText(QStringLiteral("150"));
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("检验科体检记录提交完成！\n\r体检科室为：检验科"));
    EXPECT_EQ(stored(value), QStringLiteral("150"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT item_value FROM fz_ch_checkTable_Ledger WHERE out_id = '2601' "
                                   "AND item_id = ?"),
                    {ownItem})
            .toString(),
        QStringLiteral("自己的"));
    EXPECT_EQ(stored("SELECT Check_ZJ FROM fz_ch_CheckKsTable WHERE out_id = '2601' AND Check_office_id = "
                     "'10000003'"),
              QStringLiteral("A的小结"));
    // Saved again as the page now reads it: nothing another desk did is in the way.
    pick(hb)->Editor()->setText(QStringLiteral("140"));
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(stored(value), QStringLiteral("140"));

    // The submit is refused the same way and finishes nothing; read again, the page shows A's value.
    a.lines.front().value = QStringLiteral("135");
    a.lines.front().read = {QStringLiteral("140"), {}, QStringLiteral("1"), QStringLiteral("0")};
    a.summary = QStringLiteral("A的小结");
    a.summaryRead = QStringLiteral("A的小结");
    shell::InTransaction(*other, level, [&] { results::CheckSaveRules::SaveKsResult(*other, a, {}); });
    pick(hb)->Editor()->setText(QStringLiteral("145"));
    w_->Combo(QStringLiteral("TxtCheck_Oper"))->setText(QStringLiteral("张医生"));
    answerYes();
    messages_.clear();
    w_->Button(QStringLiteral("CmdSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_.back().text.startsWith(QStringLiteral("检查项目“血红蛋白”的结果在本页读出之后")));
    EXPECT_EQ(stored("SELECT Check_Over FROM fz_ch_CheckTable WHERE out_id = '2601'"), QStringLiteral("0"));
    EXPECT_EQ(stored(value), QStringLiteral("135"));
    EXPECT_EQ(w_->mOut_id, QStringLiteral("2601"));
    EXPECT_EQ(cell(hb, "item_value"), QStringLiteral("135"));
    EXPECT_EQ(marked(), 0);
}

// Two desks on one chief page: the later save is refused naming the box the other desk changed, nothing
// stored; read again, that box shows what is stored and the user's typing in the others is still there, to
// be saved. An examination rebuilt at another desk meanwhile is told as such and looked up anew.
TEST_P(ResultEntryWindowTest, TheChiefPageAnotherDeskSavedIsRefusedAndReadAgainKeepingTheUsersTyping) {
    answerYes();
    lookUp(QStringLiteral("2601"));
    w_->Pages()->setCurrentIndex(1);
    w_->Combo(QStringLiteral("TxtCheck_Oper"))->setText(QStringLiteral("张医生"));
    w_->Pages()->TxtCheck_ZJ()->setPlainText(QStringLiteral("B的总结"));
    w_->Pages()->TxtCheck_JY()->setPlainText(QStringLiteral("B的建议"));
    fresh_->connect()->Execute(
        QStringLiteral("UPDATE fz_ch_CheckTable SET Check_JY = 'A的建议' WHERE out_id = '2601'"));
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_.back().text.startsWith(
        QStringLiteral("总检建议在本页读出之后已被另一台工作站修改，这次保存没有存入任何数据。")))
        << qPrintable(messages_.back().text);
    EXPECT_TRUE(storedRecord("Check_ZJ").isEmpty());
    EXPECT_EQ(storedRecord("Check_JY"), QStringLiteral("A的建议"));
    EXPECT_EQ(w_->Pages()->TxtCheck_ZJ()->toPlainText(), QStringLiteral("B的总结"));
    EXPECT_EQ(w_->Pages()->TxtCheck_JY()->toPlainText(), QStringLiteral("A的建议"));
    EXPECT_EQ(w_->Combo(QStringLiteral("TxtCheck_Oper"))->Text().toString(), QStringLiteral("张医生"));
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_.back().text.endsWith(QStringLiteral("体检总检提交完成！\n\r体检号为：2601")));
    EXPECT_EQ(storedRecord("Check_ZJ"), QStringLiteral("B的总结"));
    EXPECT_EQ(storedRecord("Check_JY"), QStringLiteral("A的建议"));

    // Rebuilt at another desk and opened there again under a new key: told, and looked up anew.
    const QString before = w_->mCheck_id;
    auto other = fresh_->connect();
    quint8 level = 0;
    results::CheckJLRules::RebuildRecord(*other, level, QStringLiteral("2601"));
    w_->Pages()->TxtCheck_ZJ()->setPlainText(QStringLiteral("重建后"));
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_GE(messages_.size(), 2u);
    EXPECT_TRUE(
        messages_[1].text.startsWith(QStringLiteral("体检号2601的检查项目在本页读出之后已在另一台工作站重建，"
                                                    "原有检查结果已删除，这次保存没有存入任何数据。")))
        << qPrintable(messages_[1].text);
    EXPECT_EQ(messages_[1].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(w_->mOut_id, QStringLiteral("2601"));
    EXPECT_NE(w_->mCheck_id, before);
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id = '2601' AND "
                                         "Check_id = ?"),
                          {w_->mCheck_id})
                  .toInt(),
              1);
    EXPECT_EQ(marked(), 0);
}

// Two desks on one inquiry page: the later save is refused naming the box the other desk changed, nothing
// stored; read again, that box shows what is stored and the user's typing in the other is still there, to be
// saved.
TEST_P(ResultEntryWindowTest, TheInquiryBoxAnotherDeskSavedIsRefusedAndReadAgainKeepingTheUsersTyping) {
    answerYes();
    lookUp(QStringLiteral("2601"));
    w_->Pages()->setCurrentIndex(2);
    w_->Combo(QStringLiteral("Cmb_Ask_oper"))->setText(QStringLiteral("张医生"));
    w_->Pages()->TxtCheck_JW()->setPlainText(QStringLiteral("B的既往"));
    fresh_->connect()->Execute(
        QStringLiteral("UPDATE fz_ch_CheckTable SET Check_JY1 = 'A的既往' WHERE out_id = '2601'"));
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_.back().text.startsWith(
        QStringLiteral("既往史在本页读出之后已被另一台工作站修改，这次保存没有存入任何数据。")))
        << qPrintable(messages_.back().text);
    EXPECT_TRUE(storedRecord("Ask_oper").isEmpty());
    EXPECT_EQ(storedRecord("Check_JY1"), QStringLiteral("A的既往"));
    EXPECT_EQ(w_->Pages()->TxtCheck_JW()->toPlainText(), QStringLiteral("A的既往"));
    EXPECT_EQ(w_->Combo(QStringLiteral("Cmb_Ask_oper"))->Text().toString(), QStringLiteral("张医生"));
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_.back().text.contains(QStringLiteral("[询问记录]提交完成！")))
        << qPrintable(messages_.back().text);
    EXPECT_EQ(storedRecord("Ask_oper"), QStringLiteral("张医生"));
    EXPECT_EQ(storedRecord("Check_JY1"), QStringLiteral("A的既往"));
}

// The hazards and figures of an inquiry page read before another desk changed them: the save is refused
// naming the figure both changed; read again, the hazard the other desk took away is gone, the one the user
// unticked stays unticked, the figure the user alone changed keeps the typing and the others show as stored;
// saved again, nothing of the other desk's is put back.
TEST_P(ResultEntryWindowTest, TheInquirysHazardsAndFiguresKeepAnotherDesksChangesAndTheUsersTyping) {
    answerYes();
    const QString out = QStringLiteral("2601");
    lookUp(out);
    auto other = fresh_->connect();
    const QString check = w_->mCheck_id;
    ASSERT_FALSE(check.isEmpty());
    for (const auto& [code, name] : {std::pair{"01", "粉尘"}, std::pair{"02", "噪声"}})
        other->Execute(QStringLiteral("INSERT INTO fz_ch_checktable_ask_hazardous_ledger (out_id, Check_id, "
                                      "item_id, item_name, log_out) VALUES (?, ?, ?, ?, ?)"),
                       QVariantList{out, check, QString::fromUtf8(code), QString::fromUtf8(name), 0});
    other->Execute(
        QStringLiteral("INSERT INTO fz_ch_checktable_ask_other_ledger (out_id, Check_id, "
                       "item_value_ys_d, item_value_ys_y, item_value_js_y) VALUES (?, ?, ?, ?, ?)"),
        QVariantList{out, check, 10, 20, 30});
    lookUp(out);
    w_->Pages()->setCurrentIndex(2);
    results::CheckList& hazards = *w_->Pages()->List_ask_hazardous();
    ASSERT_EQ(hazards.Codes(), (QStringList{"01", "02"}));
    const QList<controls::KXText*>& boxes = w_->Pages()->OtherBoxes();
    ASSERT_EQ(boxes.size(), 15);
    // Boxes 10, 11 and 14: cigarettes a day, a year, and liang of drink a year.
    w_->Combo(QStringLiteral("Cmb_Ask_oper"))->setText(QStringLiteral("张医生"));
    hazards.SetTicked(1, false);
    boxes.at(11)->setText(QStringLiteral("25"));
    boxes.at(14)->setText(QStringLiteral("31"));
    other->Execute(
        QStringLiteral("UPDATE fz_ch_checktable_ask_hazardous_ledger SET log_out = ? WHERE out_id = ? "
                       "AND item_id = ?"),
        {1, out, QStringLiteral("01")});
    other->Execute(QStringLiteral("UPDATE fz_ch_checktable_ask_other_ledger SET item_value_ys_d = ?, "
                                  "item_value_ys_y = ? WHERE out_id = ?"),
                   {0, 22, out});
    const auto stored = [&](const char* column) {
        return cn()
            .Scalar(QStringLiteral("SELECT %1 FROM fz_ch_checktable_ask_other_ledger WHERE out_id = ?")
                        .arg(db::Dialect::checkedIdentifier(QLatin1String(column))),
                    {out})
            .toDouble();
    };
    const auto current = [&] { return storedHazards(out); };
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_.back().text.startsWith(
        QStringLiteral("“烟史支/年”在本页读出之后已被另一台工作站修改，这次保存没有存入任何数据。")))
        << qPrintable(messages_.back().text);
    EXPECT_EQ(current(), QStringList{"02"});
    EXPECT_EQ(stored("item_value_js_y"), 30.0);
    EXPECT_EQ(hazards.Codes(), QStringList{"02"});
    EXPECT_FALSE(hazards.Ticked(0));
    EXPECT_EQ(boxes.at(10)->Text(), u"0");
    EXPECT_EQ(boxes.at(11)->Text(), u"22");
    EXPECT_EQ(boxes.at(14)->Text(), u"31");
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_.back().text.contains(QStringLiteral("[询问记录]提交完成！")))
        << qPrintable(messages_.back().text);
    EXPECT_EQ(current(), QStringList());
    EXPECT_EQ(stored("item_value_ys_d"), 0.0);
    EXPECT_EQ(stored("item_value_ys_y"), 22.0);
    EXPECT_EQ(stored("item_value_js_y"), 31.0);
}

// One desk alone never meets a refusal: each box of the chief page and each figure of the inquiry page
// changed alone is stored, save after save on the page left open.
TEST_P(ResultEntryWindowTest, EachChiefAndInquiryBoxChangedAloneIsStored) {
    answerYes();
    const QString out = QStringLiteral("2601");
    lookUp(out);
    const auto saved = [&](const char* done) {
        messages_.clear();
        w_->Button(QStringLiteral("CmdKsSave"))->click();
        ASSERT_EQ(messages_.size(), 2u);
        EXPECT_TRUE(messages_.back().text.contains(QString::fromUtf8(done)))
            << qPrintable(messages_.back().text);
    };
    w_->Pages()->setCurrentIndex(1);
    w_->Combo(QStringLiteral("TxtCheck_Oper"))->setText(QStringLiteral("张医生"));
    saved("体检总检提交完成！");
    const struct {
        QTextEdit* (results::ResultPages::*box)() const;
        const char* column;
    } chief[] = {{&results::ResultPages::TxtCheck_ZJ, "Check_ZJ"},
                 {&results::ResultPages::TxtCheck_JY, "Check_JY"},
                 {&results::ResultPages::TxtCheck_ZJ, "Check_ZJ"}};
    int n = 0;
    for (const auto& c : chief) {
        SCOPED_TRACE(c.column);
        const QString typed = QStringLiteral("第%1次").arg(++n);
        (w_->Pages()->*c.box)()->setPlainText(typed);
        ASSERT_NO_FATAL_FAILURE(saved("体检总检提交完成！"));
        EXPECT_EQ(storedRecord(c.column), typed);
    }

    w_->Pages()->setCurrentIndex(2);
    w_->Combo(QStringLiteral("Cmb_Ask_oper"))->setText(QStringLiteral("张医生"));
    const QList<controls::KXText*>& boxes = w_->Pages()->OtherBoxes();
    const std::vector<results::CheckSaveRules::HistoryBox>& history = results::CheckSaveRules::HistoryBoxes();
    ASSERT_EQ(boxes.size(), qsizetype(history.size()));
    for (int round = 1; round <= 2; ++round)
        for (int i = 0; i < boxes.size(); ++i) {
            if (!boxes.at(i)) continue;
            SCOPED_TRACE(history[i].column);
            boxes.at(i)->setText(QString::number(round * 10 + i));
            ASSERT_NO_FATAL_FAILURE(saved("[询问记录]提交完成！"));
            EXPECT_EQ(cn().Scalar(QStringLiteral(
                                      "SELECT %1 FROM fz_ch_checktable_ask_other_ledger WHERE out_id = ?")
                                      .arg(db::Dialect::checkedIdentifier(QLatin1String(history[i].column))),
                                  {out})
                          .toDouble(),
                      double(round * 10 + i));
        }
}

// After a stored save the page's reading of the hazards is what it stored: a hazard taken away and saved,
// then ticked again and saved, is stored again, and taken away again.
TEST_P(ResultEntryWindowTest, AHazardTakenAwayAndTickedAgainIsStoredAgain) {
    answerYes();
    const QString out = QStringLiteral("2601");
    lookUp(out);
    ASSERT_FALSE(w_->mCheck_id.isEmpty());
    cn().Execute(
        QStringLiteral("INSERT INTO fz_ch_checktable_ask_hazardous_ledger (out_id, Check_id, item_id, "
                       "item_name, log_out) VALUES (?, ?, ?, ?, ?)"),
        QVariantList{out, w_->mCheck_id, QStringLiteral("01"), QStringLiteral("粉尘"), 0});
    lookUp(out);
    w_->Pages()->setCurrentIndex(2);
    w_->Combo(QStringLiteral("Cmb_Ask_oper"))->setText(QStringLiteral("张医生"));
    results::CheckList& hazards = *w_->Pages()->List_ask_hazardous();
    ASSERT_EQ(hazards.Codes(), QStringList{"01"});
    const auto current = [&] { return storedHazards(out); };
    for (const bool ticked : {false, true, false, true}) {
        SCOPED_TRACE(ticked ? "ticked again" : "taken away");
        hazards.SetTicked(0, ticked);
        messages_.clear();
        w_->Button(QStringLiteral("CmdKsSave"))->click();
        ASSERT_EQ(messages_.size(), 2u);
        EXPECT_TRUE(messages_.back().text.contains(QStringLiteral("[询问记录]提交完成！")))
            << qPrintable(messages_.back().text);
        EXPECT_EQ(current(), ticked ? QStringList{"01"} : QStringList());
    }
}

// An inquiry row another desk changed since the page read it refuses the inquiry's save naming the row;
// read again, that row shows as stored and the user's typing in the other row is still there, to be saved.
TEST_P(ResultEntryWindowTest, AnInquiryRowAnotherDeskSavedIsRefusedAndReadAgainKeepingTheOtherRows) {
    answerYes();
    lookUp(QStringLiteral("2601"));
    std::vector<std::pair<QVariant, QVariant>> diseases;
    {
        QSqlQuery q = cn().exec(
            QStringLiteral("SELECT item_id, item_name FROM fz_ch_checkBz ORDER BY item_id LIMIT 2"));
        while (q.next())
            diseases.emplace_back(q.value(0), q.value(1));
    }
    QStringList ids;
    for (const auto& [code, name] : diseases) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_checktable_ask_bz_ledger (out_id, Check_id, item_id, "
                           "item_name, Check_Date, log_out) VALUES ('2601', ?, ?, ?, '2026-01-02', 0)"),
            {w_->mCheck_id, code, name});
        ids << cn().Scalar(QStringLiteral("SELECT MAX(SysId) FROM fz_ch_checktable_ask_bz_ledger"))
                   .toString();
    }
    ASSERT_EQ(ids.size(), 2);
    lookUp(QStringLiteral("2601"));
    w_->Pages()->setCurrentIndex(2);
    w_->Combo(QStringLiteral("Cmb_Ask_oper"))->setText(QStringLiteral("张医生"));
    grid::FlexGrid& ask = *w_->Pages()->GridDepStock();
    const int unit = ask.ColIndex(QStringLiteral("Check_Unit"));
    auto rowOfId = [&](const QString& id) {
        for (int r = services::kFirstDataRow; r < ask.Rows(); ++r)
            if (ask.TextMatrix(r, ask.ColIndex(QStringLiteral("SysId"))).trimmed() == id) return r;
        return -1;
    };
    const int first = rowOfId(ids[0]), second = rowOfId(ids[1]);
    ASSERT_GE(first, services::kFirstDataRow);
    ASSERT_GE(second, services::kFirstDataRow);
    ask.SetTextMatrix(first, unit, QStringLiteral("B一"));
    ask.SetTextMatrix(second, unit, QStringLiteral("B二"));
    ASSERT_EQ(ask.TextMatrix(second, services::kMarkCol), QStringLiteral("-"));
    auto storedUnit = [&](const QString& id) {
        return cn()
            .Scalar(QStringLiteral("SELECT Check_Unit FROM fz_ch_checktable_ask_bz_ledger WHERE SysId = ?"),
                    {id.toLongLong()})
            .toString();
    };
    fresh_->connect()->Execute(
        QStringLiteral("UPDATE fz_ch_checktable_ask_bz_ledger SET Check_Unit = 'A一' WHERE SysId = ?"),
        {ids[0].toLongLong()});

    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_.back().text.startsWith(QStringLiteral("既往疾病第%1行“").arg(first - 2)))
        << qPrintable(messages_.back().text);
    EXPECT_TRUE(messages_.back().text.contains(QStringLiteral("在本页读出之后已被另一台工作站修改")));
    EXPECT_TRUE(storedUnit(ids[1]).isEmpty());
    EXPECT_EQ(ask.TextMatrix(rowOfId(ids[0]), unit), QStringLiteral("A一"));
    EXPECT_TRUE(ask.TextMatrix(rowOfId(ids[0]), services::kMarkCol).isEmpty());
    EXPECT_EQ(ask.TextMatrix(rowOfId(ids[1]), unit), QStringLiteral("B二"));
    EXPECT_EQ(ask.TextMatrix(rowOfId(ids[1]), services::kMarkCol), QStringLiteral("-"));

    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_.back().text.contains(QStringLiteral("[询问记录]提交完成！")))
        << qPrintable(messages_.back().text);
    EXPECT_EQ(storedUnit(ids[0]), QStringLiteral("A一"));
    EXPECT_EQ(storedUnit(ids[1]), QStringLiteral("B二"));
}

// A row picked in a box's drop-down, then a command given by its access key, which clicks without taking
// the focus from the box: every command reads the box's pick as it stands.
TEST_P(ResultEntryWindowTest, ACommandReadsThePickOfABoxNotLeftYet) {
    auto pickRow = [&](const char* combo, const char* code, const char* name) {
        controls::KXComboBoxGridA* box = w_->Combo(QString::fromLatin1(combo));
        // Entered, the box lists every row; one is picked in its drop-down.
        focus(box, QEvent::FocusIn);
        box->setValueIndex(QString::fromLatin1(code));
        box->setTextUnChange(QString::fromUtf8(name));
        emit box->Click();
    };
    lookUp(QStringLiteral("2602"));
    EXPECT_EQ(filled(), 4);
    // 外科 shown, &K: the rows of 外科; 内科 again, its rows.
    pickRow("TxtCheck_office", "10000002", "外科");
    w_->Button(QStringLiteral("CmdOfficeOK"))->click();
    EXPECT_EQ(w_->mOffice_id, QStringLiteral("10000002"));
    EXPECT_EQ(filled(), 1);
    pickRow("TxtCheck_office", "10000001", "内科");
    w_->Button(QStringLiteral("CmdOfficeOK"))->click();
    EXPECT_EQ(filled(), 4);

    // 张医生 chosen and left, then 钱医生 picked: 钱医生 is saved, code and name.
    controls::KXComboBoxGridA* dr = w_->Combo(QStringLiteral("TxtCheck_Dr"));
    dr->setText(QStringLiteral("张医生"));
    focus(dr, QEvent::FocusOut);
    ASSERT_EQ(dr->Tag(), QStringLiteral("1001"));
    pickRow("TxtCheck_Dr", "1005", "钱医生");
    pick(services::kFirstDataRow)->Editor()->setText(QStringLiteral("170"));
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("内科体检记录提交完成！\n\r体检科室为：内科"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT Check_oper_id || ':' || Check_oper FROM fz_ch_CheckKsTable "
                                         "WHERE out_id = '2602'"))
                  .toString(),
              QStringLiteral("1005:钱医生"));

    // 加入 adds the disease or hazard picked.
    pickRow("TxtCheckBz", "10000001", "高血压");
    w_->Pages()->findChild<QPushButton*>(QStringLiteral("CmdCheckBz"))->click();
    EXPECT_EQ(w_->Pages()->ListCheckBz()->Codes(), QStringList{QStringLiteral("10000001")});
    pickRow("TxtCheckZjBz", "10000003", "脂肪肝");
    w_->Pages()->findChild<QPushButton*>(QStringLiteral("CmdCheckBzZJ"))->click();
    EXPECT_TRUE(w_->Pages()->ListCheckZjBz()->Codes().contains(QStringLiteral("10000003")));
    pickRow("Cmb_Check_Ask_Hazardous", "02", "噪声");
    w_->Pages()->findChild<QPushButton*>(QStringLiteral("Cmd_Check_Ask_Hazardous"))->click();
    EXPECT_EQ(w_->Pages()->List_ask_hazardous()->Codes(), QStringList{QStringLiteral("02")});
}

// A submit whose commit answer is lost is no failure until the data says so: while the server is out of
// reach the window says it cannot tell, under no failed save's heading, and keeps the examination; once the
// server answers, the finished record is told as after any submit and the window emptied of it.
TEST_P(ResultEntryWindowTest, ASubmitWhoseCommitAnswerIsLostIsLookedForOnceTheServerAnswers) {
    if (!fresh_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    testdb::CommitRelay relay(fresh_->serverHost(), fresh_->serverPort());
    // The window's lists keep the connection they were read on; its saves take the desk's, through the relay.
    std::unique_ptr<db::Connection> direct = std::move(App().CnServer);
    App().CnServer = fresh_->connectThrough(relay.port());
    lookUp(QStringLiteral("2601"));
    w_->Combo(QStringLiteral("TxtCheck_Dr"))->setText(QStringLiteral("张医生"));
    w_->Combo(QStringLiteral("TxtCheck_Oper"))->setText(QStringLiteral("张医生"));
    w_->Pages()->TxtCheck_JW()->setPlainText(QStringLiteral("无"));
    relay.dropNextCommit(testdb::CommitRelay::Drop::AfterServer, true);
    messages_.clear();
    w_->Button(QStringLiteral("CmdSave"))->click();
    ASSERT_TRUE(relay.dropped());
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_.back().icon, ui::Icon::Warning);
    EXPECT_TRUE(messages_.back().text.contains(QStringLiteral("不能确定这次提交是否已经存入")))
        << messages_.back().text.toStdString();
    EXPECT_FALSE(messages_.back().text.contains(QStringLiteral("存储失败")));
    EXPECT_EQ(w_->mOut_id, QStringLiteral("2601"));
    EXPECT_EQ(direct->Scalar(QStringLiteral("SELECT Check_Over FROM fz_ch_CheckTable WHERE out_id = '2601'"))
                  .toString(),
              QStringLiteral("1"));

    relay.refuseConnections(false);
    messages_.clear();
    w_->Button(QStringLiteral("CmdSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("内科体检记录提交完成！\n\r体检号为：2601"));
    EXPECT_TRUE(w_->mOut_id.isEmpty());
    App().CnServer = std::move(direct);
}

// A page's save whose commit answer is lost is no failure until the data says so: once the server answers,
// a save not stored is told as failed with the typed work kept, and one stored goes on as after any save
// (its marks cleared, the inquiry's new rows taking their ids), so saving again adds no row twice.
TEST_P(ResultEntryWindowTest, APageSaveWhoseCommitAnswerIsLostIsLookedForAndNeverStoredTwice) {
    if (!fresh_->isPostgres()) GTEST_SKIP() << "a file database has no answer to lose";
    testdb::CommitRelay relay(fresh_->serverHost(), fresh_->serverPort());
    std::unique_ptr<db::Connection> direct = std::move(App().CnServer);
    App().CnServer = fresh_->connectThrough(relay.port());
    lookUp(QStringLiteral("2601"));
    for (const char* name : {"TxtCheck_Dr", "TxtCheck_Oper", "Cmb_Ask_oper"})
        w_->Combo(QString::fromLatin1(name))->setText(QStringLiteral("张医生"));
    const int r = rowOf(QStringLiteral("10000003")), r4 = rowOf(QStringLiteral("10000004"));
    ASSERT_GE(r, 3);
    ASSERT_GE(r4, 3);
    grid::FlexGrid& ask = *w_->Pages()->GridDepStock();
    const int askRow = ask.Row();
    const auto count = [&](const char* sql) { return direct->Scalar(QString::fromUtf8(sql)).toInt(); };
    const struct Page {
        int page;
        const char* done;            // the message of a stored save
        std::function<void()> type;  // the work the save writes
        std::function<bool()> kept;  // the work still on the screen, to save again
        std::function<bool()> saved; // the screen as after a save
        const char* stored;          // counts 1 once stored, whatever the saves after
        bool outOfReach;             // the server out of reach after the loss, until the next click
        std::function<void()> more;  // typed while the server is out of reach, not in the save looked for
        std::function<bool()> moreKept;
    } pages[] = {
        {0, "内科体检记录提交完成！\n\r体检科室为：内科",
         [&] { pick(r)->Editor()->setText(QStringLiteral("150")); },
         [&] { return marked() == 1 && cell(r, "item_value") == QStringLiteral("150"); },
         [&] { return g().TextMatrix(r, services::kMarkCol).isEmpty(); },
         "SELECT COUNT(*) FROM fz_ch_checkTable_Ledger WHERE out_id = '2601' AND item_id = '10000003' AND "
         "item_value = '150'",
         true, [&] { pick(r4)->Editor()->setText(QStringLiteral("99")); },
         [&] { return !g().TextMatrix(r4, services::kMarkCol).isEmpty(); }},
        {1, "内科体检总检提交完成！\n\r体检号为：2601",
         [&] { w_->Pages()->TxtCheck_ZJ()->setPlainText(QStringLiteral("总结甲")); },
         [&] { return w_->Pages()->TxtCheck_ZJ()->toPlainText() == QStringLiteral("总结甲"); },
         [] { return true; },
         "SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id = '2601' AND Check_ZJ = '总结甲'", false, [] {},
         [] { return true; }},
        {2, "内科[询问记录]提交完成！\n\r体检号为：2601",
         [&] {
             ask.SetRow(askRow);
             ask.SetCol(ask.ColIndex(QStringLiteral("Check_Ask_Bz")));
             w_->Pages()->Controller(1)->GridEditCell(QStringLiteral("Click"));
             w_->Combo(QStringLiteral("Cmb_Check_Ask_Bz"))->setText(QStringLiteral("高血压"));
             ask.SetTextMatrix(askRow, ask.ColIndex(QStringLiteral("Check_Date_Bz")),
                               QStringLiteral("2024-02-29"));
         },
         [&] { return ask.TextMatrix(askRow, ask.ColIndex(QStringLiteral("SysId"))).isEmpty(); },
         [&] { return !ask.TextMatrix(askRow, ask.ColIndex(QStringLiteral("SysId"))).isEmpty(); },
         "SELECT COUNT(*) FROM fz_ch_checktable_ask_bz_ledger WHERE out_id = '2601'", true, [] {},
         [] { return true; }},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.page);
        w_->Pages()->setCurrentIndex(p.page);
        p.type();
        const auto save = [&](testdb::CommitRelay::Drop drop, bool refuseAfter = false) {
            relay.dropNextCommit(drop, refuseAfter);
            messages_.clear();
            w_->Button(QStringLiteral("CmdKsSave"))->click();
            EXPECT_TRUE(relay.dropped());
        };
        // The commit never reached the server: told as failed once looked for, the work kept.
        save(testdb::CommitRelay::Drop::BeforeServer);
        ASSERT_FALSE(messages_.empty());
        EXPECT_TRUE(messages_.back().text.startsWith(QStringLiteral("存储失败！")))
            << messages_.back().text.toStdString();
        EXPECT_TRUE(messages_.back().text.contains(
            QStringLiteral("这次保存没有存入。\n窗口中的内容都还留着，请核对后再保存一次。")))
            << messages_.back().text.toStdString();
        EXPECT_TRUE(p.kept());
        EXPECT_EQ(count(p.stored), 0);
        // Stored, its answer lost: told as stored under no failed save's heading, the work taken as saved;
        // while the server is out of reach, the next click looks for it first.
        save(testdb::CommitRelay::Drop::AfterServer, p.outOfReach);
        if (p.outOfReach) {
            ASSERT_FALSE(messages_.empty());
            EXPECT_EQ(messages_.back().icon, ui::Icon::Warning);
            EXPECT_TRUE(messages_.back().text.contains(QStringLiteral("不能确定这次保存是否已经存入")) &&
                        messages_.back().text.contains(QStringLiteral("再点一次[保存]")))
                << messages_.back().text.toStdString();
            EXPECT_TRUE(p.kept());
            p.more();
            relay.refuseConnections(false);
            messages_.clear();
            w_->Button(QStringLiteral("CmdKsSave"))->click();
            ASSERT_EQ(messages_.size(), 1u);
            EXPECT_TRUE(p.moreKept());
        }
        ASSERT_FALSE(messages_.empty());
        for (const ui::Message& m : messages_)
            EXPECT_FALSE(m.text.contains(QStringLiteral("存储失败"))) << m.text.toStdString();
        EXPECT_EQ(messages_.back().text, QString::fromUtf8(p.done));
        EXPECT_TRUE(p.saved());
        EXPECT_EQ(count(p.stored), 1);
        // Saved again: the same rows, none added twice.
        save(testdb::CommitRelay::Drop::Nothing);
        EXPECT_EQ(messages_.back().text, QString::fromUtf8(p.done));
        EXPECT_EQ(count(p.stored), 1);
    }
    EXPECT_EQ(App().TransLevel, 0);
    App().CnServer = std::move(direct);
}

// An emptied doctor box stands for no doctor: after a miss or a submit the next department save asks for
// one instead of storing the earlier doctor's code under an empty name. The submit leaves the rest of the
// header, the number typed and the inquiry page as they were, without an examinee to save.
TEST_P(ResultEntryWindowTest, AnEmptiedDoctorBoxStandsForNoDoctor) {
    controls::KXComboBoxGridA* dr = w_->Combo(QStringLiteral("TxtCheck_Dr"));
    auto saveOnePage = [&](const QString& value) {
        pick(services::kFirstDataRow)->Editor()->setText(value);
        messages_.clear();
        w_->Button(QStringLiteral("CmdKsSave"))->click();
        return messages_.empty() ? QString() : messages_.back().text;
    };
    lookUp(QStringLiteral("2601"));
    dr->setText(QStringLiteral("张医生"));
    lookUp(QStringLiteral("9999"));
    EXPECT_TRUE(dr->Value().isEmpty());
    EXPECT_TRUE(dr->Tag().isEmpty());
    lookUp(QStringLiteral("2601"));
    EXPECT_EQ(saveOnePage(QStringLiteral("170")), QStringLiteral("请输入检查医生姓名"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckKsTable WHERE out_id = '2601'")).toInt(),
        0);

    dr->setText(QStringLiteral("张医生"));
    w_->Combo(QStringLiteral("TxtCheck_Oper"))->setText(QStringLiteral("张医生"));
    w_->Pages()->TxtCheck_JW()->setPlainText(QStringLiteral("无"));
    messages_.clear();
    w_->Button(QStringLiteral("CmdSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("内科体检记录提交完成！\n\r体检号为：2601"));
    EXPECT_TRUE(dr->Value().isEmpty());
    auto shown = [&](const char* box) {
        return qobject_cast<controls::KXText*>(w_->Ctl(QLatin1String(box)))->Text();
    };
    EXPECT_TRUE(shown("Txt_Buyer").isEmpty());
    EXPECT_FALSE(shown("Cmb_check_marital").isEmpty());
    EXPECT_FALSE(shown("Txt_CheckType").isEmpty());
    EXPECT_EQ(shown("Txt_DjNo"), QStringLiteral("2601"));
    EXPECT_EQ(w_->Pages()->TxtCheck_JW()->toPlainText(), QStringLiteral("无"));
    EXPECT_EQ(saveOnePage(QStringLiteral("171")), QStringLiteral("请输入体检号！！"));
    lookUp(QStringLiteral("2602"));
    EXPECT_EQ(saveOnePage(QStringLiteral("160")), QStringLiteral("请输入检查医生姓名"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckKsTable WHERE out_id = '2602'")).toInt(),
        0);
}

// A past disease or symptom the save would drop (typed outside its dictionary) or could not store as shown
// (a date that is no day) is told, naming its row, before anything is asked or written.
TEST_P(ResultEntryWindowTest, AnInquiryRowTheSaveCannotStoreAsShownIsToldAndNothingIsWritten) {
    lookUp(QStringLiteral("2601"));
    w_->Pages()->setCurrentIndex(2);
    w_->Combo(QStringLiteral("Cmb_Ask_oper"))->setText(QStringLiteral("张医生"));
    w_->Combo(QStringLiteral("TxtCheck_Dr"))->setText(QStringLiteral("张医生"));
    w_->Combo(QStringLiteral("TxtCheck_Oper"))->setText(QStringLiteral("张医生"));
    grid::FlexGrid& ask = *w_->Pages()->GridDepStock();
    const int row = ask.Row();
    ask.SetCol(ask.ColIndex(QStringLiteral("Check_Ask_Bz")));
    w_->Pages()->Controller(1)->GridEditCell(QStringLiteral("Click"));
    controls::KXComboBoxGridA* name = w_->Combo(QStringLiteral("Cmb_Check_Ask_Bz"));
    const QString rowName = QStringLiteral("既往疾病第%1行").arg(row - 2);
    const QString dateFault =
        QStringLiteral("的日期“%1”不是有效日期！\n\r请按“年-月-日”选择或输入日期，如 2025-02-03。");
    const struct {
        const char* name;
        const char* date;
        QString fault;
    } cases[] = {
        {"无此病", "", rowName + QStringLiteral("的“无此病”不在疾病字典中！\n\r请从下拉列表中选择疾病。")},
        {"高血压", "2026-02-30", rowName + dateFault.arg(QStringLiteral("2026-02-30"))},
        {"高血压", "2025-02-29", rowName + dateFault.arg(QStringLiteral("2025-02-29"))},
        {"高血压", "abc", rowName + dateFault.arg(QStringLiteral("abc"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        name->setText(QString::fromUtf8(c.name));
        ask.SetTextMatrix(row, ask.ColIndex(QStringLiteral("Check_Date_Bz")), QString::fromUtf8(c.date));
        for (const char* command : {"CmdKsSave", "CmdSave"}) {
            messages_.clear();
            w_->Pages()->setCurrentIndex(command == std::string("CmdSave") ? 0 : 2);
            w_->Button(QLatin1String(command))->click();
            ASSERT_EQ(messages_.size(), 1u) << command;
            EXPECT_EQ(messages_[0].text, c.fault);
            EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
            EXPECT_EQ(w_->Pages()->currentIndex(), 2);
        }
        EXPECT_EQ(
            cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_checktable_ask_bz_ledger WHERE out_id = "
                                       "'2601'"))
                .toInt(),
            0);
        EXPECT_EQ(
            cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id = '2601' AND "
                                       "Check_Over = '1'"))
                .toInt(),
            0);
    }
    // A day of the calendar is stored.
    ask.SetTextMatrix(row, ask.ColIndex(QStringLiteral("Check_Date_Bz")), QStringLiteral("2024-02-29"));
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT Check_Date FROM fz_ch_checktable_ask_bz_ledger WHERE out_id = "
                                   "'2601'"))
            .toString(),
        QStringLiteral("2024-02-29"));
}

// A finding longer than its column, or a past disease's unit longer than its own, is told before any
// question naming the item or the row and the field, its page in front; nothing of the save or the submit
// is stored, on either engine.
TEST_P(ResultEntryWindowTest, ATextLongerThanItsColumnIsToldNamingItsItemAndNothingIsStored) {
    lookUp(QStringLiteral("2601"));
    w_->Combo(QStringLiteral("TxtCheck_Dr"))->setText(QStringLiteral("张医生"));
    w_->Combo(QStringLiteral("TxtCheck_Oper"))->setText(QStringLiteral("张医生"));
    w_->Combo(QStringLiteral("Cmb_Ask_oper"))->setText(QStringLiteral("张医生"));
    const int r = rowOf(QStringLiteral("10000003"));
    ASSERT_GE(r, 3);
    pick(r)->Editor()->setText(QStringLiteral("150"));
    const QString finding =
        QStringLiteral("肝脏大小形态正常，包膜光滑，实质回声均匀。").repeated(12).left(250);
    g().SetTextMatrix(r, g().ColIndex(QStringLiteral("value_memo")), finding);
    ASSERT_EQ(g().TextMatrix(r, services::kMarkCol), QStringLiteral("-"));
    const QString memoFault =
        QStringLiteral("检查项目“%1”（编码 10000003）的结果说明“%2”太长：最多 200 个字符，这里有 250 个。\n\r"
                       "请改正后再保存。")
            .arg(cell(r, "Item_Name"), finding.left(24) + QChar(0x2026));
    auto stored = [&] {
        return cn().Scalar(
                       QStringLiteral("SELECT COUNT(*) FROM fz_ch_checkTable_Ledger WHERE out_id = '2601' "
                                      "AND item_value IS NOT NULL AND item_value <> ''"))
                   .toInt() +
               cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckKsTable WHERE out_id = '2601'"))
                   .toInt() +
               cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id = '2601' AND "
                                          "Check_Over = '1'"))
                   .toInt();
    };
    for (const char* command : {"CmdKsSave", "CmdSave"}) {
        SCOPED_TRACE(command);
        w_->Pages()->setCurrentIndex(0);
        messages_.clear();
        w_->Button(QLatin1String(command))->click();
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, memoFault);
        EXPECT_EQ(messages_[0].icon, ui::Icon::Warning);
        EXPECT_EQ(w_->Pages()->currentIndex(), 0);
        EXPECT_EQ(stored(), 0);
        EXPECT_EQ(App().TransLevel, 0);
    }

    // Shortened, the finding goes; a past disease's unit past its column holds the submit back.
    g().SetTextMatrix(r, g().ColIndex(QStringLiteral("value_memo")), finding.left(200));
    grid::FlexGrid& ask = *w_->Pages()->GridDepStock();
    const int row = ask.Row();
    ask.SetCol(ask.ColIndex(QStringLiteral("Check_Ask_Bz")));
    w_->Pages()->Controller(1)->GridEditCell(QStringLiteral("Click"));
    w_->Combo(QStringLiteral("Cmb_Check_Ask_Bz"))->setText(QStringLiteral("高血压"));
    const QString unit = QStringLiteral("某").repeated(101);
    ask.SetTextMatrix(row, ask.ColIndex(QStringLiteral("Check_Unit")), unit);
    messages_.clear();
    w_->Button(QStringLiteral("CmdSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(
        messages_[0].text,
        QStringLiteral("既往疾病第%1行的单位“%2”太长：最多 100 个字符，这里有 101 个。\n\r请改正后再保存。")
            .arg(row - 2)
            .arg(unit.left(24) + QChar(0x2026)));
    EXPECT_EQ(w_->Pages()->currentIndex(), 2);
    EXPECT_EQ(stored(), 0);
    ask.SetTextMatrix(row, ask.ColIndex(QStringLiteral("Check_Unit")), unit.left(100));
    messages_.clear();
    w_->Button(QStringLiteral("CmdSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("内科体检记录提交完成！\n\r体检号为：2601"));
    EXPECT_EQ(cn().Scalar(QStringLiteral("SELECT value_memo FROM fz_ch_checkTable_Ledger WHERE out_id = "
                                         "'2601' AND item_id = '10000003'"))
                  .toString(),
              finding.left(200));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT Check_Unit FROM fz_ch_checktable_ask_bz_ledger WHERE out_id = "
                                   "'2601'"))
            .toString(),
        unit.left(100));
}

// An order whose record was made elsewhere while the order still reads as new: that record is shown.
TEST_P(ResultEntryWindowTest, ARecordMadeElsewhereUnderAnOrderReadingNewIsShown) {
    cn().Execute(QStringLiteral("UPDATE fz_med_out SET recipe_source = '0' WHERE out_id = '2602'"));
    cn().Execute(
        QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id, Check_ZJ) VALUES ('88', '2602', "
                       "'别处')"));
    lookUp(QStringLiteral("2602"));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(w_->mOut_id, QStringLiteral("2602"));
    EXPECT_EQ(w_->mCheck_id, QStringLiteral("88"));
    EXPECT_EQ(w_->Pages()->TxtCheck_ZJ()->toPlainText(), QStringLiteral("别处"));
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id = '2602'")).toInt(),
        1);
}

TEST_P(ResultEntryWindowTest, TheDoctorSavedIsTheOnePickedOrTheOneReadBack) {
    // A second doctor under a name the list already holds; the window lists him from its load.
    cn().Execute(
        QStringLiteral("INSERT INTO fz_pb_dr (dr_id, dr_name, input_id, py) VALUES ('1009', '张医生', "
                       "'ZYS2', 'ZYS')"));
    w_.reset();
    w_ = std::make_unique<Frm_CheckJL>(nullptr, shell::FrameTraits{});
    w_->resize(1200, 900);
    w_->show();
    auto savedDoctor = [&] {
        return cn()
            .Scalar(QStringLiteral("SELECT Check_oper_id FROM fz_ch_CheckKsTable WHERE out_id = '2601'"))
            .toString();
    };
    lookUp(QStringLiteral("TJ2601"));
    const int r = rowOf(QStringLiteral("10000003"));
    ASSERT_GE(r, 3);
    pick(r)->Editor()->setText(QStringLiteral("150"));
    // The second of the two picked in the drop-down the typed name narrowed.
    controls::KXComboBoxGridA* dr = w_->Combo(QStringLiteral("TxtCheck_Dr"));
    focus(dr, QEvent::FocusIn);
    dr->setText(QStringLiteral("张医生"));
    ASSERT_EQ(w_->DictionaryList(QStringLiteral("TxtCheck_Dr"))->RecordCount(), 2);
    dr->setValueIndex(QStringLiteral("1009"));
    dr->setTextUnChange(QStringLiteral("张医生"));
    emit dr->Click();
    focus(dr, QEvent::FocusOut);
    EXPECT_EQ(dr->Tag(), QStringLiteral("1009"));
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("内科体检记录提交完成！\n\r体检科室为：内科"));
    EXPECT_EQ(savedDoctor(), QStringLiteral("1009"));

    // The department's record read back names the doctor as he was called then: his code stays.
    cn().Execute(
        QStringLiteral("UPDATE fz_ch_CheckKsTable SET Check_oper = '张老医生' WHERE out_id = '2601'"));
    w_->Button(QStringLiteral("CmdOfficeOK"))->click();
    EXPECT_EQ(dr->Value(), QStringLiteral("张老医生"));
    focus(dr, QEvent::FocusIn);
    focus(dr, QEvent::FocusOut);
    EXPECT_EQ(dr->Tag(), QStringLiteral("1009"));
    pick(rowOf(QStringLiteral("10000003")))->Editor()->setText(QStringLiteral("151"));
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("内科体检记录提交完成！\n\r体检科室为：内科"));
    EXPECT_EQ(savedDoctor(), QStringLiteral("1009"));
    // Typed over with a name no row carries, it has no code.
    dr->setText(QStringLiteral("张老"));
    focus(dr, QEvent::FocusOut);
    EXPECT_TRUE(dr->Tag().isEmpty());
}

// The inquiry grids' editors, one table row per grid.
struct AskGrid {
    int index;           // the pages' grid: 1 past diseases, 2 symptoms
    const char* combo;   // the name editor
    const char* date;    // the date editor
    const char* nameKey; // the columns they write
    const char* dateKey;
    const char* name; // a listed name with its code, and a part of it
    const char* code;
    const char* other; // another listed name with its code
    const char* otherCode;
};
const AskGrid kAskGrids[] = {
    {1, "Cmb_Check_Ask_Bz", "Cmb_Check_Date_Bz", "Check_Ask_Bz", "Check_Date_Bz", "高血压", "10000001",
     "窦性心动过缓", "10000002"},
    {2, "Cmb_Check_Ask_Status", "Cmb_Ask_Status_Date", "Check_Ask_Status", "Ask_Status_Date", "头晕", "01",
     "乏力", "02"},
};

TEST_P(ResultEntryWindowTest, TheInquiryNameEditorsWriteTheNameAndTheCodeThatGoesWithIt) {
    lookUp(QStringLiteral("2601"));
    w_->Pages()->setCurrentIndex(2);
    for (const AskGrid& t : kAskGrids) {
        SCOPED_TRACE(t.combo);
        grid::FlexGrid& ask = *(t.index == 1 ? w_->Pages()->GridDepStock() : w_->Pages()->Grid_Ask_Status());
        auto at = [&](const char* key) {
            return ask.TextMatrix(ask.Row(), ask.ColIndex(QString::fromLatin1(key)));
        };
        // The loader leaves one empty row, current, to type into.
        ASSERT_EQ(ask.Row(), ask.Rows() - 1);
        ASSERT_TRUE(at("Item_Id").isEmpty());
        ask.SetCol(ask.ColIndex(QString::fromLatin1(t.nameKey)));
        w_->Pages()->Controller(t.index)->GridEditCell(QStringLiteral("Click"));
        controls::KXComboBoxGridA* box = w_->Combo(QString::fromLatin1(t.combo));
        ASSERT_TRUE(box->isVisible());
        db::Recordset& list = *w_->DictionaryList(QString::fromLatin1(t.combo));
        const int all = list.RecordCount();
        EXPECT_NE(ask.TextMatrix(ask.Row(), services::kMarkCol), QStringLiteral("-")) << "opening is no edit";

        struct Step {
            QString typed;
            QString name, code;
            int listed; // -1: the whole list
        };
        const QString name = QString::fromUtf8(t.name), code = QString::fromLatin1(t.code);
        const Step steps[] = {
            {name, name, code, 1},
            // A name no row carries keeps no code, and the whole list shows again.
            {QStringLiteral("无此名称"), QStringLiteral("无此名称"), QString(), -1},
            {name.left(1), name.left(1), QString(), -2},
            {QString(), QString(), QString(), -1},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.typed.toStdString());
            box->setText(step.typed);
            EXPECT_EQ(at(t.nameKey), step.name);
            EXPECT_EQ(at("Item_Id"), step.code);
            if (step.listed == -1) {
                EXPECT_EQ(list.RecordCount(), all);
            }
            if (step.listed == 1) {
                EXPECT_EQ(list.RecordCount(), 1);
            }
            if (step.listed == -2) {
                EXPECT_GE(list.RecordCount(), 1);
            }
        }
        EXPECT_EQ(ask.TextMatrix(ask.Row(), services::kMarkCol), QStringLiteral("-"));
        // A row chosen in the drop-down: its name and its code.
        box->setValueIndex(QString::fromLatin1(t.otherCode));
        box->setTextUnChange(QString::fromUtf8(t.other));
        emit box->Click();
        EXPECT_EQ(at(t.nameKey), QString::fromUtf8(t.other));
        EXPECT_EQ(at("Item_Id"), QString::fromLatin1(t.otherCode));
        // Typing on from there: the old choice never follows a changed name.
        box->setText(QString::fromUtf8(t.other) + QStringLiteral("乙"));
        EXPECT_TRUE(at("Item_Id").isEmpty());
        // Getting the focus shows the whole list; leaving hides the editor.
        box->setText(name);
        focus(box, QEvent::FocusIn);
        EXPECT_EQ(list.RecordCount(), all);
        focus(box, QEvent::FocusOut);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(at("Item_Id"), code);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_P(ResultEntryWindowTest, TheInquiryDatePickersWriteTheDayAndEnterMovesOn) {
    QApplication::setActiveWindow(w_.get());
    lookUp(QStringLiteral("2601"));
    w_->Pages()->setCurrentIndex(2);
    for (const AskGrid& t : kAskGrids) {
        SCOPED_TRACE(t.date);
        grid::FlexGrid& ask = *(t.index == 1 ? w_->Pages()->GridDepStock() : w_->Pages()->Grid_Ask_Status());
        const int c = ask.ColIndex(QString::fromLatin1(t.dateKey));
        const int row = ask.Row();
        ask.SetCol(c);
        w_->Pages()->Controller(t.index)->GridEditCell(QStringLiteral("Click"));
        auto* date = w_->findChild<QDateTimeEdit*>(QString::fromLatin1(t.date));
        ASSERT_TRUE(date->isVisible());
        // Opening on an empty cell writes nothing and marks nothing.
        EXPECT_TRUE(ask.TextMatrix(row, c).isEmpty());
        EXPECT_NE(ask.TextMatrix(row, services::kMarkCol), QStringLiteral("-"));
        date->setDate(QDate(2025, 2, 3));
        EXPECT_EQ(ask.TextMatrix(row, c), QStringLiteral("2025-02-03"));
        EXPECT_EQ(ask.TextMatrix(row, services::kMarkCol), QStringLiteral("-"));
        // Opened again on the written cell, it shows that day.
        w_->Pages()->Controller(t.index)->GridEditCell(QStringLiteral("Click"));
        EXPECT_EQ(date->date(), QDate(2025, 2, 3));
        // Enter writes the day and moves the focus on; leaving hides the picker and the grid has the focus.
        ask.SetTextMatrix(row, c, QString());
        date->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(date->hasFocus());
        QTest::keyClick(date, Qt::Key_Return);
        EXPECT_EQ(ask.TextMatrix(row, c), QStringLiteral("2025-02-03"));
        EXPECT_FALSE(date->isVisible());
        EXPECT_TRUE(ask.hasFocus());
        // Other keys write nothing.
        w_->Pages()->Controller(t.index)->GridEditCell(QStringLiteral("Click"));
        ask.SetTextMatrix(row, c, QStringLiteral("x"));
        QTest::keyClick(date, Qt::Key_Left);
        EXPECT_EQ(ask.TextMatrix(row, c), QStringLiteral("x"));
        // A scroll or a move of the selection hides both editors of the grid.
        emit ask.AfterScroll(3, 2, 3, 2);
        EXPECT_FALSE(date->isVisible());
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_P(ResultEntryWindowTest, TheInquiryDoctorHazardsAndOtherHistory) {
    lookUp(QStringLiteral("2601"));
    w_->Pages()->setCurrentIndex(2);
    // The doctor and hazard boxes keep the code of the named row on leaving.
    for (const auto& [combo, typed, code] :
         {std::tuple{"Cmb_Ask_oper", "张医生", "1001"}, std::tuple{"Cmb_Check_Ask_Hazardous", "粉尘", "01"},
          std::tuple{"Cmb_Check_Ask_Hazardous", "粉", ""}}) {
        SCOPED_TRACE(combo);
        controls::KXComboBoxGridA* box = w_->Combo(QString::fromLatin1(combo));
        box->setText(QString::fromUtf8(typed));
        EXPECT_GE(w_->DictionaryList(QString::fromLatin1(combo))->RecordCount(), 1);
        passThrough(box);
        EXPECT_EQ(box->Tag(), QString::fromLatin1(code));
    }

    // Adding hazards: a new one appended ticked, a listed one ticked again, an unknown or hidden code
    // nothing.
    results::CheckList& hazards = *w_->Pages()->List_ask_hazardous();
    controls::KXComboBoxGridA* hazard = w_->Combo(QStringLiteral("Cmb_Check_Ask_Hazardous"));
    auto* add = w_->Pages()->findChild<QPushButton*>(QStringLiteral("Cmd_Check_Ask_Hazardous"));
    auto addNamed = [&](const char* name) {
        hazard->setText(QString::fromUtf8(name));
        passThrough(hazard);
        add->click();
    };
    EXPECT_EQ(hazards.Count(), 0);
    addNamed("粉尘");
    EXPECT_EQ(hazards.Names(), QStringList{QStringLiteral("粉尘")});
    EXPECT_EQ(hazards.Codes(), QStringList{QStringLiteral("01")});
    EXPECT_TRUE(hazards.Ticked(0));
    hazards.SetTicked(0, false);
    addNamed("粉尘");
    EXPECT_EQ(hazards.Count(), 1);
    EXPECT_TRUE(hazards.Ticked(0));
    addNamed("噪声");
    EXPECT_EQ(hazards.Codes(), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    addNamed("无此因素");
    hazard->setText(QStringLiteral("粉尘"));
    hazard->setTag(QStringLiteral("02")); // a code the filter hides
    add->click();
    EXPECT_EQ(hazards.Count(), 2);

    // The number boxes take their lengths; an empty one reads "0".
    const QList<controls::KXText*>& boxes = w_->Pages()->OtherBoxes();
    const int lengths[] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 3, 6, 0, 3, 6};
    ASSERT_EQ(boxes.size(), 15);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        if (!lengths[i]) {
            EXPECT_EQ(boxes[i], nullptr);
            continue;
        }
        EXPECT_EQ(boxes[i]->MaxLength(), lengths[i]);
        EXPECT_TRUE(boxes[i]->Number());
        EXPECT_EQ(boxes[i]->Text(), QStringLiteral("0"));
    }

    // A stored history shows its numbers and both kinds by code and caption; none empties them all.
    cn().Execute(QStringLiteral("INSERT INTO fz_ch_checktable_ask_other_ledger (out_id, Check_id, "
                                "item_value_yj_cc, item_value_ys, item_value_ys_d, item_value_js) "
                                "VALUES ('2601', ?, 13, '1', 10, '2')"),
                 {w_->mCheck_id});
    lookUp(QStringLiteral("2601"));
    controls::KXComboBoxGridA* smoke = w_->Combo(QStringLiteral("Txt_Other_Ys"));
    controls::KXComboBoxGridA* drink = w_->Combo(QStringLiteral("Txt_Other_Js"));
    EXPECT_EQ(boxes[0]->Text(), QStringLiteral("13"));
    EXPECT_EQ(boxes[10]->Text(), QStringLiteral("10"));
    EXPECT_EQ(smoke->ValueIndex(), QStringLiteral("1"));
    EXPECT_EQ(smoke->Value(), QStringLiteral("吸烟"));
    EXPECT_EQ(drink->ValueIndex(), QStringLiteral("2"));
    EXPECT_EQ(drink->Value(), QStringLiteral("已戒酒"));
    cn().Execute(QStringLiteral("DELETE FROM fz_ch_checktable_ask_other_ledger WHERE out_id = '2601'"));
    lookUp(QStringLiteral("2601"));
    EXPECT_TRUE(boxes[0]->Value().isEmpty());
    EXPECT_TRUE(boxes[10]->Value().isEmpty());
    EXPECT_TRUE(smoke->ValueIndex().isEmpty());
    EXPECT_TRUE(smoke->Value().isEmpty());
    EXPECT_TRUE(drink->ValueIndex().isEmpty());
    // The lookup reloads the hazards from the store: none saved yet.
    EXPECT_EQ(hazards.Count(), 0);
    EXPECT_TRUE(messages_.empty());
}

// The demo examination entered as a doctor does, page by page through the window's boxes and editors,
// then submitted: every page's save stores what was typed, and the finished examination is refused.
TEST_P(ResultEntryWindowTest, TheDemoExaminationIsEnteredPageByPageSavedAndSubmitted) {
    auto choose = [&](const char* combo, const char* name) {
        controls::KXComboBoxGridA* box = w_->Combo(QString::fromLatin1(combo));
        box->setText(QString::fromUtf8(name));
        passThrough(box);
        return box->Tag();
    };
    auto scalar = [&](const char* sql) {
        return cn().Scalar(QString::fromUtf8(sql), {w_->mCheck_id}).toString();
    };
    lookUp(QStringLiteral("TJ2601"));
    ASSERT_EQ(w_->mOut_id, QStringLiteral("2601"));

    // Department page: a value, the doctor, a diagnosis added twice (listed once, its name once).
    const int r = rowOf(QStringLiteral("10000003"));
    ASSERT_GE(r, 3);
    pick(r)->Editor()->setText(QStringLiteral("150"));
    EXPECT_EQ(choose("TxtCheck_Dr", "张医生"), QStringLiteral("1001"));
    EXPECT_EQ(choose("TxtCheckBz", "高血压"), QStringLiteral("10000001"));
    auto* addBz = w_->Pages()->findChild<QPushButton*>(QStringLiteral("CmdCheckBz"));
    addBz->click();
    addBz->click();
    EXPECT_EQ(w_->Pages()->ListCheckBz()->Codes(), QStringList{QStringLiteral("10000001")});
    EXPECT_EQ(w_->Pages()->findChild<QTextEdit*>(QStringLiteral("TxtKsxj"))->toPlainText(),
              QStringLiteral("高血压"));
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("内科体检记录提交完成！\n\r体检科室为：内科"));
    EXPECT_EQ(
        scalar("SELECT item_value FROM fz_ch_checkTable_Ledger WHERE Check_id = ? AND item_id = '10000003'"),
        QStringLiteral("150"));
    EXPECT_EQ(scalar("SELECT item_id FROM fz_ch_CheckKsTable_ledger WHERE Check_id = ?"),
              QStringLiteral("10000001"));
    EXPECT_EQ(scalar("SELECT Check_oper_id FROM fz_ch_CheckKsTable WHERE Check_id = ?"),
              QStringLiteral("1001"));

    // Chief page: the summary and the chief doctor.
    w_->Pages()->setCurrentIndex(1);
    w_->Pages()->TxtCheck_ZJ()->setPlainText(QStringLiteral("血压偏高"));
    EXPECT_EQ(choose("TxtCheck_Oper", "张医生"), QStringLiteral("1001"));
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0].icon, ui::Icon::Question);
    EXPECT_EQ(messages_[1].text, QStringLiteral("内科体检总检提交完成！\n\r体检号为：2601"));
    EXPECT_EQ(scalar("SELECT Check_ZJ FROM fz_ch_CheckTable WHERE Check_id = ?"), QStringLiteral("血压偏高"));
    EXPECT_EQ(scalar("SELECT Check_oper_id FROM fz_ch_CheckTable WHERE Check_id = ?"),
              QStringLiteral("1001"));
    EXPECT_EQ(scalar("SELECT Check_Over FROM fz_ch_CheckTable WHERE Check_id = ?"), QStringLiteral("0"));

    // Inquiry page: the doctor, a hazard, a past disease and a symptom through the grids' editors.
    w_->Pages()->setCurrentIndex(2);
    EXPECT_EQ(choose("Cmb_Ask_oper", "张医生"), QStringLiteral("1001"));
    w_->Pages()->TxtCheck_JW()->setPlainText(QStringLiteral("无"));
    EXPECT_EQ(choose("Cmb_Check_Ask_Hazardous", "噪声"), QStringLiteral("02"));
    w_->Pages()->findChild<QPushButton*>(QStringLiteral("Cmd_Check_Ask_Hazardous"))->click();
    EXPECT_EQ(w_->Pages()->List_ask_hazardous()->Codes(), QStringList{QStringLiteral("02")});
    std::vector<int> typedRows;
    for (const AskGrid& t : kAskGrids) {
        SCOPED_TRACE(t.combo);
        grid::FlexGrid& ask = *(t.index == 1 ? w_->Pages()->GridDepStock() : w_->Pages()->Grid_Ask_Status());
        services::Cls_Grid& controller = *w_->Pages()->Controller(t.index);
        const int row = ask.Row();
        typedRows.push_back(row);
        ask.SetCol(ask.ColIndex(QString::fromLatin1(t.nameKey)));
        controller.GridEditCell(QStringLiteral("Click"));
        controls::KXComboBoxGridA* box = w_->Combo(QString::fromLatin1(t.combo));
        box->setText(QString::fromUtf8(t.name));
        passThrough(box);
        EXPECT_FALSE(box->isVisible());
        ask.SetCol(ask.ColIndex(QString::fromLatin1(t.dateKey)));
        controller.GridEditCell(QStringLiteral("Click"));
        auto* date = w_->findChild<QDateTimeEdit*>(QString::fromLatin1(t.date));
        date->setDate(QDate(2025, 2, 3));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(date, &out);
        EXPECT_FALSE(date->isVisible());
        if (t.index == 1) {
            // A click ticks the box of a row typed in.
            ask.SetCol(ask.ColIndex(QStringLiteral("check_QY")));
            controller.GridEditCell(QStringLiteral("Click"));
        }
        EXPECT_EQ(ask.TextMatrix(row, services::kMarkCol), QStringLiteral("-"));
        EXPECT_TRUE(ask.TextMatrix(row, ask.ColIndex(QStringLiteral("SysId"))).isEmpty());
    }
    messages_.clear();
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, QStringLiteral("内科[询问记录]提交完成！\n\r体检号为：2601"));
    EXPECT_EQ(scalar("SELECT Ask_oper_id FROM fz_ch_CheckTable WHERE Check_id = ?"), QStringLiteral("1001"));
    EXPECT_EQ(scalar("SELECT Check_JY1 FROM fz_ch_CheckTable WHERE Check_id = ?"), QStringLiteral("无"));
    EXPECT_EQ(scalar("SELECT item_name FROM fz_ch_checktable_ask_hazardous_ledger WHERE Check_id = ? AND "
                     "log_out = 0"),
              QStringLiteral("噪声"));
    EXPECT_EQ(scalar("SELECT check_QY FROM fz_ch_checktable_ask_bz_ledger WHERE Check_id = ?").toDouble(), 1);
    const char* ledgers[] = {"fz_ch_checktable_ask_bz_ledger", "fz_ch_checktable_ask_Status_ledger"};
    const char* dates[] = {"Check_Date", "Status_Date"};
    for (int i = 0; i < 2; ++i) {
        const AskGrid& t = kAskGrids[i];
        SCOPED_TRACE(ledgers[i]);
        grid::FlexGrid& ask = *(t.index == 1 ? w_->Pages()->GridDepStock() : w_->Pages()->Grid_Ask_Status());
        db::Recordset stored;
        stored.Open(cn(),
                    QStringLiteral("SELECT SysId, item_id, item_name, %1 AS day FROM %2 WHERE Check_id = ?")
                        .arg(QString::fromLatin1(dates[i]), QString::fromLatin1(ledgers[i])),
                    {w_->mCheck_id});
        ASSERT_EQ(stored.RecordCount(), 1);
        stored.MoveFirst();
        EXPECT_EQ(stored.Text(QStringLiteral("item_id")), QString::fromLatin1(t.code));
        EXPECT_EQ(stored.Text(QStringLiteral("item_name")), QString::fromUtf8(t.name));
        EXPECT_EQ(stored.Text(QStringLiteral("day")).left(10), QStringLiteral("2025-02-03"));
        // The new row's id is in the grid after the commit.
        EXPECT_EQ(ask.TextMatrix(typedRows[size_t(i)], ask.ColIndex(QStringLiteral("SysId"))),
                  stored.Text(QStringLiteral("SysId")));
    }

    // The submit finishes the examination; the lookup then refuses it.
    messages_.clear();
    w_->Button(QStringLiteral("CmdSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1].text, QStringLiteral("内科体检记录提交完成！\n\r体检号为：2601"));
    EXPECT_EQ(scalar("SELECT Check_Over FROM fz_ch_CheckTable WHERE Check_id = ?"), QStringLiteral("1"));
    // Saved again by the submit, the typed rows are still one each.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM fz_ch_checktable_ask_bz_ledger WHERE Check_id = ?"),
              QStringLiteral("1"));
    messages_.clear();
    lookUp(QStringLiteral("TJ2601"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().text, QStringLiteral("检查体检报告已经完成!"));
    EXPECT_TRUE(w_->mOut_id.isEmpty());
}

TEST_P(ResultEntryWindowTest, TheGeneratedSummaryAndAdviceAreAppendedWithLoneCarriageReturns) {
    lookUp(QStringLiteral("TJ2601"));
    auto department = [&](const char* office, const char* summary) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckKsTable (Check_id, out_id, Check_office_id, Check_ZJ) "
                           "VALUES (?, '2601', ?, ?)"),
            {w_->mCheck_id, QString::fromLatin1(office), QString::fromUtf8(summary)});
        return cn()
            .Scalar(
                QStringLiteral("SELECT Check_office_Name FROM fz_ch_view_CheckKsTable WHERE out_id = '2601' "
                               "AND Check_office_id = ?"),
                {QString::fromLatin1(office)})
            .toString();
    };
    const QString first = department("10000001", "甲"), second = department("10000002", "乙\r丙");
    for (const auto& [code, name, advice] :
         {std::tuple{"T1", "病一", "多运动"}, std::tuple{"T2", "病二", ""}}) {
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_checkBz (item_id, item_name, Jy_info) VALUES (?, ?, ?)"),
            {QString::fromLatin1(code), QString::fromUtf8(name), QString::fromUtf8(advice)});
        cn().Execute(
            QStringLiteral("INSERT INTO fz_ch_CheckKsTable_ledger (Check_id, out_id, Check_office_id, "
                           "item_id) VALUES (?, '2601', '10000001', ?)"),
            {w_->mCheck_id, QString::fromLatin1(code)});
    }
    auto text = [](QTextEdit* e) { return e->toPlainText().replace(u'\n', u'\r'); };
    auto click = [&](const char* name) {
        w_->Pages()->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    };
    const QString summary =
        QStringLiteral("★") + first + QStringLiteral(":\r甲\r★") + second + QStringLiteral(":\r乙\r丙");
    click("CmdSczj");
    EXPECT_EQ(text(w_->Pages()->TxtCheck_ZJ()), summary);
    click("CmdSczj");
    EXPECT_EQ(text(w_->Pages()->TxtCheck_ZJ()), summary + u'\r' + summary);
    const QString advice = QStringLiteral("【\u3000病一\u3000】\r多运动");
    click("CmdScjy");
    click("CmdScjy");
    EXPECT_EQ(text(w_->Pages()->TxtCheck_JY()), advice + u'\r' + advice);
    EXPECT_TRUE(messages_.empty());
}

// A generator that cannot read tells it under the chief page's phrase, and the box keeps its text.
TEST_P(ResultEntryWindowTest, AGeneratorThatCannotReadSaysStorageFailedAndKeepsTheText) {
    lookUp(QStringLiteral("TJ2601"));
    w_->Pages()->setCurrentIndex(1);
    App().CnServer->Close();
    const struct {
        const char* button;
        QTextEdit* box;
    } cases[] = {{"CmdSczj", w_->Pages()->TxtCheck_ZJ()}, {"CmdScjy", w_->Pages()->TxtCheck_JY()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        messages_.clear();
        c.box->setPlainText(QStringLiteral("已写的文字"));
        w_->Pages()->findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("存储失败！\n\r")))
            << messages_[0].text.toStdString();
        EXPECT_EQ(messages_[0].icon, ui::Icon::Critical);
        EXPECT_EQ(messages_[0].title, QStringLiteral("检查结果录入"));
        EXPECT_EQ(c.box->toPlainText(), QStringLiteral("已写的文字"));
    }
}

TEST_P(ResultEntryWindowTest, TheMarksFollowTheTypedValueAndTheSavedTicksReadBack) {
    lookUp(QStringLiteral("TJ2601"));
    const int r = rowOf(QStringLiteral("10000003")), d = rowOf(QStringLiteral("10000004"));
    ASSERT_GE(r, 3);
    ASSERT_GE(d, 3);
    results::Cmb_item_value* picker = pick(r);
    struct Step {
        const char* value;
        int abnormal, high, low;
        const char* memo;
    };
    // Below, above (the low hint gives way), back into the range (marks and hint go), above again.
    const Step steps[] = {{"80", 1, 2, 1, "血压偏低"},
                          {"150", 1, 1, 2, "血压偏高"},
                          {"120", 2, 2, 2, ""},
                          {"150", 1, 1, 2, "血压偏高"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        picker->Editor()->setText(QString::fromLatin1(s.value));
        EXPECT_EQ(state(r, "check_YC"), s.abnormal);
        EXPECT_EQ(state(r, "check_YC_h"), s.high);
        EXPECT_EQ(state(r, "check_YC_l"), s.low);
        EXPECT_EQ(state(r, "check_flag"), 1);
        EXPECT_EQ(cell(r, "value_memo"), QString::fromUtf8(s.memo));
    }
    // The generated summary names the high value with the high hint.
    w_->Pages()->findChild<QPushButton*>(QStringLiteral("CmdKsjl"))->click();
    EXPECT_EQ(w_->Pages()->findChild<QTextEdit*>(QStringLiteral("TxtKsxj"))->toPlainText(),
              QStringLiteral("收缩压:150【血压偏高】"));
    // The diastolic pressure ticked low by hand.
    g().SetRow(d);
    g().SetCol(g().ColIndex(QStringLiteral("check_YC_l")));
    g().EditCell();
    EXPECT_EQ(state(d, "check_YC_l"), 1);
    EXPECT_EQ(state(d, "check_YC"), 1);

    controls::KXComboBoxGridA* dr = w_->Combo(QStringLiteral("TxtCheck_Dr"));
    dr->setText(QStringLiteral("张医生"));
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().icon, ui::Icon::Information);
    auto stored = [&](const char* item) {
        return cn()
            .Scalar(QStringLiteral("SELECT check_YC FROM fz_ch_checkTable_Ledger WHERE out_id = '2601' AND "
                                   "item_id = ?"),
                    {QString::fromLatin1(item)})
            .toString();
    };
    EXPECT_EQ(stored("10000003"), QStringLiteral("2"));
    EXPECT_EQ(stored("10000004"), QStringLiteral("3"));
    // Looked up again, each tick is back on its own side.
    lookUp(QStringLiteral("2601"));
    const int r2 = rowOf(QStringLiteral("10000003")), d2 = rowOf(QStringLiteral("10000004"));
    EXPECT_EQ(state(r2, "check_YC_h"), 1);
    EXPECT_EQ(state(r2, "check_YC_l"), 2);
    EXPECT_EQ(state(d2, "check_YC_h"), 2);
    EXPECT_EQ(state(d2, "check_YC_l"), 1);
    EXPECT_EQ(state(d2, "check_YC"), 1);
}

// A number beyond what a number holds typed key by key passes through numbers that are out of range ("1e9",
// "-1"): it ends unmarked, as a word typed or the same text given at once, and is stored so. A value typed
// over within the same edit is judged alone, and a typed value emptied again leaves the row as it was.
TEST_P(ResultEntryWindowTest, ANumberBeyondWhatANumberHoldsTypedKeyByKeyGetsNoMark) {
    lookUp(QStringLiteral("TJ2601"));
    const struct Case {
        const char* item;
        const char* typed;
        const char* value;
    } cases[] = {
        {"10000003", "1e999", "1e999"}, {"10000004", "-1e999", "-1e999"}, {"10000005", "150\b\b\b", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const int r = rowOf(QLatin1String(c.item));
        ASSERT_GE(r, 3);
        results::Cmb_item_value* picker = pick(r);
        for (const char* k = c.typed; *k; ++k) {
            if (*k == '\b')
                QTest::keyClick(picker->Editor(), Qt::Key_Backspace);
            else
                QTest::keyClick(picker->Editor(), *k);
        }
        EXPECT_EQ(cell(r, "item_value"), QLatin1String(c.value));
        EXPECT_EQ(state(r, "check_YC"), 2);
        EXPECT_EQ(state(r, "check_YC_h"), 2);
        EXPECT_EQ(state(r, "check_YC_l"), 2);
        EXPECT_TRUE(cell(r, "value_memo").isEmpty());
        EXPECT_EQ(state(r, "check_flag"), 1);
    }
    w_->Combo(QStringLiteral("TxtCheck_Dr"))->setText(QStringLiteral("张医生"));
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.back().icon, ui::Icon::Information) << messages_.back().text.toStdString();
    QSqlQuery q = cn().exec(QStringLiteral("SELECT item_id, item_value, check_YC, value_memo FROM "
                                           "fz_ch_checkTable_Ledger WHERE out_id = '2601' AND item_id IN "
                                           "('10000003', '10000004') ORDER BY item_id"));
    QStringList stored;
    while (q.next())
        stored << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString()}
                      .join(u'|');
    EXPECT_EQ(stored, (QStringList{"10000003|1e999|0|", "10000004|-1e999|0|"}));
}

TEST_P(ResultEntryWindowTest, ASaveOnALostConnectionShowsItsMessageAndKeepsWhatWasTyped) {
    lookUp(QStringLiteral("TJ2601"));
    const int r = rowOf(QStringLiteral("10000003"));
    ASSERT_GE(r, 3);
    pick(r)->Editor()->setText(QStringLiteral("150"));
    for (const char* name : {"TxtCheck_Dr", "TxtCheck_Oper"})
        w_->Combo(QString::fromLatin1(name))->setText(QStringLiteral("张医生"));
    w_->Pages()->setCurrentIndex(1);
    w_->Pages()->TxtCheck_ZJ()->setPlainText(QStringLiteral("未存的总结"));
    App().CnServer->Close();
    // The chief save, then the submit.
    for (const char* button : {"CmdKsSave", "CmdSave"}) {
        SCOPED_TRACE(button);
        messages_.clear();
        w_->Button(QString::fromLatin1(button))->click();
        ASSERT_EQ(messages_.size(), 2u);
        EXPECT_EQ(messages_[0].icon, ui::Icon::Question);
        EXPECT_TRUE(messages_[1].text.startsWith(QStringLiteral("存储失败！")));
        EXPECT_EQ(messages_[1].icon, ui::Icon::Critical);
        EXPECT_EQ(App().TransLevel, 0);
        EXPECT_EQ(w_->mOut_id, QStringLiteral("2601"));
        EXPECT_EQ(w_->Pages()->TxtCheck_ZJ()->toPlainText(), QStringLiteral("未存的总结"));
        EXPECT_EQ(cell(r, "item_value"), QStringLiteral("150"));
        EXPECT_EQ(marked(), 1);
    }
}

TEST_P(ResultEntryWindowTest, AValueListThatCannotBeReadAfterTheCommitLeavesTheSaveDone) {
    lookUp(QStringLiteral("TJ2601"));
    controls::KXComboBoxGridA* dr = w_->Combo(QStringLiteral("TxtCheck_Dr"));
    dr->setText(QStringLiteral("张医生"));
    // The department save writes no value here; the value list read after its commit fails.
    cn().Execute(QStringLiteral("ALTER TABLE fz_ch_CheckItem_value RENAME TO gone_values"));
    w_->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("错误！")));
    EXPECT_EQ(messages_[1].text, QStringLiteral("内科体检记录提交完成！\n\r体检科室为：内科"));
    // The doctor the box shows, not the one the department's row named before.
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT Check_oper_id FROM fz_ch_CheckKsTable WHERE out_id = '2601'"))
            .toString(),
        QStringLiteral("1001"));
}

TEST_P(ResultEntryWindowTest, AMissAFinishedExaminationAndTheRebuildEmptyThePanes) {
    lookUp(QStringLiteral("2602"));
    ASSERT_EQ(w_->mOut_id, QStringLiteral("2602"));
    EXPECT_EQ(filled(), 4);
    w_->Pages()->TxtCheck_ZJ()->setPlainText(QStringLiteral("小结"));

    // Finished: the header shows it, nothing of the previous examinee stays.
    lookUp(QStringLiteral("2601"));
    cn().Execute(QStringLiteral("UPDATE fz_ch_CheckTable SET Check_Over = '1' WHERE out_id = '2601'"));
    lookUp(QStringLiteral("2602"));
    messages_.clear();
    lookUp(QStringLiteral("2601"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("检查体检报告已经完成!"));
    EXPECT_TRUE(w_->mOut_id.isEmpty());
    EXPECT_EQ(qobject_cast<controls::KXText*>(w_->Ctl(QStringLiteral("Txt_Buyer")))->Text(),
              QStringLiteral("李强"));
    EXPECT_EQ(filled(), 0);
    EXPECT_TRUE(w_->Pages()->TxtCheck_ZJ()->toPlainText().isEmpty());

    // The rebuild asks first, then refuses without an examinee.
    messages_.clear();
    answer_ = ui::AnswerCancel;
    w_->Button(QStringLiteral("CmdItemRefresh"))->click();
    answer_ = ui::AnswerOk;
    w_->Button(QStringLiteral("CmdItemRefresh"))->click();
    ASSERT_EQ(messages_.size(), 3u);
    EXPECT_EQ(messages_[0].icon, ui::Icon::Question);
    EXPECT_EQ(messages_[0].defaultAnswer, ui::AnswerCancel);
    EXPECT_EQ(messages_[2].text, QStringLiteral("您没有确定体检号！\n\r请查明体检号！"));

    // A miss empties the header and the grid.
    messages_.clear();
    lookUp(QStringLiteral("2602"));
    lookUp(QStringLiteral("' OR '1'='1"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("未找到体检号：' OR '1'='1"));
    EXPECT_TRUE(w_->mOut_id.isEmpty());
    EXPECT_FALSE(w_->mRecordShown);
    EXPECT_EQ(filled(), 0);
    EXPECT_TRUE(qobject_cast<controls::KXText*>(w_->Ctl(QStringLiteral("Txt_Buyer")))->Text().isEmpty());

    // The rebuild of a shown examinee deletes its record; the next lookup creates it afresh.
    lookUp(QStringLiteral("2602"));
    w_->Button(QStringLiteral("CmdItemRefresh"))->click();
    EXPECT_TRUE(w_->mOut_id.isEmpty());
    EXPECT_EQ(
        cn().Scalar(QStringLiteral("SELECT COUNT(*) FROM fz_ch_CheckTable WHERE out_id = '2602'")).toInt(),
        0);
    EXPECT_EQ(filled(), 0);
    lookUp(QStringLiteral("2602"));
    EXPECT_EQ(filled(), 4);
}

TEST_P(ResultEntryWindowTest, TheScrollFillWritesEachLineOnceAndPutsTheHandlingBack) {
    for (int i = 0; i < 250; ++i) {
        const QString item = QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0'));
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem (item_id, item_name, item_office, Log_out) "
                                    "VALUES (?, ?, '10000001', 1)"),
                     {item, item});
    }
    for (const int lines : {0, 98, 99, 250}) {
        SCOPED_TRACE(lines);
        const QString out = QStringLiteral("77%1").arg(lines);
        cn().Execute(QStringLiteral("INSERT INTO fz_med_out (out_id, Buyer, check_gender_id, recipe_source) "
                                    "VALUES (?, '多项', '0', '1')"),
                     {out});
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckTable (Check_id, out_id) VALUES (?, ?)"),
                     {out, out});
        for (int i = 0; i < lines; ++i) {
            const QString item = QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0'));
            cn().Execute(QStringLiteral("INSERT INTO fz_ch_checkTable_Ledger (Check_id, out_id, item_id) "
                                        "VALUES (?, ?, ?)"),
                         {out, out, item});
        }
        lookUp(out);
        ASSERT_EQ(w_->mOut_id, out);
        EXPECT_EQ(g().Rows(), lines ? lines + 3 : 10);
        EXPECT_EQ(filled(), std::min(lines, 98));
        for (int top = 3; top < g().Rows(); top += 40)
            emit g().AfterScroll(3, 2, top, 2);
        EXPECT_EQ(filled(), lines);
        QSet<QString> seen;
        for (int r = services::kFirstDataRow; r < g().Rows(); ++r)
            if (!cell(r, "Item_Id").isEmpty()) {
                EXPECT_EQ(cell(r, "Item_Id"), QStringLiteral("L%1").arg(r - 3, 4, 10, QLatin1Char('0')));
                seen.insert(cell(r, "Item_Id"));
            }
        EXPECT_EQ(seen.size(), lines);
        EXPECT_EQ(marked(), 0);
        EXPECT_TRUE(w_->mRecordShown);
        EXPECT_TRUE(w_->Pages()->Controller(0)->Grid_Allow_Edit());
    }
    // A fill that fails still puts the handling back.
    messages_.clear();
    w_->Pages()->List(0)->SetBeforeScrollFill([] { throw std::runtime_error("lost"); });
    emit g().AfterScroll(3, 2, 10, 2);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("错误！")));
    EXPECT_TRUE(w_->mRecordShown);
    EXPECT_TRUE(w_->Pages()->Controller(0)->Grid_Allow_Edit());
    w_->Pages()->List(0)->SetBeforeScrollFill({});
}

TEST_P(ResultEntryWindowTest, ThePickerListsTheValuesOfTheRowsItem) {
    lookUp(QStringLiteral("2601"));
    const int r = rowOf(QStringLiteral("10000003"));
    ASSERT_GE(r, 3);
    cn().Execute(QStringLiteral("DELETE FROM fz_ch_CheckItem_value WHERE item_id = '10000003'"));
    for (const char* v : {"正常", "偏高", "*%'"})
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem_value (item_id, item_value, py, log_out) "
                                    "VALUES ('10000003', ?, 'ZC', 0)"),
                     {QString::fromUtf8(v)});
    w_->mRstItemValue()->Requery();
    results::Cmb_item_value* picker = pick(r);
    db::Recordset& values = *w_->mRstItemValue();
    auto listed = [&] {
        QStringList out;
        for (int i = 0; i < values.RecordCount(); ++i)
            out << values.cell(i, values.FieldIndex(QStringLiteral("名称"))).toString();
        return out;
    };
    picker->Editor()->setText(QStringLiteral("偏"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("偏高")});
    picker->Editor()->setText(QStringLiteral("zc"));
    EXPECT_EQ(listed().size(), 3);
    picker->Editor()->setText(QStringLiteral("*%'"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("*%'")});
    picker->Editor()->setText(QStringLiteral("无此值"));
    EXPECT_EQ(listed().size(), 3);
    // A value taken from the list goes into the cell as it is.
    picker->OpenList();
    EXPECT_EQ(listed().size(), 3);
    picker->TakeRow(int(listed().indexOf(QStringLiteral("偏高"))));
    EXPECT_EQ(cell(r, "item_value"), QStringLiteral("偏高"));
    // Esc is dropped and leaves the picker open; Down opens the list and then moves in it.
    pick(r);
    QTest::keyClick(picker->Editor(), Qt::Key_Escape);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(picker->ListOpen());
    QTest::keyClick(picker->Editor(), Qt::Key_Down);
    EXPECT_TRUE(picker->ListOpen());
    QTest::keyClick(picker->Editor(), Qt::Key_Down);
    EXPECT_TRUE(picker->ListOpen());
    // Moving on hides it.
    w_->mGrid_Setup_GridA_GridChildControlVisible();
    EXPECT_FALSE(picker->ListOpen());
    EXPECT_FALSE(picker->isVisible());
}

// The picker's button opens and closes its list; Down and Up highlight a value there and Enter takes it,
// then moves on as before once the list is closed.
TEST_P(ResultEntryWindowTest, ThePickersButtonOpensItsListAndAHighlightedValueIsTakenByEnter) {
    QApplication::setActiveWindow(w_.get());
    lookUp(QStringLiteral("2601"));
    const int r = rowOf(QStringLiteral("10000003"));
    ASSERT_GE(r, 3);
    cn().Execute(QStringLiteral("DELETE FROM fz_ch_CheckItem_value WHERE item_id = '10000003'"));
    for (const char* v : {"正常", "偏高"})
        cn().Execute(QStringLiteral("INSERT INTO fz_ch_CheckItem_value (item_id, item_value, py, log_out) "
                                    "VALUES ('10000003', ?, 'ZC', 0)"),
                     {QString::fromUtf8(v)});
    w_->mRstItemValue()->Requery();
    results::Cmb_item_value* picker = pick(r);
    ASSERT_TRUE(picker->DropButton()->isVisible());
    EXPECT_EQ(picker->DropButton()->focusPolicy(), Qt::NoFocus);
    picker->DropButton()->click();
    EXPECT_TRUE(picker->ListOpen());
    picker->DropButton()->click();
    EXPECT_FALSE(picker->ListOpen());
    picker->DropButton()->click();
    db::Recordset& values = *w_->mRstItemValue();
    auto listed = [&](int row) {
        return values.cell(row, values.FieldIndex(QStringLiteral("名称"))).toString();
    };
    QTest::keyClick(picker->Editor(), Qt::Key_Down);
    QTest::keyClick(picker->Editor(), Qt::Key_Down);
    QTest::keyClick(picker->Editor(), Qt::Key_Up);
    EXPECT_TRUE(picker->isVisible());
    ASSERT_EQ(picker->HighlightedRow(), 0);
    QTest::keyClick(picker->Editor(), Qt::Key_Return);
    EXPECT_FALSE(picker->ListOpen());
    EXPECT_EQ(picker->Text(), listed(0));
    EXPECT_EQ(cell(r, "item_value"), listed(0));
    EXPECT_EQ(g().TextMatrix(r, services::kMarkCol), QStringLiteral("-"));
    // With the list closed, Up moves on as before.
    QTest::keyClick(picker->Editor(), Qt::Key_Up);
    EXPECT_FALSE(picker->isVisible());
}

// A doctor types row after row: Enter after a result moves to the next row's result, whose picker opens
// there; the number box at the top never receives what is typed next. After the last row the focus stays
// in the grid, as Tab from the picker leaves it there.
TEST_P(ResultEntryWindowTest, EnterAfterAResultMovesToTheNextRowsResult) {
    QApplication::setActiveWindow(w_.get());
    lookUp(QStringLiteral("2601"));
    auto* number = qobject_cast<controls::KXText*>(w_->Ctl(QStringLiteral("Txt_DjNo")));
    const int first = services::kFirstDataRow, last = first + filled() - 1;
    ASSERT_GT(last, first);
    results::Cmb_item_value* picker = pick(first);
    ASSERT_TRUE(picker->Editor()->hasFocus());
    for (int r = first; r <= last; ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(g().Row(), r);
        QTest::keyClicks(picker->Editor(), QString::number(100 + r));
        QTest::keyClick(picker->Editor(), Qt::Key_Return);
        EXPECT_EQ(cell(r, "item_value"), QString::number(100 + r));
        if (r < last) {
            EXPECT_TRUE(picker->isVisible());
            EXPECT_TRUE(picker->Editor()->hasFocus());
        }
    }
    EXPECT_EQ(g().Row(), last);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(g().hasFocus());
    EXPECT_EQ(number->Text(), QStringLiteral("2601"));
    EXPECT_EQ(marked(), last - first + 1);
    EXPECT_TRUE(messages_.empty());

    // The other keys that leave the picker as Tab does leave it for the grid, on the same row.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } keys[] = {{Qt::Key_Tab, Qt::NoModifier},
                {Qt::Key_Up, Qt::NoModifier},
                {Qt::Key_Right, Qt::NoModifier},
                {Qt::Key_Down, Qt::ShiftModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(int(k.key));
        picker = pick(first + 1);
        ASSERT_TRUE(picker->Editor()->hasFocus());
        picker->Editor()->end(false);
        QTest::keyClick(picker->Editor(), k.key, k.mods);
        EXPECT_TRUE(g().hasFocus());
        EXPECT_EQ(g().Row(), first + 1);
        EXPECT_FALSE(picker->isVisible());
    }
}

// Tab into the result grid with no cell of it current shows its first result cell; a character typed there
// opens the picker with that character, F2 opens it on the text there, and the arrows move from cell to
// cell, onto a memo cell whose editor Esc closes and a typed letter opens again. Tab then leaves the grid.
TEST_P(ResultEntryWindowTest, TheResultGridIsEnteredByTabAndTypedIntoByItsKeys) {
    ASSERT_NO_FATAL_FAILURE(tabIntoTheGrid());
    const int first = services::kFirstDataRow;
    const int value = g().ColIndex(QStringLiteral("item_value"));
    const int memo = g().ColIndex(QStringLiteral("value_memo"));
    results::Cmb_item_value* picker = w_->Picker();
    auto focused = [] { return QApplication::focusWidget(); };
    EXPECT_EQ(g().Row(), first);
    EXPECT_EQ(g().Col(), value);
    EXPECT_TRUE(g().IsSelected(first));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(marked(), 0);

    QTest::keyClick(&g(), Qt::Key_9);
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(focused(), picker->Editor());
    QTest::keyClick(focused(), Qt::Key_8);
    EXPECT_EQ(picker->Text(), QStringLiteral("98"));
    EXPECT_EQ(cell(first, "item_value"), QStringLiteral("98"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), &g());
    EXPECT_FALSE(picker->isVisible());
    // F2 opens the picker on the text there, selected.
    QTest::keyClick(&g(), Qt::Key_F2);
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->Editor()->selectedText(), QStringLiteral("98"));
    QTest::keyClick(focused(), Qt::Key_Up);
    ASSERT_EQ(focused(), &g());

    // Right walks to the memo (the picker of the value cell passed on the way opens and is left by Right
    // at its end), whose editor opens on arrival.
    ASSERT_NO_FATAL_FAILURE(rightTo(memo));
    ASSERT_TRUE(g().IsEditing());
    QTest::keyClick(focused(), Qt::Key_Escape);
    ASSERT_FALSE(g().IsEditing());
    ASSERT_EQ(focused(), &g());
    QTest::keyClick(&g(), Qt::Key_O);
    ASSERT_TRUE(g().IsEditing());
    QTest::keyClick(focused(), Qt::Key_K);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(cell(first, "value_memo"), QStringLiteral("ok"));
    // Down moves to the next row.
    g().SetCol(g().ColIndex(QStringLiteral("Item_Name")));
    g().setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&g(), Qt::Key_Down);
    EXPECT_EQ(g().Row(), first + 1);
    // A letter on a cell that cannot be edited opens nothing; Tab leaves the grid.
    QTest::keyClick(&g(), Qt::Key_A);
    EXPECT_FALSE(g().IsEditing());
    EXPECT_FALSE(picker->isVisible());
    QTest::keyClick(&g(), Qt::Key_Tab);
    EXPECT_NE(focused(), &g());
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(messages_.empty());
}

// A result typed through an input method (how Chinese is typed) arrives as committed text: on the result
// cell it opens the value picker with the text, on the memo cell the grid's editor, as typed keys do.
TEST_P(ResultEntryWindowTest, TextAnInputMethodCommitsStartsTheResultCells) {
    ASSERT_NO_FATAL_FAILURE(tabIntoTheGrid());
    const int first = services::kFirstDataRow;
    const int value = g().ColIndex(QStringLiteral("item_value"));
    const int memo = g().ColIndex(QStringLiteral("value_memo"));
    results::Cmb_item_value* picker = w_->Picker();
    const auto commit = [](QWidget* to, const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(to, &e);
    };
    auto focused = [] { return QApplication::focusWidget(); };
    // The grid entered by Tab: the first result cell current, its picker closed.
    ASSERT_EQ(g().Col(), value);
    ASSERT_FALSE(picker->isVisible());
    commit(&g(), QStringLiteral("阴性"));
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(focused(), picker->Editor());
    EXPECT_EQ(picker->Text(), QStringLiteral("阴性"));
    EXPECT_EQ(cell(first, "item_value"), QStringLiteral("阴性"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), &g());

    // The memo cell with its editor closed.
    ASSERT_NO_FATAL_FAILURE(rightTo(memo));
    QTest::keyClick(focused(), Qt::Key_Escape);
    ASSERT_FALSE(g().IsEditing());
    ASSERT_EQ(focused(), &g());
    commit(&g(), QStringLiteral("正常"));
    ASSERT_TRUE(g().IsEditing());
    EXPECT_EQ(g().EditText(), QStringLiteral("正常"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(cell(first, "value_memo"), QStringLiteral("正常"));
    EXPECT_TRUE(messages_.empty());
}

// The inquiry grids by the keyboard: Tab reaches each, its input row's name cell is current, a character
// typed there opens the name editor with it, and leaving the editor by Tab gives the grid back.
TEST_P(ResultEntryWindowTest, TheInquiryGridsAreReachedByTabAndTypedInto) {
    QApplication::setActiveWindow(w_.get());
    lookUp(QStringLiteral("2601"));
    w_->Pages()->setCurrentIndex(2);
    auto focused = [] { return QApplication::focusWidget(); };
    for (const AskGrid& t : kAskGrids) {
        SCOPED_TRACE(t.combo);
        grid::FlexGrid& ask = *(t.index == 1 ? w_->Pages()->GridDepStock() : w_->Pages()->Grid_Ask_Status());
        w_->Combo(QStringLiteral("Cmb_Ask_oper"))->input()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 40 && focused() != &ask; ++i)
            QTest::keyClick(focused(), Qt::Key_Tab);
        ASSERT_EQ(focused(), &ask);
        EXPECT_EQ(ask.Row(), ask.Rows() - 1);
        // Its current row shows, selected and in view.
        EXPECT_TRUE(ask.IsSelected(ask.Row()));
        EXPECT_GE(ask.Row(), ask.TopRow());
        EXPECT_LE(ask.Row(), ask.BottomRow());
        EXPECT_EQ(ask.Col(), ask.ColIndex(QString::fromLatin1(t.nameKey)));
        controls::KXComboBoxGridA* box = w_->Combo(QString::fromLatin1(t.combo));
        EXPECT_FALSE(box->isVisible());
        QTest::keyClick(&ask, Qt::Key_X);
        ASSERT_TRUE(box->isVisible());
        EXPECT_TRUE(box->isAncestorOf(focused()));
        EXPECT_EQ(ask.TextMatrix(ask.Row(), ask.Col()), QStringLiteral("x"));
        QTest::keyClick(focused(), Qt::Key_Tab);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(focused(), &ask);
    }
    EXPECT_TRUE(messages_.empty());
}

// A click on a box beside an inquiry grid while a name is being typed in the grid's row puts the focus in
// that box: the grid's editor closes keeping the name, and what is typed next goes into the box, not into
// the row.
TEST_P(ResultEntryWindowTest, AClickOnABoxBesideAnInquiryGridLeavesTheFocusInTheBox) {
    QApplication::setActiveWindow(w_.get());
    lookUp(QStringLiteral("2601"));
    w_->Pages()->setCurrentIndex(2);
    auto focused = [] { return QApplication::focusWidget(); };
    QTextEdit* history = w_->Pages()->TxtCheck_JW();
    for (const AskGrid& t : kAskGrids) {
        SCOPED_TRACE(t.combo);
        grid::FlexGrid& ask = *(t.index == 1 ? w_->Pages()->GridDepStock() : w_->Pages()->Grid_Ask_Status());
        ask.setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focused(), &ask);
        ASSERT_EQ(ask.Col(), ask.ColIndex(QString::fromLatin1(t.nameKey)));
        QTest::keyClick(&ask, Qt::Key_X);
        controls::KXComboBoxGridA* box = w_->Combo(QString::fromLatin1(t.combo));
        ASSERT_TRUE(box->isVisible());
        box->setText(QString::fromUtf8(t.name));
        QTest::mouseClick(history->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(focused(), history);
        QTest::keyClicks(focused(), QStringLiteral("ok"));
        EXPECT_EQ(ask.TextMatrix(ask.Row(), ask.Col()), QString::fromUtf8(t.name));
        EXPECT_EQ(history->toPlainText(), QStringLiteral("ok"));
        history->clear();
    }
}

// The chief examination page by the keyboard: Tab from the chief doctor reaches both texts, typing goes into
// them, and Tab leaves each for the next box instead of going into it as a tab.
TEST_P(ResultEntryWindowTest, TheChiefPagesTextsAreReachedAndLeftByTab) {
    QApplication::setActiveWindow(w_.get());
    lookUp(QStringLiteral("2601"));
    w_->Pages()->setCurrentIndex(1);
    w_->Combo(QStringLiteral("TxtCheck_Oper"))->input()->setFocus(Qt::TabFocusReason);
    auto focused = [] { return QApplication::focusWidget(); };
    for (QTextEdit* text : {w_->Pages()->TxtCheck_ZJ(), w_->Pages()->TxtCheck_JY()}) {
        SCOPED_TRACE(text->objectName().toStdString());
        for (int i = 0; i < 12 && focused() != text; ++i)
            QTest::keyClick(focused(), Qt::Key_Tab);
        ASSERT_EQ(focused(), text);
        QTest::keyClicks(text, QStringLiteral("ok"));
        QTest::keyClick(text, Qt::Key_Tab);
        EXPECT_EQ(text->toPlainText(), QStringLiteral("ok"));
        EXPECT_NE(focused(), text);
    }
}

// A look-up, or another department's rows, would replace results typed and not saved: the window asks
// first, and No keeps them with the examinee on screen.
TEST_P(ResultEntryWindowTest, ALookUpAsksBeforeDroppingTypedResults) {
    QApplication::setActiveWindow(w_.get());
    lookUp(QStringLiteral("2601"));
    const int r = rowOf(QStringLiteral("10000003"));
    ASSERT_GE(r, 3);
    QTest::keyClicks(pick(r)->Editor(), QStringLiteral("172"));
    ASSERT_EQ(marked(), 1);

    answer_ = ui::AnswerNo;
    lookUp(QStringLiteral("65"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(messages_[0].defaultAnswer, ui::AnswerNo);
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("尚未保存")));
    EXPECT_EQ(w_->mOut_id, QStringLiteral("2601"));
    EXPECT_EQ(cell(r, "item_value"), QStringLiteral("172"));
    EXPECT_EQ(marked(), 1);
    EXPECT_TRUE(g().hasFocus());
    w_->Button(QStringLiteral("CmdOfficeOK"))->click();
    EXPECT_EQ(messages_.size(), 2u);
    EXPECT_EQ(cell(r, "item_value"), QStringLiteral("172"));

    answer_ = ui::AnswerYes;
    lookUp(QStringLiteral("65"));
    ASSERT_EQ(messages_.size(), 4u);
    EXPECT_EQ(messages_[3].text, QStringLiteral("未找到体检号：65"));
    EXPECT_EQ(filled(), 0);
    // With nothing typed the look-up asks nothing.
    lookUp(QStringLiteral("2601"));
    EXPECT_EQ(messages_.size(), 4u);
    EXPECT_EQ(w_->mOut_id, QStringLiteral("2601"));
}

// The list opened by the picker's button closes as any drop-down list does: by Esc (the picker stays, with
// its text), by a click elsewhere, and with the page or the window that it lies over; a click in the list
// itself keeps it open.
TEST_P(ResultEntryWindowTest, ThePickersListClosesAsAnyDropDownList) {
    QApplication::setActiveWindow(w_.get());
    lookUp(QStringLiteral("2601"));
    const int r = rowOf(QStringLiteral("10000003"));
    ASSERT_GE(r, 3);
    auto* caption = w_->findChild<QLabel*>(QStringLiteral("ContCapIma0"));
    ASSERT_NE(caption, nullptr);
    QWidget other;
    const struct {
        const char* how;
        std::function<void(results::Cmb_item_value*)> act;
    } cases[] = {
        {"Esc", [](results::Cmb_item_value* p) { QTest::keyClick(p->Editor(), Qt::Key_Escape); }},
        {"a click elsewhere", [&](results::Cmb_item_value*) { QTest::mouseClick(caption, Qt::LeftButton); }},
        {"a click in the box's text",
         [](results::Cmb_item_value* p) { QTest::mouseClick(p->Editor(), Qt::LeftButton); }},
        {"the page changing",
         [&](results::Cmb_item_value*) {
             w_->Pages()->setCurrentIndex(1);
             w_->Pages()->setCurrentIndex(0);
         }},
        {"the window hidden and shown again",
         [&](results::Cmb_item_value*) {
             w_->hide();
             w_->show();
         }},
        {"another window coming to the front",
         [&](results::Cmb_item_value*) {
             other.show();
             QApplication::setActiveWindow(&other);
             other.hide();
             QApplication::setActiveWindow(w_.get());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QApplication::setActiveWindow(w_.get());
        results::Cmb_item_value* picker = pick(r);
        const QString text = picker->Text();
        // Opened by its arrow, the picker keeps the focus.
        QTest::mouseClick(picker->DropButton(), Qt::LeftButton);
        ASSERT_TRUE(picker->ListOpen());
        ASSERT_TRUE(picker->Editor()->hasFocus());
        // A click on the list's own ground leaves it open, and the picker with the focus.
        QWidget* list = picker->ListView()->parentWidget();
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 2, list->height() - 2));
        ASSERT_TRUE(picker->ListOpen());
        ASSERT_TRUE(picker->isVisible());
        EXPECT_TRUE(picker->Editor()->hasFocus());
        c.act(picker);

        EXPECT_FALSE(picker->ListOpen());
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(picker->Text(), text);
    }
    // Esc leaves the picker over its cell; with the list closed it is dropped as before.
    QApplication::setActiveWindow(w_.get());
    results::Cmb_item_value* picker = pick(r);
    QTest::mouseClick(picker->DropButton(), Qt::LeftButton);
    QTest::keyClick(picker->Editor(), Qt::Key_Escape);
    EXPECT_TRUE(picker->isVisible());
    QTest::keyClick(picker->Editor(), Qt::Key_Escape);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(picker->ListOpen());
    // The button still opens a closed list and closes an open one.
    QTest::mouseClick(picker->DropButton(), Qt::LeftButton);
    EXPECT_TRUE(picker->ListOpen());
    QTest::mouseClick(picker->DropButton(), Qt::LeftButton);
    EXPECT_FALSE(picker->ListOpen());
}

// The department box takes a department of its list only: typing reaches it not.
TEST_P(ResultEntryWindowTest, TheDepartmentBoxTakesNoTypedText) {
    controls::KXComboBoxGridA* office = w_->Combo(QStringLiteral("TxtCheck_office"));
    QTest::keyClicks(office->input(), QStringLiteral("abc"));
    QTest::keyClick(office->input(), Qt::Key_Backspace);
    EXPECT_EQ(office->Value(), QStringLiteral("内科"));
    EXPECT_EQ(w_->mOffice_id, QStringLiteral("10000001"));
}

// A summary diagnosis without advice text still begins its line in the advice: the box gains the CR.
TEST_P(ResultEntryWindowTest, ADiagnosisWithoutAdviceAddsTheLineBreakAlone) {
    cn().Execute(QStringLiteral("UPDATE fz_ch_checkBz SET Jy_info = '' WHERE item_id = '10000004'"));
    w_.reset();
    w_ = std::make_unique<Frm_CheckJL>(nullptr, shell::FrameTraits{});
    w_->show();
    lookUp(QStringLiteral("2601"));
    QTextEdit* advice = w_->Pages()->TxtCheck_JY();
    auto* add = w_->Pages()->findChild<QPushButton*>(QStringLiteral("CmdCheckBzZJ"));
    controls::KXComboBoxGridA* box = w_->Combo(QStringLiteral("TxtCheckZjBz"));
    const struct {
        const char* before;
        const char* name;
        const char* after;
    } cases[] = {
        {"甲", "超重", "甲\n"},
        {"", "超重", ""},
        {"", "高血压", "低盐饮食，规律服药，定期监测血压。"},
        {"甲", "高血压", "甲\n低盐饮食，规律服药，定期监测血压。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        w_->Pages()->ListCheckZjBz()->Clear();
        advice->setPlainText(QString::fromUtf8(c.before));
        box->setText(QString::fromUtf8(c.name));
        add->click();
        EXPECT_EQ(advice->toPlainText(), QString::fromUtf8(c.after));
    }
}

TEST_P(ResultEntryWindowTest, TheUnloadSavesEveryLayoutItCanAndReportsTheOneItCannot) {
    const int c = g().ColIndex(QStringLiteral("Item_Name"));
    g().SetColWidth(c, 2345);
    // The past-disease grid's layout rows went away under the window: its save cannot write them.
    grid::FlexGrid& dep = *w_->Pages()->GridDepStock();
    dep.SetColWidth(dep.ColIndex(QStringLiteral("Check_Unit")), 2222);
    App().CnASysSetup->Execute(QStringLiteral("DELETE FROM TabFieldSetup WHERE FrmName = 'Frm_CheckJL' AND "
                                              "frmcont = 'GridDepStock'"));
    w_->Unload();
    w_.reset();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].text.startsWith(QStringLiteral("保存设置失败！")));
    EXPECT_EQ(messages_[0].title, QStringLiteral("表格设置"));
    EXPECT_EQ(
        App()
            .CnASysSetup
            ->Scalar(QStringLiteral("SELECT FiledLong FROM TabFieldSetup WHERE FrmName = 'Frm_CheckJL' AND "
                                    "frmcont = 'GridData' AND FiledName = 'Item_Name'"))
            .toInt(),
        2345);
}

TEST_P(ResultEntryWindowTest, EveryLookupBoxFiltersByItsTypedTextAndKeepsTheCodeOfTheNamedRow) {
    controls::KXComboBoxGridA* dr = w_->Combo(QStringLiteral("TxtCheck_Dr"));
    db::Recordset& doctors = *w_->DictionaryList(QStringLiteral("TxtCheck_Dr"));
    const int all = doctors.RecordCount();
    ASSERT_GE(all, 3);
    dr->setText(QStringLiteral(" zys "));
    EXPECT_EQ(doctors.RecordCount(), 1);
    dr->setText(QStringLiteral("' OR '1'='1"));
    EXPECT_EQ(doctors.RecordCount(), 0);
    dr->setText(QStringLiteral("*"));
    EXPECT_EQ(doctors.RecordCount(), 0);
    focus(dr, QEvent::FocusIn);
    EXPECT_EQ(doctors.RecordCount(), all);
    dr->setText(QStringLiteral("张医生"));
    focus(dr, QEvent::FocusOut);
    EXPECT_EQ(dr->Tag(), QStringLiteral("1001"));
    // A text that names no row writes no code, not the one chosen before.
    dr->setText(QStringLiteral("张医"));
    focus(dr, QEvent::FocusOut);
    EXPECT_TRUE(dr->Tag().isEmpty());
    // Every combo reads its own record set: the chief doctor's list is not filtered by the department's.
    EXPECT_NE(w_->DictionaryList(QStringLiteral("TxtCheck_Oper")), &doctors);
    dr->setText(QStringLiteral("zys"));
    EXPECT_EQ(w_->DictionaryList(QStringLiteral("TxtCheck_Oper"))->RecordCount(), all);

    // The department box takes the code on leaving; the rows wait for "&K".
    lookUp(QStringLiteral("2602"));
    EXPECT_EQ(filled(), 4);
    controls::KXComboBoxGridA* office = w_->Combo(QStringLiteral("TxtCheck_office"));
    office->setText(QStringLiteral("外科"));
    focus(office, QEvent::FocusOut);
    EXPECT_EQ(w_->mOffice_id, QStringLiteral("10000002"));
    EXPECT_EQ(filled(), 4);
    w_->Button(QStringLiteral("CmdOfficeOK"))->click();
    EXPECT_EQ(filled(), 1);
    EXPECT_EQ(cell(3, "Item_Id"), QStringLiteral("10000010"));
    EXPECT_TRUE(w_->mRecordShown);
}

} // namespace

CHECK_ON_ENGINES(ResultEntryWindowTest);
