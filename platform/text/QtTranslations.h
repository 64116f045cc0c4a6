#pragma once

class QCoreApplication;

namespace platform::text {

// Qt's own texts in Italian: the file dialogs ("Cerca in:", "Apri", "Annulla"), the context
// menu of text fields ("Taglia", "Copia", "Incolla"), the standard buttons. The program speaks
// Italian whatever the machine's locale, so the catalogue is chosen by language, not by the
// locale. It comes from Debian's Qt 6 translations (qt6-translations-l10n).
class QtTranslations {
public:
    // Installs the catalogue on the application, which owns it. False (and a warning in the
    // log) when the catalogue is not installed: Qt's texts then stay English.
    static bool installItalian(QCoreApplication &application);
};

} // namespace platform::text
