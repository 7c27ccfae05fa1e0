// The frame every control library shares: creation by ProgID, live objects per library, the
// saved-properties store, the stored-only properties and the focus entry rule of the boxes.
#include "controls/frame/ControlFactory.h"
#include "controls/frame/FocusEntry.h"
#include "controls/frame/PropertyBag.h"
#include "controls/frame/StoredOnlyProperties.h"
#include "controls/splitbar/TalmiroSplitBar.h"
#include "controls/splitbar/kxSplitBar.h"
#include "controls/statusbar/KXStatusBar.h"
#include "controls/statusbar/TalmiroStatusBar.h"
#include "controls/text/KXText.h"
#include "controls/text/TalmiroText.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace controls;

namespace {

// A control of the kind the tree selectors and the query builder are: keys of its own plus the two
// stored-only ones.
class ProbeControl : public Control, public StoredOnlyProperties {
public:
    // The library name given to the base is the one kProbe registers under, so what the control
    // reports about itself and what the factory looks up agree.
    explicit ProbeControl(QWidget* parent = nullptr) : Control(QStringLiteral("ProbeLibrary"), parent) {}
    // Run for a control that is newly placed. The counter and the caption "new" let a test tell
    // this path from ReadProperties, which runs instead when saved properties are handed over.
    void InitProperties() override {
        ++inits;
        caption = QStringLiteral("new");
    }
    // The default given for LabelCaption must equal the one WriteProperties uses: a caption equal
    // to its default is not stored, so it comes back only as the default named here.
    void ReadProperties(const PropertyBag& bag) override {
        ++reads;
        caption = bag.ReadProperty(QStringLiteral("LabelCaption"), QString()).toString();
        ReadCorporation(bag);
        ReadMdiMainName(bag);
    }
    // Writes the control's own key and then the two stored-only values through
    // StoredOnlyProperties. An empty caption equals its default, so the bag gets no LabelCaption
    // entry for it.
    void WriteProperties(PropertyBag& bag) const override {
        bag.WriteProperty(QStringLiteral("LabelCaption"), caption, QString());
        WriteCorporation(bag);
        WriteMdiMainName(bag);
    }
    // Together the two counters show which start the factory chose: 1 and 0 for a placed control,
    // 0 and 1 for a loaded one.
    int inits = 0;
    int reads = 0;
    QString caption;
};

// The entry's ProgID is the library and class names joined by a dot, ProbeLibrary.ProbeControl.
// The lambda captures nothing and passes the parent on, so a control made for a host belongs to
// that host.
const ControlClass kProbe{QStringLiteral("ProbeLibrary"), QStringLiteral("ProbeControl"),
                          [](QWidget* parent) -> Control* { return new ProbeControl(parent); }};

// The factory's register is static and outlives a test, so the probe class is entered before each
// test and taken out after it. Tests of this fixture can count on kProbe being known.
class ControlFrame : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the probe
    // class.
    void SetUp() override { ASSERT_TRUE(ControlFactory::Register(kProbe)); }
    void TearDown() override { ControlFactory::Unregister(kProbe.progId()); }
};

// The test registers none of the three control libraries itself; finding them shows that linking
// them in was enough. A ProgID the factory does not know gives an empty library name, as
// TalmiroQuery.KXQuery does here.
TEST_F(ControlFrame, LinkedLibrariesRegisterTheirClasses) {
    for (const char* id :
         {"TalmiroText.KXText", "TalmiroStatusBar.KXStatusBar", "TalmiroSplitBar.kxSplitBar"})
        EXPECT_TRUE(ControlFactory::ProgIds().contains(QString::fromLatin1(id))) << id;
    EXPECT_EQ(ControlFactory::LibraryOf(QStringLiteral("TalmiroText.KXText")), QStringLiteral("TalmiroText"));
    EXPECT_EQ(ControlFactory::LibraryOf(QStringLiteral("TalmiroSplitBar.kxSplitBar")),
              QStringLiteral("TalmiroSplitBar"));
    EXPECT_EQ(ControlFactory::LibraryOf(QStringLiteral("TalmiroStatusBar.KXStatusBar")),
              QStringLiteral("TalmiroStatusBar"));
    EXPECT_TRUE(ControlFactory::LibraryOf(QStringLiteral("TalmiroQuery.KXQuery")).isEmpty());
}

// Three spellings are tried: all lower case, as registered, and all upper case. Whatever spelling
// was asked for, the control reports its names as they were registered.
TEST_F(ControlFrame, CreatesEachClassByProgIdWithoutRegardToCase) {
    QWidget host;
    // Declared after the host, so the control is destroyed first and leaves its parent's child
    // list. In the other order the host would delete the control and the pointer would delete it
    // again.
    const std::unique_ptr<Control> text(ControlFactory::Create(QStringLiteral("talmirotext.kxtext"), &host));
    ASSERT_NE(text, nullptr);
    EXPECT_NE(qobject_cast<KXText*>(text.get()), nullptr);
    EXPECT_EQ(text->parentWidget(), &host);
    EXPECT_EQ(text->ProgId(), QStringLiteral("TalmiroText.KXText"));

    const std::unique_ptr<Control> status(
        ControlFactory::Create(QStringLiteral("TalmiroStatusBar.KXStatusBar")));
    EXPECT_NE(qobject_cast<KXStatusBar*>(status.get()), nullptr);
    const std::unique_ptr<Control> bar(ControlFactory::Create(QStringLiteral("TALMIROSPLITBAR.KXSPLITBAR")));
    EXPECT_NE(qobject_cast<kxSplitBar*>(bar.get()), nullptr);
    EXPECT_EQ(bar->ClassName(), QStringLiteral("kxSplitBar"));

    // The library is known but the class is not: the answer is a null pointer, not an exception.
    EXPECT_EQ(ControlFactory::Create(QStringLiteral("TalmiroText.NoSuchClass")), nullptr);
}

TEST_F(ControlFrame, EveryControlCarriesATagForItsWindow) {
    // One id from each control library and the probe's, to show that the tag comes with the shared
    // Control base and not with a particular class.
    for (const QString& id :
         {QStringLiteral("TalmiroText.KXText"), QStringLiteral("TalmiroStatusBar.KXStatusBar"),
          QStringLiteral("TalmiroSplitBar.kxSplitBar"), kProbe.progId()}) {
        SCOPED_TRACE(id.toStdString());
        const std::unique_ptr<Control> c(ControlFactory::Create(id));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Tag(), QString());
        c->setTag(QStringLiteral("0103"));
        EXPECT_EQ(c->Tag(), QStringLiteral("0103"));
        // Windows also reach it by name, as any other member.
        EXPECT_EQ(c->property("Tag").toString(), QStringLiteral("0103"));
        // setProperty returns true only for a property declared in the class, so this also shows
        // that Tag is not a dynamic property made up on the spot. The quote and the Chinese
        // characters must come through unchanged.
        EXPECT_TRUE(c->setProperty("Tag", QStringLiteral("体检 ' 编码")));
        EXPECT_EQ(c->Tag(), QStringLiteral("体检 ' 编码"));
        // It is the window's text, not one of the control's saved properties.
        PropertyBag bag;
        // The tag is not empty at this point, so its absence from the bag cannot come from the
        // rule that drops default values.
        c->WriteProperties(bag);
        EXPECT_FALSE(bag.Contains(QStringLiteral("Tag")));
    }
}

// The factory calls one of two starts: without a bag InitProperties runs, with a bag
// ReadProperties runs. Running both on a loaded control could overwrite what was saved or hide
// that a key was absent.
TEST_F(ControlFrame, NewInstancesInitialiseLoadedOnesRead) {
    const std::unique_ptr<Control> placed(ControlFactory::Create(kProbe.progId()));
    // ProbeControl has no Q_OBJECT macro, so qobject_cast is no choice here. The static cast holds
    // because kProbe's creator makes exactly this type.
    auto* p = static_cast<ProbeControl*>(placed.get());
    EXPECT_EQ(p->inits, 1);
    EXPECT_EQ(p->reads, 0);
    EXPECT_EQ(p->caption, QStringLiteral("new"));

    // The key is written in lower case while ReadProperties asks for "LabelCaption", so the
    // caption arrives only if the bag ignores case.
    const std::unique_ptr<ProbeControl> loaded(static_cast<ProbeControl*>(ControlFactory::Create(
        kProbe.progId(), nullptr, PropertyBag{{QStringLiteral("labelcaption"), QStringLiteral("部门")}})));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->inits, 0);
    EXPECT_EQ(loaded->reads, 1);
    EXPECT_EQ(loaded->caption, QStringLiteral("部门"));
}

TEST_F(ControlFrame, AnIncompleteEntryIsRefused) {
    // The copy gets another class name because kProbe itself is already registered. Under the same
    // ProgID the IsRegistered check below would find the fixture's entry and say nothing about the
    // refused one.
    ControlClass noCreator = kProbe;
    noCreator.className = QStringLiteral("Other");
    noCreator.create = nullptr;
    EXPECT_FALSE(ControlFactory::Register(noCreator));
    EXPECT_FALSE(ControlFactory::IsRegistered(noCreator.progId()));
    EXPECT_TRUE(ControlFactory::Register(kProbe)); // registering again is harmless
    EXPECT_TRUE(ControlFactory::IsRegistered(QStringLiteral("probelibrary.probecontrol")));
}

// Unregistering works on the register shared by the whole test program, so TalmiroText must be
// registered again before the test ends; later tests create KXText by its ProgID.
TEST_F(ControlFrame, UnregisteredClassesAreNotCreatedUntilRegisteredAgain) {
    ASSERT_TRUE(TalmiroText::DllUnregisterServer());
    EXPECT_FALSE(ControlFactory::IsRegistered(QStringLiteral("TalmiroText.KXText")));
    EXPECT_EQ(ControlFactory::Create(QStringLiteral("TalmiroText.KXText")), nullptr);
    ASSERT_TRUE(TalmiroText::DllRegisterServer());
    const std::unique_ptr<Control> text(ControlFactory::Create(QStringLiteral("TalmiroText.KXText")));
    EXPECT_NE(text, nullptr);
}

// Follows the count of one library through 0, 2, 1 and 0. DllCanUnloadNow must be true exactly at
// the zeros. The first check also needs every split bar of earlier tests to be gone.
TEST_F(ControlFrame, ALibraryKnowsWhetherItsObjectsAreAlive) {
    EXPECT_TRUE(TalmiroSplitBar::DllCanUnloadNow());
    EXPECT_EQ(ControlFactory::ObjectsAlive(QStringLiteral("TalmiroSplitBar")), 0);
    auto* host = new QWidget;
    // The result may be dropped because the host owns the control and deletes it later.
    ControlFactory::Create(QStringLiteral("TalmiroSplitBar.kxSplitBar"), host);
    auto* second = ControlFactory::Create(QStringLiteral("TalmiroSplitBar.kxSplitBar"), host);
    EXPECT_EQ(ControlFactory::ObjectsAlive(QStringLiteral("talmirosplitbar")), 2);
    EXPECT_FALSE(TalmiroSplitBar::DllCanUnloadNow());
    EXPECT_TRUE(TalmiroText::DllCanUnloadNow()); // counted per library
    // Deleting a child directly takes it off the host's list, so deleting the host afterwards
    // reaches only the first bar, and the count goes from 1 to 0, not below.
    delete second;
    EXPECT_EQ(ControlFactory::ObjectsAlive(QStringLiteral("TalmiroSplitBar")), 1);
    delete host; // the window takes its controls with it
    EXPECT_TRUE(TalmiroSplitBar::DllCanUnloadNow());
}

// Of the five writes only BorderStyle (1 against 0) and Number (true against false) differ from
// their defaults, so two names remain. A missing key therefore means "the default", and reader and
// writer have to name the same one.
TEST(PropertyBag, KeepsOnlyValuesThatDifferFromTheirDefault) {
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("BorderStyle"), 1, 0);
    bag.WriteProperty(QStringLiteral("Enabled"), false, false);
    bag.WriteProperty(QStringLiteral("Mask"), QString(), QString());
    bag.WriteProperty(QStringLiteral("FontSize"), 0, 0);
    bag.WriteProperty(QStringLiteral("Number"), true, false);
    EXPECT_EQ(bag.Names(), (QStringList{QStringLiteral("BorderStyle"), QStringLiteral("Number")}));
    // Rewriting a key with its default drops it.
    bag.WriteProperty(QStringLiteral("borderstyle"), 0, 0);
    EXPECT_EQ(bag.Names(), QStringList{QStringLiteral("Number")});
    // The value 1 does not equal the default false, so it is kept. It replaces the entry "Number"
    // despite the spelling: the count stays 1 and the old name reads the new value.
    bag.WriteProperty(QStringLiteral("NUMBER"), 1, false);
    EXPECT_EQ(bag.Count(), 1);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("number"), false).toInt(), 1);
}

// An absent key gives the caller's default, or an invalid QVariant when none is named. Names are
// compared whole, so "Border" does not find "borderstyle".
TEST(PropertyBag, ReadsKeysWithoutRegardToCaseAndDefaultsWhenAbsent) {
    const PropertyBag bag{{QStringLiteral("borderstyle"), 1}, {QStringLiteral("ORIENTATION"), true}};
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("BorderStyle"), 0).toInt(), 1);
    EXPECT_TRUE(bag.ReadProperty(QStringLiteral("Orientation"), false).toBool());
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("FontSize"), 0).toInt(), 0);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Mask"), QString()).toString(), QString());
    EXPECT_FALSE(bag.ReadProperty(QStringLiteral("MdiMainName")).isValid());
    EXPECT_TRUE(bag.Contains(QStringLiteral("Borderstyle")));
    EXPECT_FALSE(bag.Contains(QStringLiteral("Border")));
}

// SameValue decides whether WriteProperty keeps a value. Numbers and booleans compare by value
// across types (false and 0, 9.0 and 9), a null string equals an empty one, and a null object
// pointer equals an invalid QVariant. A stricter comparison would store keys that only repeat
// their default.
TEST(PropertyBag, SameValueTable) {
    QObject object;
    struct Case {
        QVariant value;
        QVariant def;
        bool same;
    } cases[] = {
        {0, 0, true},
        {false, 0, true},
        {true, false, false},
        {uint(0), 0, true},
        {9.0, 9, true},
        {QString(), QString(), true},
        {QStringLiteral(""), QString(), true},
        {QStringLiteral("a"), QString(), false},
        {QVariant(), QVariant(), true},
        {QVariant::fromValue<QObject*>(nullptr), QVariant(), true},
        {QVariant::fromValue<QObject*>(&object), QVariant(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropertyBag::SameValue(c.value, c.def), c.same) << c.value.toString().toStdString();
}

// The getters answer empty or null even after a write, so only a bag can show what the control
// holds. The second save, made from the reloaded control, proves that reading took the values
// over.
TEST(StoredOnlyProperties, ReadBackEmptyButAreSavedAndReloaded) {
    QObject mainWindow;
    ProbeControl probe;
    probe.setCorporation(QStringLiteral("朔川众合"));
    probe.setMdiMainName(&mainWindow);
    EXPECT_EQ(probe.Corporation(), QString());
    EXPECT_EQ(probe.MdiMainName(), nullptr);

    PropertyBag saved;
    probe.WriteProperties(saved);
    EXPECT_EQ(saved.ReadProperty(QStringLiteral("corporation")).toString(), QStringLiteral("朔川众合"));
    EXPECT_EQ(saved.ReadProperty(QStringLiteral("MdiMainName")).value<QObject*>(), &mainWindow);

    ProbeControl reloaded;
    reloaded.ReadProperties(saved);
    PropertyBag again;
    reloaded.WriteProperties(again);
    EXPECT_EQ(again.ReadProperty(QStringLiteral("Corporation")).toString(), QStringLiteral("朔川众合"));
    EXPECT_EQ(again.ReadProperty(QStringLiteral("MdiMainName")).value<QObject*>(), &mainWindow);

    // Empty values are not written at all.
    ProbeControl empty;
    PropertyBag none;
    empty.WriteProperties(none);
    EXPECT_FALSE(none.Contains(QStringLiteral("Corporation")));
    EXPECT_FALSE(none.Contains(QStringLiteral("MdiMainName")));
}

// The object is deleted between setting and saving. The control must then count it as no object at
// all, which is the default, so that no key is written and no dangling pointer reaches the bag.
TEST(StoredOnlyProperties, ADestroyedMainWindowIsNotKept) {
    ProbeControl probe;
    auto* mainWindow = new QObject;
    probe.setMdiMainName(mainWindow);
    delete mainWindow;
    PropertyBag saved;
    probe.WriteProperties(saved);
    EXPECT_FALSE(saved.Contains(QStringLiteral("MdiMainName")));
}

// The focus lands on the line edit inside KXText, yet the signals come from the control around it.
// Each crossing of the control's border must raise one signal.
TEST(ControlFocusEvents, GotAndLostFocusFollowTheFocusInAndOutOfTheControl) {
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* text = new KXText(&window);
    text->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The focus is put on the first box before the signals are connected, so the moves that set up
    // the test are not counted.
    before->setFocus();
    int got = 0;
    int lost = 0;
    QObject::connect(text, &Control::GotFocus, [&] { ++got; });
    QObject::connect(text, &Control::LostFocus, [&] { ++lost; });

    // Tab follows the order in which the two children were created, so it leads from the first box
    // into the text control.
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(text->input()->hasFocus());
    EXPECT_EQ(got, 1);
    EXPECT_EQ(lost, 0);
    QTest::keyClick(text->input(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());
    EXPECT_EQ(got, 1);
    EXPECT_EQ(lost, 1);
}

// --- focus entry

struct FocusStep {
    bool in; // focus in, else focus out
    Qt::FocusReason reason;
    bool runs; // the entry or leave step runs
};

// One sequence of focus changes for a single box. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores.
struct FocusCase {
    const char* name;
    std::vector<FocusStep> steps;
};

class FocusRule : public ::testing::TestWithParam<FocusCase> {};

// One FocusEntry lives through all steps of a case, because an answer depends on what came before:
// ActiveWindowFocusReason runs the entry step for a box not yet entered, but not for one that
// merely lost the focus with its window.
TEST_P(FocusRule, EntryAndLeaveStepsRunOnlyForRealMoves) {
    FocusEntry entry;
    int n = 0;
    for (const FocusStep& s : GetParam().steps) {
        // Numbers the steps from 1 in a failure message, since several steps of a case can look
        // alike.
        SCOPED_TRACE(++n);
        EXPECT_EQ(s.in ? entry.entering(s.reason) : entry.leaving(s.reason), s.runs);
    }
}

constexpr bool In = true, Out = false;

// The reasons of a pair need not match: in MenuBarHandsItBack the focus goes to the menu bar and
// returns with the window, and still no entry step runs. What counts is that the box was never
// really left.
INSTANTIATE_TEST_SUITE_P(
    Sequences, FocusRule,
    ::testing::Values(FocusCase{"TabInAndOut",
                                {{In, Qt::TabFocusReason, true}, {Out, Qt::TabFocusReason, true}}},
                      FocusCase{"ClickAndCodeMoveToo",
                                {{In, Qt::MouseFocusReason, true},
                                 {Out, Qt::OtherFocusReason, true},
                                 {In, Qt::OtherFocusReason, true},
                                 {Out, Qt::BacktabFocusReason, true}}},
                      FocusCase{"ContextMenuHandsItBack",
                                {{In, Qt::TabFocusReason, true},
                                 {Out, Qt::PopupFocusReason, false},
                                 {In, Qt::PopupFocusReason, false}}},
                      FocusCase{"AnotherWindowHandsItBack",
                                {{In, Qt::MouseFocusReason, true},
                                 {Out, Qt::ActiveWindowFocusReason, false},
                                 {In, Qt::ActiveWindowFocusReason, false}}},
                      FocusCase{"MenuBarHandsItBack",
                                {{In, Qt::TabFocusReason, true},
                                 {Out, Qt::MenuBarFocusReason, false},
                                 {In, Qt::ActiveWindowFocusReason, false}}},
                      FocusCase{"FirstControlOfANewWindow", {{In, Qt::ActiveWindowFocusReason, true}}},
                      // Once left, the box is entered again also when the focus comes with its window.
                      FocusCase{"LeftAfterTheWindowCameBack",
                                {{In, Qt::TabFocusReason, true},
                                 {Out, Qt::ActiveWindowFocusReason, false},
                                 {In, Qt::ActiveWindowFocusReason, false},
                                 {Out, Qt::MouseFocusReason, true},
                                 {In, Qt::ActiveWindowFocusReason, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
