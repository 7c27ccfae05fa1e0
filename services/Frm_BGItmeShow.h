#pragma once

#include "services/PickerWindow.h"

namespace services {

// "检查项目显示": the fee-item lines of one examination order, read-only, on the pop-up viewer template. One
// instance, made on its first use and hidden, never unloaded, by its commands: a list window fills it with
// Set_VSFGDataSource(order number, caller) and then shows it modally.
class Frm_BGItmeShow {
public:
    static PickerConfig Config();
    // The one viewer, made (and its grid laid out) on first use.
    static PickerWindow* Instance();
    // The statement of one order's lines; the number is bound.
    static QString LinesStatement();
};

} // namespace services
