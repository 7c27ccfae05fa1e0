#include "platform/ui/CancelledComposition.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <algorithm>
#include <utility>

namespace ui {

namespace {

// The box an input method event is for: a line edit, or the text box whose viewport got it.
QWidget* textBox(QObject* watched) {
    if (qobject_cast<QLineEdit*>(watched) || qobject_cast<QTextEdit*>(watched) ||
        qobject_cast<QPlainTextEdit*>(watched))
        return static_cast<QWidget*>(watched);
    QObject* up = watched->parent();
    if (up && (qobject_cast<QTextEdit*>(up) || qobject_cast<QPlainTextEdit*>(up)) &&
        static_cast<QAbstractScrollArea*>(up)->viewport() == watched)
        return static_cast<QWidget*>(up);
    return nullptr;
}

QTextDocument* documentOf(QWidget* box) {
    if (auto* t = qobject_cast<QTextEdit*>(box)) return t->document();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return p->document();
    return nullptr;
}

QTextCursor cursorOf(QWidget* box) {
    if (auto* t = qobject_cast<QTextEdit*>(box)) return t->textCursor();
    return static_cast<QPlainTextEdit*>(box)->textCursor();
}

void setCursorOf(QWidget* box, const QTextCursor& cursor) {
    if (auto* t = qobject_cast<QTextEdit*>(box))
        t->setTextCursor(cursor);
    else
        static_cast<QPlainTextEdit*>(box)->setTextCursor(cursor);
}

// What a box held as a composition began.
struct Kept {
    QPointer<QWidget> box;
    QString text;
    int anchor = 0, position = 0; // the selection's fixed end and the cursor's end
    bool modified = false;
    QTextDocumentFragment selected; // of a text box, with its formats
};

class CancelledComposition : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::InputMethod || passing_) return false;
        QWidget* box = textBox(watched);
        if (!box) return false;
        const auto* im = static_cast<const QInputMethodEvent*>(event);
        if (!im->commitString().isEmpty() || im->replacementLength() != 0) {
            // Committed: the composition ends here, and its listeners learn the text it leaves.
            kept_ = {};
            return false;
        }
        if (!im->preeditString().isEmpty()) {
            if (kept_.box != box) keep(box);
            pass(watched, event);
            return true;
        }
        if (kept_.box != box) return false;
        // Ended with nothing: the box ends the composition first, then gets back what it held.
        pass(watched, event);
        giveBack();
        return true;
    }

private:
    // The box takes the event with its signals quiet: nothing it does meanwhile is news to its listeners.
    void pass(QObject* watched, QEvent* event) {
        const QSignalBlocker blocker(kept_.box.data());
        passing_ = true;
        QCoreApplication::sendEvent(watched, event);
        passing_ = false;
    }

    void keep(QWidget* box) {
        kept_ = {};
        kept_.box = box;
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            kept_.text = line->text();
            kept_.modified = line->isModified();
            kept_.position = line->cursorPosition();
            kept_.anchor = kept_.position;
            if (line->hasSelectedText()) {
                const int start = line->selectionStart(), end = line->selectionEnd();
                kept_.anchor = kept_.position == start ? end : start;
            }
            return;
        }
        const QTextCursor cursor = cursorOf(box);
        kept_.text = documentOf(box)->toPlainText();
        kept_.modified = documentOf(box)->isModified();
        kept_.anchor = cursor.anchor();
        kept_.position = cursor.position();
        kept_.selected = cursor.selection();
    }

    void giveBack() {
        const Kept kept = std::exchange(kept_, {});
        QWidget* box = kept.box;
        if (!box) return;
        const QSignalBlocker blocker(box);
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            if (line->text() != kept.text) line->setText(kept.text);
            line->setModified(kept.modified);
            line->setSelection(kept.anchor, kept.position - kept.anchor);
            return;
        }
        QTextDocument* document = documentOf(box);
        const int start = std::min(kept.anchor, kept.position);
        if (document->toPlainText() != kept.text && !kept.selected.isEmpty()) {
            // The selection the composition replaced goes back where it was, formats and all.
            QTextCursor at(document);
            at.setPosition(start);
            at.insertFragment(kept.selected);
        }
        if (document->toPlainText() != kept.text) document->setPlainText(kept.text);
        document->setModified(kept.modified);
        QTextCursor cursor(document);
        cursor.setPosition(kept.anchor);
        cursor.setPosition(kept.position, QTextCursor::KeepAnchor);
        setCursorOf(box, cursor);
    }

    Kept kept_;
    bool passing_ = false;
};

QPointer<CancelledComposition> installed;

} // namespace

void InstallCancelledCompositionRule() {
    if (installed || !qApp) return;
    installed = new CancelledComposition(qApp);
    qApp->installEventFilter(installed);
}

} // namespace ui
