#include "platform/ui/Compositions.h"

#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

class Compositions : public QObject {
public:
    using QObject::QObject;

    void drop() {
        const QPointer<QObject> box = composing_;
        if (!box) return;
        // The input method's client gives its letters to the box as it forgets them: refused while it does.
        dropping_ = true;
        QGuiApplication::inputMethod()->reset();
        dropping_ = false;
        if (box) clear(box);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::InputMethod:
            // A box that takes no typing takes nothing an input method sends either.
            if (const auto* box = qobject_cast<QLineEdit*>(watched); box && box->isReadOnly()) return true;
            return inputMethod(watched, *static_cast<QInputMethodEvent*>(event));
        case QEvent::ShortcutOverride: {
            // An access letter or F10: the command acts on what was committed.
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool modifier = key->key() == Qt::Key_Alt || key->key() == Qt::Key_Shift ||
                                  key->key() == Qt::Key_Control || key->key() == Qt::Key_Meta;
            if (!modifier && ((key->modifiers() & Qt::AltModifier) || key->key() == Qt::Key_F10)) drop();
            return false;
        }
        case QEvent::MouseButtonPress:
            // A click on another widget (a button that takes no focus among them).
            if (composing_ && watched != composing_ && watched->isWidgetType()) drop();
            return false;
        default:
            return false;
        }
    }

private:
    bool inputMethod(QObject* watched, const QInputMethodEvent& e) {
        const bool commits = !e.commitString().isEmpty() || e.replacementLength() > 0;
        // Letters committed as the focus leaves the box they were composed in, or as the composition ends.
        if (commits &&
            (dropping_ || (watched == composing_ && QGuiApplication::focusObject() != focusAtStart_))) {
            clear(watched);
            return true;
        }
        if (e.preeditString().isEmpty()) {
            composing_ = nullptr;
        } else if (composing_ != watched) {
            composing_ = watched;
            focusAtStart_ = QGuiApplication::focusObject();
        }
        return false;
    }

    // Takes the composition's letters off the box.
    void clear(QObject* box) {
        composing_ = nullptr;
        QInputMethodEvent none;
        QCoreApplication::sendEvent(box, &none);
    }

    QPointer<QObject> composing_;
    QPointer<QObject> focusAtStart_;
    bool dropping_ = false;
};

QPointer<Compositions> installed;

} // namespace

void InstallCompositionRule() {
    if (installed || !qApp) return;
    installed = new Compositions(qApp);
    qApp->installEventFilter(installed);
}

void DropComposition() {
    if (installed) installed->drop();
}

} // namespace ui
