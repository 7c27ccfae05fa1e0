#pragma once

#include <QFont>
#include <QString>

namespace report {

// Makes the Windows font names that layouts and settings carry ("宋体", "黑体", "SimSun", "微软雅黑", …)
// render with the installed CJK fonts: AR PL UMing for the Song names, WenQuanYi Zen Hei for the Hei and
// other sans names, Noto CJK only after them (its text in a PDF names some ideographs by their radicals).
// Latin letters and digits come from a Latin face first: the CJK faces' own Latin digits lose their text in
// PDF files written by Qt. Safe to call more than once.
void InstallFontSubstitutions();

// A report font: the point size becomes a pixel size in twips (20 a point), the unit reports are laid out
// and painted in, so text measures and draws alike on screen, printer and PDF.
QFont MakeFont(const QString& name, double pointSize, bool bold = false, bool italic = false,
               bool underline = false);

// The height in twips of one line of text in that font: the height a single-line field needs.
double TextHeight(const QString& name, double pointSize, bool bold = false);

} // namespace report
