// Option rules: number fields, arrows, checked texts, templates, the date texts, the reset and the
// extension table check.

#include "DateOptions.h"
#include "ExtTableCheck.h"
#include "Fakes.h"
#include "FnctsState.h"
#include "OptionFields.h"
#include "OptionReset.h"
#include "RenameTestSupport.h"

#include <QtTest>

using namespace Rename;

namespace {

// Marks an absent rewrite, so optional rewrites can sit in a plain QString data column.
const QString NoRewrite = QStringLiteral("<none>");

QString rewriteOf(const std::optional<QString>& r)
{
    return r ? *r : NoRewrite;
}

} // namespace

class TstOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // init runs before every row of every test, so the beep counts and developer messages that the
    // fakes record start empty each time.
    void init() { TestSupport::fakes().reset(); }
    void numberFields_data();
    void numberFields();
    void arrows_data();
    void arrows();
    void numberChangeRenamesOnlyNumberedTemplates();
    void textFields_data();
    void textFields();
    void templateField();
    void shiftText_data();
    void shiftText();
    void dateField();
    void resetOptions();
    void resetRefusedWhileInitialised();
    void resetTable();
    void endOfPassChoices_data();
    void endOfPassChoices();
    void resetMenuMark();
    void extTableCheck_data();
    void extTableCheck();
};

// Each row gives a field code ("aj" addend, "mt" multiplier, "sec" seconds), the typed text and
// the value kept before. It then gives acceptance, the value kept after, the beep count and the
// text written back, or NoRewrite when the typed text stays.
void TstOptions::numberFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("keptAfter");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("rewrite");

    auto row = [](const char* title, const char* field, const QString& text, int kept, bool accepted,
                  int keptAfter, int beeps, const QString& rewrite) {
        QTest::newRow(title) << QString::fromLatin1(field) << text << kept << accepted << keptAfter << beeps
                             << rewrite;
    };
    // Addend.
    row("addend: digit after 0", "aj", "05", 0, true, 5, 0, "+5");
    row("addend: +05", "aj", "+05", 0, true, 5, 0, "+5");
    row("addend: 007", "aj", "007", 0, true, 7, 0, "+7");
    // A sign typed in front of a signed number flips it: "-+5" after 5 gives -5, and "+-5" after
    // -5 gives +5.
    row("addend: minus typed in front flips", "aj", "-+5", 5, true, -5, 0, "-5");
    row("addend: plus typed in front flips", "aj", "+-5", -5, true, 5, 0, "+5");
    row("addend: flip of zero", "aj", "+-0", 0, true, 0, 0, "0");
    // Clearing the field sets 0 and writes "0" back without a beep.
    row("addend: cleared", "aj", "", 42, true, 0, 0, "0");
    row("addend: -0", "aj", "-0", 3, true, 0, 0, "0");
    // Text already in signed form is kept as typed, with no rewrite.
    row("addend: complete negative text", "aj", "-5", 0, true, -5, 0, NoRewrite);
    row("addend: canonical positive", "aj", "+12", 0, true, 12, 0, NoRewrite);
    // The addend range is ±999999. A value that fits 32 bits but lies outside that range is
    // clamped with one beep. "+2147483648" does not fit 32 bits, so it is refused, 7 is kept and
    // "+7" is written back.
    row("addend: clamped up", "aj", "1000000", 0, true, 999999, 1, "+999999");
    row("addend: clamped down", "aj", "-2147483648", 0, true, -999999, 1, "-999999");
    row("addend: beyond 32 bits", "aj", "+2147483648", 7, false, 7, 1, "+7");
    // Refused text beeps once and writes the kept value back in signed form; the value itself does
    // not change.
    row("addend: decimal point", "aj", "1.5", -3, false, -3, 1, "-3");
    row("addend: exponent", "aj", "1e3", 0, false, 0, 1, "0");
    row("addend: blank after sign", "aj", "+ 5", 2, false, 2, 1, "+2");
    row("addend: two minus signs", "aj", "--5", 2, false, 2, 1, "+2");
    row("addend: lone plus", "aj", "+", 2, false, 2, 1, "+2");
    row("addend: lone minus", "aj", "-", 2, false, 2, 1, "+2");
    row("addend: text after the digits", "aj", "+5+0", 2, false, 2, 1, "+2");
    // Only ASCII digits count, so an Arabic-Indic three is refused.
    row("addend: non-ASCII digits", "aj", QStringLiteral("\u0663"), 2, false, 2, 1, "+2");
    // Multiplier.
    row("multiplier: cleared gives +1 silently", "mt", "", -4, true, 1, 0, "+1");
    row("multiplier: zero gives +1 with a beep", "mt", "0", 5, true, 1, 1, "+1");
    // The multiplier range is ±99. Values that fit a qint8 (-128..127) are clamped with a beep;
    // 150 and -129 do not fit and are refused.
    row("multiplier: 120 clamped", "mt", "120", 1, true, 99, 1, "+99");
    row("multiplier: 150 is no byte", "mt", "150", 3, false, 3, 1, "+3");
    row("multiplier: -128 clamped", "mt", "-128", 1, true, -99, 1, "-99");
    row("multiplier: -129 is no byte", "mt", "-129", -2, false, -2, 1, "-2");
    row("multiplier: -5", "mt", "-5", 1, true, -5, 0, NoRewrite);
    // Seconds.
    row("seconds: cleared", "sec", "", 9, true, 0, 0, "0");
    row("seconds: 12", "sec", "12", 0, true, 12, 0, "+12");
    row("seconds: 007", "sec", "007", 0, true, 7, 0, "+7");
    row("seconds: +0", "sec", "+0", 4, true, 0, 0, "0");
    row("seconds: 00", "sec", "00", 4, true, 0, 0, "0");
    // "+12" stays as typed, while "12", "007", "+0" and "00" are rewritten to "+12", "+7", "0" and
    // "0".
    row("seconds: +12 kept as typed", "sec", "+12", 0, true, 12, 0, NoRewrite);
    row("seconds: flip of 5", "sec", "+-5", 5, true, -5, 0, "-5");
    row("seconds: flip of -5", "sec", "-+5", -5, true, 5, 0, "+5");
    // The flip depends on the kept value: "+-5" gives -5 after 5 but +5 after 0.
    row("seconds: flip from 0", "sec", "+-5", 0, true, 5, 0, "+5");
    row("seconds: lowest 32-bit value", "sec", "-2147483648", 0, true, std::numeric_limits<qint32>::min(), 0,
        NoRewrite);
    row("seconds: highest 32-bit value", "sec", "+2147483647", 0, true, std::numeric_limits<qint32>::max(), 0,
        NoRewrite);
    row("seconds: one past the top", "sec", "2147483648", 1, false, 1, 1, "+1");
    row("seconds: one past the bottom", "sec", "-2147483649", -1, false, -1, 1, "-1");
    row("seconds: 1009", "sec", "1009", 0, true, 1009, 0, "+1009");
    // A leading blank makes the text invalid, so it is refused and "0" is written back.
    row("seconds: leading blank", "sec", " 5", 0, false, 0, 1, "0");
}

// Picks the rule by field code; the multiplier rule takes its kept value as a qint8.
void TstOptions::numberFields()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, kept);
    QFETCH(bool, accepted);
    QFETCH(int, keptAfter);
    QFETCH(int, beeps);
    QFETCH(QString, rewrite);

    const ChampNombre got = field == QLatin1String("aj")   ? champAjPSfix(text, kept)
                            : field == QLatin1String("mt") ? champMtPSfix(text, qint8(kept))
                                                           : champSec(text, kept);
    QCOMPARE(got.accepted, accepted);
    QCOMPARE(got.kept, keptAfter);
    QCOMPARE(got.beeps, beeps);
    QCOMPARE(rewriteOf(got.rewrite), rewrite);
    // What a field writes back is accepted unchanged by its own rule.
    if (got.rewrite) {
        const ChampNombre again = field == QLatin1String("aj")   ? champAjPSfix(*got.rewrite, got.kept)
                                  : field == QLatin1String("mt") ? champMtPSfix(*got.rewrite, qint8(got.kept))
                                                                 : champSec(*got.rewrite, got.kept);
        QVERIFY(again.accepted);
        QCOMPARE(again.kept, got.kept);
        QCOMPARE(again.beeps, 0);
        QVERIFY(!again.rewrite);
    }
}

// Each row gives a field, its current text, the direction and whether Option is held for a step of
// ten, then the text written. The written text is unsigned when positive and is not clamped here;
// the field rule checks it afterwards.
void TstOptions::arrows_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("option");
    QTest::addColumn<QString>("written");

    QTest::newRow("addend up") << "aj"
                               << "+5" << true << false << "6";
    QTest::newRow("addend down by ten") << "aj"
                                        << "+5" << false << true << "-5";
    QTest::newRow("addend past the top is left to the field") << "aj"
                                                              << "+999999" << true << false << "1000000";
    // The multiplier arrows step over 0. 1 down gives -1, +10 down by ten gives 1, and -10 up by
    // ten gives -1. 5 down by ten lands on -5, so no skip is needed.
    QTest::newRow("multiplier down from 1 skips 0") << "mt"
                                                    << "+1" << false << false << "-1";
    QTest::newRow("multiplier up from -1 skips 0") << "mt"
                                                   << "-1" << true << false << "1";
    QTest::newRow("multiplier 10 down by ten lands on 1") << "mt"
                                                          << "+10" << false << true << "1";
    QTest::newRow("multiplier -10 up by ten lands on -1") << "mt"
                                                          << "-10" << true << true << "-1";
    QTest::newRow("multiplier 5 down by ten crosses 0") << "mt"
                                                        << "+5" << false << true << "-5";
    QTest::newRow("seconds up by ten") << "sec"
                                       << "+999" << true << true << "1009";
    // Seconds may go below 0, so 0 down gives -1.
    QTest::newRow("seconds down from 0") << "sec"
                                         << "0" << false << false << "-1";
    QTest::newRow("seconds past 32 bits is left to the field")
        << "sec"
        << "+2147483647" << true << false << "2147483648";
}

void TstOptions::arrows()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(bool, option);
    QFETCH(QString, written);
    const QString got = field == QLatin1String("aj")   ? flecheAjPSfix(text, up, option)
                        : field == QLatin1String("mt") ? flecheMtPSfix(text, up, option)
                                                       : flecheSec(text, up, option);
    QCOMPARE(got, written);
}

// Each step expects nombreChangeNoms to be true just when an enabled prefix or suffix holds a
// colon. "P-" has none, "-::" counts once suffixer is on, and ":" as the prefix counts with
// prefixer on.
void TstOptions::numberChangeRenamesOnlyNumberedTemplates()
{
    Reglages r;
    r.memPrefix.store(QStringLiteral("P-"));
    r.memSuffix.store(QStringLiteral("-::"));
    QVERIFY(!nombreChangeNoms(r));
    r.prefixer = true;
    QVERIFY(!nombreChangeNoms(r));
    r.suffixer = true;
    QVERIFY(nombreChangeNoms(r));
    r.suffixer = false;
    r.memPrefix.store(QStringLiteral(":"));
    QVERIFY(nombreChangeNoms(r));
}

// Each row gives a field kind, the typed text, whether it is accepted and the text kept. A kept
// "old" means the previous text stays.
void TstOptions::textFields_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("kept");

    // In the search field a lone colon is accepted but "::" is refused. The replacement may hold
    // no colon at all, and an empty search or replacement is accepted.
    QTest::newRow("search: colon alone") << "RechTxt"
                                         << ":" << true << ":";
    QTest::newRow("search: two colons") << "RechTxt"
                                        << "::" << false << "old";
    QTest::newRow("search: empty") << "RechTxt"
                                   << "" << true << "";
    QTest::newRow("replacement: empty") << "RemplTxt"
                                        << "" << true << "";
    QTest::newRow("replacement: colon") << "RemplTxt"
                                        << "a:b" << false << "old";
    // An extension must begin with a dot and hold no blank and no second dot.
    QTest::newRow("extension without its dot") << "Ext"
                                               << "txt" << false << "old";
    QTest::newRow("extension with a blank") << "Ext"
                                            << ".t t" << false << "old";
    QTest::newRow("extension with a second dot") << "Ext"
                                                 << ".a.b" << false << "old";
    // Accepted text is stored in composed form.
    QTest::newRow("decomposed text kept composed")
        << "RemplTxt" << QStringLiteral("e\u0301") << true << QStringLiteral("\u00e9");
}

void TstOptions::textFields()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, kept);
    const ChampTexte got = champTexte(text, kind, QStringLiteral("old"));
    QCOMPARE(got.accepted, accepted);
    QCOMPARE(got.kept, kept);
    // Every refusal pairs one beep with a rewrite to the old text, and every acceptance has
    // neither.
    QCOMPARE(got.beeps, accepted ? 0 : 1);
    QCOMPARE(rewriteOf(got.rewrite), accepted ? NoRewrite : QStringLiteral("old"));
}

// ChampGabarit holds acceptance, beeps and rewrite, in that order. An accepted template is stored
// in g; a refused one leaves g unchanged and writes its text back.
void TstOptions::templateField()
{
    GabaritNum g;
    g.store(QStringLiteral("::-"));
    QCOMPARE(champGabarit(QStringLiteral("A-:"), g), (ChampGabarit{true, 0, std::nullopt}));
    QCOMPARE(g.textForm(), QStringLiteral("A-:"));
    // Clearing the field and a second run are refused; the template stays.
    QCOMPARE(champGabarit(QString(), g), (ChampGabarit{false, 1, QStringLiteral("A-:")}));
    QCOMPARE(champGabarit(QStringLiteral(":a:"), g), (ChampGabarit{false, 1, QStringLiteral("A-:")}));
    QCOMPARE(g.textForm(), QStringLiteral("A-:"));
}

// The shift is shown as sign, days, then h:mm:ss, with the day count grouped by a space from 1000
// up. The minimum, -2147483648 s, is 24855 days (2147472000 s) plus 11648 s, that is 3:14:08. The
// sign shows even when there are 0 days.
void TstOptions::shiftText_data()
{
    QTest::addColumn<int>("ajSec");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0 << "+0 days 0:00:00";
    QTest::newRow("59") << 59 << "+0 days 0:00:59";
    // 90061 = 86400 + 3600 + 60 + 1 gives one each of day, hour, minute and second.
    QTest::newRow("1 d 1 h 1 min 1 s") << 90061 << "+1 days 1:01:01";
    QTest::newRow("-3600") << -3600 << "-0 days 1:00:00";
    QTest::newRow("999 days") << 999 * 86400 << "+999 days 0:00:00";
    QTest::newRow("1000 days") << 1000 * 86400 << "+1 000 days 0:00:00";
    QTest::newRow("lowest") << std::numeric_limits<qint32>::min() << "-24 855 days 3:14:08";
    QTest::newRow("highest") << std::numeric_limits<qint32>::max() << "+24 855 days 3:14:07";
}

void TstOptions::shiftText()
{
    QFETCH(int, ajSec);
    QFETCH(QString, text);
    // The day word is passed with its surrounding blanks and placed between the count and the
    // time.
    QCOMPARE(Rename::shiftText(ajSec, QStringLiteral(" days ")), text);
}

// dateTimeText writes dd/MM/yyyy hh:mm:ss. RedessTxtFdate takes the chosen radio button: 0 leaves
// the first text empty, 1 shows the date and 2 shows the shift. In each case the second text is
// the shift.
void TstOptions::dateField()
{
    const QDateTime when(QDate(2009, 3, 13), QTime(19, 3, 2));
    const QString jours = QStringLiteral(" days ");
    QCOMPARE(dateTimeText(when), QStringLiteral("13/03/2009 19:03:02"));
    QCOMPARE(RedessTxtFdate(0, when, -3600, jours),
             (DateTexts{QString(), QStringLiteral("-0 days 1:00:00")}));
    QCOMPARE(RedessTxtFdate(1, when, -3600, jours),
             (DateTexts{QStringLiteral("13/03/2009 19:03:02"), QStringLiteral("-0 days 1:00:00")}));
    QCOMPARE(RedessTxtFdate(2, when, -3600, jours),
             (DateTexts{QStringLiteral("-0 days 1:00:00"), QStringLiteral("-0 days 1:00:00")}));
    QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());
    // Button 3 is out of range. It still returns an empty first text and the shift, and it logs
    // one developer message naming the value.
    QCOMPARE(RedessTxtFdate(3, when, 0, jours), (DateTexts{QString(), QStringLiteral("+0 days 0:00:00")}));
    QCOMPARE(TestSupport::fakes().devCheck.messages,
             QStringList{QStringLiteral("Error !\nPlease contact the authors.\nRedessTxtFdate\n"
                                        "Which radio button ? : 3")});
}

// With AinitProg false, ResetReglages returns true, clears the check boxes set here and puts every
// radio group set here back to Laisser.
void TstOptions::resetOptions()
{
    // AinitProg is a global read by ResetReglages and also set by resetRefusedWhileInitialised, so
    // it is set here explicitly.
    Fncts::AinitProg = false;
    Reglages r;
    r.remplTxt = r.prefixer = r.suffixer = r.epureNom = true;
    r.casseSbl = false;
    r.casseNom = r.casseExt = Casse::Capitale;
    r.masqueExt = MasqueExt::Afficher;
    r.ajoutExt = AjoutExt::Supprimer;
    r.modifDate = ModifDate::Decaler;
    r.verrouil = Verrouil::Verrouiller;
    r.rechTxt = QStringLiteral("a");
    r.remplTexte = QStringLiteral("b");
    r.memTextAjExt = QStringLiteral(".md");
    r.memPrefix.store(QStringLiteral("x:"));
    r.mtPSfix = -3;
    r.ajPSfix = 12;
    r.ajSec = 60;
    const Reglages before = r;

    QVERIFY(ResetReglages(r));
    QVERIFY(!r.remplTxt && !r.prefixer && !r.suffixer && !r.epureNom);
    QCOMPARE(r.casseNom, Casse::Laisser);
    QCOMPARE(r.casseExt, Casse::Laisser);
    QCOMPARE(r.masqueExt, MasqueExt::Laisser);
    QCOMPARE(r.ajoutExt, AjoutExt::Laisser);
    QCOMPARE(r.modifDate, ModifDate::Laisser);
    QCOMPARE(r.verrouil, Verrouil::Laisser);
    // Texts, numbers, templates and the case-sensitivity box are left as they were.
    QCOMPARE(r.casseSbl, before.casseSbl);
    QCOMPARE(r.rechTxt, before.rechTxt);
    QCOMPARE(r.remplTexte, before.remplTexte);
    QCOMPARE(r.memTextAjExt, before.memTextAjExt);
    QCOMPARE(r.memPrefix, before.memPrefix);
    QCOMPARE(r.mtPSfix, before.mtPSfix);
    QCOMPARE(r.ajPSfix, before.ajPSfix);
    QCOMPARE(r.ajSec, before.ajSec);
    // A successful reset does not beep.
    QCOMPARE(TestSupport::fakes().sounds.beeps, 0);
}

// While AinitProg is true, the reset is refused: it returns false, keeps the options, beeps once
// and logs a developer message.
void TstOptions::resetRefusedWhileInitialised()
{
    Fncts::AinitProg = true;
    Reglages r;
    r.prefixer = true;
    QVERIFY(!ResetReglages(r));
    // Set back before the checks so later tests find the flag false.
    Fncts::AinitProg = false;
    QVERIFY(r.prefixer);
    QCOMPARE(TestSupport::fakes().sounds.beeps, 1);
    QCOMPARE(TestSupport::fakes().devCheck.messages,
             QStringList{QStringLiteral("Error ! Please contact the authors.\n"
                                        "ResetReglages : AinitProg should be False!")});
}

// The reset table has 21 controls in a fixed order, with CheckBoxRemplTxt first and RadGrpVerrouil
// at index 9. Every value is 0 except PopupTaillTxt (2) and SliderTaillicon (32).
void TstOptions::resetTable()
{
    const QList<ValeurReset>& t = tableReset();
    QCOMPARE(t.size(), 21);
    QCOMPARE(t.first().controle, QStringLiteral("CheckBoxRemplTxt"));
    QCOMPARE(t.at(9).controle, QStringLiteral("RadGrpVerrouil"));
    for (const ValeurReset& v : t) {
        if (v.controle == QLatin1String("PopupTaillTxt"))
            QCOMPARE(v.valeur, 2);
        else if (v.controle == QLatin1String("SliderTaillicon"))
            QCOMPARE(v.valeur, 32);
        else
            QCOMPARE(v.valeur, 0);
    }
}

// Each row gives the held keys and the two stored menu choices, delList and resReg, then whether
// the list is emptied and whether options are reset. With no key, delList 1 empties the list and
// resReg 2 resets after the pass. Option and Control invert these choices, and resReg 1 resets
// only on quitting.
void TstOptions::endOfPassChoices_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("control");
    QTest::addColumn<int>("delList");
    QTest::addColumn<int>("resReg");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("reset");

    QTest::newRow("after-pass choices, no key") << false << false << 1 << 2 << true << true;
    QTest::newRow("Option keeps the list") << true << false << 1 << 2 << false << true;
    QTest::newRow("Option empties a kept list") << true << false << 0 << 0 << true << false;
    QTest::newRow("Control resets on demand-only") << false << true << 0 << 0 << false << true;
    QTest::newRow("Control skips the after-pass reset") << false << true << 0 << 2 << false << false;
    QTest::newRow("on quitting is not after the pass") << false << false << 0 << 1 << false << false;
}

void TstOptions::endOfPassChoices()
{
    QFETCH(bool, option);
    QFETCH(bool, control);
    QFETCH(int, delList);
    QFETCH(int, resReg);
    QFETCH(bool, empty);
    QFETCH(bool, reset);
    Platform::Modifiers held;
    held.option = option;
    held.control = control;
    QCOMPARE(choixFinPasse(held, delList, resReg), (ChoixFinPasse{empty, reset}));
}

// Menu marks 0 and 2 pass through unchanged. 5 gives -1 and a developer message naming
// MemButResReg.
void TstOptions::resetMenuMark()
{
    QCOMPARE(marqueMenuReset(0), 0);
    QCOMPARE(marqueMenuReset(2), 2);
    QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());
    QCOMPARE(marqueMenuReset(5), -1);
    QCOMPARE(TestSupport::fakes().devCheck.messages,
             QStringList{QStringLiteral("Error ! Please contact the authors, ConstrucContextualMenu\n"
                                        "MemButResReg = 5")});
}

// VerifListeExt returns whether the table is sound and lowers the extensions in place. Lowering
// stops at the first bad row (index 3 has no dot), so that row and later ones keep their case.
// Columns of unequal length fail before any lowering, a three-character type fails, and a
// duplicate row still passes.
void TstOptions::extTableCheck_data()
{
    QTest::addColumn<ExtTable>("table");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QStringList>("extAfter");

    // Unlike rows() in tst_newname, this helper takes the three columns separately, so their
    // lengths can differ.
    auto t = [](QStringList e, QStringList ty, QStringList c) { return ExtTable{e, ty, c}; };
    QTest::newRow("three empty lists") << ExtTable() << true << QStringList();
    QTest::newRow("type column one row longer, nothing lowered")
        << t({".TXT"}, {"TEXT", "X"}, {""}) << false << QStringList{".TXT"};
    QTest::newRow("capitals are lowered")
        << t({".TXT", ".Md"}, {"TEXT", ""}, {"ttxt", ""}) << true << QStringList{".txt", ".md"};
    QTest::newRow("row 3 without its dot stops the lowering")
        << t({".A", ".B", ".C", "D", ".E"}, {"", "", "", "", ""}, {"", "", "", "", ""}) << false
        << QStringList{".a", ".b", ".c", "d", ".E"};
    QTest::newRow("three-character type") << t({".a"}, {"TXT"}, {""}) << false << QStringList{".a"};
    QTest::newRow("the same row twice")
        << t({".a", ".a"}, {"AAAA", "AAAA"}, {"", ""}) << true << QStringList{".a", ".a"};
}

void TstOptions::extTableCheck()
{
    QFETCH(ExtTable, table);
    QFETCH(bool, sound);
    QFETCH(QStringList, extAfter);
    QCOMPARE(VerifListeExt(table), sound);
    QCOMPARE(table.TabExt, extAfter);
}

// Runs every private slot of TstOptions and returns 0 when all pass.
int runOptionTests(int argc, char** argv)
{
    TstOptions t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_options.moc"
