/*
 * Holds two process-wide maps: the registered classes and the count of live objects for each
 * library. Registration fills the first, and both Create overloads look a class up there and call
 * its create function. The second is moved by the Control constructor and destructor and decides
 * CanUnloadNow. Both maps go through key(), so lookups ignore case while the stored entry keeps
 * its own spelling.
 */
#include "controls/frame/ControlFactory.h"

#include <QHash>

namespace controls {

namespace {

struct Registry {
    QHash<QString, ControlClass> classes; // by lower-case ProgID
    QHash<QString, int> alive;            // by lower-case library name
};

Registry& registry() {
    // Built on first use, so a class registered from a static initializer finds the maps ready
    // whatever the initialization order.
    static Registry r;
    return r;
}

QString key(const QString& name) {
    return name.toLower();
}

} // namespace

bool ControlFactory::Register(const ControlClass& cls) {
    if (cls.library.isEmpty() || cls.className.isEmpty() || !cls.create) return false;
    registry().classes.insert(key(cls.progId()), cls);
    return true;
}

bool ControlFactory::Unregister(const QString& progId) {
    return registry().classes.remove(key(progId)) > 0;
}

bool ControlFactory::IsRegistered(const QString& progId) {
    return registry().classes.contains(key(progId));
}

QStringList ControlFactory::ProgIds() {
    QStringList ids;
    for (const ControlClass& c : std::as_const(registry().classes))
        ids << c.progId();
    // The hash has no useful order of its own; sorting makes the list stable.
    ids.sort(Qt::CaseInsensitive);
    return ids;
}

QString ControlFactory::LibraryOf(const QString& progId) {
    const auto it = registry().classes.constFind(key(progId));
    return it == registry().classes.constEnd() ? QString() : it->library;
}

Control* ControlFactory::Create(const QString& progId, QWidget* parent) {
    const auto it = registry().classes.constFind(key(progId));
    if (it == registry().classes.constEnd() || !it->create) return nullptr;
    Control* c = it->create(parent);
    c->InitProperties();
    return c;
}

Control* ControlFactory::Create(const QString& progId, QWidget* parent, const PropertyBag& saved) {
    const auto it = registry().classes.constFind(key(progId));
    if (it == registry().classes.constEnd() || !it->create) return nullptr;
    Control* c = it->create(parent);
    try {
        c->ReadProperties(saved);
    } catch (...) {
        // The caller gets no pointer when reading throws, so the control is freed here, which also
        // takes it off its library's live count.
        delete c;
        throw;
    }
    return c;
}

int ControlFactory::ObjectsAlive(const QString& library) {
    // A library with no entry reads as 0, and the lookup adds none.
    return registry().alive.value(key(library));
}

bool ControlFactory::CanUnloadNow(const QString& library) {
    return ObjectsAlive(library) == 0;
}

void ControlFactory::ObjectCreated(const QString& library) {
    ++registry().alive[key(library)];
}

void ControlFactory::ObjectDestroyed(const QString& library) {
    --registry().alive[key(library)];
}

} // namespace controls
