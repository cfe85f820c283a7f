#include "tst_texts.h"

#include "ComposedTexts.h"
#include "Localisation.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QTranslator>
#include <QtTest>

using namespace Localisation;

namespace {

struct Counts
{
    int cr = 0;
    int lf = 0;
    int tab = 0;
    int placeholders = 0;
};

// The texts that hold separators or placeholders; every other text holds none.
const QHash<QString, Counts>& expectedCounts()
{
    static const QHash<QString, Counts> counts = {
        {QStringLiteral("ListeMois"), {11, 0, 0, 0}},
        {QStringLiteral("PopMenuRang"), {7, 0, 0, 0}},
        {QStringLiteral("Txt_CombiExisteDeja"), {1, 0, 0, 0}},
        {QStringLiteral("Txt_CombiPasConf"), {1, 0, 0, 0}},
        {QStringLiteral("Txt_LireCeci"), {2, 0, 0, 0}},
        {QStringLiteral("Txt_PbFindReplWeb"), {1, 0, 0, 2}},
        {QStringLiteral("Infos_Text_Don"), {4, 0, 0, 0}},
        {QStringLiteral("Btn_ReordNoList_HT"), {0, 1, 0, 0}},
        {QStringLiteral("Btn_Hash_HT"), {0, 1, 0, 0}},
        {QStringLiteral("Txt_AlertTraitBtmod"), {0, 1, 0, 0}},
        {QStringLiteral("Txt_AideNonDispo"), {0, 3, 0, 5}},
        {QStringLiteral("Infos_StTextVersion"), {0, 1, 0, 0}},
        {QStringLiteral("Infos_Texte"), {0, 29, 0, 0}},
        {QStringLiteral("ListBoxFichTitre"), {0, 0, 9, 0}},
        {QStringLiteral("ListBoxExtTitre"), {0, 0, 3, 0}},
        {QStringLiteral("InfoF_Taille"), {0, 0, 0, 2}},
        {QStringLiteral("Txt_ChkHashCorresp"), {0, 0, 0, 1}},
        {QStringLiteral("Txt_ChkHashCoresPas"), {0, 0, 0, 1}},
        {QStringLiteral("Txt_ChkHashCopPressPap"), {0, 0, 0, 1}},
        {QStringLiteral("Txt_PasSuppNoms"), {0, 0, 0, 2}},
        {QStringLiteral("Txt_ModifSpecHash"), {0, 0, 0, 1}},
        {QStringLiteral("Txt_ProgIntrouvable"), {0, 0, 0, 1}},
        {QStringLiteral("Txt_InfoSpecHash"), {0, 0, 0, 1}},
    };
    return counts;
}

QString frenchOf(const Entry& e)
{
    return QString::fromUtf8(e.french);
}

} // namespace

void TestTexts::tableHoldsEveryNameOnce()
{
    QCOMPARE(entries().size(), std::size_t(249));
    QSet<QString> names;
    for (const Entry& e : entries())
        names.insert(QString::fromLatin1(e.name));
    QCOMPARE(names.size(), qsizetype(249));
    for (const QString& name : expectedCounts().keys())
        QVERIFY2(names.contains(name), qPrintable(name));
}

void TestTexts::accessorsGiveTheirFrenchText_data()
{
    QTest::addColumn<QString>("accessor");
    QTest::addColumn<QString>("byName");
    QTest::addColumn<QString>("french");
    // Without a translation each text is its own French form, whether asked by function or by name.
    QTest::newRow("button") << Localisation::Btn_Arreter() << text("Btn_Arreter")
                            << QStringLiteral("Arrêter");
    QTest::newRow("prompt") << Localisation::Txt_SelectFichier() << text("Txt_SelectFichier")
                            << QStringLiteral("Sélectionner un fichier :");
    QTest::newRow("kept in its own language")
        << Localisation::Txt_Jours() << text("Txt_Jours") << QStringLiteral(" days ");
    QTest::newRow("trailing CR and blank")
        << Localisation::Txt_CombiExisteDeja() << text("Txt_CombiExisteDeja")
        << QStringLiteral("Cette combinaison fait double emploi.\r ");
    QTest::newRow("typo kept") << Localisation::Txt_ApplicVaQuitter() << text("Txt_ApplicVaQuitter")
                               << QStringLiteral(
                                      "Il y a un problème non résolu avec le tableau des extensions, "
                                      "l'application va quitter. Essayez à nouveau après avoir "
                                      "supprimer le fichier préférences.");
    QTest::newRow("unknown name") << QString() << text("Txt_NoSuchText") << QString();
}

void TestTexts::accessorsGiveTheirFrenchText()
{
    QFETCH(QString, accessor);
    QFETCH(QString, byName);
    QFETCH(QString, french);
    QCOMPARE(accessor, french);
    QCOMPARE(byName, french);
}

void TestTexts::textsAreWellFormed_data()
{
    QTest::addColumn<QString>("name");
    for (const Entry& e : entries())
        QTest::newRow(e.name) << QString::fromLatin1(e.name);
}

void TestTexts::textsAreWellFormed()
{
    QFETCH(QString, name);
    const QString t = text(name.toLatin1().constData());
    QVERIFY(!t.isEmpty());
    QVERIFY(!t.contains(QLatin1Char('&')));
    QVERIFY(!t.contains(QChar(0x2021))); // the default's mark never shows
    QCOMPARE(t.normalized(QString::NormalizationForm_C), t);
    QVERIFY(!t.contains(QStringLiteral("...")));
    const QStringView mark(kPlaceholder);
    QVERIFY(!t.startsWith(mark));
    QVERIFY(!t.contains(mark.toString() + mark.toString()));
    QVERIFY(!t.contains(QChar(0x00BF)) || t.count(QChar(0x00BF)) == placeholderCount(t));
}

void TestTexts::separatorsAndPlaceholders_data()
{
    textsAreWellFormed_data();
}

void TestTexts::separatorsAndPlaceholders()
{
    QFETCH(QString, name);
    const QString t = text(name.toLatin1().constData());
    const Counts expected = expectedCounts().value(name);
    QCOMPARE(int(t.count(QLatin1Char('\r'))), expected.cr);
    QCOMPARE(int(t.count(QLatin1Char('\n'))), expected.lf);
    QCOMPARE(int(t.count(QLatin1Char('\t'))), expected.tab);
    QCOMPARE(int(placeholderCount(t)), expected.placeholders);
    if (expected.tab > 0 || name == QLatin1String("ListeMois") || name == QLatin1String("PopMenuRang")) {
        const QChar sep = expected.tab > 0 ? QLatin1Char('\t') : QLatin1Char('\r');
        QVERIFY(!t.startsWith(sep));
        QVERIFY(!t.endsWith(sep));
    }
}

void TestTexts::onlyTheKnownPairsShareATranslation()
{
    // Equal French texts under distinct names; a typo would break a pair or make a new one.
    QHash<QString, QStringList> byText;
    for (const Entry& e : entries())
        byText[frenchOf(e)] << QString::fromLatin1(e.name);
    QSet<QStringList> shared;
    for (QStringList names : std::as_const(byText)) {
        if (names.size() > 1) {
            names.sort();
            shared.insert(names);
        }
    }
    const QSet<QStringList> expected = {
        {QStringLiteral("Btn_Fermer"), QStringLiteral("Menu_Close")},
        {QStringLiteral("InfoF_Fichier"), QStringLiteral("Menu_Fichier")},
        {QStringLiteral("Btn_Supp"), QStringLiteral("RdButtSupprimer")},
        {QStringLiteral("StTextCarRepl"), QStringLiteral("StTextCaractWeb")},
        {QStringLiteral("ChBoxDeVerr"), QStringLiteral("RdButtDeverrouill")},
        {QStringLiteral("GrBoxAlDoss"), QStringLiteral("GrBoxDirUdavi")},
        {QStringLiteral("Txt_AucunDossSelect"), QStringLiteral("Txt_AucunEltSelect")},
    };
    QCOMPARE(shared, expected);
}

void TestTexts::frenchDefaults_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain caption") << Btn_Traiter() << QStringLiteral("Traiter");
    QTest::newRow("trailing blank kept") << InfoF_Nom() << QStringLiteral("Nom : ");
    QTest::newRow("leading blank kept") << Txt_SansCible() << QStringLiteral(" (sans cible)");
    QTest::newRow("English day unit") << Txt_Jours() << QStringLiteral(" days ");
    QTest::newRow("ellipsis alone") << Txt_Attente() << QStringLiteral("…");
    QTest::newRow("ellipsis then full stop")
        << Txt_AlertTraitBtmod()
        << QStringLiteral("Êtes-vous certain de vouloir apporter ces modifications ?\n"
                          "Assurez-vous de savoir ce que vous faites….");
    QTest::newRow("typographic apostrophe")
        << Menu_FichierAliasFich() << QStringLiteral("Créer un Alias d’un Fichier…");
    QTest::newRow("straight apostrophe")
        << Menu_FichierVisiblFich() << QStringLiteral("Inverser drapeau Visible d'un Fichier…");
    QTest::newRow("both apostrophes")
        << ChBoxVrifExtLnk() << QStringLiteral("Vérifier l'extension (.lnk) de l’alias");
    QTest::newRow("key symbols")
        << Btn_PressPapList_HT()
        << QStringLiteral(
               "Copier les chemins des éléments sélectionnés de la liste dans le presse-papiers (+ ⌥ pour "
               "ShellPath Terminal, + ⌘ pour ShellPath Finder (Mac seulement), + ⌃ pour UrlPath, + ⌥⌃ pour "
               "les Nouveaux Noms avec extensions, + ⌥⇧ pour les Nouveaux Noms sans extensions, + ⌃⇧ pour "
               "les Nouvelles Extensions)");
    QTest::newRow("typos kept") << ButtCalend_HT()
                                << QStringLiteral(
                                       "⌃ clic sur une date d'un fichier de la liste pour pour en faire la "
                                       "date par défaut");
    QTest::newRow("typos kept 2") << Txt_FenetresNonMaj()
                                  << QStringLiteral("Les fenêtres suivantes non pas pu être mises à jour :");
    QTest::newRow("group box under another name")
        << GrBoxSuppLienPj() << QStringLiteral("Fichier contenant les alias");
    QTest::newRow("CR inside a message")
        << Txt_LireCeci() << QStringLiteral("ATTENTION !\r \rSoyez prudent en manipulant les extensions.");
    QTest::newRow("LF first") << Infos_StTextVersion()
                              << QStringLiteral("\n(⌥ clic pour copier dans le presse-papiers)");
    QTest::newRow("rights tail") << Infos_StTextCopRight() << QStringLiteral(". Tous droits réservés.");
}

void TestTexts::frenchDefaults()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestTexts::listTextsSplitIntoRowsAndHeadings()
{
    QCOMPARE(columnHeadings(ListBoxExtTitre()), QStringList({QStringLiteral("Ext"), QStringLiteral("Type"),
                                                             QStringLiteral("Créat"), QStringLiteral("3")}));
    const QStringList fileHeadings = columnHeadings(ListBoxFichTitre());
    QCOMPARE(fileHeadings.size(), 10);
    QCOMPARE(fileHeadings.first(), QStringLiteral("No"));
    QCOMPARE(fileHeadings.mid(6), QStringList({QStringLiteral("•"), QStringLiteral("7"), QStringLiteral("8"),
                                               QStringLiteral("9")}));
    const QStringList months = popupRows(ListeMois());
    QCOMPARE(months.size(), 12);
    QCOMPARE(months.first(), QStringLiteral("Janvier"));
    QCOMPARE(months.last(), QStringLiteral("Décembre"));
    const QStringList arrangement = popupRows(PopMenuRang());
    QCOMPARE(arrangement.size(), 8);
    QCOMPARE(arrangement.first(), QStringLiteral("Aucun"));
    QCOMPARE(arrangement.last(), QStringLiteral("Étiquette"));
    QVERIFY(popupRows(QString()).isEmpty());
}

void TestTexts::unknownNameGivesNothing()
{
    QVERIFY(text("Btn_DoesNotExist").isNull());
    QVERIFY(text("").isNull());
    QVERIFY(text(nullptr).isNull());
}

void TestTexts::translationReplacesOnlyItsOwnName()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n/tst_texts_en.qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    auto uninstall = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });

    QCOMPARE(Btn_Traiter(), QStringLiteral("Process"));
    QCOMPARE(text("Btn_Traiter"), QStringLiteral("Process"));
    // One name of a pair that shares its French text is translated, the other keeps the French.
    QCOMPARE(StTextCarRepl(), QStringLiteral("Replacement characters:"));
    QCOMPARE(StTextCaractWeb(), QStringLiteral("Caractères autorisés web :"));
    // No translation: the French text, never the name.
    QCOMPARE(Btn_Arreter(), QStringLiteral("Arrêter"));
    QCOMPARE(text("Btn_Arreter"), QStringLiteral("Arrêter"));

    uninstall.dismiss();
    QCoreApplication::removeTranslator(&translator);
    // Nothing is cached: the next lookup is French again.
    QCOMPARE(Btn_Traiter(), QStringLiteral("Traiter"));
}

void TestTexts::frenchTextsAreInTheBinary()
{
    QFile self(QCoreApplication::applicationFilePath());
    QVERIFY(self.open(QIODevice::ReadOnly));
    const QByteArray image = self.readAll();
    for (const Entry& e : entries())
        QVERIFY2(image.contains(reinterpret_cast<const char*>(e.french)), e.name);
}

void TestTexts::literalForWidget_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no ampersand") << QStringLiteral("Traiter") << QStringLiteral("Traiter");
    QTest::newRow("one") << QStringLiteral("Noir & Blanc") << QStringLiteral("Noir && Blanc");
    QTest::newRow("leading") << QStringLiteral("&Quit") << QStringLiteral("&&Quit");
    QTest::newRow("doubled") << QStringLiteral("a&&b") << QStringLiteral("a&&&&b");
    QTest::newRow("empty") << QString() << QString();
}

void TestTexts::literalForWidget()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(Localisation::literalForWidget(input), expected);
}

void TestTexts::lineBreaksForDisplay_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CR") << Txt_LireCeci()
                        << QStringLiteral("ATTENTION !\n \nSoyez prudent en manipulant les extensions.");
    QTest::newRow("CR LF is one break") << QStringLiteral("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("LF kept") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("trailing CR and blank") << QStringLiteral("x.\r ") << QStringLiteral("x.\n ");
}

void TestTexts::lineBreaksForDisplay()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(Localisation::lineBreaksForDisplay(input), expected);
}
