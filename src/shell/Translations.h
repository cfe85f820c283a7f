#pragma once
// The translators of a run: the program's own table for the user's language when the program ships one
// (French is built in), and Qt's own table for the same language, so that Qt's standard dialogs (file
// choosers, their buttons) speak the language of the rest of the program.

#include <QString>
#include <QStringList>

namespace Shell {

// The language of the program's texts: the first of the user's languages (in the forms "fr-FR", "fr_FR"
// or "fr") that one of the available tables translates, else "fr".
QString chooseLanguage(const QStringList& uiLanguages, const QStringList& availableLanguages);

// The languages of the program's tables ("vorthanel_<language>.qm") in a folder.
QStringList tableLanguagesIn(const QString& folder);

// Installs the program's table and Qt's table for the chosen language on the running application.
// Returns the language chosen.
QString installTranslators();

} // namespace Shell
