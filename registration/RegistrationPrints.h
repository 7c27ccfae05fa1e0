#pragma once

#include <QString>

class QWidget;

namespace registration {

// The two sheets of one examination order, printed the same way by every registration window: the calling
// window gives its caption (through `owner`) and the number of the order it saved last (empty before its
// first save, when the number is asked for). Each traps its own errors under the window's caption.
class RegistrationPrints {
public:
    // 体检导检单 (AReport/体检导检单.rpx): the person, the lines and the amounts; flag 1 previews in
    // Frm_PrintShow, any other flag prints on the set printer without a dialog.
    static void PrintGuideSheet(QWidget* owner, const QString& outId, int flag);
    // 检查申请单 (AReport/检查申请单.rpx): the lines that need an application, one group per application
    // type, previewed. An order without such lines is told so, or, with silentWhenNone, ends without a word.
    static void PrintApplicationSheet(QWidget* owner, const QString& outId, bool silentWhenNone = false);

    // The order number to print: the saved one, else the one the user types. `shown` is printed as the
    // sheet's number as it was typed; `bound` finds the order (empty: nothing to print).
    struct Number {
        QString shown;
        QString bound;
    };
    static Number OrderNumber(QWidget* owner, const QString& outId);
    // The statements, each binding the order number first; the application sheet's lines bind the empty
    // text after it (lines with a sample kind only).
    static QString GuideLinesStatement();
    static QString ApplicationLinesStatement();
    static QString HeaderStatement();
};

} // namespace registration
