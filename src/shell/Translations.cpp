/*
 * Chooses the run's language and installs its translators. The first of the two table folders that
 * holds any regular file with the table prefix and a ".qm" suffix supplies the available
 * languages. The system's UI languages are matched against them by their primary subtag, and
 * French, built in, wins when nothing matches. The program's table is loaded unless French was
 * chosen, and Qt's qtbase table is tried in every case; both are parented to the application, and
 * one that fails to load is deleted instead of installed.
 */
#include "Translations.h"

#include "FolderEntries.h"
#include "FolderHandle.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <sys/stat.h>
#include <utility>

namespace Shell {

namespace {

const QString kTablePrefix = QStringLiteral("vorthanel_");

QString languageOf(const QString& uiLanguage)
{
    // Cuts at the first '-' or '_' and lowercases, so "fr-FR", "fr_CA" and "fr" all give "fr",
    // "PT-BR" gives "pt", and a tag with neither separator is kept whole.
    const qsizetype cut = uiLanguage.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    return (cut < 0 ? uiLanguage : uiLanguage.left(cut)).toLower();
}

// Where the program's tables are looked for: beside the program, and where an installation puts them.
QStringList tableFolders()
{
    const QString dir = QCoreApplication::applicationDirPath();
    return {dir + QStringLiteral("/translations"), dir + QStringLiteral("/../share/vorthanel/translations")};
}

} // namespace

QString chooseLanguage(const QStringList& uiLanguages, const QStringList& availableLanguages)
{
    for (const QString& ui : uiLanguages) {
        const QString language = languageOf(ui);
        // French needs no table, so it is taken even when no folder held one; the first user
        // language that qualifies wins and later ones are never looked at.
        if (language == QLatin1String("fr") || availableLanguages.contains(language))
            return language;
    }
    return QStringLiteral("fr");
}

QStringList tableLanguagesIn(const QString& folder)
{
    QStringList languages;
    Platform::FolderHandle dir;
    QList<QByteArray> names;
    // A folder that cannot be opened or listed gives an empty list, which sends installTranslators
    // on to the next folder.
    if (dir.openPath(QFile::encodeName(folder), false) != 0 ||
        Platform::folderEntryNames(dir.fd(), &names) != 0)
        return languages;
    for (const QByteArray& name : std::as_const(names)) {
        const QString file = QFile::decodeName(name);
        struct stat st;
        if (!file.startsWith(kTablePrefix, Qt::CaseInsensitive) ||
            !file.endsWith(QLatin1String(".qm"), Qt::CaseInsensitive) ||
            dir.statEntry(name, &st, true) != 0 || !S_ISREG(st.st_mode))
            continue;
        // The prefix and the three characters of ".qm" are removed before lowercasing, so a table
        // named with the prefix followed by "DE.qm" gives "de".
        languages.append(file.mid(kTablePrefix.size()).chopped(3).toLower());
    }
    return languages;
}

QString installTranslators()
{
    QString tableFolder;
    QStringList available;
    // Only the first folder with at least one table counts. If no folder has one, tableFolder
    // stays empty and only French can be chosen.
    for (const QString& folder : tableFolders()) {
        const QStringList here = tableLanguagesIn(folder);
        if (!here.isEmpty()) {
            tableFolder = folder;
            available = here;
            break;
        }
    }
    const QString language = chooseLanguage(QLocale::system().uiLanguages(), available);
    auto* app = QCoreApplication::instance();
    if (language != QLatin1String("fr")) {
        auto* own = new QTranslator(app);
        if (own->load(kTablePrefix + language, tableFolder))
            QCoreApplication::installTranslator(own);
        else
            delete own;
    }
    // Qt's table is tried for French as well, so Qt's own dialogs follow the chosen language
    // either way.
    auto* qt = new QTranslator(app);
    if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return language;
}

} // namespace Shell
