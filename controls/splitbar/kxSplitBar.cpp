/*
 * Turns mouse drags on an inner widget into one Resize signal per drag. The event filter hands a
 * left press, the moves and the release to press, move and release, with state_ telling whether a
 * drag is on. press records the bar and the drag area in screen pixels, and the later steps work
 * from that record. The bar itself stays put: only the hatched line follows the cursor until the
 * host reacts to Resize.
 */
#include "controls/splitbar/kxSplitBar.h"

#include "controls/frame/ControlError.h"
#include "controls/splitbar/TalmiroSplitBar.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace controls {

namespace {

QString source() {
    return QStringLiteral("TalmiroSplitBar.kxSplitBar");
}

// The drag feedback: a hatched band that lets the panes show through, drawn over the drag area.
class DragLine : public QWidget {
public:
    explicit DragLine(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("DragLine"));
        // The band appears under the cursor, so it must not become a mouse target itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without a background of its own, the gaps of the hatching leave the panes visible.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QBrush(palette().color(QPalette::WindowText), Qt::Dense4Pattern));
    }
};

} // namespace

kxSplitBar::kxSplitBar(QWidget* parent) : Control(QString::fromLatin1(TalmiroSplitBar::kLibrary), parent) {
    ContMoveSize = new QWidget(this);
    ContMoveSize->setObjectName(QStringLiteral("ContMoveSize"));
    ContMoveSize->setAutoFillBackground(true);
    QPalette p = ContMoveSize->palette();
    p.setColor(QPalette::Window, ui::OleColorToQColor(ui::vbInactiveTitleBar));
    p.setColor(QPalette::WindowText, ui::OleColorToQColor(ui::vbWindowText));
    ContMoveSize->setPalette(p);
    ContMoveSize->setCursor(Qt::SizeHorCursor);
    ContMoveSize->installEventFilter(this);
}

// The line is a child of the drag area, not of the bar, so a bar destroyed during a drag has to
// remove it. If the area went first, the QPointer is already null and the delete does nothing.
kxSplitBar::~kxSplitBar() {
    delete line_.data();
}

// Takes an int so that the range is checked before narrowing: 40000 throws, where a bare qint16
// would hold -25536.
void kxSplitBar::setPosition(int value) {
    if (value < -32768 || value > 32767) throw Error::Overflow(source());
    position_ = qint16(value);
}

void kxSplitBar::setSplibBarWindows(int value) {
    if (value < 0 || value > 255) throw Error::Overflow(source());
    splibBarWindows_ = uchar(value);
}

void kxSplitBar::ReadProperties(const PropertyBag& bag) {
    orientation_ = bag.ReadProperty(QStringLiteral("Orientation"), false).toBool();
    position_ = qint16(bag.ReadProperty(QStringLiteral("Position"), 0).toInt());
    splibBarWindows_ = uchar(bag.ReadProperty(QStringLiteral("SplibBarWindows"), 0).toUInt());
    ContMoveSize->setCursor(orientation_ ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void kxSplitBar::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Orientation"), orientation_, false);
    bag.WriteProperty(QStringLiteral("Position"), int(position_), 0);
    bag.WriteProperty(QStringLiteral("SplibBarWindows"), int(splibBarWindows_), 0);
}

void kxSplitBar::resizeEvent(QResizeEvent*) {
    ContMoveSize->setGeometry(rect());
}

// Climbs one parent more than SplibBarWindows says, with 2 as the cap: 0 climbs one, 1 climbs two,
// 2 to 255 climb three. It stops early at a widget without a parent, so a bar that has none is its
// own area.
QWidget* kxSplitBar::dragArea() const {
    const int levels = qMin(int(splibBarWindows_), 2) + 1;
    QWidget* area = const_cast<kxSplitBar*>(this);
    for (int i = 0; i < levels && area->parentWidget(); ++i)
        area = area->parentWidget();
    return area;
}

// A window's rectangle on the screen; a top-level window's includes its caption and border.
QRect kxSplitBar::screenRect(const QWidget* w) {
    if (w->isWindow()) return w->frameGeometry();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The cursor cannot be confined on every desktop; the position is kept inside the area instead.
QPoint kxSplitBar::clampToArea(QPoint p) const {
    // Both ends are inclusive: an area 200 pixels wide starting at 100 allows 100 to 299.
    return QPoint(qBound(areaRect_.left(), p.x(), areaRect_.left() + areaRect_.width() - 1),
                  qBound(areaRect_.top(), p.y(), areaRect_.top() + areaRect_.height() - 1));
}

void kxSplitBar::drawLine() {
    // The QPointer turns null if the area is destroyed during the drag.
    if (!area_) return;
    if (!line_) line_ = new DragLine(area_);
    // The band is 4 pixels thick and starts one pixel past the moving edge. Its length comes from
    // the two edges a drag leaves alone, so it stays that of the bar.
    const QRect onScreen = orientation_ ? QRect(barLeft_, barTop_ + 1, barRight_ - barLeft_, 4)
                                        : QRect(barLeft_ + 1, barTop_, 4, barBottom_ - barTop_);
    // The line is a child of the area and needs its coordinates. Clipping thins it at the border:
    // in an area 300 high, a band starting at 298 keeps 2 of its 4 pixels.
    const QRect inArea = QRect(area_->mapFromGlobal(onScreen.topLeft()), onScreen.size()) & area_->rect();
    line_->setGeometry(inArea);
    line_->raise();
    line_->show();
}

void kxSplitBar::press(QPoint cursor) {
    area_ = dragArea();
    const QRect bar = screenRect(ContMoveSize);
    barLeft_ = bar.left();
    barTop_ = bar.top();
    // Left plus width, as QRect::right() would be one pixel less.
    barRight_ = bar.left() + bar.width();
    barBottom_ = bar.top() + bar.height();
    // Where inside the bar it was gripped; move subtracts this, so the line does not jump to the
    // cursor at the first move.
    grab_ = cursor - bar.topLeft();
    areaRect_ = screenRect(area_);
    state_ = StateDragging;
    drawLine();
}

void kxSplitBar::move(QPoint cursor) {
    // The cursor is clamped, not the bar. With the area's top at 100 and a grip 3 pixels down, the
    // bar's top can reach 97; release corrects the reported place.
    const QPoint c = clampToArea(cursor);
    if (orientation_)
        barTop_ = c.y() - grab_.y();
    else
        barLeft_ = c.x() - grab_.x();
    drawLine();
}

void kxSplitBar::release() {
    // Line and state are cleared before the signal, so the host lays out its panes with the drag
    // already over.
    delete line_.data();
    state_ = StateNothing;
    const int areaLeft = areaRect_.left();
    const int areaTop = areaRect_.top();
    int x = 0;
    int y = 0;
    if (orientation_) {
        x = barLeft_ - areaLeft - position_;
        // An area top of 100 and a bar top of 250 give 250 - 100 - 2 = 148 pixels.
        y = barTop_ - areaTop - 2;
    } else {
        x = barLeft_ - areaLeft - 2;
        y = barTop_ - areaTop - position_;
    }
    // Kept inside the area, so the value always fits and the host always hears of the drag.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // Leaves 8 pixels up to the far edge: an area 300 wide reports 292 at most.
    if (x > areaRect_.width() - 8) x = areaRect_.width() - 8;
    if (y > areaRect_.height() - 8) y = areaRect_.height() - 8;
    float left = float(ui::PixelsToTwips(x));
    float top = float(ui::PixelsToTwips(y));
    // The pointers refer to locals, valid only until emit returns, so slots must run directly and
    // not queued. Values a slot writes back are not read.
    emit Resize(&left, &top);
}

bool kxSplitBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ContMoveSize) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Only the left button drags: a drag begun with another one could not be ended by it.
        if (e->button() == Qt::LeftButton && state_ == StateNothing) press(e->globalPosition().toPoint());
        // Presses of other buttons are swallowed too, so they do not travel on to the parent.
        return true;
    }
    case QEvent::MouseMove:
        if (state_ == StateDragging) move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    // Another button released during a drag leaves it running.
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && state_ == StateDragging)
            release();
        return true;
    default:
        return false;
    }
}

} // namespace controls
