#include "platform/ui/CancelledComposition.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace ui {

namespace {

class CancelledComposition : public QObject {
public:
    explicit CancelledComposition(QLineEdit* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_ || passing_) return false;
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide) {
            composing_ = false; // whatever ends it there is no cancel
            return false;
        }
        if (event->type() != QEvent::InputMethod) return false;
        const auto* im = static_cast<const QInputMethodEvent*>(event);
        if (!im->commitString().isEmpty() || im->replacementLength() != 0) {
            composing_ = false;
            return false;
        }
        if (!im->preeditString().isEmpty()) {
            if (!composing_) keep();
            composing_ = true;
            return false;
        }
        if (!composing_) return false;
        composing_ = false;
        // The line edit ends the composition first; then the box gets back what it held.
        passing_ = true;
        QCoreApplication::sendEvent(box_, event);
        passing_ = false;
        giveBack();
        return true;
    }

private:
    void keep() {
        text_ = box_->text();
        cursor_ = box_->cursorPosition();
        selStart_ = box_->hasSelectedText() ? box_->selectionStart() : cursor_;
        selLength_ = int(box_->selectedText().size());
    }

    void giveBack() {
        if (box_->text() != text_) box_->setText(text_);
        if (selLength_ == 0)
            box_->setCursorPosition(cursor_);
        else if (cursor_ == selStart_) // selected from its end
            box_->setSelection(selStart_ + selLength_, -selLength_);
        else
            box_->setSelection(selStart_, selLength_);
    }

    QLineEdit* box_;
    bool composing_ = false;
    bool passing_ = false;
    QString text_;
    int cursor_ = 0, selStart_ = 0, selLength_ = 0;
};

} // namespace

void KeepTextOnCancelledComposition(QLineEdit* box) {
    box->installEventFilter(new CancelledComposition(box));
}

} // namespace ui
