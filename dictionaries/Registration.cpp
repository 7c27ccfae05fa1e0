/*
 * Registers two code lists with the shared window manager, each with a factory that keeps its own
 * copy of the configuration, since the one passed in is a temporary.
 */
#include "dictionaries/Registration.h"

#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListWindowA.h"
#include "shell/WindowManager.h"

namespace dictionaries {

namespace {

void registerCodeList(const CodeListConfig& config) {
    shell::WindowManager::Instance().Register(
        config.windowName, [config](shell::FrameHost* host) { return new CodeListWindowA(config, host); });
}

} // namespace

void RegisterWindows() {
    registerCodeList(CheckTypeConfig());
    registerCodeList(InvoiceTypeConfig());
}

} // namespace dictionaries
