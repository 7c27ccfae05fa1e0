#pragma once

#include <QIcon>

class QSize;
class QWidget;

namespace shell {

// The icon "BZIco" every window of the client carries.
QIcon BZIco();

// Centres a window on the screen it shows on.
void CentreOnScreen(QWidget* window);

// A dialog of one size that the user cannot change: the given size, or what its layout needs when that is
// more; centred on the screen.
void FixedAndCentred(QWidget* window, const QSize& size);

} // namespace shell
