#include "platform/ui/OleColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace ui {

namespace {

constexpr quint32 kLastSystemIndex = 30;

// The palette entry that plays each system colour's part on this desktop.
struct SysEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

SysEntry systemEntry(quint32 index) {
    using P = QPalette;
    switch (index) {
    case 0:
        return {P::Active, P::Button}; // scroll bars
    case 1:
        return {P::Active, P::Dark}; // desktop
    case 2:
        return {P::Active, P::Highlight}; // active title bar
    case 3:
        return {P::Active, P::Mid}; // inactive title bar
    case 4:
        return {P::Active, P::Window}; // menu
    case 5:
        return {P::Active, P::Base}; // window background
    case 6:
        return {P::Active, P::Shadow}; // window frame
    case 7:
        return {P::Active, P::WindowText}; // menu text
    case 8:
        return {P::Active, P::Text}; // window text
    case 9:
        return {P::Active, P::HighlightedText}; // title bar text
    case 10:
        return {P::Active, P::Button}; // active border
    case 11:
        return {P::Active, P::Button}; // inactive border
    case 12:
        return {P::Active, P::Dark}; // application workspace
    case 13:
        return {P::Active, P::Highlight}; // highlight
    case 14:
        return {P::Active, P::HighlightedText}; // highlight text
    case 15:
        return {P::Active, P::Button}; // button face
    case 16:
        return {P::Active, P::Dark}; // button shadow
    case 17:
        return {P::Disabled, P::Text}; // grey text
    case 18:
        return {P::Active, P::ButtonText}; // button text
    case 19:
        return {P::Active, P::WindowText}; // inactive caption text
    case 20:
        return {P::Active, P::Light}; // 3-D highlight
    case 21:
        return {P::Active, P::Shadow}; // 3-D dark shadow
    case 22:
        return {P::Active, P::Midlight}; // 3-D light
    case 23:
        return {P::Active, P::ToolTipText}; // tool tip text
    case 24:
        return {P::Active, P::ToolTipBase}; // tool tip background
    case 26:
        return {P::Active, P::Link}; // hot-tracked item
    case 27:
        return {P::Active, P::Highlight}; // gradient of the active caption
    case 28:
        return {P::Active, P::Mid}; // gradient of the inactive caption
    case 29:
        return {P::Active, P::Highlight}; // menu highlight
    case 30:
        return {P::Active, P::Window}; // menu bar
    default:
        return {P::Active, P::NoRole};
    }
}

} // namespace

bool IsValidOleColor(quint32 ole) {
    if (IsSystemColor(ole)) return (ole & 0x00FFFFFFu) <= kLastSystemIndex && (ole & 0xFFu) != 25;
    return (ole & 0xFF000000u) == 0;
}

QColor OleColorToQColor(quint32 ole) {
    return OleColorToQColor(ole, QGuiApplication::palette());
}

QColor OleColorToQColor(quint32 ole, const QPalette& palette) {
    if (IsSystemColor(ole)) {
        const quint32 index = ole & 0x00FFFFFFu;
        const SysEntry e = systemEntry(index);
        // An unknown index reads as black, as the system answered it.
        if (index > kLastSystemIndex || e.role == QPalette::NoRole) return QColor(0, 0, 0);
        return palette.color(e.group, e.role);
    }
    return QColor(int(ole & 0xFF), int(ole >> 8 & 0xFF), int(ole >> 16 & 0xFF));
}

} // namespace ui
