#include "support/XKeys.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QWidget>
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

// --- the server -------------------------------------------------------------------------------------

bool StartServer(QString* error) {
    int fds[2];
    if (pipe(fds) != 0) {
        *error = QStringLiteral("no pipe for the X server's display number");
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        *error = QStringLiteral("cannot start Xvfb");
        return false;
    }
    if (pid == 0) {
        // The server ends with the test program, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        const std::string fd = std::to_string(fds[1]);
        // The server picks a free display number itself and writes it to the pipe once it listens.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    serverPid = pid;
    close(fds[1]);
    QByteArray number;
    QElapsedTimer waited;
    waited.start();
    while (!number.endsWith('\n') && waited.elapsed() < kBound) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, 1000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buffer[32];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, n);
    }
    close(fds[0]);
    bool ok = false;
    const int display = number.trimmed().toInt(&ok);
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
    return true;
}

void WatchArrivals() {
    static ArrivalWatch watch;
    qApp->installNativeEventFilter(&watch);
}

void StopServer() {
    if (serverPid <= 0) return;
    kill(serverPid, SIGTERM);
    waitpid(serverPid, nullptr, 0);
    serverPid = 0;
}

// --- the user at the screen -------------------------------------------------------------------------

struct Screen::State {
    Display* dpy = nullptr;
    Window root = 0;
    // The shown top-level windows, the last shown on top: a window manager's stack.
    std::vector<Window> stack;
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
}

Screen::~Screen() {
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
    if (!d_->dpy) return false;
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
