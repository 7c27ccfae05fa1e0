#include "shell/WindowManager.h"

#include "shell/MainMenu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {
// The caption of a window nobody registered: its menu item's, else its name.
QString menuCaptionOf(const QString& windowName) {
    for (const MenuEntry& e : MainMenuTable())
        if (e.window && windowName == QLatin1String(e.window)) return QString::fromUtf8(e.caption);
    return windowName;
}
} // namespace

WindowManager& WindowManager::Instance() {
    static WindowManager manager;
    return manager;
}

void WindowManager::Register(const QString& name, Factory factory, const FrameTraits& traits) {
    windows_.insert(name, Registration{std::move(factory), traits});
}

FrameTraits WindowManager::Traits(const QString& name) const {
    const auto it = windows_.constFind(name);
    return it != windows_.cend() ? it->traits : FrameTraits();
}

BusinessWindow* WindowManager::Find(const QString& name) const {
    // A window that has unloaded is gone, though Qt deletes it a moment later.
    BusinessWindow* w = loaded_.value(name).data();
    return w && !w->Unloaded() ? w : nullptr;
}

BusinessWindow* WindowManager::Load(const QString& name, FrameHost* host, bool* created) {
    if (created) *created = false;
    if (BusinessWindow* w = Find(name)) return w;
    const auto it = windows_.constFind(name);
    BusinessWindow::creating_ = true;
    BusinessWindow* w = nullptr;
    try {
        w = it != windows_.cend() ? it->factory(host, it->traits)
                                  : new PlaceholderWindow(name, menuCaptionOf(name), host);
    } catch (...) {
        BusinessWindow::creating_ = false;
        throw;
    }
    BusinessWindow::creating_ = false;
    // The constructor's load has ended. One that failed has told why; the window goes unshown.
    w->loading_ = 0;
    if (w->LoadFailed()) {
        w->Unload(CloseReason::Code);
        return nullptr;
    }
    loaded_.insert(name, w);
    if (created) *created = true;
    return w;
}

QStringList WindowManager::BusinessWindowNames() {
    QStringList out;
    for (const MenuEntry& e : MainMenuTable())
        // The organisation record is a window of its own, outside the document area.
        if (e.window && QLatin1String(e.window) != u"Frm_LoginCorp" && !out.contains(QLatin1String(e.window)))
            out << QLatin1String(e.window);
    return out;
}

void WindowManager::RegisterPopup(QWidget* popup) {
    if (!popups_.contains(popup)) popups_.append(popup);
}

void WindowManager::UnloadPopups() {
    // A pop-up's unload may close or register others: work on a copy, keep only those that stayed.
    const QList<QPointer<QWidget>> popups = popups_;
    for (const QPointer<QWidget>& p : popups)
        if (p && p->close()) popups_.removeAll(p);
    popups_.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
}

WindowManager::Factory PlaceholderFactory(const QString& windowName, const QString& caption) {
    return [windowName, caption](FrameHost* host, const FrameTraits& traits) -> BusinessWindow* {
        return new PlaceholderWindow(windowName, caption, host, traits);
    };
}

void RegisterPlaceholder(WindowManager& wm, const QString& windowName, const QString& caption,
                         const FrameTraits& traits) {
    wm.Register(windowName, PlaceholderFactory(windowName, caption), traits);
}

PlaceholderWindow::PlaceholderWindow(const QString& windowName, const QString& caption, FrameHost* host,
                                     const FrameTraits& traits)
    : BusinessWindow(windowName, caption, host, traits) {
    auto* strip = new QHBoxLayout(Cont_ToolsBar());
    strip->setContentsMargins(2, 2, 2, 2);
    auto* close = new QPushButton(QStringLiteral("退出(&Q)"), Cont_ToolsBar());
    close->setObjectName(QStringLiteral("cmdClose"));
    strip->addWidget(close);
    strip->addStretch(1);
    connect(close, &QPushButton::clicked, this, [this] { Unload(); });
    auto* body = new QVBoxLayout(cont_Presizer());
    auto* note = new QLabel(QStringLiteral("“%1”尚未开放。").arg(windowTitle()), cont_Presizer());
    note->setAlignment(Qt::AlignCenter);
    body->addWidget(note);
}

} // namespace shell
