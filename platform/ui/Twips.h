#pragma once

#include <QtGlobal>
#include <cmath>

// Sizes and positions kept in twips (1/1440 inch), as stored layouts and window sizes give them.
// Qt lays out in device-independent pixels, which are 96 per inch: 15 twips a pixel.
namespace ui {

inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(double twips) {
    return int(std::lround(twips / kTwipsPerPixel));
}
// The short name layouts in code use.
inline int px(double twips) {
    return TwipsToPixels(twips);
}
inline double PixelsToTwips(int pixels) {
    return double(pixels) * kTwipsPerPixel;
}

} // namespace ui
