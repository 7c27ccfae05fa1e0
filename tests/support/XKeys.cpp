#include "support/XKeys.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xkeys {

namespace {

pid_t serverPid = 0;

// Key presses and releases the client has read from the server, counted as Qt reads them.
std::mutex arrivalMutex;
std::condition_variable arrivalSignal;
long arrivals = 0;

class ArrivalWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        // The first byte of every xcb event is its type; bit 7 marks one sent by another client.
        const int kind = *static_cast<const unsigned char*>(message) & 0x7f;
        if (kind == 2 || kind == 3) { // KeyPress, KeyRelease
            {
                const std::lock_guard lock(arrivalMutex);
                ++arrivals;
            }
            arrivalSignal.notify_all();
        }
        return false;
    }
};

KeySym keySymOf(Qt::Key key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return XK_0 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return XK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return:
        return XK_Return;
    case Qt::Key_Enter:
        return XK_KP_Enter;
    case Qt::Key_Tab:
        return XK_Tab;
    case Qt::Key_Escape:
        return XK_Escape;
    case Qt::Key_Backspace:
        return XK_BackSpace;
    case Qt::Key_Delete:
        return XK_Delete;
    case Qt::Key_Insert:
        return XK_Insert;
    case Qt::Key_Space:
        return XK_space;
    case Qt::Key_Left:
        return XK_Left;
    case Qt::Key_Right:
        return XK_Right;
    case Qt::Key_Up:
        return XK_Up;
    case Qt::Key_Down:
        return XK_Down;
    case Qt::Key_Home:
        return XK_Home;
    case Qt::Key_End:
        return XK_End;
    case Qt::Key_PageUp:
        return XK_Prior;
    case Qt::Key_PageDown:
        return XK_Next;
    case Qt::Key_Shift:
        return XK_Shift_L;
    case Qt::Key_Control:
        return XK_Control_L;
    case Qt::Key_Alt:
        return XK_Alt_L;
    default:
        return NoSymbol;
    }
}

QString windowName(Display* dpy, Window w) {
    if (w == None) return QStringLiteral("none");
    if (w == PointerRoot) return QStringLiteral("the pointer's");
    return QStringLiteral("0x%1").arg(qulonglong(w), 0, 16);
}

} // namespace

// --- the server, the session bus and the input method ---------------------------------------------

namespace {

// The programs the harness started, ended with it, and the folder their files live in.
pid_t busPid = 0;
pid_t imPid = 0;
QByteArray workDir;
QByteArray busAddress;

// Starts `argv` with the environment changed by `env` ("NAME=value"), its output to `log` (or nowhere) and
// `closeFd` (the harness's end of a pipe) closed; it ends with the test program, however that ends. Zero when
// it could not.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& log,
            int closeFd = -1) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(env.begin(), env.end(), [&](const std::string& o) { return o.starts_with(name); }))
            environment.push_back(entry);
    }
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return 0;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (closeFd >= 0) close(closeFd);
        const int out = log.empty() ? open("/dev/null", O_WRONLY)
                                    : open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        execvpe(args[0], args.data(), envp.data());
        _exit(127);
    }
    return pid;
}

// The first line a started program writes to `fd`, or empty when none came within the bound.
QByteArray readLine(int fd) {
    QByteArray line;
    QElapsedTimer waited;
    waited.start();
    while (!line.endsWith('\n') && waited.elapsed() < kBound) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, 1000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, n);
    }
    close(fd);
    return line.trimmed();
}

void stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = 0;
}

bool writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// fcitx5 with a profile of its own, fresh for each script (no words learnt from an earlier one): pinyin on
// in every window from the start, the keyboard layout us, no hot key of its own that a test's key could press
// by chance.
bool startInputMethod(QString* error) {
    const QString home = QString::fromLocal8Bit(workDir) + QStringLiteral("/im");
    QDir(home).removeRecursively();
    const bool written =
        writeFile(home + QStringLiteral("/config/fcitx5/profile"), "[Groups/0]\n"
                                                                   "Name=Default\n"
                                                                   "Default Layout=us\n"
                                                                   "DefaultIM=pinyin\n"
                                                                   "[Groups/0/Items/0]\n"
                                                                   "Name=keyboard-us\n"
                                                                   "Layout=\n"
                                                                   "[Groups/0/Items/1]\n"
                                                                   "Name=pinyin\n"
                                                                   "Layout=\n"
                                                                   "[GroupOrder]\n"
                                                                   "0=Default\n") &&
        writeFile(home + QStringLiteral("/config/fcitx5/config"),
                  "[Hotkey]\n"
                  "EnumerateWithTriggerKeys=False\n"
                  "[Hotkey/TriggerKeys]\n"
                  "0=\n"
                  "[Hotkey/AltTriggerKeys]\n"
                  "0=\n"
                  "[Hotkey/EnumerateForwardKeys]\n"
                  "0=\n"
                  "[Hotkey/EnumerateGroupForwardKeys]\n"
                  "0=\n"
                  "[Behavior]\n"
                  "ActiveByDefault=True\n"
                  "ShareInputState=All\n"
                  "PreeditEnabledByDefault=True\n"
                  "ShowInputMethodInformation=False\n"
                  "ShowFirstInputMethodInformation=False\n") &&
        writeFile(home + QStringLiteral("/config/fcitx5/conf/pinyin.conf"), "CloudPinyinEnabled=False\n"
                                                                            "FirstRun=False\n") &&
        QDir().mkpath(home + QStringLiteral("/data")) && QDir().mkpath(home + QStringLiteral("/run"));
    if (!written) {
        *error = QStringLiteral("cannot write the input method's profile");
        return false;
    }
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::string h = home.toStdString();
    imPid =
        spawn({"fcitx5", "-D", "--disable=all", "--enable=dbus,dbusfrontend,xcb,keyboard,pinyin,punctuation"},
              {"HOME=" + h, "XDG_CONFIG_HOME=" + h + "/config", "XDG_DATA_HOME=" + h + "/data",
               "XDG_CACHE_HOME=" + h + "/cache", "XDG_RUNTIME_DIR=" + h + "/run"},
              h + "/fcitx5.log");
    if (!imPid) *error = QStringLiteral("cannot start fcitx5");
    return imPid > 0;
}

} // namespace

bool StartServer(QString* error) {
    const QByteArray base = qEnvironmentVariableIsEmpty("TMPDIR") ? QByteArray("/tmp") : qgetenv("TMPDIR");
    QByteArray dir = base + "/xkeys-XXXXXX";
    if (!mkdtemp(dir.data())) {
        *error = QStringLiteral("no folder for the X server's session");
        return false;
    }
    workDir = dir;
    int fds[2];
    if (pipe(fds) != 0) {
        *error = QStringLiteral("no pipe for the X server's display number");
        return false;
    }
    // The server picks a free display number itself and writes it to the pipe once it listens.
    serverPid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                       "-nolisten", "tcp", "-noreset"},
                      {}, {}, fds[0]);
    close(fds[1]);
    bool ok = false;
    const int display = serverPid ? readLine(fds[0]).toInt(&ok) : (close(fds[0]), 0);
    if (!ok) {
        *error = QStringLiteral("Xvfb gave no display number (is it installed?)");
        StopServer();
        return false;
    }
    const QByteArray name = ":" + QByteArray::number(display);
    qputenv("DISPLAY", name);
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    // A key held a moment too long on a loaded machine must not repeat.
    if (Display* dpy = XOpenDisplay(name.constData())) {
        XAutoRepeatOff(dpy);
        XSync(dpy, False);
        XCloseDisplay(dpy);
    }
    // A session bus of the program's own, for the input method the client talks to.
    if (pipe(fds) != 0) {
        *error = QStringLiteral("no pipe for the session bus's address");
        StopServer();
        return false;
    }
    // No services of the machine's: a call to fcitx5 before it is there must not start one with the user's
    // profile.
    const QString busConfig = QString::fromLocal8Bit(workDir) + QStringLiteral("/bus.conf");
    QDir().mkpath(QString::fromLocal8Bit(workDir + "/bus"));
    writeFile(busConfig,
              "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
              "<busconfig>\n"
              "  <type>session</type>\n"
              "  <listen>unix:dir=" +
                  workDir +
                  "/bus</listen>\n"
                  "  <policy context=\"default\">\n"
                  "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                  "    <allow eavesdrop=\"true\"/>\n"
                  "    <allow own=\"*\"/>\n"
                  "  </policy>\n"
                  "</busconfig>\n");
    busPid = spawn({"dbus-daemon", "--config-file=" + busConfig.toStdString(), "--nofork", "--nopidfile",
                    "--print-address=" + std::to_string(fds[1])},
                   {}, {}, fds[0]);
    close(fds[1]);
    busAddress = busPid ? readLine(fds[0]) : (close(fds[0]), QByteArray());
    if (busAddress.isEmpty()) {
        *error = QStringLiteral("dbus-daemon gave no address (is it installed?)");
        StopServer();
        return false;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress);
    qputenv("QT_IM_MODULE", "fcitx");
    qputenv("FCITX_QT_USE_SYNC", "1");
    return true;
}

namespace {

// What the input method brought the widgets, as they got it: read and written on the widgets' thread only.
QString committedText;
QString composingText;

class InputMethodWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only what the input method sent to the focus: a widget handing it on to another is not counted
        // twice.
        if (event->type() == QEvent::InputMethod && watched == QGuiApplication::focusObject()) {
            const auto* e = static_cast<QInputMethodEvent*>(event);
            committedText += e->commitString();
            composingText = e->preeditString();
        }
        return false;
    }
};

// While the input method is tried in a window, neither the trial's keys nor its composition reach a widget:
// a letter that arrives as a plain key (the input method not yet taking the window's keys) is stopped and
// counted, and the composition it starts is seen here and kept from the box.
class TrialKeys : public QObject {
public:
    static constexpr int kLetter = Qt::Key_A;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::InputMethod) {
            if (watched == QGuiApplication::focusObject()) {
                const auto* e = static_cast<QInputMethodEvent*>(event);
                composing = e->preeditString();
                committed += e->commitString();
                composed = composed || !composing.isEmpty();
            }
            return true;
        }
        // A press, a release or the shortcut check before a press (the X headers' macros hide the Qt names
        // of the first two).
        auto* key = dynamic_cast<QKeyEvent*>(event);
        if (!key || (key->key() != kLetter && key->key() != Qt::Key_Escape)) return false;
        if (key->key() == kLetter) plain = true;
        key->accept();
        return true;
    }

    bool plain = false;
    bool composed = false;
    QString composing;
    QString committed;
};

// What the widget with the focus holds, as the input method reads it.
struct FocusState {
    Window window = 0;
    bool takesText = false;
    bool composing = false;
    QVariant text, cursor, anchor;

    static FocusState Now() {
        FocusState f;
        const QWindow* w = QGuiApplication::focusWindow();
        if (!w || !QGuiApplication::focusObject()) return f;
        f.window = Window(w->winId());
        const auto ask = [](Qt::InputMethodQuery q) { return QInputMethod::queryFocusObject(q, QVariant()); };
        // A password box takes no input method: its letters are plain keys.
        f.takesText = ask(Qt::ImEnabled).toBool() && !(ask(Qt::ImHints).toInt() & Qt::ImhHiddenText);
        f.composing = !composingText.isEmpty();
        f.text = ask(Qt::ImSurroundingText);
        f.cursor = ask(Qt::ImCursorPosition);
        f.anchor = ask(Qt::ImAnchorPosition);
        return f;
    }
    bool sameBox(const FocusState& o) const {
        return window == o.window && text == o.text && cursor == o.cursor && anchor == o.anchor;
    }
};

} // namespace

void WatchArrivals() {
    static ArrivalWatch watch;
    qApp->installNativeEventFilter(&watch);
    // Installed before the client's own filters, so asked after them: it sees what reached a widget.
    static InputMethodWatch text;
    qApp->installEventFilter(&text);
}

void StopServer() {
    stop(imPid);
    stop(busPid);
    stop(serverPid);
    if (!workDir.isEmpty()) QDir(QString::fromLocal8Bit(workDir)).removeRecursively();
    workDir.clear();
}

// --- the user at the screen -------------------------------------------------------------------------

struct Screen::State {
    Display* dpy = nullptr;
    Window root = 0;
    // The shown top-level windows, the last shown on top: a window manager's stack.
    std::vector<Window> stack;
    // The script's own connection to the session bus, once it asked for the input method.
    QString bus;
    bool pinyin = false;
    // The window whose keys the input method was last seen to take.
    Window composesIn = 0;
    qsizetype committedBefore = 0;
};

Screen::Screen() : d_(new State) {
    d_->dpy = XOpenDisplay(nullptr);
    if (!d_->dpy) {
        ADD_FAILURE() << "no connection to the X server";
        return;
    }
    d_->root = DefaultRootWindow(d_->dpy);
    XSelectInput(d_->dpy, d_->root, SubstructureNotifyMask);
    Window rootBack = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d_->dpy, d_->root, &rootBack, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d_->dpy, children[i], &a) && a.map_state == IsViewable &&
                !a.override_redirect)
                d_->stack.push_back(children[i]);
        }
        if (children) XFree(children);
    }
    XSync(d_->dpy, False);
    d_->committedBefore = Gui([] { return committedText.size(); });
}

Screen::~Screen() {
    // The next script finds the keyboard as it was: no input method.
    pinyinOn(false);
    if (!d_->bus.isEmpty()) QDBusConnection::disconnectFromBus(d_->bus);
    if (d_->dpy) XCloseDisplay(d_->dpy);
    delete d_;
}

void Screen::runInGui(const std::function<void()>& f) {
    Q_ASSERT(QThread::currentThread() != qApp->thread());
    QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
}

void Screen::manageWindows() {
    Display* dpy = d_->dpy;
    XSync(dpy, False);
    Window shown = 0;
    const auto forget = [this](Window w) { std::erase(d_->stack, w); };
    while (XPending(dpy)) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == MapNotify && e.xmap.event == d_->root && !e.xmap.override_redirect) {
            forget(e.xmap.window);
            d_->stack.push_back(e.xmap.window);
            shown = e.xmap.window;
        } else if (e.type == UnmapNotify && e.xunmap.event == d_->root) {
            forget(e.xunmap.window);
            if (shown == e.xunmap.window) shown = 0;
        } else if (e.type == DestroyNotify && e.xdestroywindow.event == d_->root) {
            forget(e.xdestroywindow.window);
            if (shown == e.xdestroywindow.window) shown = 0;
        }
    }
    // A window that appears gets the focus; when the focused one goes, the window below it gets it.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    const bool lost = focus == None || focus == PointerRoot || focus == d_->root ||
                      std::find(d_->stack.begin(), d_->stack.end(), focus) == d_->stack.end();
    Window to = shown ? shown : (lost && !d_->stack.empty() ? d_->stack.back() : 0);
    if (to && to != focus) {
        XSetInputFocus(dpy, to, RevertToParent, CurrentTime);
        XSync(dpy, False);
    }
}

bool Screen::settle() {
    // Two turns of the event loop: the key's delivery, then what it posted.
    for (int i = 0; i < 2; ++i)
        runInGui([] {});
    return true;
}

bool Screen::send(unsigned keycode, bool press) {
    if (!d_->dpy) return false;
    manageWindows();
    // A window that just took the focus composes too before its first key.
    if (d_->pinyin && !(focusTaken() && syncInputMethod())) return false;
    long before = 0;
    {
        const std::lock_guard lock(arrivalMutex);
        before = arrivals;
    }
    XTestFakeKeyEvent(d_->dpy, keycode, press ? True : False, CurrentTime);
    XSync(d_->dpy, False);
    std::unique_lock lock(arrivalMutex);
    if (!arrivalSignal.wait_for(lock, std::chrono::milliseconds(kBound), [&] { return arrivals > before; })) {
        lock.unlock();
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(d_->dpy, &focus, &revert);
        ADD_FAILURE() << "a key " << (press ? "press" : "release") << " (keycode " << keycode
                      << ") never reached the client; the X focus is on "
                      << windowName(d_->dpy, focus).toStdString();
        return false;
    }
    lock.unlock();
    return settle();
}

bool Screen::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (!d_->dpy || !inputMethodReady()) return false;
    std::vector<unsigned> held;
    for (const auto& [flag, sym] :
         {std::pair{Qt::ControlModifier, XK_Control_L}, std::pair{Qt::AltModifier, XK_Alt_L},
          std::pair{Qt::ShiftModifier, XK_Shift_L}})
        if (modifiers & flag) held.push_back(XKeysymToKeycode(d_->dpy, sym));
    const KeySym sym = keySymOf(key);
    const unsigned code = sym == NoSymbol ? 0 : XKeysymToKeycode(d_->dpy, sym);
    if (code == 0) {
        ADD_FAILURE() << "no key on the X keyboard for Qt key 0x" << std::hex << int(key);
        return false;
    }
    bool ok = true;
    for (unsigned m : held)
        ok = ok && send(m, true);
    ok = ok && send(code, true) && send(code, false);
    for (auto m = held.rbegin(); m != held.rend(); ++m)
        ok = send(*m, false) && ok;
    return ok;
}

bool Screen::Type(const QString& text) {
    if (!d_->dpy) return false;
    const unsigned shift = XKeysymToKeycode(d_->dpy, XK_Shift_L);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u > 0x7e) {
            ADD_FAILURE() << "only ASCII can be typed through the X keyboard";
            return false;
        }
        // The Latin-1 key symbols are the characters' own codes.
        const KeySym sym = KeySym(u);
        const unsigned code = XKeysymToKeycode(d_->dpy, sym);
        if (code == 0) {
            ADD_FAILURE() << "no key for '" << char(u) << "' on the X keyboard";
            return false;
        }
        const bool shifted = XkbKeycodeToKeysym(d_->dpy, KeyCode(code), 0, 0) != sym;
        if (!inputMethodReady()) return false;
        bool ok = true;
        if (shifted) ok = send(shift, true);
        ok = ok && send(code, true) && send(code, false);
        if (shifted) ok = send(shift, false) && ok;
        if (!ok) return false;
    }
    return true;
}

bool Screen::Activate(QWidget* widget) {
    if (!d_->dpy) return false;
    const QPointer<QWidget> w(widget);
    const Window id = Gui([&]() -> Window {
        if (!w) return 0;
        QWidget* top = w->window();
        top->show();
        top->raise();
        return Window(top->winId());
    });
    if (!id) {
        ADD_FAILURE() << "no window to activate";
        return false;
    }
    // The window must be shown on the server before it can take the focus.
    if (!WaitFor([&] { return w && w->window()->isVisible(); })) return false;
    for (QElapsedTimer t; !t.isValid() || t.elapsed() < kBound;) {
        if (!t.isValid()) t.start();
        manageWindows();
        XWindowAttributes a;
        if (XGetWindowAttributes(d_->dpy, id, &a) && a.map_state == IsViewable) {
            XSetInputFocus(d_->dpy, id, RevertToParent, CurrentTime);
            XSync(d_->dpy, False);
            break;
        }
        runInGui([] {});
    }
    return WaitFor([&] { return w && QApplication::activeWindow() == w->window(); });
}

bool Screen::WaitFor(const std::function<bool()>& condition, int boundMs) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        manageWindows();
        if (Gui(condition)) return true;
        if (t.elapsed() > boundMs) {
            ADD_FAILURE() << "waited " << boundMs / 1000 << " s for a condition that never held";
            return false;
        }
        // Checked again after a short pause, as QTRY_VERIFY does: the event loop runs meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

namespace {

// A call to fcitx5's controller; an invalid value when it did not answer.
QVariant askInputMethod(QDBusConnection& bus, const QString& method) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
                                       QStringLiteral("org.fcitx.Fcitx.Controller1"), method);
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kBound);
    if (reply.type() != QDBusMessage::ReplyMessage) return {};
    return reply.arguments().value(0, QVariant(true));
}

QString inputMethodLog() {
    QFile f(QString::fromLocal8Bit(workDir) + QStringLiteral("/im/fcitx5.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(2000)) : QString();
}

} // namespace

bool Screen::Pinyin() {
    return pinyinOn(true);
}

bool Screen::focusTaken() {
    // Keys go to the window the X server gave the focus; the client must have taken it too.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d_->dpy, &focus, &revert);
    if (std::find(d_->stack.begin(), d_->stack.end(), focus) == d_->stack.end()) return true;
    return WaitFor([focus] {
        const QWindow* w = QGuiApplication::focusWindow();
        return w && Window(w->winId()) == focus;
    });
}

bool Screen::syncInputMethod() {
    // The client's own connection to fcitx5 carries its calls in order: once a call made after them is
    // answered, fcitx5 has made the input context of a window that just took the focus; once the client has
    // taken that answer, a second call sees the context focused.
    for (int i = 0; i < 2; ++i) {
        const bool answered = Gui([] {
            QDBusMessage ping = QDBusMessage::createMethodCall(
                QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
                QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
            ping.setAutoStartService(false);
            return QDBusConnection(QStringLiteral("fcitx")).call(ping, QDBus::Block, kBound).type() ==
                   QDBusMessage::ReplyMessage;
        });
        if (!answered) {
            ADD_FAILURE() << "the client's connection to fcitx5 did not answer";
            return false;
        }
        settle();
    }
    return true;
}

bool Screen::pinyinOn(bool on) {
    if (!on) {
        // Gone with its input method: the client's windows take plain keys again.
        if (!d_->pinyin) return true;
        d_->pinyin = false;
        Gui([] { stop(imPid); });
        return WaitFor([] {
            return !QDBusConnection(QStringLiteral("fcitx"))
                        .interface()
                        ->isServiceRegistered(QStringLiteral("org.fcitx.Fcitx5"));
        });
    }
    QString error;
    if (!Gui([&] { return imPid > 0 || startInputMethod(&error); })) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    d_->pinyin = true;
    if (d_->bus.isEmpty()) {
        static std::atomic<int> serial = 0;
        d_->bus = QStringLiteral("xkeys-%1").arg(++serial);
        QDBusConnection::connectToBus(QString::fromLatin1(busAddress), d_->bus);
    }
    QDBusConnection bus(d_->bus);
    const auto state = [&] { return askInputMethod(bus, QStringLiteral("State")).toInt(); };
    // On the bus, and the input context of the window with the focus made, focused and composing pinyin.
    for (QElapsedTimer t; !t.isValid() || t.elapsed() < kBound;) {
        if (!t.isValid()) t.start();
        if (imPid > 0 && waitpid(imPid, nullptr, WNOHANG) == imPid) {
            imPid = 0;
            ADD_FAILURE() << "fcitx5 ended: " << inputMethodLog().toStdString();
            return false;
        }
        if (bus.interface()->isServiceRegistered(QStringLiteral("org.fcitx.Fcitx5")) && syncInputMethod() &&
            state() == 2 &&
            askInputMethod(bus, QStringLiteral("CurrentInputMethod")).toString() ==
                QStringLiteral("pinyin")) {
            d_->composesIn = 0;
            return inputMethodReady();
        }
        manageWindows();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "waited " << kBound / 1000 << " s for pinyin in the window with the focus\n"
                  << inputMethodLog().toStdString();
    return false;
}

bool Screen::inputMethodReady() {
    if (!d_->pinyin) return true;
    manageWindows();
    if (!(focusTaken() && syncInputMethod())) return false;
    const FocusState before = Gui(&FocusState::Now);
    // Tried once in each window, between compositions, where a box takes text.
    if (!before.window || !before.takesText || before.composing || before.window == d_->composesIn)
        return true;
    const unsigned letter = XKeysymToKeycode(d_->dpy, XK_a);
    const unsigned escape = XKeysymToKeycode(d_->dpy, XK_Escape);
    auto* trial = Gui([] {
        auto* t = new TrialKeys;
        // Installed last, so asked first: before the client's own filters and the watch of what arrives.
        qApp->installEventFilter(t);
        return t;
    });
    const auto seen = [&](bool TrialKeys::*flag) { return Gui([&] { return trial->*flag; }); };
    QElapsedTimer waited;
    waited.start();
    QString failure;
    int plainKeys = 0;
    while (failure.isEmpty()) {
        Gui([&] { trial->plain = trial->composed = false; });
        if (!send(letter, true) || !send(letter, false)) {
            failure = QStringLiteral("the trial letter never reached the client");
            break;
        }
        // The composition comes as the input method's answer to the key, the plain key at once.
        while (!seen(&TrialKeys::composed) && !seen(&TrialKeys::plain) && waited.elapsed() < kBound)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (seen(&TrialKeys::composed)) break;
        if (seen(&TrialKeys::plain)) ++plainKeys;
        if (waited.elapsed() >= kBound)
            failure =
                QStringLiteral("the input method did not take the window's keys within %1 s (%2 letters "
                               "arrived as plain keys)")
                    .arg(kBound / 1000)
                    .arg(plainKeys);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (failure.isEmpty()) {
        if (!send(escape, true) || !send(escape, false))
            failure = QStringLiteral("Esc never reached the client");
        for (;;) {
            if (!failure.isEmpty()) break;
            const bool done =
                Gui([&] { return trial->composing.isEmpty() && before.sameBox(FocusState::Now()); });
            if (done) break;
            if (waited.elapsed() >= kBound) {
                failure = Gui([&] {
                    return QStringLiteral(
                               "Esc did not end the trial composition within %1 s: composing \"%2\", "
                               "the box holding \"%3\" (it held \"%4\")")
                        .arg(kBound / 1000)
                        .arg(trial->composing, FocusState::Now().text.toString(), before.text.toString());
                });
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    const QString committed = Gui([&] { return trial->committed; });
    if (failure.isEmpty() && !committed.isEmpty())
        failure = QStringLiteral("the trial composition committed \"%1\"").arg(committed);
    Gui([&] {
        qApp->removeEventFilter(trial);
        delete trial;
    });
    if (!failure.isEmpty()) {
        ADD_FAILURE() << "the input method is not ready in window "
                      << windowName(d_->dpy, before.window).toStdString() << ": " << failure.toStdString()
                      << "\n"
                      << inputMethodLog().toStdString();
        return false;
    }
    d_->composesIn = before.window;
    return true;
}

QString Screen::Committed() {
    return Gui([this] { return committedText.mid(d_->committedBefore); });
}

QString Screen::CommitWord(const QString& pinyin) {
    const qsizetype before = Committed().size();
    if (!Type(pinyin) || !Key(Qt::Key_Space)) return {};
    const QString word = Committed().mid(before);
    if (word.isEmpty()) ADD_FAILURE() << "nothing committed for " << pinyin.toStdString();
    return word;
}

bool Screen::ComposeAndCancel(const QString& pinyin) {
    const QString before = Committed();
    if (!Type(pinyin)) return false;
    const QString composing = Composing();
    if (!Key(Qt::Key_Escape)) return false;
    const bool cancelled = !composing.isEmpty() && Composing().isEmpty() && Committed() == before;
    if (!cancelled)
        ADD_FAILURE() << "composing \"" << composing.toStdString() << "\", then Esc left \""
                      << Composing().toStdString() << "\" and committed \""
                      << Committed().mid(before.size()).toStdString() << "\"";
    return cancelled;
}

QString Screen::Composing() {
    return Gui([] { return composingText; });
}

void AtScreen(const std::function<void(Screen&)>& script) {
    QEventLoop loop;
    std::atomic<bool> done = false;
    std::thread user([&] {
        {
            Screen screen;
            try {
                script(screen);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the script threw: " << e.what();
            } catch (...) {
                ADD_FAILURE() << "the script threw";
            }
            // A dialog left open would hold the event loop for ever.
            screen.Gui([] {
                for (int i = 0; i < 10; ++i) {
                    QWidget* modal = QApplication::activeModalWidget();
                    if (!modal) break;
                    ADD_FAILURE() << "a modal window was left open: " << modal->objectName().toStdString();
                    modal->close();
                    modal->hide();
                }
            });
        }
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    while (!done)
        loop.exec();
    user.join();
}

} // namespace xkeys
