#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace ui {

// The width a line edit needs to show `widest` whole in its own font, its frame and margins included: an
// amount box sized by it never shows a figure cut at its left.
int FigureWidth(const QLineEdit& box, const QString& widest);
// Widens `box`, the control `input` fills (or `input` itself), to FigureWidth when it is narrower; its place
// and height stay.
void WidenForFigure(QWidget& box, const QLineEdit& input, const QString& widest);

} // namespace ui
