/*
 * Shared fixtures for the settings tests: a reset of the fakes before each test, a fixed reading
 * context, a filled-in sample model, and a lookup that renders any named model field as text.
 * Table rows in the other files name a field and the text expected for it. field() finds the
 * getter for that name in a static table and formats the member with the str overloads, so
 * expected values must be written the way these overloads print. A model member can be named in a
 * row only once it is added to that table.
 */
#include "tst_settings.h"

#include "SettingsForms.h"
#include "TestMain.h"

#include <QHash>

#include <concepts>
#include <functional>

using namespace Settings;

void TestSettings::init()
{
    // QtTest calls init before each test function and each of its data rows, so beep counts and
    // devCheck messages never carry over from an earlier run.
    TestSupport::fakes().reset();
}

namespace SettingsTest {

ReadContext context()
{
    ReadContext c;
    // A fixed date and a single 1920×1080 screen keep results independent of the clock and
    // displays of the machine running the tests.
    c.DateDuJour = QDateTime(QDate(2024, 3, 10), QTime(12, 34, 56));
    c.screens = {QRect(0, 0, 1920, 1080)};
    return c;
}

SettingsModel readLines(const QStringList& lines, FileState state)
{
    // Runs the line parser directly, without any file, under the same fixed context.
    return readSettings(lines, context(), state);
}

SettingsModel sampleModel()
{
    // Sets members of the app, winMain and winIcDoss groups so that a save and reload compares set
    // values; CarFindWeb and CarReplWeb get equal lengths, as loadBadInput expects of any loaded
    // model.
    SettingsModel m;
    AppSettings& a = m.app;
    a.DateDuJour = QDateTime(QDate(2024, 3, 10), QTime(12, 34, 56));
    a.DateDerLaunch = QDateTime(QDate(2024, 3, 9), QTime(8, 0, 0));
    a.DejaDonne = true;
    a.AutoCheckUpdt = true;
    a.VolumeSonore = 55;
    a.AppNapHighCpu = true;
    a.WExtPos = {10, 90, 400, 300};
    a.WClDossPos = {11, 91, 401, 301};
    a.WAlDossPos = {12, 92, 402, 302};
    a.WDirUdaviPos = {13, 93, 403, 303};
    a.WFnctsPos = {14, 94, 404, 304};
    a.LargeColListTabExt = QStringLiteral("60,60,60");
    a.ColTriListTabExt = 2;
    a.SortTriListTabExt = false;
    a.FermCalClic = false;
    a.IndLstBxFont = {QStringLiteral("Monaco"), QStringLiteral("11"), QStringLiteral("+2")};
    a.DerEltSelect = QStringLiteral("Macintosh HD:Users:moi:Photos:");
    a.DossHashPath = QStringLiteral("Macintosh HD:Users:moi:Sommes:");
    a.CarAutorisesWeb = QStringLiteral("abc-_.");
    a.CarFindWeb = {QStringLiteral(" "), QStringLiteral("é"), QStringLiteral("ß")};
    a.CarReplWeb = {QStringLiteral("_"), QStringLiteral("e"), QStringLiteral("ss")};
    a.TnrmCryptHash = QStringLiteral("MD5");
    a.TspcCryptHash = QStringLiteral("SHA3-512");
    a.TabExt = {QStringLiteral(".jpg"), QStringLiteral(".txt")};
    a.TabType = {QStringLiteral("JPEG"), QStringLiteral("TEXT")};
    // An empty entry checks that a blank list entry survives writing and reading back.
    a.TabCreat = {QStringLiteral("****"), QString()};
    a.DossAnett = QStringLiteral("Macintosh HD:Users:moi:Bureau:");
    a.NomsAnettDrp = {true, false};
    a.NomsAnettTxt = {QStringLiteral("Icon?"), QStringLiteral(".DS_Store")};
    a.WinClConfSuppElts = false;
    a.DossTalias = QStringLiteral("Macintosh HD:Alias:");
    a.FichTalias = QStringLiteral("Macintosh HD:Alias:Alias_List");
    a.WinAlVrifExtLnk = false;
    a.WinAlConfAlias = false;
    a.WinBtPressPap = true;
    a.WinFsConfSuppLpj = false;
    a.DerEltSuppPj = QStringLiteral("Macintosh HD:Mail:pj.pdf");

    WinMainSettings& w = m.winMain;
    w.Fenetre = QRect(30, 80, 900, 700);
    w.SegButtWinIcDoss = w.SegButtWinClDoss = w.SegButtWinAlDoss = w.SegButtWinBtmod = w.SegButtWinFncts =
        true;
    w.LargeColListFich = QStringLiteral("50,*,40,30%,60,140,20,0,0,0");
    w.CheckBoxAliasOrg = false;
    w.CheckBoxContDoss = true;
    w.TextFieldNivSsDoss = QStringLiteral("3");
    w.CheckBoxListSsDoss = true;
    w.CheckBoxListInvis = true;
    w.CheckBoxRemplTxt = true;
    w.MemTextArech = QStringLiteral("foo");
    w.MemTextArempl = QStringLiteral("bar");
    // MtPSfix and AjSec are negative, so the round trip also covers signs.
    w.MtPSfix = -3;
    w.AjPSfix = 12;
    w.CheckBoxPrefix = true;
    w.MemPrefix = QStringLiteral("Photo-:::");
    w.CheckBoxSuffix = true;
    w.MemSuffix = QStringLiteral("-v:");
    w.CheckBoxEpureNom = true;
    w.CheckBoxCasseSbl = false;
    w.RadGrpCasseNom = 3;
    w.RadGrpCasseExt = 1;
    w.RadGrpMasqueExt = 2;
    w.RadGrpAjoutExt = 1;
    w.MemTextAjExt = QStringLiteral(".jpg");
    w.RadGrpModifDate = 2;
    w.AjSec = -3600;
    w.RadGrpVerrouil = 1;
    w.MemButDelList = 0;
    w.MemButResReg = 1;

    WinIcDossSettings& i = m.winIcDoss;
    i.Left = 950;
    i.Top = 300;
    i.PositionLue = true;
    i.RadGrpBarOutilsF = 1;
    i.RadGrpPosTxt = 2;
    i.RadGrpAffInfoF = 1;
    i.RadGrpApIcon = 2;
    i.RadGrpTaillTxt = 1;
    i.PopupTaillTxt = 4;
    i.RadGrpRang = 1;
    i.PopupRang = 7;
    i.RadGrpTaillicon = 1;
    i.SliderTaillicon = 128;
    i.CheckBoxTicIgQDoss = true;
    return m;
}

namespace {

QString str(bool b)
{
    return Forms::boolText(b);
}
// bool also satisfies std::integral, but the exact non-template str(bool) wins overload
// resolution, so booleans print through boolText; every other integral is widened to qint64 so one
// QString::number overload serves all widths.
template <std::integral T> QString str(T n)
{
    return QString::number(qint64(n));
}
QString str(const QString& s)
{
    return s;
}
QString str(const WindowRect& r)
{
    return Forms::rectText(r);
}
QString str(const QRect& r)
{
    return Forms::rectText(r.x(), r.y(), r.width(), r.height());
}
QString str(const QDateTime& d)
{
    return Forms::dateTimeText(d);
}
// Each entry is bracketed, so an empty list prints as "" while a list of one empty entry prints as
// "[]".
QString str(const QStringList& l)
{
    QString out;
    for (const QString& e : l)
        out += u'[' + e + u']';
    return out;
}
QString str(const QList<bool>& l)
{
    QString out;
    for (bool b : l)
        out += u'[' + str(b) + u']';
    return out;
}

} // namespace

QString field(const SettingsModel& m, const QString& name)
{
    using Getter = std::function<QString(const SettingsModel&)>;
// The macro stringizes the member name, so a row must use the bare member name, without its group.
#define F(part, member)                                                                                      \
    {                                                                                                        \
        QStringLiteral(#member), [](const SettingsModel& x) { return str(x.part.member); }                   \
    }
    // Built once, on the first call; member names must be unique across the groups, since the
    // group is not part of the key.
    static const QHash<QString, Getter> getters{
        F(app, DateDerLaunch),
        F(app, DejaDonne),
        F(app, AutoCheckUpdt),
        F(app, VolumeSonore),
        F(app, AppNapHighCpu),
        F(app, WExtPos),
        F(app, WClDossPos),
        F(app, WAlDossPos),
        F(app, WDirUdaviPos),
        F(app, WFnctsPos),
        F(app, LargeColListTabExt),
        F(app, ColTriListTabExt),
        F(app, SortTriListTabExt),
        F(app, FermCalClic),
        F(app, DerEltSelect),
        F(app, DossHashPath),
        F(app, CarAutorisesWeb),
        F(app, CarFindWeb),
        F(app, CarReplWeb),
        F(app, TnrmCryptHash),
        F(app, TspcCryptHash),
        F(app, TabExt),
        F(app, TabType),
        F(app, TabCreat),
        F(app, DossAnett),
        F(app, NomsAnettDrp),
        F(app, NomsAnettTxt),
        F(app, WinClConfSuppElts),
        F(app, DossTalias),
        F(app, FichTalias),
        F(app, WinAlVrifExtLnk),
        F(app, WinAlConfAlias),
        F(app, WinBtPressPap),
        F(app, WinFsConfSuppLpj),
        F(app, DerEltSuppPj),
        F(app, AffHelpTag),
        F(winMain, Fenetre),
        F(winMain, SegButtWinIcDoss),
        F(winMain, SegButtWinClDoss),
        F(winMain, SegButtWinAlDoss),
        F(winMain, SegButtWinBtmod),
        F(winMain, SegButtWinFncts),
        F(winMain, LargeColListFich),
        F(winMain, CheckBoxAliasOrg),
        F(winMain, CheckBoxContDoss),
        F(winMain, TextFieldNivSsDoss),
        F(winMain, CheckBoxListSsDoss),
        F(winMain, CheckBoxListInvis),
        F(winMain, CheckBoxRemplTxt),
        F(winMain, MemTextArech),
        F(winMain, MemTextArempl),
        F(winMain, MtPSfix),
        F(winMain, AjPSfix),
        F(winMain, CheckBoxPrefix),
        F(winMain, MemPrefix),
        F(winMain, CheckBoxSuffix),
        F(winMain, MemSuffix),
        F(winMain, CheckBoxEpureNom),
        F(winMain, CheckBoxCasseSbl),
        F(winMain, RadGrpCasseNom),
        F(winMain, RadGrpCasseExt),
        F(winMain, RadGrpMasqueExt),
        F(winMain, RadGrpAjoutExt),
        F(winMain, MemTextAjExt),
        F(winMain, CheckBoxEffTypeCreat),
        F(winMain, RadGrpModifDate),
        F(winMain, AjSec),
        F(winMain, RadGrpVerrouil),
        F(winMain, CheckBoxMajIcFinder),
        F(winMain, MemButDelList),
        F(winMain, MemButResReg),
        F(winIcDoss, Left),
        F(winIcDoss, Top),
        F(winIcDoss, PositionLue),
        F(winIcDoss, RadGrpBarOutilsF),
        F(winIcDoss, RadGrpPosTxt),
        F(winIcDoss, RadGrpAffInfoF),
        F(winIcDoss, RadGrpApIcon),
        F(winIcDoss, RadGrpTaillTxt),
        F(winIcDoss, PopupTaillTxt),
        F(winIcDoss, RadGrpRang),
        F(winIcDoss, PopupRang),
        F(winIcDoss, RadGrpTaillicon),
        F(winIcDoss, SliderTaillicon),
        F(winIcDoss, CheckBoxTicIgQDoss),
    };
#undef F
    const auto g = getters.constFind(name);
    // An unknown name aborts the whole run instead of comparing against some text, so a misspelt
    // row fails loudly.
    if (g == getters.constEnd())
        qFatal("unknown field %s", qPrintable(name));
    return g.value()(m);
}

} // namespace SettingsTest

VORTHANEL_TEST_MAIN(TestSettings)
