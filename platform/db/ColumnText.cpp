#include "platform/db/ColumnText.h"

namespace db {

ColumnText CheckColumnText(const QString& text, int length) {
    ColumnText fit;
    fit.nul = text.contains(QChar(u'\0'));
    // A text of no more UTF-16 units than the length has no more characters either: counted only beyond.
    if (length > 0 && text.size() > length) {
        qsizetype chars = 0;
        for (qsizetype i = 0; i < text.size(); ++i, ++chars)
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        if (chars > length) fit.over = chars;
    }
    return fit;
}

} // namespace db
