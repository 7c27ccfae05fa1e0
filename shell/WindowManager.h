#pragma once

#include "shell/BusinessWindow.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>

namespace shell {

// Knows every named business window: creates it on first show and finds it by name while it is loaded.
// Each subsystem registers its windows with their factory and frame traits; names nobody registered open a
// plain placeholder. It also keeps the pop-ups (pickers, viewers) that stay loaded while hidden, so that the
// main window can unload them with the business windows.
class WindowManager {
public:
    using Factory = std::function<BusinessWindow*(FrameHost* host, const FrameTraits& traits)>;

    static WindowManager& Instance();
    void Register(const QString& name, Factory factory, const FrameTraits& traits = {});
    bool IsRegistered(const QString& name) const { return windows_.contains(name); }
    QStringList RegisteredNames() const { return windows_.keys(); }
    // The registered traits of a window; plain traits for a name nobody registered.
    FrameTraits Traits(const QString& name) const;
    // The loaded window of that name, or nullptr.
    BusinessWindow* Find(const QString& name) const;
    // Creates the window when it is not loaded; the caller places and shows it. Nullptr when the window's
    // load in its constructor failed: it has told why and unloaded.
    BusinessWindow* Load(const QString& name, FrameHost* host, bool* created = nullptr);
    // Every window name the main window can open.
    static QStringList BusinessWindowNames();

    // A pop-up that hides itself when the user is done and stays loaded until the main window unloads it.
    // One that unloads by itself is deleted with its unload (WA_DeleteOnClose), which takes it off the list.
    void RegisterPopup(QWidget* popup);
    // Closes every registered pop-up, shown or hidden, so that each runs its own unload steps.
    void UnloadPopups();

private:
    struct Registration {
        Factory factory;
        FrameTraits traits;
    };
    QHash<QString, Registration> windows_;
    QHash<QString, QPointer<BusinessWindow>> loaded_;
    QList<QPointer<QWidget>> popups_;
};

// The factory of a window whose own work is not built yet: a placeholder with the window's caption.
WindowManager::Factory PlaceholderFactory(const QString& windowName, const QString& caption);
// Registers such a window under its name with its frame traits.
void RegisterPlaceholder(WindowManager& wm, const QString& windowName, const QString& caption,
                         const FrameTraits& traits);

// A business window whose own work is not built yet: its caption, an empty tool strip with a close
// button, and a note.
class PlaceholderWindow : public BusinessWindow {
    Q_OBJECT
public:
    PlaceholderWindow(const QString& windowName, const QString& caption, FrameHost* host,
                      const FrameTraits& traits = {});
};

} // namespace shell
