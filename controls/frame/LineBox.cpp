/*
 * Maps the border and appearance pair onto QLineEdit: 1 and 1 use the platform frame, 1 and 0 a
 * line painted here, and border 0 neither. The two checked setters go through setLook, which
 * itself takes its values unchecked.
 */
#include "controls/frame/LineBox.h"

#include "controls/frame/ControlError.h"

#include <QPainter>

namespace controls {

namespace {

void checkLook(int value, const QString& source) {
    if (value < 0 || value > 255) throw Error::Overflow(source);
    if (value > 1) throw Error::InvalidPropertyValue(source);
}

} // namespace

void LineBox::setBorder(int value, const QString& source) {
    checkLook(value, source);
    setLook(value, appearance_);
}

void LineBox::setAppearance(int value, const QString& source) {
    checkLook(value, source);
    setLook(border_, value);
}

void LineBox::setLook(int border, int appearance) {
    border_ = border;
    appearance_ = appearance;
    const bool flat = border == 1 && appearance == 0;
    setFrame(border == 1 && appearance == 1);
    // Keeps the text clear of the painted line, which takes no room by itself.
    setTextMargins(flat ? QMargins(1, 1, 1, 1) : QMargins());
    update();
}

void LineBox::paintEvent(QPaintEvent* e) {
    QLineEdit::paintEvent(e);
    if (border_ != 1 || appearance_ != 0) return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // A one-pixel outline reaches one pixel past the given width and height; unshrunk, its right
    // and bottom sides would be clipped.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace controls
