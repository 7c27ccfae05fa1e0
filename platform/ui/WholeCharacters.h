#pragma once

#include <QLineEdit>
#include <QValidator>

namespace ui {

// Keeps a one-line box from holding half a character. Its length limit counts UTF-16 units and cuts a
// character outside the basic plane in two when the limit falls inside it (typed, pasted or set); the lone
// half would be stored as an invalid character, so it is dropped.
inline void KeepWholeCharacters(QLineEdit* box) {
    struct Whole : QValidator {
        using QValidator::QValidator;
        State validate(QString& input, int& pos) const override {
            for (qsizetype i = 0; i < input.size();) {
                const QChar c = input.at(i);
                if (c.isHighSurrogate() && i + 1 < input.size() && input.at(i + 1).isLowSurrogate()) {
                    i += 2;
                } else if (c.isSurrogate()) {
                    input.remove(i, 1);
                    if (pos > i) --pos;
                } else {
                    ++i;
                }
            }
            return Acceptable;
        }
    };
    box->setValidator(new Whole(box));
}

} // namespace ui
