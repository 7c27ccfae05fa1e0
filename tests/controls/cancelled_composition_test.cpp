// A composition that ends with nothing committed leaves any text box as it was, and its listeners unaware.
#include "platform/ui/CancelledComposition.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One kind of box, seen the same way whatever it is built on.
struct Box {
    // Owns the box, while the functions below capture a bare pointer to it and so may be called
    // only while it lives. It is declared first and thus destroyed last, after the signal spy.
    std::unique_ptr<QWidget> widget;
    std::function<void(const QString&, int anchor, int position)> set;
    std::function<QString()> text, selected;
    std::function<int()> cursor;
    std::function<bool()> modified;
    std::unique_ptr<QSignalSpy> changed;
};

Box lineBox() {
    auto* line = new QLineEdit;
    Box b{std::unique_ptr<QWidget>(line)};
    b.set = [line](const QString& text, int anchor, int position) {
        line->setText(text);
        // The length may be negative: anchor 3 and position 1 give -2, which selects 血压 backwards
        // and leaves the cursor at 1.
        line->setSelection(anchor, position - anchor);
    };
    b.text = [line] { return line->text(); };
    b.selected = [line] { return line->selectedText(); };
    b.cursor = [line] { return line->cursorPosition(); };
    b.modified = [line] { return line->isModified(); };
    b.changed = std::make_unique<QSignalSpy>(line, &QLineEdit::textChanged);
    return b;
}

// Serves QTextEdit and QPlainTextEdit alike, as both offer the same cursor and document calls
// under the same names.
template <class Edit> Box textBox() {
    auto* edit = new Edit;
    Box b{std::unique_ptr<QWidget>(edit)};
    b.set = [edit](const QString& text, int anchor, int position) {
        edit->setPlainText(text);
        QTextCursor c = edit->textCursor();
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        // textCursor() hands out a copy, so the selection takes effect only when the cursor is set
        // back.
        edit->setTextCursor(c);
    };
    b.text = [edit] { return edit->toPlainText(); };
    b.selected = [edit] { return edit->textCursor().selectedText(); };
    b.cursor = [edit] { return edit->textCursor().position(); };
    b.modified = [edit] { return edit->document()->isModified(); };
    b.changed = std::make_unique<QSignalSpy>(edit, &Edit::textChanged);
    return b;
}

// Plays one step of an input method: the preedit is the letters still being composed, the commit
// string what is finally entered. With both empty the composition is cancelled. sendEvent returns
// after the box has handled the event, so callers can check at once.
void send(QWidget* box, const QString& preedit, const QString& committed = {}) {
    QInputMethodEvent e(preedit, {});
    e.setCommitString(committed);
    QCoreApplication::sendEvent(box, &e);
}

struct Case {
    const char* what;
    // An anchor greater than the position means a selection made backwards, which has to come back
    // with the cursor at its front.
    int anchor, position;
    const char* committed; // nothing: the composition is cancelled
    const char *text, *selected;
    int cursor;
};

// "高血压" as each box holds it before the composition.
const Case kCases[] = {
    {"all selected", 0, 3, "", "高血压", "高血压", 3},
    {"part selected from its end", 3, 1, "", "高血压", "血压", 1},
    {"nothing selected", 1, 1, "", "高血压", "", 1},
    {"committed over the selection", 1, 3, "你", "高你", "", 2},
};

TEST(CancelledComposition, EveryKindOfTextBoxKeepsItsTextAndSelectionAndTellsNoChange) {
    ui::InstallCancelledCompositionRule();
    const std::function<Box()> kinds[] = {lineBox, textBox<QTextEdit>, textBox<QPlainTextEdit>};
    for (const auto& make : kinds) {
        for (const Case& c : kCases) {
            // A new box for each case, so no undo history or composition state carries over.
            Box box = make();
            SCOPED_TRACE(testing::Message() << box.widget->metaObject()->className() << ": " << c.what);
            box.set(QStringLiteral("高血压"), c.anchor, c.position);
            // Filling the box has already raised textChanged; from here on the count covers the
            // composition alone.
            box.changed->clear();
            send(box.widget.get(), QStringLiteral("n"));
            // The second preedit arrives when the selection is already gone, so what is restored
            // later must date from before the first one.
            send(box.widget.get(), QStringLiteral("ni"));
            // The selection makes way for the letters while they compose, unseen by the box's listeners.
            if (c.anchor != c.position) {
                EXPECT_NE(box.text(), QStringLiteral("高血压"));
            }
            EXPECT_EQ(box.changed->count(), 0);
            const QString committed = QString::fromUtf8(c.committed);
            send(box.widget.get(), QString(), committed);
            EXPECT_EQ(box.text(), QString::fromUtf8(c.text));
            EXPECT_EQ(box.selected(), QString::fromUtf8(c.selected));
            EXPECT_EQ(box.cursor(), c.cursor);
            if (committed.isEmpty()) {
                EXPECT_EQ(box.changed->count(), 0);
                EXPECT_FALSE(box.modified());
            } else {
                // Only a lower bound, as the number of signals for one commit may differ between
                // the kinds of box.
                EXPECT_GE(box.changed->count(), 1);
            }
        }
    }
}

// What a multi-line box held comes back with its formats, and a commit after a cancel starts afresh.
TEST(CancelledComposition, ARichTextKeepsItsFormatsAndTheNextCompositionCommitsAsUsual) {
    ui::InstallCancelledCompositionRule();
    QTextEdit edit;
    edit.setHtml(QStringLiteral("血压<b>正常</b>"));
    QTextCursor c = edit.textCursor();
    c.setPosition(0);
    c.setPosition(4, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
    // The HTML also records the bold part, which a comparison of plain text would miss.
    const QString before = edit.toHtml();
    send(&edit, QStringLiteral("yin"));
    // All four characters were selected, and the letters being composed do not count as text, so
    // the box reads empty.
    EXPECT_EQ(edit.toPlainText(), QString());
    send(&edit, QString());
    EXPECT_EQ(edit.toHtml(), before);
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("血压正常"));
    send(&edit, QStringLiteral("gao"));
    send(&edit, QString(), QStringLiteral("高"));
    // Only the committed character remains: the text saved for a cancel must not return after a
    // commit.
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("高"));
}

} // namespace
