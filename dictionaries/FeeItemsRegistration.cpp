/*
 * Registers, under the name "Frm_itemZD", a factory that creates a new fee item window for the
 * host it receives.
 */
#include "dictionaries/FeeItemsRegistration.h"

#include "dictionaries/Frm_itemZD.h"
#include "shell/WindowManager.h"

namespace dictionaries {

void RegisterFeeItemWindows() {
    shell::WindowManager::Instance().Register(QStringLiteral("Frm_itemZD"),
                                              [](shell::FrameHost* host) { return new Frm_itemZD(host); });
}

} // namespace dictionaries
