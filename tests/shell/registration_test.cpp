/*
 * Checks that the subsystems register the right windows and that the window manager opens them
 * with the right traits. The first two tests compare the registrations with lists written out
 * here, so a window that is added, moved or given other traits has to be changed here too. The
 * last test registers a window of its own and loads it against FakeHost, which stands in for the
 * main window and records what it is told. There the traits take effect: tool strip, caption, size
 * and menu tick. App() supplies the caption prefix and is reset at the end.
 */
#include "subsystems.h"
#include "support/TestDb.h"

#include "platform/ui/Twips.h"
#include "shell/MainMenu.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QSet>

using namespace shell;

namespace {

QSet<QString> names(std::initializer_list<const char*> list) {
    QSet<QString> s;
    for (const char* n : list)
        s.insert(QLatin1String(n));
    return s;
}

// The windows each subsystem registers.
struct Expected {
    // Compared with the folder of the subsystem at the same index, so the rows below have to stand
    // in the order of kSubsystems.
    const char* folder;
    QSet<QString> windows;
};

TEST(WindowRegistration, EachSubsystemRegistersItsWindowsAndTogetherTheyCoverTheMenu) {
    const Expected expected[] = {
        {"dictionaries",
         names({"Frm_itemZD",         "Frm_CheckItemZD",   "Frm_CheckItemValue",    "Frm_ZdCheckType",
                "Frm_ZdInvoiceType",  "Frm_ZdCheckSex",    "Frm_ZdCheck_Marital",   "Frm_ZdCheckBz",
                "Frm_ZdCheckBzType",  "Frm_ZdItemSpec",    "Frm_ZdItemSpec_ledger", "Frm_ZdPagkUnit",
                "Frm_ZdCheckValue",   "Frm_ZdCheckStatus", "Frm_ZdCheck_Hazardous", "Frm_ZdItemSp",
                "Frm_ZdItemType",     "Frm_ZdItemInfo",    "Frm_ZdClient_B",        "Frm_ZdClient",
                "Frm_ZdUnitProperty", "Frm_ZdBalanceType", "Frm_ZdFactory",         "Frm_ZdSupply"})},
        {"registration", names({"Frm_MedStockSell", "Frm_CheckGroup", "Frm_GlInfo", "Frm_MedStockSellQ",
                                "Frm_MedStockSellA"})},
        {"results", names({"Frm_CheckJL", "Frm_CheckJLQ", "Frm_ConnDevice"})},
        {"cashier",
         names({"Frm_MedStockInvoice", "Frm_MedStockInvoiceQuit", "Frm_MedStockInvoiceQ", "Frm_CWInvoiceYwyQ",
                "Frm_CWInvoiceCzyQ", "Frm_CWInvoiceDwQ", "Frm_MedStockSellQuit"})},
        {"reports",
         names({"Frm_BGJbgcpk", "Frm_BGJbhbtj", "Frm_BGJbhbtjBb", "Frm_BGJbhbtjMan", "Frm_BGCheckBb"})},
        {"exchange", names({"Frm_Inernet_Load_UerInfo", "Frm_Inernet_Upload_CheckInfo"})},
        {"organisation", names({"Frm_ManageUser", "Frm_ManageUserA", "Frm_ManageUserRight", "Frm_ManageGroup",
                                "Frm_ManageOffice", "Frm_ManageWorkman"})},
    };
    // Stops the test before the loop would index past the shorter of the two arrays.
    ASSERT_EQ(std::size(expected), std::size(shelltest::kSubsystems));
    QSet<QString> all;
    for (size_t i = 0; i < std::size(expected); ++i) {
        const shelltest::Subsystem& s = shelltest::kSubsystems[i];
        ASSERT_STREQ(s.folder, expected[i].folder);
        // A new manager for each subsystem, so RegisteredNames gives this one's windows and no
        // others.
        WindowManager wm;
        s.registerWindows(wm);
        const QStringList got = wm.RegisteredNames();
        // Compared as sets: the order of registration does not matter, and a missing window fails
        // as much as a surplus one.
        EXPECT_EQ(QSet<QString>(got.begin(), got.end()), expected[i].windows) << s.folder;
        // all holds the windows of the subsystems before this one. A name in two lists fails here,
        // where the union would hide it.
        EXPECT_FALSE(all.intersects(expected[i].windows)) << s.folder << " registers a window of another";
        all.unite(expected[i].windows);
    }
    // Every window of the menu is registered by a subsystem: no placeholder stands for an unknown window.
    // Windows that only open by name have no menu item (the manufacturers and suppliers among them).
    const QSet<QString> byNameOnly = names(
        {"Frm_ManageUserA", "Frm_MedStockSellA", "Frm_ZdFactory", "Frm_ZdSupply", "Frm_MedStockSellQuit"});
    const QStringList menu = WindowManager::BusinessWindowNames();
    // Needed for the next check: a menu window listed here by mistake would be taken out of the
    // registered set.
    EXPECT_FALSE(byNameOnly.intersects(QSet<QString>(menu.begin(), menu.end())));
    // The lists above hold 52 names; without the five that open by name only, 47 are left and have
    // to be exactly the menu's windows.
    EXPECT_EQ(all - byNameOnly, QSet<QString>(menu.begin(), menu.end()));
}

// Each set below names the menu windows that have one trait. The loop asks every set about every
// window, so a name left out of a set means that the window must not have the trait.
TEST(WindowRegistration, TraitsFollowTheFrameLists) {
    WindowManager wm;
    shelltest::RegisterAllWindows(wm);
    // Windows whose tool strip goes into the main window's band. Of the menu windows, only
    // Frm_ManageGroup and five of the six cashier windows are missing; Frm_CWInvoiceDwQ is in.
    const QSet<QString> band = names({"Frm_ZdClient_B",
                                      "Frm_ZdItemSp",
                                      "Frm_ZdCheckBzType",
                                      "Frm_ZdBalanceType",
                                      "Frm_ManageOffice",
                                      "Frm_CheckJL",
                                      "Frm_ZdCheckBz",
                                      "Frm_Inernet_Upload_CheckInfo",
                                      "Frm_ZdClient",
                                      "Frm_Inernet_Load_UerInfo",
                                      "Frm_ZdInvoiceType",
                                      "Frm_ZdCheckType",
                                      "Frm_MedStockSell",
                                      "Frm_ZdItemInfo",
                                      "Frm_ZdCheck_Marital",
                                      "Frm_ManageUser",
                                      "Frm_ManageWorkman",
                                      "Frm_itemZD",
                                      "Frm_ZdCheck_Hazardous",
                                      "Frm_ZdItemSpec",
                                      "Frm_BGCheckBb",
                                      "Frm_ZdItemType",
                                      "Frm_ZdItemSpec_ledger",
                                      "Frm_CheckItemValue",
                                      "Frm_BGJbgcpk",
                                      "Frm_BGJbhbtj",
                                      "Frm_GlInfo",
                                      "Frm_ManageUserRight",
                                      "Frm_ZdUnitProperty",
                                      "Frm_BGJbhbtjMan",
                                      "Frm_MedStockSellQ",
                                      "Frm_BGJbhbtjBb",
                                      "Frm_CWInvoiceDwQ",
                                      "Frm_ConnDevice",
                                      "Frm_CheckJLQ",
                                      "Frm_CheckItemZD",
                                      "Frm_ZdPagkUnit",
                                      "Frm_ZdCheckValue",
                                      "Frm_ZdCheckStatus",
                                      "Frm_ZdCheckSex",
                                      "Frm_CheckGroup"});
    // Each of these is in the band set as well. A band window without this trait hides the band
    // when it closes, as Frm_Own does in the last test.
    const QSet<QString> keepBand =
        names({"Frm_CheckJL", "Frm_Inernet_Upload_CheckInfo", "Frm_MedStockSell", "Frm_ZdItemSpec_ledger",
               "Frm_GlInfo", "Frm_ManageUserRight", "Frm_BGJbhbtjMan", "Frm_MedStockSellQ",
               "Frm_CWInvoiceDwQ", "Frm_CheckJLQ", "Frm_CheckGroup"});
    // Windows whose caption starts with App().ManageName, so that 阳光 and 自有窗口 give 阳光自有窗口.
    const QSet<QString> prefix =
        names({"Frm_MedStockSell", "Frm_CheckGroup", "Frm_CheckJL", "Frm_ZdCheckBz", "Frm_itemZD",
               "Frm_BGCheckBb", "Frm_CheckItemValue", "Frm_BGJbgcpk", "Frm_BGJbhbtj", "Frm_BGJbhbtjBb",
               "Frm_CheckItemZD", "Frm_MedStockInvoice", "Frm_MedStockInvoiceQuit", "Frm_MedStockInvoiceQ",
               "Frm_CWInvoiceCzyQ", "Frm_CWInvoiceYwyQ"});
    // Windows with a set size of their own when not maximised; the last test measures it on
    // Frm_Own.
    const QSet<QString> sized =
        names({"Frm_CheckJL", "Frm_Inernet_Upload_CheckInfo", "Frm_Inernet_Load_UerInfo", "Frm_MedStockSell",
               "Frm_ZdItemSpec_ledger", "Frm_GlInfo", "Frm_BGJbhbtjMan", "Frm_MedStockSellQ",
               "Frm_CWInvoiceDwQ", "Frm_CheckJLQ", "Frm_CheckGroup", "Frm_MedStockInvoice",
               "Frm_MedStockInvoiceQuit", "Frm_MedStockInvoiceQ", "Frm_CWInvoiceCzyQ", "Frm_CWInvoiceYwyQ"});
    // This set and the next share no name. The check below looks here first, so a window in both
    // would be expected to have the message guard.
    const QSet<QString> messageGuard =
        names({"Frm_ZdCheck_Marital", "Frm_ZdCheckStatus", "Frm_ZdCheckValue"});
    const QSet<QString> silentGuard =
        names({"Frm_CheckGroup", "Frm_CheckItemValue", "Frm_ZdCheck_Hazardous"});

    // Goes by the menu, so windows that open by name only are not reached here; two of them are
    // checked after the loop.
    for (const MenuEntry& e : MainMenuTable()) {
        if (!e.window || QLatin1String(e.window) == u"Frm_LoginCorp") continue;
        const QString w = QLatin1String(e.window);
        const FrameTraits t = wm.Traits(w);
        EXPECT_EQ(t.bandGroup, band.contains(w)) << e.window;
        EXPECT_EQ(t.keepBandAtUnload, keepBand.contains(w)) << e.window;
        EXPECT_EQ(t.captionPrefix, prefix.contains(w)) << e.window;
        EXPECT_EQ(t.restoredSize, sized.contains(w)) << e.window;
        // Every window opened from the menu lays its content out on no less than 12000 × 9000 twips.
        EXPECT_EQ(QSize(t.floorWidth, t.floorHeight), QSize(12000, 9000)) << e.window;
        // Three outcomes in one expression: a window in neither guard set has to have NoGuard, so
        // a guard added by accident fails too.
        EXPECT_EQ(t.guard, messageGuard.contains(w)  ? FrameTraits::Message
                           : silentGuard.contains(w) ? FrameTraits::Silent
                                                     : FrameTraits::NoGuard)
            << e.window;
        // The group-rights window is only shown and raised, and clears no tick; the others clear their
        // item's.
        const bool group = w == u"Frm_ManageGroup";
        EXPECT_EQ(t.showOnly, group) << e.window;
        EXPECT_EQ(t.menuItem, group ? QString() : QLatin1String(e.name)) << e.window;
    }
    // Without a menu entry of its own, the earlier registration window clears the registration item's tick.
    const FrameTraits a = wm.Traits(QStringLiteral("Frm_MedStockSellA"));
    EXPECT_FALSE(a.bandGroup);
    EXPECT_TRUE(a.captionPrefix);
    EXPECT_TRUE(a.restoredSize);
    EXPECT_EQ(a.menuItem, QStringLiteral("B5"));
    // The sales-return window keeps its buttons inside and clears no tick.
    const FrameTraits r = wm.Traits(QStringLiteral("Frm_MedStockSellQuit"));
    EXPECT_FALSE(r.bandGroup);
    EXPECT_TRUE(r.captionPrefix);
    EXPECT_TRUE(r.restoredSize);
    EXPECT_TRUE(r.menuItem.isEmpty());
    // Its content alone keeps a floor of 9000 × 6000 twips.
    EXPECT_EQ(QSize(r.floorWidth, r.floorHeight), QSize(9000, 6000));
    // At 1440 twips to the inch and 96 dpi this is 800 × 600 pixels, the same floor as the menu
    // windows have.
    EXPECT_EQ(QSize(a.floorWidth, a.floorHeight), QSize(12000, 9000));
}

// The main window's part, recorded.
struct FakeHost : FrameHost {
    // A real widget, so a test can ask a tool strip for its parent and see whether it was taken
    // into the band.
    QWidget band;
    bool bandVisible = false;
    // Holds only items whose tick was cleared, in the order of the calls; setting a tick leaves no
    // trace.
    QStringList unticked;
    void AdoptToolStrip(QWidget* strip) override { strip->setParent(&band); }
    // Takes the strip out of the band without deleting it. A strip still in the band would be
    // deleted along with it, as Qt parents delete their children.
    void ReleaseToolStrip(QWidget* strip) override { strip->setParent(nullptr); }
    void RaiseToolStrip(QWidget*) override {}
    void SetToolBandVisible(bool visible) override { bandVisible = visible; }
    void SetMenuChecked(const QString& item, bool checked) override {
        if (!checked) unticked << item;
    }
    BusinessWindow* OpenFromButton(const QString&) override { return nullptr; }
};

// A type of its own, so that dynamic_cast can tell a window made by the registered function from a
// placeholder.
class OwnWindow : public BusinessWindow {
public:
    OwnWindow(FrameHost* host, const FrameTraits& traits)
        : BusinessWindow(QStringLiteral("Frm_Own"), QStringLiteral("自有窗口"), host, traits) {}
};

TEST(WindowManagerTest, OpensARegisteredWindowWithItsTraitsAndAPlaceholderForOtherNames) {
    App() = ProcessValues();
    // Set before the window is loaded, because its caption is expected to begin with this name.
    App().ManageName = QStringLiteral("阳光");
    FakeHost host;
    WindowManager wm;
    // Counts the calls of the registered function, to show that a second Load makes no second
    // window.
    int made = 0;
    // The function is handed the traits given here, so the window gets them through its
    // constructor. keepBandAtUnload is not named and stays at its default.
    wm.Register(QStringLiteral("Frm_Own"),
                [&made](FrameHost* h, const FrameTraits& t) {
                    ++made;
                    return new OwnWindow(h, t);
                },
                {.bandGroup = true,
                 .captionPrefix = true,
                 .restoredSize = true,
                 .menuItem = QStringLiteral("Med_Own")});

    bool created = false;
    BusinessWindow* w = wm.Load(QStringLiteral("Frm_Own"), &host, &created);
    // A placeholder here would mean that the registration was not found, and the checks below
    // would test the wrong window.
    ASSERT_TRUE(dynamic_cast<OwnWindow*>(w));
    EXPECT_TRUE(created);
    EXPECT_EQ(w->Traits().menuItem, QStringLiteral("Med_Own"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("阳光自有窗口"));
    // The restored size, 12000 × 7560 twips. At 96 dpi, 15 twips to the pixel, that is 800 × 504.
    EXPECT_EQ(w->size(), QSize(ui::TwipsToPixels(12000), ui::TwipsToPixels(7560)));
    // With bandGroup the strip belongs to the host's band and no longer to the window, and the
    // band is shown.
    EXPECT_EQ(w->Cont_ToolsBar()->parentWidget(), &host.band);
    EXPECT_TRUE(host.bandVisible);
    EXPECT_EQ(wm.Load(QStringLiteral("Frm_Own"), &host, &created), w); // loaded once
    // created is true from the first call, so Load has to set it to false itself when it finds the
    // window already open.
    EXPECT_FALSE(created);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(wm.Find(QStringLiteral("Frm_Own")), w);
    w->close();
    // Exactly one entry: the tick is cleared once, and for the window's own item only.
    EXPECT_EQ(host.unticked, QStringList{QStringLiteral("Med_Own")});
    EXPECT_FALSE(host.bandVisible);

    // Nobody registered these: plain placeholders, captioned by their menu item where there is one.
    struct Case {
        const char* name;
        const char* caption;
    };
    // The first name is a menu window that this manager was never told about, so it takes its
    // caption from the menu. The second is in no menu and shows its own name.
    for (const Case& c : {Case{"Frm_ZdCheckSex", "体检性别字典"}, Case{"Frm_Unknown", "Frm_Unknown"}}) {
        BusinessWindow* p = wm.Load(QLatin1String(c.name), &host, &created);
        ASSERT_TRUE(dynamic_cast<PlaceholderWindow*>(p)) << c.name;
        EXPECT_TRUE(created);
        EXPECT_EQ(p->windowTitle(), QString::fromUtf8(c.caption));
        // A placeholder has neither band nor menu item, even for a window that has both when its
        // subsystem is registered.
        EXPECT_FALSE(p->Traits().bandGroup);
        EXPECT_TRUE(p->Traits().menuItem.isEmpty());
        // Without bandGroup the strip stays a child of the window itself.
        EXPECT_EQ(p->Cont_ToolsBar()->parentWidget(), p);
        // The placeholder is deleted here by the test itself, before the next name is loaded.
        delete p;
    }
    // Events still waiting are handled while the host and the manager exist.
    QApplication::processEvents();
    // Takes the ManageName set above away again, so it cannot appear in the captions of later
    // tests.
    App() = ProcessValues();
}

} // namespace
