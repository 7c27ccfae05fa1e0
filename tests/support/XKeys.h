#pragma once

// Keys where they really arrive: a test program registered with check_add_test(... X ...) runs on an X server
// of its own (Xvfb, on a display number the server picks itself, so parallel runs never meet), through Qt's
// xcb platform and with the client's own application set-up (shell::SetUpClient). Its tests press and
// release keys through XTest: the server hands each key to the window holding the X focus, and Qt to the
// widget that has the focus at that moment, as at a user's desk.
//
// A test hands its keyboard work to xkeys::AtScreen, which runs it on a thread of its own, the user at the
// screen, while the test's thread runs the event loop (a modal dialog's included). Everything the script
// reads or does to widgets goes through Screen::Gui, which runs it on the widgets' thread:
//
//     xkeys::AtScreen([&](xkeys::Screen& s) {
//         ASSERT_TRUE(s.Activate(window));              // the X focus, as a window manager gives it
//         ASSERT_TRUE(s.WaitFor([&] { return box->hasFocus(); }));
//         ASSERT_TRUE(s.Type("Zhao"));                  // ASCII, each character pressed and released
//         ASSERT_TRUE(s.Key(Qt::Key_Return));
//         ASSERT_TRUE(s.Key(Qt::Key_A, Qt::AltModifier));
//         EXPECT_EQ(s.Gui([&] { return box->text(); }), "Zhao");
//     });
//
// Each key is sent once the previous one has been taken and what it posted has run, as a typist's keys come.
// A window shown while the script runs gets the X focus as a window manager would give it to a new window,
// and the window below gets it back when it goes. Waits are bounded (kBound) and fail the test, never hold
// it.
//
// Chinese comes through a real input method, as at a user's desk: the client talks to fcitx5 over a session
// bus of the program's own (Qt's fcitx input context), and fcitx5, with a profile of its own, starts the
// first time a script asks for pinyin (with nothing learnt) and ends with the script. Pinyin() turns it on in
// every window of the client; the letters typed then compose, Space or a digit picks a candidate:
//
//         ASSERT_TRUE(s.Pinyin());
//         ASSERT_TRUE(s.Type("zhao"));                  // composing: shown in the box, not its text
//         EXPECT_EQ(s.Composing(), "zhao");
//         ASSERT_TRUE(s.Key(Qt::Key_Space));            // the first candidate committed
//         EXPECT_EQ(s.Gui([&] { return box->text(); }), s.Committed());
//
// The client waits on the input method's answer to each key (FCITX_QT_USE_SYNC), so what a key composed or
// committed has reached the widgets when Key or Type returns.
//
// The input method takes a window's keys only once the client has made and focused that window's input
// context, which a loaded machine may take a while to do; a key sent before would reach the box as a plain
// letter. So Pinyin(), and the first key of the script in each window a box of which has the focus, try it
// first: a letter typed must show as composing in the box with the focus and Esc must cancel it, the box
// unchanged, before the script's own key goes; the trial's keys and text never reach the box.

#include <QString>
#include <Qt>
#include <functional>
#include <type_traits>

class QWidget;

namespace xkeys {

// The longest a key may take to arrive, or a condition to come true: generous, for a loaded machine.
constexpr int kBound = 60000;

class Screen {
public:
    Screen();
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Runs `f` on the widgets' thread and hands back its result.
    template <class F> auto Gui(F&& f) -> std::invoke_result_t<F> {
        using R = std::invoke_result_t<F>;
        if constexpr (std::is_void_v<R>) {
            runInGui([&] { f(); });
        } else {
            R result{};
            runInGui([&] { result = f(); });
            return result;
        }
    }

    // Presses `key` with `modifiers` held and lets it go; false (with the test failed) when a key never
    // reached the client.
    bool Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types ASCII text character by character, Shift held for the characters that need it.
    bool Type(const QString& text);
    // Gives the X focus to the window of `widget` and waits until Qt counts it the active window.
    bool Activate(QWidget* widget);
    // Waits until `condition` (run on the widgets' thread) holds; false, with the test failed, when it did
    // not within `boundMs`.
    bool WaitFor(const std::function<bool()>& condition, int boundMs = kBound);

    // Starts the input method for the rest of the script, pinyin on, once a box that takes text has the
    // focus; false, with the test failed, when it could not.
    bool Pinyin();
    // What the input method committed to the widgets since the script began, and what it is composing now.
    QString Committed();
    QString Composing();
    // Composes `pinyin` and commits its first candidate with Space: what that committed; empty, with the
    // test failed, when nothing was.
    QString CommitWord(const QString& pinyin);
    // Composes `pinyin` and cancels it with Esc; false, with the test failed, unless it was composing then
    // and nothing was committed or left composing after.
    bool ComposeAndCancel(const QString& pinyin);

private:
    struct State;
    void runInGui(const std::function<void()>& f);
    bool send(unsigned keycode, bool press);
    bool settle();
    void manageWindows();

    bool pinyinOn(bool on);
    // Before a key: once in each window a box of which has the focus, a letter typed must show as composing
    // and Esc must cancel it, leaving the box as it was; neither reaches the box. False, with the test
    // failed, when the input method did not take the window's keys within the bound.
    bool inputMethodReady();
    bool syncInputMethod();
    bool focusTaken();

    State* d_;
};

// Runs `script` as the user at the screen (see above) and returns when it has ended; the calling thread runs
// the event loop meanwhile. A modal dialog the script left open is closed, and fails the test.
void AtScreen(const std::function<void(Screen&)>& script);

// For the test program's entry point: starts the X server and the session bus and points Qt at them (before
// the application object is made), and watches what keys and input method text arrive (after the application
// object, before the client's own filters). False, with the reason, when no server started.
bool StartServer(QString* error);
void WatchArrivals();
void StopServer();

} // namespace xkeys
