#include "platform/ui/DateBoxKeys.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QPointer>

namespace ui {

namespace {

// QWidget's own Tab step, which a date box replaces by a step between its sections.
struct FocusStep : QWidget {
    using QWidget::focusNextPrevChild;
};

// The date box a widget is or lies in, within its window.
QDateTimeEdit* dateBoxOf(QObject* object) {
    for (auto* w = qobject_cast<QWidget*>(object); w; w = w->parentWidget()) {
        if (auto* box = qobject_cast<QDateTimeEdit*>(w)) return box;
        if (w->isWindow()) break;
    }
    return nullptr;
}

class DateBoxKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) return backIntoBox(watched, static_cast<QFocusEvent*>(event));
        if (event->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const int key = k->key();
        const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (!tab && !enter) return false;
        QDateTimeEdit* box = dateBoxOf(QApplication::focusWidget());
        if (!box || !box->parentWidget()) return false;
        if (tab) {
            if (dateBoxOf(watched) != box) return false;
            MoveFocusOn(box, key == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
        // The box leaves an Enter it has no use for to its parents; the first of them moves on.
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w == box || !w->isAncestorOf(box)) return false;
        MoveFocusOn(box, true);
        return true;
    }

private:
    // Shift+Tab into a date box would start at its last part, the day, so that typed digits land there;
    // the box is entered as by Tab instead, at its first part.
    static bool backIntoBox(QObject* watched, QFocusEvent* event) {
        auto* box = qobject_cast<QDateTimeEdit*>(watched);
        if (!box || event->reason() != Qt::BacktabFocusReason) return false;
        QFocusEvent forward(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &forward);
        return true;
    }
};

} // namespace

void InstallDateBoxKeys() {
    static QPointer<DateBoxKeys> keys;
    if (keys || !qApp) return;
    keys = new DateBoxKeys(qApp);
    qApp->installEventFilter(keys);
}

void MoveFocusOn(QWidget* from, bool forward) {
    // The parent's step is the one Tab takes from any plain widget: up to the window, then along the focus
    // chain from the widget that has the focus.
    QWidget* parent = from ? from->parentWidget() : nullptr;
    if (!parent) return;
    bool (QWidget::*step)(bool) = &FocusStep::focusNextPrevChild;
    (parent->*step)(forward);
}

} // namespace ui
