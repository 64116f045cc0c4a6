/*
 * Loads Qt's Italian catalogue from Qt's own translations folder and installs it on the
 * application, naming the language directly instead of taking it from the system locale.
 */
#include "platform/text/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform::text {

bool QtTranslations::installItalian(QCoreApplication &application)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(&application);
    // "qt_it" gathers the catalogues of the Qt modules (qtbase_it, ...).
    if (!translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qt"),
                          QStringLiteral("_"), folder)) {
        qWarning("Zelk: Qt's Italian translations are missing from %s; Qt's own texts stay "
                 "English",
                 qUtf8Printable(folder));
        // The failed translator is parented to the application; without this it would stay alive
        // until the application ends.
        delete translator;
        return false;
    }
    // The result of the installation itself is returned, so true means the catalogue is in use.
    return QCoreApplication::installTranslator(translator);
}

} // namespace platform::text
