#pragma once

#include "shell/BusinessWindow.h"

#include <QHash>
#include <QPointer>
#include <functional>

namespace shell {

// Knows every named business window: creates it on first show and finds it by name while it is loaded.
// A subsystem registers its window's factory under the window's name; names nobody registered yet open a
// placeholder that honours the frame.
class WindowManager {
public:
    using Factory = std::function<BusinessWindow*(FrameHost* host)>;

    static WindowManager& Instance();
    void Register(const QString& name, Factory factory);
    bool IsRegistered(const QString& name) const { return factories_.contains(name); }
    // The loaded window of that name, or nullptr.
    BusinessWindow* Find(const QString& name) const;
    // Creates the window when it is not loaded; the caller places and shows it.
    BusinessWindow* Load(const QString& name, FrameHost* host, bool* created = nullptr);
    // Every window name the main window can open.
    static QStringList BusinessWindowNames();

private:
    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<BusinessWindow>> loaded_;
};

// A business window whose own work is not built yet: its caption, an empty tool strip with a close
// button, and a note.
class PlaceholderWindow : public BusinessWindow {
    Q_OBJECT
public:
    PlaceholderWindow(const QString& windowName, FrameHost* host);
};

} // namespace shell
