#include "platform/ui/FigureWidth.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

namespace ui {

int FigureWidth(const QLineEdit& box, const QString& widest) {
    const QFontMetrics fm = box.fontMetrics();
    // What the box's own size hint adds to the seventeen characters it is made for: frame and margins.
    const int around = std::max(0, box.sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x')));
    // The caret stands after the last character: one pixel more keeps the first one in view.
    return fm.horizontalAdvance(widest) + around + 1;
}

void WidenForFigure(QWidget& box, const QLineEdit& input, const QString& widest) {
    // The input fills the box: its own width may not follow the box's until the box is shown.
    const int missing = FigureWidth(input, widest) - box.width();
    if (missing > 0) box.resize(box.width() + missing, box.height());
}

} // namespace ui
