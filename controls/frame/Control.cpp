/*
 * Keeps the live-object count of a library in step with construction and destruction, and turns
 * the application-wide focus signal into one GotFocus or LostFocus for each crossing of the
 * control's edge.
 */
#include "controls/frame/Control.h"

#include "controls/frame/ControlFactory.h"

#include <QApplication>

namespace controls {

Control::Control(const QString& library, QWidget* parent) : QWidget(parent), library_(library) {
    ControlFactory::ObjectCreated(library_);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

Control::~Control() {
    ControlFactory::ObjectDestroyed(library_);
}

QString Control::ClassName() const {
    const QString name = QString::fromLatin1(metaObject()->className());
    // Without a namespace lastIndexOf gives -1, so mid(0) keeps the whole name.
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

QString Control::ProgId() const {
    return library_ + QLatin1Char('.') + ClassName();
}

void Control::focusMoved(QWidget* now) {
    // No focus widget means the application lost the active window: not a move of the focus.
    if (!now) return;
    const bool inside = now == this || isAncestorOf(now);
    // Moves between two inner widgets end here. The flag is stored before the signal, so a handler
    // that moves the focus again compares with the new state.
    if (inside == focusInside_) return;
    focusInside_ = inside;
    if (inside)
        emit GotFocus();
    else
        emit LostFocus();
}

} // namespace controls
