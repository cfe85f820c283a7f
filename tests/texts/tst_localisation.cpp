/*
 * Checks the Localisation text table and the functions built on it: each of the 250 names appears
 * once, every text is well formed, and each text carries exactly its expected carriage returns,
 * line feeds, tabs and placeholders. Row-driven QtTest pairs (a _data function plus its test)
 * compare the accessors, lookup by name and the raw stored French with literal expected strings.
 * Several tests check that the Mac key signs and Finder wording are rewritten into PC key names
 * and "gestionnaire de fichiers", while the stored French stays as written. Other tests check that
 * an installed QTranslator replaces texts name by name and is not cached, and that the display
 * helpers split lists, escape ampersands and turn CR into LF.
 */
#include "tst_texts.h"

#include "ComposedTexts.h"
#include "Localisation.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTranslator>
#include <QtTest>

#include <cstring>

using namespace Localisation;

namespace {

// Expected separator and placeholder totals for one text. The field order is the order of the
// brace initialisers in expectedCounts, and a name missing from that table gets this default of
// all zeros.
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
    // A function-local static, so the table is built once on first call and shared by every test
    // row. For example, ListeMois has 11 CRs, which separatorsAndPlaceholders and
    // listTextsSplitIntoRowsAndHeadings turn into 12 month rows.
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
        {QStringLiteral("Txt_ModeNonGarde"), {0, 0, 0, 2}},
        {QStringLiteral("Txt_InfoSpecHash"), {0, 0, 0, 1}},
    };
    // Returned by reference; callers read it with value(name), which gives a zero Counts for any
    // name not listed, so unlisted texts must hold no CR, LF, tab or placeholder.
    return counts;
}

// The table stores UTF-8 bytes, so accented French such as "Arrêter" only compares equal after
// decoding them here.
QString frenchOf(const Entry& e)
{
    return QString::fromUtf8(e.french);
}

// The text a name stores, before this desktop's key names and words.
QString stored(const char* name)
{
    // Linear scan with strcmp that returns the first matching entry. It reads the raw table and
    // bypasses both translation and the key-name rewriting the accessors apply.
    for (const Entry& e : entries()) {
        if (std::strcmp(e.name, name) == 0)
            return frenchOf(e);
    }
    // Unknown names give an empty QString, so a misspelt name in a test row fails the comparison
    // rather than crashing.
    return {};
}

// Paragraph n (from 1) of the About text.
QString aboutParagraph(int n)
{
    // Paragraphs are separated by LF, blank, LF. value() returns an empty string for an index past
    // the end, so asking for a missing paragraph fails the comparison instead of asserting.
    return Infos_Texte().split(QStringLiteral("\n \n")).value(n - 1);
}

} // namespace

void TestTexts::tableHoldsEveryNameOnce()
{
    // The set size equals the entry count only if no name repeats. The loop below then ties every
    // name in expectedCounts to a real entry, so a renamed text cannot silently drop its count
    // check.
    QCOMPARE(entries().size(), std::size_t(250));
    QSet<QString> names;
    for (const Entry& e : entries())
        names.insert(QString::fromLatin1(e.name));
    QCOMPARE(names.size(), qsizetype(250));
    for (const QString& name : expectedCounts().keys())
        QVERIFY2(names.contains(name), qPrintable(name));
}

void TestTexts::accessorsGiveTheirFrenchText_data()
{
    // Three views of one text: the generated accessor, text() by name, and the literal French it
    // must equal when no translator is installed.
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
    // An unknown name has no accessor, so both columns expect a null QString.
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
    // One row per table entry, tagged with the entry name, so a failure reports which text broke.
    for (const Entry& e : entries())
        QTest::newRow(e.name) << QString::fromLatin1(e.name);
}

void TestTexts::textsAreWellFormed()
{
    QFETCH(QString, name);
    // text() takes a C string, and names are Latin-1 as read in tableHoldsEveryNameOnce.
    const QString t = text(name.toLatin1().constData());
    QVERIFY(!t.isEmpty());
    // No text may hold a raw ampersand; widgets would take it as a mnemonic marker (see
    // literalForWidget).
    QVERIFY(!t.contains(QLatin1Char('&')));
    QVERIFY(!t.contains(QChar(0x2021))); // the default's mark never shows
    // Texts must already be in NFC, so an accent such as "é" is one code point; a decomposed form
    // would look identical but fail exact comparisons and lookups.
    QCOMPARE(t.normalized(QString::NormalizationForm_C), t);
    // Three dots are forbidden; texts use the single ellipsis character, as the frenchDefaults
    // rows show.
    QVERIFY(!t.contains(QStringLiteral("...")));
    const QStringView mark(kPlaceholder);
    // A text may not begin with the placeholder mark, and two marks may not sit side by side.
    QVERIFY(!t.startsWith(mark));
    QVERIFY(!t.contains(mark.toString() + mark.toString()));
    // The inverted question mark may appear only as part of placeholders: when present, its count
    // must equal placeholderCount. Txt_ChkHashCopPressPap, for instance, has one "¿%" and one
    // placeholder.
    QVERIFY(!t.contains(QChar(0x00BF)) || t.count(QChar(0x00BF)) == placeholderCount(t));
}

void TestTexts::separatorsAndPlaceholders_data()
{
    // Reuses the one-row-per-entry list, so every text, not only those in expectedCounts, has its
    // counts checked.
    textsAreWellFormed_data();
}

void TestTexts::separatorsAndPlaceholders()
{
    QFETCH(QString, name);
    const QString t = text(name.toLatin1().constData());
    // A missing name gives all zeros here, which is what makes this test fail on any stray
    // separator in a text that should hold none.
    const Counts expected = expectedCounts().value(name);
    QCOMPARE(int(t.count(QLatin1Char('\r'))), expected.cr);
    QCOMPARE(int(t.count(QLatin1Char('\n'))), expected.lf);
    QCOMPARE(int(t.count(QLatin1Char('\t'))), expected.tab);
    QCOMPARE(int(placeholderCount(t)), expected.placeholders);
    // Tab-separated headings and the two CR-separated popup lists must not start or end with their
    // separator, or splitting them would yield an empty first or last row. The other CR texts are
    // messages, where a trailing "\r " is expected.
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
    // The name list is taken by copy so sorting it leaves byText untouched. Sorting makes each
    // pair compare equal to the expected pair whatever order the table lists the names in.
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
    // Adding a new shared text or breaking a pair changes the set and fails here.
    // translationReplacesOnlyItsOwnName relies on the StTextCarRepl/StTextCaractWeb pair.
    QCOMPARE(shared, expected);
}

// Rows pin exact characters the accessors must not alter: leading and trailing blanks, the
// ellipsis character, straight versus typographic apostrophes, CR and LF. The rows read through
// stored() show the raw table text before key names are rewritten.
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
        << stored("Btn_PressPapList_HT")
        << QStringLiteral(
               "Copier les chemins des éléments sélectionnés de la liste dans le presse-papiers (+ ⌥ pour "
               "ShellPath Terminal, + ⌘ pour ShellPath Finder (Mac seulement), + ⌃ pour UrlPath, + ⌥⌃ pour "
               "les Nouveaux Noms avec extensions, + ⌥⇧ pour les Nouveaux Noms sans extensions, + ⌃⇧ pour "
               "les Nouvelles Extensions)");
    QTest::newRow("typos kept") << stored("ButtCalend_HT")
                                << QStringLiteral(
                                       "⌃ clic sur une date d'un fichier de la liste pour pour en faire la "
                                       "date par défaut");
    QTest::newRow("typos kept 2") << Txt_FenetresNonMaj()
                                  << QStringLiteral("Les fenêtres suivantes non pas pu être mises à jour :");
    QTest::newRow("group box under another name")
        << GrBoxSuppLienPj() << QStringLiteral("Fichier contenant les alias");
    QTest::newRow("CR inside a message")
        << Txt_LireCeci() << QStringLiteral("ATTENTION !\r \rSoyez prudent en manipulant les extensions.");
    // The stored form still has the Option sign; the accessor form, tested later, reads "Alt".
    QTest::newRow("LF first") << stored("Infos_StTextVersion")
                              << QStringLiteral("\n(⌥ clic pour copier dans le presse-papiers)");
    QTest::newRow("rights tail") << Infos_StTextCopRight() << QStringLiteral(". Tous droits réservés.");
}

void TestTexts::frenchDefaults()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestTexts::keysAndProgramsByTheirLinuxNames_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // The keys as a PC keyboard names them (Command Ctrl, Option Alt, Control Super, Shift Maj), a chord
    // as the menus write one, and the file manager that shows the items: the rest of each text as stored.
    QTest::newRow("Btn_Hash_HT") << Btn_Hash_HT()
                                 << QStringLiteral("Calculer le Checksum du fichier et le comparer à celui "
                                                   "contenu dans le presse-papiers.\n(Ctrl et Alt clic pour "
                                                   "fonction spéciale, voir FAQ)");
    QTest::newRow("Btn_PopMenuHash_HT")
        << Btn_PopMenuHash_HT()
        << QStringLiteral(
               "Presser Ctrl et Alt pour modifier le type de cryptage hash de la fonction spéciale");
    QTest::newRow("Btn_PressPapList_HT: chords, and a Mac-only form kept")
        << Btn_PressPapList_HT()
        << QStringLiteral(
               "Copier les chemins des éléments sélectionnés de la liste dans le presse-papiers (+ "
               "Alt pour ShellPath Terminal, + Ctrl pour ShellPath Finder (Mac seulement), + Super "
               "pour UrlPath, + Super+Alt pour les Nouveaux Noms avec extensions, + Alt+Maj pour "
               "les Nouveaux Noms sans extensions, + Super+Maj pour les Nouvelles Extensions)");
    QTest::newRow("Btn_ReordNoList_HT")
        << Btn_ReordNoList_HT()
        << QStringLiteral("Réaffecter les numéro de ligne (1ère colonne) suivant le tri actuel\n(Ctrl et Alt "
                          "clic pour remettre les largeurs de colonnes par défaut)");
    QTest::newRow("ButtCalend_HT") << ButtCalend_HT()
                                   << QStringLiteral(
                                          "Super clic sur une date d'un fichier de la liste pour pour "
                                          "en faire la date par défaut");
    QTest::newRow("ChBoxFermCalClic_HT")
        << ChBoxFermCalClic_HT() << QStringLiteral("Choix inversé en pressant la touche Maj lors du clic");
    QTest::newRow("GrBoxDoss_HT") << GrBoxDoss_HT()
                                  << QStringLiteral(
                                         "Glisser déposer un dossier ici (Maj clic sur le bouton pour "
                                         "révéler ce dossier dans le gestionnaire de fichiers)");
    QTest::newRow("GrBoxElt_HT") << GrBoxElt_HT()
                                 << QStringLiteral(
                                        "Glisser déposer un élément ici (Maj clic sur le bouton pour "
                                        "révéler cet élément dans le gestionnaire de fichiers)");
    QTest::newRow("UpDownArr_HT")
        << UpDownArr_HT()
        << QStringLiteral("Maintenir appuyée la touche Alt lors du clic pour faire des pas de 10");
    QTest::newRow("Txt_AltAffCible") << Txt_AltAffCible()
                                     << QStringLiteral(
                                            " (Alt affiche la cible dans le gestionnaire de fichiers)");
    QTest::newRow("Txt_ChkHashCopPressPap")
        << Txt_ChkHashCopPressPap()
        << QStringLiteral(
               "Souhaitez-vous copier le Checksum ¿% de ce fichier dans le presse-papiers (Alt pour "
               "copier également le nom) ?");
    QTest::newRow("Txt_TipsErrChqElt")
        << Txt_TipsErrChqElt()
        << QStringLiteral("(Maintenir Super enfoncée pour avoir une alerte à chaque élément).");
    QTest::newRow("Infos_StTextVersion")
        << Infos_StTextVersion() << QStringLiteral("\n(Alt clic pour copier dans le presse-papiers)");
    QTest::newRow("Btn_AffDsFind") << Btn_AffDsFind()
                                   << QStringLiteral("Afficher dans le gestionnaire de fichiers");
    QTest::newRow("StTextRafraichFinder")
        << StTextRafraichFinder()
        << QStringLiteral("Rafraîchissement des fenêtres du gestionnaire de fichiers en cours…");
    QTest::newRow("ChBoxMajIcFinder")
        << ChBoxMajIcFinder()
        << QStringLiteral("Rafraîchir les fenêtres du gestionnaire de fichiers après traitement.");
    // Paragraphs 4 and 5 of the About text have no row. The rows check only the paragraphs whose
    // key names or file-manager wording are rewritten.
    QTest::newRow("Infos_Texte, paragraph 1")
        << aboutParagraph(1)
        << QStringLiteral(
               "Ce programme permet de gérer le nom et l'extension des fichiers. Les noms ne seront "
               "réellement modifiés que si vous cliquez le bouton “Traiter”. Tout en cliquant ce "
               "bouton, pressez la touche Alt pour inverser le choix de vider la liste en fin de "
               "traitement et pressez la touche Super pour inverser le choix de réinitialiser les "
               "réglages en fin de traitement.");
    QTest::newRow("Infos_Texte, paragraph 2")
        << aboutParagraph(2)
        << QStringLiteral(
               "Vous pouvez glisser déposer directement les fichiers/dossiers sur les listes. Super "
               "clic un chemin de la liste pour le copier dans le presse-papiers (+ Alt pour "
               "ShellPath), Alt clic pour afficher l'élément dans le gestionnaire de fichiers.");
    QTest::newRow("Infos_Texte, paragraph 3")
        << aboutParagraph(3)
        << QStringLiteral("Pressez la touche Alt ou Super à l’ouverture d’une fenêtre de sélection de "
                          "fichiers/dossiers afin d’afficher les éléments invisibles et de permettre la "
                          "sélection d’un Alias (Mac uniquement).");
    QTest::newRow("Infos_Texte, paragraph 6")
        << aboutParagraph(6)
        << QStringLiteral(
               "Maintenir pressée la touche Alt tout en déplaçant la fenêtre “Icônes fenêtres” afin "
               "de rétablir sa position par défaut (même résultat en déplaçant la fenêtre "
               "principale).");
    QTest::newRow("Infos_Texte, paragraph 7")
        << aboutParagraph(7)
        << QStringLiteral(
               "Maintenir pressée la touche Alt tout en déposant des fichiers (ou des dossiers) sur "
               "l'icône de l'application pour supprimerle lien vers l'email (pièce-jointe) de ce "
               "fichier (Mac uniquement).");
}

void TestTexts::keysAndProgramsByTheirLinuxNames()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestTexts::noTextNamesAKeyByItsSign()
{
    // Matches the phrasings that say items are shown in the Finder. "ShellPath Finder" is not
    // preceded by "dans le" or "du", so the kept Mac-only form passes.
    const QRegularExpression finderShows(QStringLiteral("(dans le|du) Finder"));
    int changed = 0;
    for (const Entry& e : entries()) {
        const QString shown = e.accessor();
        // The four Mac key signs: Command, Option, Control and Shift, as seen stored in
        // Btn_PressPapList_HT.
        for (const char16_t sign : {u'\u2318', u'\u2325', u'\u2303', u'\u21E7'})
            QVERIFY2(!shown.contains(QChar(sign)), e.name);
        QVERIFY2(!shown.contains(finderShows), e.name);
        // The texts that name a key or the Finder; every other text shows as stored.
        if (shown != frenchOf(e))
            ++changed;
    }
    // Seventeen is the number of distinct texts checked in keysAndProgramsByTheirLinuxNames, with
    // Infos_Texte counted once for its five paragraph rows. A new rewrite anywhere else, or a lost
    // one, changes this total.
    QCOMPARE(changed, 17);
}

void TestTexts::listTextsSplitIntoRowsAndHeadings()
{
    // ListBoxExtTitre holds 3 tabs (see expectedCounts), hence 4 headings; ListBoxFichTitre's 9
    // tabs give the 10 checked next, whose last four are taken with mid(6).
    QCOMPARE(columnHeadings(ListBoxExtTitre()), QStringList({QStringLiteral("Ext"), QStringLiteral("Type"),
                                                             QStringLiteral("Créat"), QStringLiteral("3")}));
    const QStringList fileHeadings = columnHeadings(ListBoxFichTitre());
    QCOMPARE(fileHeadings.size(), 10);
    QCOMPARE(fileHeadings.first(), QStringLiteral("No"));
    QCOMPARE(fileHeadings.mid(6), QStringList({QStringLiteral("•"), QStringLiteral("7"), QStringLiteral("8"),
                                               QStringLiteral("9")}));
    const QStringList months = popupRows(ListeMois());
    // 11 CRs give 12 rows and PopMenuRang's 7 give 8; this matches the no leading or trailing
    // separator rule checked in separatorsAndPlaceholders.
    QCOMPARE(months.size(), 12);
    QCOMPARE(months.first(), QStringLiteral("Janvier"));
    QCOMPARE(months.last(), QStringLiteral("Décembre"));
    const QStringList arrangement = popupRows(PopMenuRang());
    QCOMPARE(arrangement.size(), 8);
    QCOMPARE(arrangement.first(), QStringLiteral("Aucun"));
    QCOMPARE(arrangement.last(), QStringLiteral("Étiquette"));
    // An empty text yields no rows, not one empty row.
    QVERIFY(popupRows(QString()).isEmpty());
}

void TestTexts::unknownNameGivesNothing()
{
    QVERIFY(text("Btn_DoesNotExist").isNull());
    // Empty and null names both give a null QString rather than a match or a crash.
    QVERIFY(text("").isNull());
    QVERIFY(text(nullptr).isNull());
}

void TestTexts::translationReplacesOnlyItsOwnName()
{
    QTranslator translator;
    // The .qm file is loaded from the Qt resource system, so the test executable must embed it.
    QVERIFY(translator.load(QStringLiteral(":/i18n/tst_texts_en.qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Removes the translator if a failing QCOMPARE returns early, so later tests are not run
    // translated.
    auto uninstall = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });

    QCOMPARE(Btn_Traiter(), QStringLiteral("Process"));
    QCOMPARE(text("Btn_Traiter"), QStringLiteral("Process"));
    // One name of a pair that shares its French text is translated, the other keeps the French.
    QCOMPARE(StTextCarRepl(), QStringLiteral("Replacement characters:"));
    QCOMPARE(StTextCaractWeb(), QStringLiteral("Caractères autorisés web :"));
    // No translation: the French text, never the name.
    QCOMPARE(Btn_Arreter(), QStringLiteral("Arrêter"));
    QCOMPARE(text("Btn_Arreter"), QStringLiteral("Arrêter"));

    // Dismissed because the translator is removed by hand just below, and the final check must run
    // after the removal.
    uninstall.dismiss();
    QCoreApplication::removeTranslator(&translator);
    // Nothing is cached: the next lookup is French again.
    QCOMPARE(Btn_Traiter(), QStringLiteral("Traiter"));
}

void TestTexts::frenchTextsAreInTheBinary()
{
    // Reads the running test executable itself and checks that each French text appears there as
    // bytes.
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
    // Every ampersand is doubled, so a widget that treats "&" as a mnemonic marker shows it
    // literally; "a&&b" therefore becomes four ampersands, not three.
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
    // CR LF collapses to one LF rather than giving two breaks, and a lone CR becomes LF, as in
    // Txt_LireCeci's "\r \r".
    QTest::newRow("CR LF is one break") << QStringLiteral("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("LF kept") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
    // The blank after the CR is kept, matching the "trailing CR and blank" text
    // Txt_CombiExisteDeja.
    QTest::newRow("trailing CR and blank") << QStringLiteral("x.\r ") << QStringLiteral("x.\n ");
}

void TestTexts::lineBreaksForDisplay()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(Localisation::lineBreaksForDisplay(input), expected);
}
