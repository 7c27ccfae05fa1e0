#pragma once

#include "controls/frame/Control.h"
#include "controls/frame/PropertyBag.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace controls {

// One control class a library offers.
struct ControlClass {
    QString library;   // e.g. "TalmiroText"
    QString className; // e.g. "KXText"
    std::function<Control*(QWidget* parent)> create;

    QString progId() const { return library + QLatin1Char('.') + className; }
};

// Creates controls by ProgID ("TalmiroText.KXText"): what class registration did. Each library registers
// its classes when it is loaded; ProgIDs and library names are matched without regard to case.
// Everything runs on the user-interface thread.
class ControlFactory {
public:
    // Adds a class (registering it again replaces the entry); false for an incomplete entry.
    static bool Register(const ControlClass& cls);
    static bool Unregister(const QString& progId);
    static bool IsRegistered(const QString& progId);
    static QStringList ProgIds();
    // The library that serves a ProgID; empty when none does.
    static QString LibraryOf(const QString& progId);

    // A newly placed instance: created, then given its new-instance values. Null for an unknown ProgID.
    static Control* Create(const QString& progId, QWidget* parent = nullptr);
    // An instance of a loading window: created, then reading its saved properties from the bag.
    static Control* Create(const QString& progId, QWidget* parent, const PropertyBag& saved);
    template <class T> static T* Create(const QString& progId, QWidget* parent, const PropertyBag& saved) {
        return qobject_cast<T*>(Create(progId, parent, saved));
    }

    // Live objects of a library, and whether it could be unloaded (none alive).
    static int ObjectsAlive(const QString& library);
    static bool CanUnloadNow(const QString& library);

    // Kept by the Control base class.
    static void ObjectCreated(const QString& library);
    static void ObjectDestroyed(const QString& library);
};

} // namespace controls
