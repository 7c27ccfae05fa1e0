#pragma once

#include "services/PickerWindow.h"

namespace dictionaries {

// "项目字典查询": the fee item picker of the registration windows and the package lines. One instance, loaded
// by its first caller and registered as a pop-up, so closing every window unloads it.
class Frm_itemZDQuery {
public:
    static services::PickerConfig Config();
    // The loaded picker, or a new one.
    static services::PickerWindow* Load();
    // The loaded picker, if any.
    static services::PickerWindow* Loaded();
};

} // namespace dictionaries
