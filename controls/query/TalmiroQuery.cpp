#include "controls/query/TalmiroQuery.h"

#include "controls/frame/ControlFactory.h"
#include "controls/query/KXQuery.h"

namespace controls::TalmiroQuery {

namespace {
QString progId() {
    return QString::fromLatin1(kLibrary) + QLatin1Char('.') + QLatin1String(KXQuery::kClassName);
}
} // namespace

bool DllRegisterServer() {
    return ControlFactory::Register({QString::fromLatin1(kLibrary), QString::fromLatin1(KXQuery::kClassName),
                                     [](QWidget* parent) -> Control* { return new KXQuery(parent); }});
}

bool DllUnregisterServer() {
    return ControlFactory::Unregister(progId());
}

bool DllCanUnloadNow() {
    return ControlFactory::CanUnloadNow(QString::fromLatin1(kLibrary));
}

namespace {
[[maybe_unused]] const bool registered = DllRegisterServer();
} // namespace

} // namespace controls::TalmiroQuery
