#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

namespace Shell {

namespace {

const QString kTablePrefix = QStringLiteral("vorthanel_");

QString languageOf(const QString& uiLanguage)
{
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
        if (language == QLatin1String("fr") || availableLanguages.contains(language))
            return language;
    }
    return QStringLiteral("fr");
}

QStringList tableLanguagesIn(const QString& folder)
{
    QStringList languages;
    const QStringList files =
        QDir(folder).entryList({kTablePrefix + QStringLiteral("*.qm")}, QDir::Files | QDir::Readable);
    for (const QString& file : files)
        languages.append(file.mid(kTablePrefix.size()).chopped(3).toLower());
    return languages;
}

QString installTranslators()
{
    QString tableFolder;
    QStringList available;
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
    auto* qt = new QTranslator(app);
    if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return language;
}

} // namespace Shell
