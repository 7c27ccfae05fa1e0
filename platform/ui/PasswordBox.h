#pragma once

class QLineEdit;

namespace ui {

// Makes a one-line box a password box that shows "*" for each character, whatever the style would show.
void MaskWithStars(QLineEdit* box);

} // namespace ui
