#pragma once

#include <QColor>
#include <QtGlobal>

class QPalette;

// Colours as stored layouts and control properties give them: &HBBGGRR (blue in the high byte), or,
// with the high bit set, a system colour named by its index in the low byte.
namespace ui {

enum OleSystemColor : quint32 {
    vbScrollBars = 0x80000000,
    vbDesktop = 0x80000001,
    vbActiveTitleBar = 0x80000002,
    vbInactiveTitleBar = 0x80000003,
    vbMenuBar = 0x80000004,
    vbWindowBackground = 0x80000005,
    vbWindowFrame = 0x80000006,
    vbMenuText = 0x80000007,
    vbWindowText = 0x80000008,
    vbTitleBarText = 0x80000009,
    vbActiveBorder = 0x8000000A,
    vbInactiveBorder = 0x8000000B,
    vbApplicationWorkspace = 0x8000000C,
    vbHighlight = 0x8000000D,
    vbHighlightText = 0x8000000E,
    vbButtonFace = 0x8000000F,
    vbButtonShadow = 0x80000010,
    vbGrayText = 0x80000011,
    vbButtonText = 0x80000012,
    vbInactiveCaptionText = 0x80000013,
    vb3DHighlight = 0x80000014,
    vb3DDKShadow = 0x80000015,
    vb3DLight = 0x80000016,
    vbInfoText = 0x80000017,
    vbInfoBackground = 0x80000018,
};

// &HBBGGRR from its parts, as RGB() built it.
constexpr quint32 OleRgb(int red, int green, int blue) {
    return quint32(red & 0xFF) | quint32(green & 0xFF) << 8 | quint32(blue & 0xFF) << 16;
}

constexpr bool IsSystemColor(quint32 ole) {
    return (ole & 0xFF000000u) == 0x80000000u;
}

// A value a colour property accepts: a plain &HBBGGRR or a known system colour index.
bool IsValidOleColor(quint32 ole);

// The colour a user sees; system colours come from the given palette (the application's by default).
QColor OleColorToQColor(quint32 ole);
QColor OleColorToQColor(quint32 ole, const QPalette& palette);

} // namespace ui
