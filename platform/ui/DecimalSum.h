#pragma once

#include <QString>

namespace ui {

// Adds numbers written as decimal text exactly, so that a charge and its refund sum to 0 and never to a
// tiny remainder; a text with an exponent or too many digits is added as a double.
class DecimalSum {
public:
    // False, adding nothing, when the text is not a number (blanks around and grouping commas allowed).
    bool Add(const QString& text);
    // A double as its decimal text of 15 significant digits.
    void Add(double value);
    double Value() const;
    int Count() const { return count_; }

private:
    void rescale(int scale);
    __int128 units_ = 0; // the sum × 10^scale_
    int scale_ = 0;
    double inexact_ = 0;
    int count_ = 0;
};

} // namespace ui
