/*
 * Runs the query dialog the way a user would and checks what Frm_QueryA::Ask gives back. Ask
 * returns only when the dialog is closed, so each test first queues a timer whose action finds the
 * open dialog, fills its row and leaves it. OK gives a condition with its SQL, bound values and
 * sentence; the other ways out give no answer at all. The fixture sets App() afresh for each test,
 * because the dialog takes its day from there.
 */
#include "controls/query/KXQuery.h"
#include "platform/ui/MsgBox.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

using namespace shell;

namespace {

using Answer = std::optional<db::Condition>;

// Runs the dialog's protocol with a user who does `act` once it is shown.
Answer askWith(const std::function<void(Frm_QueryA&)>& act) {
    // Queued before Ask, since Ask blocks; the timer fires once the dialog's event loop runs. act
    // has to close the dialog, or Ask never returns.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Frm_QueryA*>(w); d && d->isVisible()) act(*d);
    });
    return Frm_QueryA::Ask(nullptr,
                           {{QStringLiteral("名称"), QStringLiteral("dr_name"), QStringLiteral("C"), {}, {}},
                            {QStringLiteral("代码"), QStringLiteral("dr_id"), QStringLiteral("C"), {}, {}}});
}

void choose(QComboBox* list, const QString& caption) {
    // A caption missing from the list gives index -1, which clears the choice instead of raising
    // an error.
    list->setCurrentIndex(list->findText(caption));
}

// The user asks for 代码 等于 a hostile text.
void fillRow(Frm_QueryA& d) {
    choose(d.KXQuery1()->cont_field(0), QStringLiteral("代码"));
    choose(d.KXQuery1()->cont_comp(0), QStringLiteral("等于"));
    d.KXQuery1()->CONT_VALUE(0)->setText(QStringLiteral("6385' OR 1=1"));
}

void clickOk(Frm_QueryA& d) {
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
}

class QueryDialog : public ::testing::Test {
protected:
    void SetUp() override {
        App() = ProcessValues();
        // The value carries its trailing blank, as GetServerDate leaves it; the dialog still has
        // to read 2012-04-05 from it.
        App().ServerDate = QStringLiteral("2012-04-05 ");
    }
    void TearDown() override { App() = ProcessValues(); }
};

TEST_F(QueryDialog, OkGivesTheConditionWithItsSentence) {
    // OK with no row: an empty condition, which a list window takes as "no filter".
    Answer a = askWith(clickOk);
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->isEmpty());
    EXPECT_EQ(a->text, QString());

    // A filled row: the condition binds the typed value.
    a = askWith([](Frm_QueryA& d) {
        EXPECT_EQ(d.KXQuery1()->ToDate(), QDate(2012, 4, 5));
        EXPECT_EQ(d.KXQuery1()->DateFormat(), QStringLiteral("YYYYMMDD"));
        fillRow(d);
        clickOk(d);
    });
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->sql.contains(QStringLiteral("dr_id")));
    // The typed text may stand among the values only. Finding 6385 in the SQL would mean that it
    // was pasted in, and the quote in it would end the literal.
    EXPECT_FALSE(a->sql.contains(QStringLiteral("6385")));
    EXPECT_TRUE(a->values.contains(QStringLiteral("6385' OR 1=1")));
    EXPECT_FALSE(a->text.isEmpty());

    // Two queries in a row start from empty rows.
    a = askWith([](Frm_QueryA& d) {
        // Both -1, nothing chosen, and 0, the first entry, count as an untouched row.
        EXPECT_LE(d.KXQuery1()->cont_field(0)->currentIndex(), 0);
        clickOk(d);
    });
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->isEmpty());
}

TEST_F(QueryDialog, ADateThatIsNoDateKeepsTheDialogOpenWithAMessage) {
    std::vector<ui::Message> shown;
    const ui::MsgBoxHook previous = ui::SetMsgBoxHook([&shown](const ui::Message& m) {
        shown.push_back(m);
        return int(ui::AnswerOk);
    });
    bool stillOpen = false;
    // The lambda may refer to the local stillOpen because it runs inside Ask, before this test
    // goes on.
    QTimer::singleShot(0, [&stillOpen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Frm_QueryA*>(w); d && d->isVisible()) {
                choose(d->KXQuery1()->cont_field(0), QStringLiteral("登记日期"));
                choose(d->KXQuery1()->cont_comp(0), QStringLiteral("大于"));
                // February 2012 has 29 days, so this looks like a date but is none.
                d->KXQuery1()->CONT_VALUE(0)->setText(QStringLiteral("2012-02-30"));
                clickOk(*d);
                // The click is handled before clickOk returns, so the refusal can be read off at
                // once: still visible and without a result.
                stillOpen = d->isVisible() && !d->Result();
                // The picker's date is a date: OK takes it.
                d->KXQuery1()->CONT_DATE(0)->setDate(QDate(2012, 2, 29));
                clickOk(*d);
            }
    });
    const Answer a = Frm_QueryA::Ask(
        nullptr, {{QStringLiteral("登记日期"), QStringLiteral("reg_date"), QStringLiteral("D"), {}, {}}});
    // The hook refers to the local list, so it is put back before an assertion can leave the test.
    ui::SetMsgBoxHook(previous);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral("‘登记日期’的比较值不是日期,不能用来查询")))
        << shown[0].text.toStdString();
    ASSERT_TRUE(a.has_value());
    // Later than 2012-02-29 is bound as the next day, 2012-03-01, so no time of day on the 29th
    // counts as later.
    EXPECT_EQ(a->values, (QVariantList{QStringLiteral("2012-03-01")}));
}

TEST_F(QueryDialog, EveryWayOutButOkGivesNothing) {
    // Escape goes to the widget that has the focus, as a real key press would, or to the dialog
    // itself if none has it.
    const struct {
        const char* way;
        std::function<void(Frm_QueryA&)> leave;
    } cases[] = {
        {"取消",
         [](Frm_QueryA& d) {
             QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
         }},
        {"Esc",
         [](Frm_QueryA& d) { QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape); }},
        {"close box", [](Frm_QueryA& d) { d.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // A query that gave a condition just before must not answer for this one.
        ASSERT_TRUE(askWith([](Frm_QueryA& d) {
                        fillRow(d);
                        clickOk(d);
                    }).has_value());
        EXPECT_FALSE(askWith(c.leave).has_value());
        // A filled row left without OK gives nothing either.
        EXPECT_FALSE(askWith([&c](Frm_QueryA& d) {
                         fillRow(d);
                         c.leave(d);
                     }).has_value());
    }
}

} // namespace
