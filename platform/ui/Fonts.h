#pragma once

#include <QFont>

namespace ui {

// The windows' face: 宋体 at a point size, bold or not.
inline QFont SongTi(double points, bool bold = false) {
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace ui
