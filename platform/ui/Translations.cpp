/*
 * Loads Qt's Chinese catalogue once per application object and remembers the translator that holds
 * it.
 */
#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace ui {

bool InstallChineseTranslations() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // Kept by the application, so a second call finds it.
    static QPointer<QTranslator> installed;
    // The translator is the application's child and dies with it; the QPointer is then null and a
    // new application loads its own.
    if (installed && installed->parent() == app) return true;
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}

} // namespace ui
