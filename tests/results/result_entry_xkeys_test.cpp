// Result entry worked by keys that arrive through a real X server, on the demo data: the examination number
// typed and looked up, then each result typed and Enter moves on to the next row's; 保存 by its letter. Esc
// while composing over a result or 科室小结 leaves it, and its line, as it was.
#include "desk_support.h"
#include "stored_lines.h"
#include "support/ChooseOnlyXKeys.h"
#include "support/XKeys.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "dictionaries/RegisterWindows.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "results/Cmb_item_value.h"
#include "results/Frm_CheckJL.h"
#include "results/RegisterWindows.h"
#include "results/ResultPages.h"
#include "services/Cls_Grid.h"
#include "services/GridLayout.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/Mdl_RightSet.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextEdit>

using shell::App;

namespace {

class ResultEntryXKeysTest : public desktest::DeskTest {
protected:
    ResultEntryXKeysTest() : DeskTest(testdb::Content::Demo) {}

    // Order 2601 looked up as by its button, the doctor given.
    static void lookUp(results::Frm_CheckJL* w) {
        qobject_cast<controls::KXText*>(w->Ctl(QStringLiteral("Txt_DjNo")))->setText(QStringLiteral("2601"));
        w->Button(QStringLiteral("CmdBmQuery"))->click();
        w->Combo(QStringLiteral("TxtCheck_Dr"))->setText(QStringLiteral("张医生"));
    }
    static int rowOf(grid::FlexGrid& g, const char* item) {
        for (int r = services::kFirstDataRow; r < g.Rows(); ++r)
            if (g.TextMatrix(r, g.ColIndex(QStringLiteral("Item_Id"))) == QLatin1String(item)) return r;
        return -1;
    }
    // The value picker opened on a row's value cell, as a click there opens it.
    static void pick(results::Frm_CheckJL* w, int row) {
        grid::FlexGrid& g = *w->Pages()->GridData();
        g.SetRow(row);
        g.SetCol(g.ColIndex(QStringLiteral("item_value")));
        w->Pages()->Controller(0)->GridEditCell(QStringLiteral("Click"));
    }
    static constexpr const char* kSaved = "内科体检记录提交完成！\n\r体检科室为：内科";
};

// Order 2601: the doctor given, the number typed, Enter twice (to 查询, which looks it up); each result typed
// into the open picker and Enter moves on to the next row's, none left behind; Alt+S stores them all.
TEST_P(ResultEntryXKeysTest, EnterAfterAResultMovesOnToTheNextRowsResult) {
    results::Frm_CheckJL* w = openEntry();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid& grid = *w->Pages()->GridData();
    const auto cell = [&](int row, const char* key) {
        return grid.TextMatrix(row, grid.ColIndex(QString::fromLatin1(key)));
    };
    auto* number = qobject_cast<controls::KXText*>(w->Ctl(QStringLiteral("Txt_DjNo")));
    controls::KXComboBoxGridA* dr = w->Combo(QStringLiteral("TxtCheck_Dr"));
    results::Cmb_item_value* picker = w->Picker();
    const struct {
        const char *item, *typed;
    } rows[] = {
        {"10000001", "175"}, {"10000002", "70"}, {"10000003", "150"}, {"10000004", "85"}, {"10000005", "66"}};
    const int first = services::kFirstDataRow;
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(main_.get()));
        // The doctor's name, as an input method hands it over (it cannot be typed as keys), then Enter.
        s.Gui([&] { dr->input()->setFocus(Qt::TabFocusReason); });
        ASSERT_TRUE(s.WaitFor([&] { return dr->input()->hasFocus(); }));
        s.Gui([&] {
            QInputMethodEvent name;
            name.setCommitString(QStringLiteral("张医生"));
            QCoreApplication::sendEvent(dr->input(), &name);
        });
        ASSERT_TRUE(s.Key(Qt::Key_Return));
        ASSERT_TRUE(s.WaitFor([&] { return dr->Tag() == QStringLiteral("1001"); }));
        // Back to the number by Shift+Tab.
        const auto inNumber = [&] {
            QWidget* f = QApplication::focusWidget();
            return f && (f == number || number->isAncestorOf(f));
        };
        for (int i = 0; i < 12 && !s.Gui(inNumber); ++i)
            ASSERT_TRUE(s.Key(Qt::Key_Tab, Qt::ShiftModifier));
        ASSERT_TRUE(s.Gui(inNumber));
        ASSERT_TRUE(s.Type(QStringLiteral("2601")));
        ASSERT_TRUE(s.Key(Qt::Key_Return));
        ASSERT_TRUE(s.WaitFor(
            [&] { return QApplication::focusWidget() == w->Button(QStringLiteral("CmdBmQuery")); }));
        ASSERT_TRUE(s.Key(Qt::Key_Return));
        ASSERT_TRUE(s.WaitFor([&] { return w->mOut_id == QStringLiteral("2601"); }));
        for (int i = 0; i < int(std::size(rows)); ++i) {
            SCOPED_TRACE(rows[i].item);
            ASSERT_EQ(s.Gui([&] { return cell(first + i, "Item_Id"); }), QString::fromLatin1(rows[i].item));
            ASSERT_TRUE(s.WaitFor([&] {
                return picker->isVisible() && QApplication::focusWidget() == picker->Editor() &&
                       grid.Row() == first + i;
            }));
            ASSERT_TRUE(s.Type(QString::fromLatin1(rows[i].typed)));
            ASSERT_TRUE(s.Key(Qt::Key_Return));
            EXPECT_EQ(s.Gui([&] { return cell(first + i, "item_value"); }),
                      QString::fromLatin1(rows[i].typed));
        }
        // After the last result the grid has the focus, and no other cell opened.
        ASSERT_TRUE(s.WaitFor([&] { return grid.hasFocus(); }));
        EXPECT_FALSE(s.Gui([&] { return grid.IsEditing(); }));
        EXPECT_EQ(s.Gui([&] { return grid.Row(); }), first + int(std::size(rows)) - 1);
        ASSERT_TRUE(s.Key(Qt::Key_S, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] { return !messages_.empty(); }));
    });
    QStringList told;
    for (const ui::Message& m : messages_)
        told << m.text;
    EXPECT_EQ(told, QStringList{QStringLiteral("内科体检记录提交完成！\n\r体检科室为：内科")});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        db::Recordset stored;
        stored.Open(cn(),
                    QStringLiteral(
                        "SELECT item_value FROM fz_ch_checkTable_Ledger WHERE Check_id = ? AND item_id = ?"),
                    {w->mCheck_id, QString::fromLatin1(row.item)});
        ASSERT_EQ(stored.RecordCount(), 1);
        EXPECT_EQ(stored.Text(QStringLiteral("item_value")), QString::fromLatin1(row.typed));
    }
}

// A stored 172 and a device's 72 on a line not yet examined, each shown selected as the picker opens on it:
// pinyin composed over it and Esc leave it shown and selected, and Alt+S stores every line as it was, the
// device's line not examined.
TEST_P(ResultEntryXKeysTest, EscWhileComposingOverAResultLeavesTheResultAndItsLine) {
    results::Frm_CheckJL* w = openEntry();
    ASSERT_NE(w, nullptr);
    grid::FlexGrid& grid = *w->Pages()->GridData();
    results::Cmb_item_value* picker = w->Picker();
    lookUp(w);
    const int height = rowOf(grid, "10000001"), heart = rowOf(grid, "10000005");
    ASSERT_GE(height, services::kFirstDataRow);
    ASSERT_GE(heart, services::kFirstDataRow);
    pick(w, height);
    picker->Editor()->setText(QStringLiteral("172"));
    w->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    ASSERT_EQ(messages_[0].text, QString::fromUtf8(kSaved));
    messages_.clear();
    const QStringList before = desktest::StoredLines(cn(), QStringLiteral("2601"));
    ASSERT_TRUE(before.contains(QStringLiteral("10000001|172|1")));
    const auto cell = [&](int row) {
        return grid.TextMatrix(row, grid.ColIndex(QStringLiteral("item_value")));
    };
    const auto done = [&](int row) {
        return grid.Cell(grid::flexcpChecked, row, grid.ColIndex(QStringLiteral("check_flag"))).toInt();
    };
    ASSERT_EQ(done(heart), 2);
    const struct {
        int row;
        const char *shown, *pinyin;
    } lines[] = {{height, "172", "yin"}, {heart, "72", "gao"}};
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(main_.get()));
        for (const auto& line : lines) {
            SCOPED_TRACE(line.shown);
            s.Gui([&] { pick(w, line.row); });
            ASSERT_TRUE(s.WaitFor([&] {
                return picker->isVisible() && QApplication::focusWidget() == picker->Editor() &&
                       picker->Editor()->selectedText() == QLatin1String(line.shown);
            }));
            if (line.row == height) ASSERT_TRUE(s.Pinyin());
            ASSERT_TRUE(s.ComposeAndCancel(QLatin1String(line.pinyin)));
            EXPECT_EQ(s.Gui([&] { return std::pair(picker->Text(), picker->Editor()->selectedText()); }),
                      std::pair(QString::fromLatin1(line.shown), QString::fromLatin1(line.shown)));
            EXPECT_EQ(s.Gui([&] { return cell(line.row); }), QLatin1String(line.shown));
            EXPECT_TRUE(s.Gui([&] { return grid.TextMatrix(line.row, services::kMarkCol).isEmpty(); }));
        }
        EXPECT_EQ(s.Gui([&] { return done(heart); }), 2);
        ASSERT_TRUE(s.Key(Qt::Key_S, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] { return !messages_.empty(); }));
    });
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QString::fromUtf8(kSaved));
    EXPECT_EQ(desktest::StoredLines(cn(), QStringLiteral("2601")), before);
}

// 科室小结 holding a stored 血压正常, all of it selected: pinyin composed over it and Esc leave it as it was,
// and Alt+S stores it again as shown.
TEST_P(ResultEntryXKeysTest, EscWhileComposingOverTheDepartmentSummaryLeavesIt) {
    results::Frm_CheckJL* w = openEntry();
    ASSERT_NE(w, nullptr);
    auto* summary = w->Pages()->findChild<QTextEdit*>(QStringLiteral("TxtKsxj"));
    ASSERT_NE(summary, nullptr);
    lookUp(w);
    summary->setPlainText(QStringLiteral("血压正常"));
    w->Button(QStringLiteral("CmdKsSave"))->click();
    ASSERT_EQ(messages_.size(), 1u);
    messages_.clear();
    const auto stored = [&] {
        return cn()
            .Scalar(QStringLiteral("SELECT Check_ZJ FROM fz_ch_CheckKsTable WHERE out_id = '2601' AND "
                                   "Check_office_id = '10000001'"))
            .toString();
    };
    ASSERT_EQ(stored(), QStringLiteral("血压正常"));
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(main_.get()));
        s.Gui([&] {
            summary->setFocus(Qt::TabFocusReason);
            summary->selectAll();
        });
        ASSERT_TRUE(s.WaitFor([&] { return summary->hasFocus(); }));
        ASSERT_TRUE(s.Pinyin());
        ASSERT_TRUE(s.ComposeAndCancel(QStringLiteral("zheng")));
        EXPECT_EQ(
            s.Gui([&] { return std::pair(summary->toPlainText(), summary->textCursor().selectedText()); }),
            std::pair(QStringLiteral("血压正常"), QStringLiteral("血压正常")));
        ASSERT_TRUE(s.Key(Qt::Key_S, Qt::AltModifier));
        ASSERT_TRUE(s.WaitFor([&] { return !messages_.empty(); }));
    });
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QString::fromUtf8(kSaved));
    EXPECT_EQ(stored(), QStringLiteral("血压正常"));
}

// 检查科室 is chosen from its list only: pinyin typed there through the input method, a candidate picked and
// the letters of a composition under way leave its text as it was.
TEST_P(ResultEntryXKeysTest, TheChooseOnlyOfficeTakesNothingThroughTheInputMethod) {
    results::Frm_CheckJL* w = openEntry();
    ASSERT_NE(w, nullptr);
    controls::KXComboBoxGridA* office = w->Combo(QStringLiteral("TxtCheck_office"));
    const QString before = office->input()->text();
    xkeys::AtScreen([&](xkeys::Screen& s) {
        ASSERT_TRUE(s.Activate(main_.get()));
        // Pinyin on in the doctor's box, which takes text; then the office.
        ASSERT_NO_FATAL_FAILURE(xkeys::ExpectNothingTakenThroughPinyin(
            s, w->Combo(QStringLiteral("TxtCheck_Dr"))->input(), office));
    });
    EXPECT_EQ(office->input()->text(), before);
}

} // namespace

CHECK_ON_ENGINES(ResultEntryXKeysTest);
