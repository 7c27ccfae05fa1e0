/*
 * Ties window names to factories that build the dictionary windows, together with the frame traits
 * for each. Nothing is built here: the window manager gets a callable and runs it with a host and
 * the traits when a window is wanted. Plain code lists share one template, which takes name and
 * menu item from their configuration, while windows with a class of their own are registered one
 * by one. The function must run before these names can be opened.
 */
#include "dictionaries/RegisterWindows.h"

#include "dictionaries/CodeListConfig.h"
#include "dictionaries/CodeListWindowA.h"
#include "dictionaries/CodeListWindowB.h"
#include "dictionaries/DiseaseConfig.h"
#include "dictionaries/Frm_CheckItemValue.h"
#include "dictionaries/Frm_CheckItemZD.h"
#include "dictionaries/Frm_ZdCheckBz.h"
#include "dictionaries/Frm_ZdClient_B.h"
#include "dictionaries/Frm_ZdItemSpec_ledger.h"
#include "dictionaries/Frm_itemZD.h"
#include "shell/WindowManager.h"

namespace dictionaries {

namespace {

// Window: the code-list window whose grid editing the member uses.
template <class Window>
void registerCodeList(shell::WindowManager& wm, const CodeListConfig& config,
                      shell::FrameTraits::Guard guard = shell::FrameTraits::NoGuard) {
    // The name and the menu item are read from the configuration now, while the window itself is
    // built later from a copy.
    wm.Register(config.windowName,
                [config](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    // The configuration is captured by value because the callers pass temporaries;
                    // a captured reference would dangle by the time the window is opened.
                    return new Window(config, host, traits);
                },
                {.bandGroup = true, .menuItem = config.menuItem, .guard = guard});
}

} // namespace

// The windows of the code lists, the dictionaries and the client organisations.
void RegisterWindows(shell::WindowManager& wm) {
    using shell::FrameTraits;
    // Fee items and item classes.
    wm.Register(
        QStringLiteral("Frm_itemZD"),
        [](shell::FrameHost* host, const shell::FrameTraits& traits) { return new Frm_itemZD(host, traits); },
        {.bandGroup = true, .captionPrefix = true, .menuItem = QStringLiteral("med_dict_ypzdwh")});
    // Examination items and their result values.
    wm.Register(
        QStringLiteral("Frm_CheckItemZD"),
        [](shell::FrameHost* host, const shell::FrameTraits& traits) {
            return new Frm_CheckItemZD(host, traits);
        },
        {.bandGroup = true, .captionPrefix = true, .menuItem = QStringLiteral("med_dict_CheckItemZD")});
    // The one window with its own class here that sets a guard; the others of that kind leave the
    // trait at its default.
    wm.Register(QStringLiteral("Frm_CheckItemValue"),
                [](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    return new Frm_CheckItemValue(host, traits);
                },
                {.bandGroup = true,
                 .captionPrefix = true,
                 .menuItem = QStringLiteral("med_dict_CheckItem_Value"),
                 .guard = FrameTraits::Silent});
    // Registration code lists.
    registerCodeList<CodeListWindowA>(wm, CheckTypeConfig());
    registerCodeList<CodeListWindowA>(wm, InvoiceTypeConfig());
    // The template argument decides the grid editing, so moving a list between the A and B window
    // classes changes how its rows are edited, not just its look.
    registerCodeList<CodeListWindowB>(wm, CheckSexConfig());
    // The guard is the last argument and falls back to NoGuard, as in the line above, so a list
    // that needs one has to name it.
    registerCodeList<CodeListWindowB>(wm, MaritalConfig(), FrameTraits::Message);
    // Disease dictionary.
    wm.Register(QStringLiteral("Frm_ZdCheckBz"),
                [](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    return new Frm_ZdCheckBz(host, traits);
                },
                {.bandGroup = true, .captionPrefix = true, .menuItem = QStringLiteral("Med_ZdCheckBz")});
    registerCodeList<CodeListWindowA>(wm, DiseaseTypeConfig());
    // Examination packages.
    registerCodeList<CodeListWindowA>(wm, ItemSpecConfig());
    // The name is the same text as the windowName in ItemSpecLedgerRules and the source given in
    // its refusals, so a renaming has to cover them all. This registration alone sets
    // keepBandAtUnload and restoredSize. Designated initialisers must follow the order in which
    // FrameTraits declares its fields, so new ones cannot be put in anywhere.
    wm.Register(QStringLiteral("Frm_ZdItemSpec_ledger"),
                [](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    return new Frm_ZdItemSpec_ledger(host, traits);
                },
                {.bandGroup = true,
                 .keepBandAtUnload = true,
                 .restoredSize = true,
                 .menuItem = QStringLiteral("med_dict_ItemSpec_ledger")});
    // Result code lists.
    registerCodeList<CodeListWindowB>(wm, ValueUnitConfig());
    registerCodeList<CodeListWindowB>(wm, CheckValueConfig(), FrameTraits::Message);
    registerCodeList<CodeListWindowB>(wm, CheckStatusConfig(), FrameTraits::Message);
    // Guarded with Silent, while the two lists above use Message; the choice is made for each
    // list.
    registerCodeList<CodeListWindowB>(wm, HazardousConfig(), FrameTraits::Silent);
    // Item code lists.
    registerCodeList<CodeListWindowA>(wm, ItemSpConfig());
    registerCodeList<CodeListWindowA>(wm, ItemTypeConfig());
    registerCodeList<CodeListWindowA>(wm, ItemInfoConfig());
    // Client organisations.
    wm.Register(QStringLiteral("Frm_ZdClient_B"),
                [](shell::FrameHost* host, const shell::FrameTraits& traits) {
                    return new Frm_ZdClient_B(host, traits);
                },
                {.bandGroup = true, .menuItem = QStringLiteral("Med_ZdClient_B")});
    // The client code list and the Frm_ZdClient_B window above are separate registrations, each
    // with its own factory.
    registerCodeList<CodeListWindowA>(wm, ClientConfig());
    registerCodeList<CodeListWindowA>(wm, UnitPropertyConfig());
    registerCodeList<CodeListWindowA>(wm, BalanceTypeConfig());
    // Manufacturers and suppliers: known by name only, no menu item opens them.
    registerCodeList<CodeListWindowA>(wm, FactoryConfig());
    registerCodeList<CodeListWindowA>(wm, SupplyConfig());
}

} // namespace dictionaries
