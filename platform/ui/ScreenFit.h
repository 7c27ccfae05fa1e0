#pragma once

#include <QMargins>
#include <QRect>

namespace ui {

// No window opens larger than where it is shown: every window and dialog, as it is shown, is made no larger
// than its screen's available area (the desktop less its panels), title bar and borders included, and a
// window placed by hand is moved inside it; a window inside the main window's work area is kept within
// that area. Installed once on the application, so the windows made later keep the rule; a window whose
// least size is larger keeps its least size, its top left corner on the area.
void InstallScreenFit();
// Takes the rule off again (a test that sized windows without it).
void RemoveScreenFit();

// The rectangle `outer` (a window with its frame) made to fit in `area`: no larger, moved inside, its top
// left corner on the area when even its least size `least` (frame included) is larger.
QRect FitInto(const QRect& outer, const QRect& area, const QSize& least = {});

} // namespace ui
