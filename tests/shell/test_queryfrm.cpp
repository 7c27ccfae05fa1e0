#include "controls/query/KXQuery.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace shell;

namespace {

// Runs the dialog's protocol with a user who does `act` once it is shown.
bool askWith(const std::function<void(Frm_QueryA&)>& act) {
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Frm_QueryA*>(w); d && d->isVisible()) act(*d);
    });
    return Frm_QueryA::Ask(nullptr, {{QStringLiteral("名称"), QStringLiteral("dr_name"), QStringLiteral("C"), {}, {}},
                                     {QStringLiteral("代码"), QStringLiteral("dr_id"), QStringLiteral("C"), {}, {}}});
}

void choose(QComboBox* list, const QString& caption) { list->setCurrentIndex(list->findText(caption)); }

TEST(QueryDialog, OkCancelAndCloseBox) {
    App() = ProcessValues();
    App().ServerDate = QStringLiteral("2012-04-05 ");

    // OK with no row: an empty condition, and QueryOk.
    EXPECT_TRUE(askWith([](Frm_QueryA& d) { d.Command3_Click(); }));
    EXPECT_TRUE(App().QueryWhere.isEmpty());
    EXPECT_EQ(App().QueryText, QString());

    // A filled row: the condition binds the typed value.
    EXPECT_TRUE(askWith([](Frm_QueryA& d) {
        EXPECT_EQ(d.KXQuery1()->ToDate(), QDate(2012, 4, 5));
        EXPECT_EQ(d.KXQuery1()->DateFormat(), QStringLiteral("YYYYMMDD"));
        choose(d.KXQuery1()->cont_field(0), QStringLiteral("代码"));
        choose(d.KXQuery1()->cont_comp(0), QStringLiteral("等于"));
        d.KXQuery1()->CONT_VALUE(0)->setText(QStringLiteral("6385' OR 1=1"));
        d.Command3_Click();
    }));
    EXPECT_TRUE(App().QueryWhere.sql.contains(QStringLiteral("dr_id")));
    EXPECT_FALSE(App().QueryWhere.sql.contains(QStringLiteral("6385")));
    EXPECT_TRUE(App().QueryWhere.values.contains(QStringLiteral("6385' OR 1=1")));
    const QString text = App().QueryText;
    EXPECT_FALSE(text.isEmpty());

    // Cancel: QueryWhere stays as the caller emptied it, QueryText keeps the earlier query's.
    EXPECT_FALSE(askWith([](Frm_QueryA& d) { d.Command4_Click(); }));
    EXPECT_TRUE(App().QueryWhere.isEmpty());
    EXPECT_EQ(App().QueryText, text);

    // The close box counts as cancel.
    EXPECT_FALSE(askWith([](Frm_QueryA& d) { d.close(); }));
    EXPECT_FALSE(App().QueryOk);

    // Two queries in a row start from empty rows.
    EXPECT_TRUE(askWith([](Frm_QueryA& d) {
        EXPECT_EQ(d.KXQuery1()->cont_field(0)->currentIndex() <= 0, true);
        d.Command3_Click();
    }));
    App() = ProcessValues();
}

} // namespace
