/*
 * Looks up standard icons, keeping those of the application's style in a table that serves one
 * style at a time.
 */
#include "platform/ui/StandardIcon.h"

#include <QApplication>
#include <QHash>
#include <QWidget>

namespace ui {

QIcon StandardIcon(const QWidget* widget, QStyle::StandardPixmap picture) {
    QStyle* style = widget->style();
    // The table's key is the picture alone, so a widget with another style must bypass it.
    if (style != QApplication::style()) return style->standardIcon(picture);
    static QHash<int, QIcon> icons;
    static const QStyle* iconsStyle = nullptr;
    if (iconsStyle != style) {
        icons.clear();
        iconsStyle = style;
        // A style set in its place may take the same address.
        QObject::connect(style, &QObject::destroyed, [] {
            icons.clear();
            iconsStyle = nullptr;
        });
    }
    auto it = icons.constFind(int(picture));
    if (it == icons.constEnd()) it = icons.insert(int(picture), style->standardIcon(picture));
    return *it;
}

} // namespace ui
