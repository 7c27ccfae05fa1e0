#pragma once

#include <QIcon>
#include <QStyle>

class QWidget;

namespace ui {

// The standard picture of the widget's style as an icon. The style reads the picture's files anew each time
// it is asked, and every window's tool strip asks for the same few: those of the application's style are read
// once.
QIcon StandardIcon(const QWidget* widget, QStyle::StandardPixmap picture);

} // namespace ui
