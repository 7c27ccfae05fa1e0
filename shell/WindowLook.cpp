#include "shell/WindowLook.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace shell {

QIcon BZIco() {
    return QIcon(QStringLiteral(":/shell/BZIco.png"));
}

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Moving marks the window as placed: a dialog keeps this place instead of centring over its parent.
    window->move(area.x() + (area.width() - window->width()) / 2,
                 area.y() + (area.height() - window->height()) / 2);
}

void FixedAndCentred(QWidget* window, const QSize& size) {
    window->setFixedSize(size.expandedTo(window->minimumSizeHint()));
    CentreOnScreen(window);
}

} // namespace shell
