#include "shell/WindowManager.h"

#include "shell/MainMenu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {
QString captionOf(const QString& windowName) {
    for (const MenuEntry& e : MainMenuTable())
        if (e.window && windowName == QLatin1String(e.window)) return QString::fromUtf8(e.caption);
    return windowName;
}
} // namespace

WindowManager& WindowManager::Instance() {
    static WindowManager manager;
    return manager;
}

void WindowManager::Register(const QString& name, Factory factory) { factories_.insert(name, std::move(factory)); }

BusinessWindow* WindowManager::Find(const QString& name) const { return loaded_.value(name).data(); }

BusinessWindow* WindowManager::Load(const QString& name, FrameHost* host, bool* created) {
    if (created) *created = false;
    if (BusinessWindow* w = Find(name)) return w;
    const auto it = factories_.constFind(name);
    BusinessWindow* w = it != factories_.cend() ? (*it)(host) : new PlaceholderWindow(name, host);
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

PlaceholderWindow::PlaceholderWindow(const QString& windowName, FrameHost* host)
    : BusinessWindow(windowName, captionOf(windowName), host) {
    auto* strip = new QHBoxLayout(Cont_ToolsBar());
    strip->setContentsMargins(2, 2, 2, 2);
    auto* close = new QPushButton(QStringLiteral("退出(&Q)"), Cont_ToolsBar());
    close->setObjectName(QStringLiteral("cmdClose"));
    strip->addWidget(close);
    strip->addStretch(1);
    connect(close, &QPushButton::clicked, this, [this] {
        if (parentWidget()) parentWidget()->close();
        else QWidget::close();
    });
    auto* body = new QVBoxLayout(cont_Presizer());
    auto* note = new QLabel(QStringLiteral("“%1”尚未开放。").arg(windowTitle()), cont_Presizer());
    note->setAlignment(Qt::AlignCenter);
    body->addWidget(note);
}

} // namespace shell
