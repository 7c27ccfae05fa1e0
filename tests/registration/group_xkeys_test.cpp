// The group registration window worked by keys that arrive through a real X server: Enter from the check
// type on to the person grid, and persons typed there land in the columns they were typed into.
#include "registration/medstocksell_support.h"
#include "support/XKeys.h"

#include "registration/Frm_CheckGroup.h"

#include <QApplication>
#include <QMdiSubWindow>

namespace {

using namespace medstocksell;
using registration::Frm_CheckGroup;

class GroupXKeysTest : public SignedInTest {
protected:
    // Opened from the menu with 体检团体 and 体检类型 picked as their lists pick them.
    Frm_CheckGroup* openPicked() {
        Frm_CheckGroup* w = openFromMenu();
        if (!w) return nullptr;
        w->Combo(QStringLiteral("Txt_CheckType"))->setTextUnChange(QStringLiteral("职业健康"));
        w->Combo(QStringLiteral("TGH_Yxsdw"))->setTextUnChange(QStringLiteral("一厂"));
        w->Combo(QStringLiteral("TGH_Yxsdw"))->setValueIndex(QStringLiteral("01"));
        return w;
    }
    Frm_CheckGroup* openFromMenu() {
        main().resize(1024, 700);
        main().InvokeMenu(QStringLiteral("Med_CheckGroup"));
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = main().SubWindowOf(QStringLiteral("Frm_CheckGroup"));
        return sub ? qobject_cast<Frm_CheckGroup*>(sub->widget()) : nullptr;
    }
    static QString at(grid::FlexGrid* g, int row, const char* key) {
        return g->TextMatrix(row, g->ColIndex(QLatin1String(key)));
    }
};

// 体检团体 and 体检类型 picked, Enter in 体检类型, then each person's name, sex and age
// typed with Enter after each: every value lands in the column it was typed for, row after row.
TEST_P(GroupXKeysTest, PersonsTypedAfterTheCheckTypeLandInTheirColumns) {
    Frm_CheckGroup* w = openPicked();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* p = w->GridDepStock();
    QLineEdit* type = w->Combo(QStringLiteral("Txt_CheckType"))->input();
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&main()));
        s.Gui([&] { type->setFocus(Qt::OtherFocusReason); });
        ASSERT_TRUE(s.WaitFor([&] { return type->hasFocus(); }));
        ASSERT_TRUE(s.Key(Qt::Key_Return));
        ASSERT_TRUE(s.WaitFor([&] { return p->isAncestorOf(QApplication::focusWidget()) || p->hasFocus(); }));
        const struct { const char *name, *sex, *age; } persons[] = {{"Zhao", "M", "31"}, {"Qian", "F", "42"}};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            // The next person's row opens at its archive number; Enter passes it.
            if (i > 0) {
                ASSERT_TRUE(s.Key(Qt::Key_Return));
            }
            for (const char* value : {persons[i].name, persons[i].sex, persons[i].age}) {
                ASSERT_TRUE(s.Type(QString::fromLatin1(value)));
                ASSERT_TRUE(s.Key(Qt::Key_Return));
            }
            const int row = 3 + i;
            EXPECT_EQ(s.Gui([&] { return at(p, row, "Buyer"); }), QString::fromLatin1(persons[i].name));
            EXPECT_EQ(s.Gui([&] { return at(p, row, "CheckSex"); }), QString::fromLatin1(persons[i].sex));
            EXPECT_EQ(s.Gui([&] { return at(p, row, "NL"); }), QString::fromLatin1(persons[i].age));
            EXPECT_EQ(s.Gui([&] { return at(p, row, "Info_id"); }), QString());
            // The rest of the row is passed by Enter, on to the next person's row.
            for (int k = 0; k < 20 && s.Gui([&] { return p->Row(); }) == row; ++k)
                ASSERT_TRUE(s.Key(Qt::Key_Return));
        }
    });
}

// Chinese composed through the input method, from Enter in 体检类型 on: the first letters open the empty
// row's 姓名 (numbered at once) and show there while composing; what the input method commits lands in the
// cell, for the first person of the group as for the next.
TEST_P(GroupXKeysTest, NamesComposedFromTheCheckTypeOnShowInTheirCellAndLand) {
    Frm_CheckGroup* w = openPicked();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid* p = w->GridDepStock();
    QLineEdit* type = w->Combo(QStringLiteral("Txt_CheckType"))->input();
    QStringList names;
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(&main()));
        s.Gui([&] { type->setFocus(Qt::OtherFocusReason); });
        ASSERT_TRUE(s.WaitFor([&] { return type->hasFocus(); }));
        ASSERT_TRUE(s.Key(Qt::Key_Return));
        ASSERT_TRUE(s.WaitFor([&] { return p->hasFocus(); }));
        ASSERT_TRUE(s.Pinyin());
        for (const char* pinyin : {"zhao", "li"}) {
            SCOPED_TRACE(pinyin);
            const int row = 3 + int(names.size());
            if (row > 3) {
                // The rest of the row is passed by Enter, on to the next person's row and its archive number.
                for (int k = 0; k < 20 && s.Gui([&] { return p->Row(); }) == row - 1; ++k)
                    ASSERT_TRUE(s.Key(Qt::Key_Return));
                ASSERT_TRUE(s.Key(Qt::Key_Return));
            }
            ASSERT_EQ(s.Gui([&] { return p->Row(); }), row);
            ASSERT_EQ(s.Gui([&] { return p->Col(); }),
                      s.Gui([&] { return p->ColIndex(QStringLiteral("Buyer")); }));
            const QString before = s.Committed();
            ASSERT_TRUE(s.Type(QString::fromLatin1(pinyin)));
            EXPECT_EQ(s.Composing(), QString::fromLatin1(pinyin));
            EXPECT_TRUE(s.Gui([&] { return p->IsEditing() && p->Editor()->isVisible(); }))
                << "the letters show in the cell being composed";
            EXPECT_EQ(s.Gui([&] { return at(p, row, "rid"); }), QString::number(row - 2));
            ASSERT_TRUE(s.Key(Qt::Key_Space));
            const QString name = s.Committed().mid(before.size());
            ASSERT_FALSE(name.isEmpty());
            names << name;
            ASSERT_TRUE(s.Key(Qt::Key_Return));
            EXPECT_EQ(s.Gui([&] { return at(p, row, "Buyer"); }), name);
        }
    });
    ASSERT_EQ(names.size(), 2);
}

CHECK_ON_ENGINES(GroupXKeysTest);

} // namespace
