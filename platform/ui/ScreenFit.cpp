#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace ui {

QRect FitInto(const QRect& outer, const QRect& area, const QSize& least) {
    QSize size = outer.size().boundedTo(area.size()).expandedTo(least);
    QRect fitted(outer.topLeft(), size);
    if (fitted.right() > area.right()) fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom()) fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left()) fitted.moveLeft(area.left());
    if (fitted.top() < area.top()) fitted.moveTop(area.top());
    return fitted;
}

namespace {

// A window's frame on screen. Before it is first mapped the window system has not told it: another window's
// is as good a guess, else the style's title bar.
QMargins frameOf(const QWidget* w) {
    const auto margins = [](const QWidget* x) {
        const QRect in = x->geometry(), out = x->frameGeometry();
        return QMargins(in.left() - out.left(), in.top() - out.top(), out.right() - in.right(),
                        out.bottom() - in.bottom());
    };
    if (const QMargins own = margins(w); !own.isNull()) return own;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != w && other->isVisible() && !margins(other).isNull()) return margins(other);
    const int border = w->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, w);
    return QMargins(border, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w), border, border);
}

void fitWindow(QWidget* w) {
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    const QScreen* screen = w->screen();
    if (!screen) return;
    const QMargins frame = frameOf(w);
    const QRect outer(w->pos(), w->size().grownBy(frame));
    const QSize extra = outer.size() - w->size();
    const QRect fitted = FitInto(outer, screen->availableGeometry(), w->minimumSize() + extra);
    if (fitted.size() != outer.size()) w->resize(fitted.size() - extra);
    // A window nobody placed is placed by the window system (a dialog over its parent) once it fits.
    if (w->testAttribute(Qt::WA_Moved) && fitted.topLeft() != outer.topLeft()) w->move(fitted.topLeft());
}

void fitSubWindow(QMdiSubWindow* sub) {
    if (sub->isMaximized() || sub->isMinimized()) return;
    // Until the main window is laid out on screen its work area has no size of its own.
    const QWidget* area = sub->parentWidget();
    if (!area || !area->isVisible()) return;
    const QRect fitted = FitInto(sub->geometry(), area->rect(), sub->minimumSize());
    if (fitted != sub->geometry()) sub->setGeometry(fitted);
}

class ScreenFit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            fitSubWindow(sub);
            return false;
        }
        if (!w->isWindow()) return false;
        switch (w->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Drawer:
        case Qt::Tool:
            fitWindow(w);
            break;
        default: // pop-ups, tips and the start picture place themselves
            break;
        }
        return false;
    }
};

QPointer<ScreenFit>& fit() {
    static QPointer<ScreenFit> f;
    return f;
}

} // namespace

void InstallScreenFit() {
    if (fit() || !qApp) return;
    fit() = new ScreenFit(qApp);
    qApp->installEventFilter(fit());
}

void RemoveScreenFit() {
    delete fit().data();
}

} // namespace ui
