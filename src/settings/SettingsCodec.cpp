/*
 * Turns the lines of the settings file into a SettingsModel and a model back into file text. Each
 * line is split at its first separator, its key looked up in an index built from kKeys, and
 * applyKey stores the checked value or holds it in LoadState; unknown keys and lines without a
 * separator are skipped, and a later line with the same key overrides an earlier one. Values that
 * depend on other lines or on the screens are settled in afterLines once every line is read.
 * writeSettings writes every key once, in Key order.
 */
#include "SettingsCodec.h"

#include "ExtTable.h"
#include "FileItem.h"
#include "FnctsSound.h"
#include "OptionChecks.h"
#include "Seams.h"
#include "SettingsForms.h"
#include "SoundVolume.h"
#include "VerifTexte.h"

#include <QHash>

#include <limits>

namespace Settings {

namespace {

// Keys in file order; the enumerators are the keys' places counted from 0.
enum Key {
    DateLaunch,
    DejaEnvoyeDon,
    AutoCheckUpdate,
    VolumeSonore,
    AppNapHighCpu,
    FenetreWinMain,
    FenetreWinExt,
    AffWinIcDoss,
    FenetreWinIcDoss,
    AffWinClDoss,
    FenetreWinClDoss,
    AffWinAlDoss,
    FenetreWinAlDoss,
    AffWinBtmod,
    FenetreWinBtmod,
    AffWinFncts,
    FenetreWinFncts,
    LargeurColListFich,
    LargeurColListTabExt,
    TriListeTabExt,
    FermeCalendClic,
    ListBoxesPolice,
    DernierEltOuvert,
    DossierFichiersHash,
    CaractAutorisesWeb,
    CaractFindWeb,
    CaractReplWeb,
    TypeNrmCryptHash,
    TypeSpcCryptHash,
    AliasOriginal,
    ContenuDossiers,
    NiveauSsDoss,
    ListerSsDoss,
    ListerInvisibles,
    EffacerTexte,
    EdFieldRechTexte,
    EdFieldRemplTexte,
    NbMultiplier,
    NbAjouter,
    Prefixer,
    EdFieldPrefix,
    Suffixer,
    EdFieldSuffix,
    EpurerWeb,
    SensibleCasse,
    CasseNom,
    CasseExt,
    MasqueExt,
    AjoutExt,
    EdFieldAjoutExt,
    EffTypeEtCreateur,
    ModifierDate,
    NbSecAjouter,
    Verrouillage,
    MajFenetres,
    ResetListe,
    ResetReglages,
    BarreOutilsFenetre,
    PositionTexte,
    AffInfoFenetr,
    AffApercuIcon,
    TailleTexte,
    IndTailleTxt,
    RangementTexte,
    IndRangTxt,
    TailleIcone,
    ValTailleIcon,
    TailleIcIgnor,
    TabExtKey,
    TabTypeKey,
    TabCreatKey,
    DossierANettoyer,
    ListeNomsAnettDrp,
    ListeNomsAnettTxt,
    WinClDdeConfSupp,
    DossierTraitAlias,
    FichierTraitAlias,
    WinAlVrifExtLnk,
    WinAlDdeConfAlias,
    WinBtPressPap,
    WinFsConfSuppLienPj,
    DernierEltSuppPj,
    // KeyCount sizes kKeys and the values array of writeSettings: a new key needs an enumerator, a
    // key text and a value at the same place in all three.
    KeyCount
};

// The key texts as they stand in the file before the separator, in Key order.
constexpr const char16_t* kKeys[KeyCount] = {
    u"Date Launch",
    u"Deja Envoye Don 03",
    u"Auto Check Update",
    u"Volume Sonore",
    u"AppNap HighCpu",
    u"Fenetre WinMain",
    u"Fenetre WinExt",
    u"Aff F WinIcDoss",
    u"Fenetre WinIcDoss",
    u"Aff F WinClDoss",
    u"Fenetre WinClDoss",
    u"Aff F WinAlDoss",
    u"Fenetre WinAlDoss",
    u"Aff F WinBtmod",
    u"Fenetre WinBtmod",
    u"Aff F WinFncts",
    u"Fenetre WinFncts",
    u"Largeur Col ListFich",
    u"Largeur Col ListTabExt",
    u"Tri Liste TabExt Col et Dir",
    u"Ferme Calend Clic",
    u"ListBoxes Police Taille Haut",
    u"Dernier Elt Ouvert",
    u"Dossier Fichiers Hash",
    u"Caract Autorises Web",
    u"Caract Find Web",
    u"Caract Repl Web",
    u"Type Nrm Crypt Hash",
    u"Type Spc Crypt Hash",
    u"Alias Original",
    u"Contenu Dossiers",
    u"Niveau Ss Doss",
    u"Lister Ss Doss",
    u"Lister Invisibles",
    u"Effacer Texte",
    u"EdField RechTexte",
    u"EdField RemplTexte",
    u"Nb a Multiplier a Prefix Suffix",
    u"Nb a ajouter a Prefix Suffix",
    u"Prefixer",
    u"EdField Prefix",
    u"Suffixer",
    u"EdField Suffix",
    u"Epurer Web",
    u"Sensible Casse",
    u"Casse Nom",
    u"Casse Ext",
    u"Masque Ext",
    u"Ajout Ext",
    u"EdField Ajout Ext",
    u"Eff Type et Createur",
    u"Modifier Date modif Fichier",
    u"Nb sec a ajouter",
    u"Verrouillage",
    u"Maj Fenetres",
    u"Reset Liste",
    u"Reset Reglages",
    u"Barre Outils Fenetre",
    u"Position Texte",
    u"Aff Info Fenetr F",
    u"Aff Apercu icon F",
    u"Taille Texte",
    u"Ind Taille Txt",
    u"Rangement Texte",
    u"Ind Rang Txt",
    u"Taille Icone",
    u"Val Taille Icon",
    u"Taille Ic ignor si que Doss",
    u"Tab Ext",
    u"Tab Type",
    u"Tab Creat",
    u"Dossier a nettoyer",
    u"Liste NomsAnettDrp",
    u"Liste NomsAnettTxt",
    u"WinCl Dde ConfSupp",
    u"Dossier Trait Alias",
    u"Fichier Trait Alias",
    u"WinAl Vrif Ext Lnk Alias",
    u"WinAl Dde ConfAlias",
    u"WinBt PressPap",
    u"WinFs ConfSuppLienPj",
    u"Dernier Elt SuppPj",
};

// This line is read apart from the keyed ones, and writeSettings never writes it.
constexpr QStringView kHelpTagPrefix = u"Afficher HelpTag :@: ";
// The saved column widths are kept only when they hold exactly ten comma-separated fields.
constexpr int kListBoxFichColumns = 10;
// Popup row counts: saved indices must lie in 0 to 6 and 0 to 7.
constexpr int kPopupTaillTxtRows = 7;
constexpr int kPopupRangRows = 8;
// Bounds of the icon-size slider value; anything outside keeps the model's value.
constexpr int kSliderMinimum = 16;
constexpr int kSliderMaximum = 512;
constexpr qsizetype kMaxCleanupNames = 1000;

// Built once on first use; maps each key text to its enumerator.
const QHash<QString, int>& keyIndex()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < KeyCount; ++i)
            h.insert(QString::fromUtf16(kKeys[i]), i);
        return h;
    }();
    return index;
}

// The working values of one load: the model and what the steps after the lines still need.
struct LoadState
{
    SettingsModel m;
    // -1 while no volume line has been read; SoundVolume::inRange settles it in afterLines.
    qint16 volumeRead = -1;
    // Left -1 fails mainRectValid, so without a line the default window is used.
    WindowRect mainRectRead{-1, -1, 0, 0};
    // The panel's saved place, checked against the screens only in afterLines.
    qint64 panelLeft = 0;
    qint64 panelTop = 0;
    bool panelPositionRead = false;
    // Two tabs give three empty font fields when the file has no font line.
    QString fontText = QStringLiteral("\t\t");
    // Seeded from the model's defaults in readSettings and split only in afterLines.
    QString findText;
    QString replText;
    // 0 when no line was read; a saved 0 also leaves the model's default, as afterLines only
    // copies a nonzero value.
    qint16 heldIconSize = 0;
    bool nomsAnettDrpReported = false;
    // The last names line: paired with the last check-mark line whichever came first.
    QStringList cleanupNames;
};

// Example: inRangeOr(5, 3, 2) gives 2, inRangeOr(3, 3, 2) gives 3.
qint16 inRangeOr(qint16 n, int last, qint16 current)
{
    return n >= 0 && n <= last ? n : current;
}

QString checksumName(const QString& value)
{
    // The comparison is case-sensitive, so "sha1" falls back to SHA-256.
    return NomAlgoHash().contains(value) ? value : QStringLiteral("SHA-256");
}

qint64 saturated64(QStringView field)
{
    // Only the number at the start of the field is taken, as Forms::readLeadingNumber gives it.
    return Forms::readLeadingNumber(field).value;
}

// The clean-up names as the reader keeps them, paired with their check marks once every line is read: at
// most kMaxCleanupNames, none longer than a file name can be anywhere (NameMax UTF-16 units: it could never
// match), each dropped name taking its own check mark with it. Longer lists than a person makes would only
// hold up the window's opening and the quit.
void keepCleanupNames(const QStringList& names, AppSettings& app)
{
    const QList<bool>& marks = app.NomsAnettDrp;
    QStringList kept;
    QList<bool> keptMarks;
    qsizetype i = 0;
    // Example: names a, too-long, b with marks t, f, t, f keep a and b with marks t, t, then the
    // unpaired f.
    for (; i < names.size() && kept.size() < kMaxCleanupNames; ++i) {
        if (names.at(i).normalized(QString::NormalizationForm_C).size() > Platform::NameMax)
            continue;
        kept.append(names.at(i));
        // A name past the end of the marks gets no mark.
        if (i < marks.size())
            keptMarks.append(marks.at(i));
    }
    // Marks past the last name are the window's to cut, as when no name was dropped.
    if (kept.size() < kMaxCleanupNames)
        keptMarks.append(marks.mid(i));
    app.NomsAnettTxt = kept;
    app.NomsAnettDrp = keptMarks;
}

void applyKey(int key, const QString& v, LoadState& s)
{
    AppSettings& app = s.m.app;
    WinMainSettings& wm = s.m.winMain;
    WinIcDossSettings& ic = s.m.winIcDoss;
    using namespace Forms;
    // Each case writes only its own field; a value that fails its check leaves what the model
    // held.
    switch (key) {
    case DateLaunch:
        // An unreadable date keeps today's date, set in readSettings.
        if (const auto d = readDateTime(v))
            app.DateDerLaunch = *d;
        break;
    case DejaEnvoyeDon:
        app.DejaDonne = readBool(v);
        break;
    case AutoCheckUpdate:
        app.AutoCheckUpdt = readBool(v);
        break;
    case VolumeSonore:
        s.volumeRead = readInt16(v);
        break;
    case AppNapHighCpu:
        app.AppNapHighCpu = readBool(v);
        break;
    case FenetreWinMain:
        s.mainRectRead = readRect(v);
        break;
    case FenetreWinExt:
        app.WExtPos = readRect(v);
        break;
    case AffWinIcDoss:
        wm.SegButtWinIcDoss = readBool(v);
        break;
    case FenetreWinIcDoss: {
        // Only the first two fields, left and top, are used: the written width and height are
        // replaced by the context's panel size.
        const QList<QStringView> fields = QStringView(v).split(u',');
        s.panelLeft = saturated64(fields.value(0));
        s.panelTop = fields.size() > 1 ? saturated64(fields[1]) : 0;
        s.panelPositionRead = true;
        break;
    }
    case AffWinClDoss:
        wm.SegButtWinClDoss = readBool(v);
        break;
    case FenetreWinClDoss:
        app.WClDossPos = readRect(v);
        break;
    case AffWinAlDoss:
        wm.SegButtWinAlDoss = readBool(v);
        break;
    case FenetreWinAlDoss:
        app.WAlDossPos = readRect(v);
        break;
    case AffWinBtmod:
        wm.SegButtWinBtmod = readBool(v);
        break;
    case FenetreWinBtmod:
        app.WDirUdaviPos = readRect(v);
        break;
    case AffWinFncts:
        wm.SegButtWinFncts = readBool(v);
        break;
    case FenetreWinFncts:
        app.WFnctsPos = readRect(v);
        break;
    case LargeurColListFich:
        // Ten fields means nine commas.
        if (v.count(u',') + 1 == kListBoxFichColumns)
            wm.LargeColListFich = v;
        break;
    case LargeurColListTabExt:
        app.LargeColListTabExt = v;
        break;
    case TriListeTabExt: {
        // "column\tflag"; without a second field the sort flag is false.
        const QList<QStringView> fields = QStringView(v).split(u'\t');
        app.ColTriListTabExt = readInt16(fields.value(0));
        app.SortTriListTabExt = fields.size() > 1 && readBool(fields[1]);
        break;
    }
    case FermeCalendClic:
        app.FermCalClic = readBool(v);
        break;
    case ListBoxesPolice:
        s.fontText = v;
        break;
    case DernierEltOuvert:
        app.DerEltSelect = v;
        break;
    case DossierFichiersHash:
        app.DossHashPath = v;
        break;
    case CaractAutorisesWeb:
        app.CarAutorisesWeb = v;
        break;
    case CaractFindWeb:
        s.findText = v;
        break;
    case CaractReplWeb:
        s.replText = v;
        break;
    case TypeNrmCryptHash:
        app.TnrmCryptHash = checksumName(v);
        break;
    case TypeSpcCryptHash:
        app.TspcCryptHash = checksumName(v);
        break;
    case AliasOriginal:
        wm.CheckBoxAliasOrg = readBool(v);
        break;
    case ContenuDossiers:
        wm.CheckBoxContDoss = readBool(v);
        break;
    case NiveauSsDoss:
        // The depth text is kept only when VerifNivSsDoss accepts it.
        if (VerifNivSsDoss(v))
            wm.TextFieldNivSsDoss = v;
        break;
    case ListerSsDoss:
        wm.CheckBoxListSsDoss = readBool(v);
        break;
    case ListerInvisibles:
        wm.CheckBoxListInvis = readBool(v);
        break;
    case EffacerTexte:
        wm.CheckBoxRemplTxt = readBool(v);
        break;
    case EdFieldRechTexte:
        wm.MemTextArech = v;
        break;
    case EdFieldRemplTexte:
        wm.MemTextArempl = v;
        break;
    case NbMultiplier: {
        const auto n = readExactInteger(v);
        // Zero and anything outside -99 to 99, or unreadable, become 1: "0" and "150" give 1, "-5"
        // gives -5.
        wm.MtPSfix = n && *n != 0 && *n >= -99 && *n <= 99 ? qint8(*n) : qint8(1);
        break;
    }
    case NbAjouter: {
        const auto n = readExactInteger(v);
        // Unreadable or outside plus or minus 999999 gives 0.
        wm.AjPSfix = n && *n >= -999999 && *n <= 999999 ? qint32(*n) : 0;
        break;
    }
    case Prefixer:
        wm.CheckBoxPrefix = readBool(v);
        break;
    case EdFieldPrefix:
        // The text must pass VerifTexte's PreSuffix rule and have a single colon run, else the
        // previous template stays.
        if (VerifTexte(v, QStringLiteral("PreSuffix"))) {
            if (const auto t = numberTemplateText(v))
                wm.MemPrefix = *t;
        }
        break;
    case Suffixer:
        wm.CheckBoxSuffix = readBool(v);
        break;
    case EdFieldSuffix:
        if (VerifTexte(v, QStringLiteral("PreSuffix"))) {
            if (const auto t = numberTemplateText(v))
                wm.MemSuffix = *t;
        }
        break;
    case EpurerWeb:
        wm.CheckBoxEpureNom = readBool(v);
        break;
    case SensibleCasse:
        wm.CheckBoxCasseSbl = readBool(v);
        break;
    case CasseNom:
        // Radio-group indices: a value outside 0 to the last choice keeps the current one.
        wm.RadGrpCasseNom = inRangeOr(readInt16(v), 3, wm.RadGrpCasseNom);
        break;
    case CasseExt:
        wm.RadGrpCasseExt = inRangeOr(readInt16(v), 3, wm.RadGrpCasseExt);
        break;
    case MasqueExt:
        wm.RadGrpMasqueExt = inRangeOr(readInt16(v), 2, wm.RadGrpMasqueExt);
        break;
    case AjoutExt:
        wm.RadGrpAjoutExt = inRangeOr(readInt16(v), 3, wm.RadGrpAjoutExt);
        break;
    case EdFieldAjoutExt:
        wm.MemTextAjExt = v;
        break;
    case EffTypeEtCreateur:
        // The saved value is ignored: this box is always read as unchecked, as is MajFenetres
        // below.
        wm.CheckBoxEffTypeCreat = false;
        break;
    case ModifierDate:
        wm.RadGrpModifDate = inRangeOr(readInt16(v), 2, wm.RadGrpModifDate);
        break;
    case NbSecAjouter:
        // Unreadable gives 0.
        wm.AjSec = readExactInteger(v).value_or(0);
        break;
    case Verrouillage:
        wm.RadGrpVerrouil = inRangeOr(readInt16(v), 2, wm.RadGrpVerrouil);
        break;
    case MajFenetres:
        wm.CheckBoxMajIcFinder = false;
        break;
    case ResetListe:
        wm.MemButDelList = inRangeOr(readInt16(v), 1, wm.MemButDelList);
        break;
    case ResetReglages:
        wm.MemButResReg = inRangeOr(readInt16(v), 2, wm.MemButResReg);
        break;
    case BarreOutilsFenetre:
        ic.RadGrpBarOutilsF = inRangeOr(readInt16(v), 2, ic.RadGrpBarOutilsF);
        break;
    case PositionTexte:
        ic.RadGrpPosTxt = inRangeOr(readInt16(v), 2, ic.RadGrpPosTxt);
        break;
    case AffInfoFenetr:
        ic.RadGrpAffInfoF = inRangeOr(readInt16(v), 2, ic.RadGrpAffInfoF);
        break;
    case AffApercuIcon:
        ic.RadGrpApIcon = inRangeOr(readInt16(v), 2, ic.RadGrpApIcon);
        break;
    case TailleTexte:
        ic.RadGrpTaillTxt = inRangeOr(readInt16(v), 1, ic.RadGrpTaillTxt);
        break;
    case IndTailleTxt:
        ic.PopupTaillTxt = inRangeOr(readInt16(v), kPopupTaillTxtRows - 1, ic.PopupTaillTxt);
        break;
    case RangementTexte:
        ic.RadGrpRang = inRangeOr(readInt16(v), 1, ic.RadGrpRang);
        break;
    case IndRangTxt:
        ic.PopupRang = inRangeOr(readInt16(v), kPopupRangRows - 1, ic.PopupRang);
        break;
    case TailleIcone:
        s.heldIconSize = inRangeOr(readInt16(v), 1, s.heldIconSize);
        break;
    case ValTailleIcon: {
        const qint16 n = readInt16(v);
        if (n >= kSliderMinimum && n <= kSliderMaximum)
            ic.SliderTaillicon = n;
        break;
    }
    case TailleIcIgnor:
        ic.CheckBoxTicIgQDoss = readBool(v);
        break;
    case TabExtKey:
        app.TabExt = splitList(v, u'\t');
        break;
    case TabTypeKey:
        app.TabType = splitList(v, u'\t');
        break;
    case TabCreatKey:
        app.TabCreat = splitList(v, u'\t');
        break;
    case DossierANettoyer:
        app.DossAnett = v;
        break;
    case ListeNomsAnettDrp: {
        // Marks already present, from the model or an earlier line, are reported, at most once per
        // load, and then replaced.
        if (!app.NomsAnettDrp.isEmpty() && !s.nomsAnettDrpReported) {
            // One message per load, however many times a damaged file repeats the line.
            s.nomsAnettDrpReported = true;
            Platform::devCheck().report(QStringLiteral(
                "Error ! Please contact the authors, PrefsCharger\nNomsAnettDrp should be empty !"));
        }
        app.NomsAnettDrp.clear();
        for (const QString& field : splitList(v, u'\t'))
            app.NomsAnettDrp.append(readBool(field));
        break;
    }
    case ListeNomsAnettTxt:
        // Held so that keepCleanupNames can pair the names with the marks after all lines,
        // whichever line came first.
        s.cleanupNames = splitList(v, u'\t');
        break;
    case WinClDdeConfSupp:
        app.WinClConfSuppElts = readBool(v);
        break;
    case DossierTraitAlias:
        app.DossTalias = v;
        break;
    case FichierTraitAlias:
        app.FichTalias = v;
        break;
    case WinAlVrifExtLnk:
        app.WinAlVrifExtLnk = readBool(v);
        break;
    case WinAlDdeConfAlias:
        app.WinAlConfAlias = readBool(v);
        break;
    case WinBtPressPap:
        app.WinBtPressPap = readBool(v);
        break;
    case WinFsConfSuppLienPj:
        app.WinFsConfSuppLpj = readBool(v);
        break;
    case DernierEltSuppPj:
        app.DerEltSuppPj = v;
        break;
    default:
        break;
    }
}

bool mainRectValid(const WindowRect& r, const ReadContext& c)
{
    // No screens: the saved rectangle cannot be checked and the default is used.
    if (c.screens.isEmpty())
        return false;
    const QRect display = c.screens.first();
    // The window must start at x 0 or more and y 68 or more, be at least the minimum size, and end
    // within the first screen's width and height: on a 1440 by 900 screen, left 700 and width 860
    // end at 1560 and fail.
    return r.Left >= 0 && r.Top >= 68 && r.Width >= c.winMainMinimum.width() &&
           r.Height >= c.winMainMinimum.height() && int(r.Left) + int(r.Width) <= display.width() &&
           int(r.Top) + int(r.Height) <= display.height();
}

bool onSomeScreen(qint64 left, qint64 top, qint64 width, qint64 height, const ReadContext& c)
{
    for (const QRect& s : c.screens) {
        // Half-open overlap with each screen, in 64 bits so large saved values cannot overflow: a
        // panel at left 1920 misses a screen at x 0 that is 1920 wide.
        if (left < qint64(s.x()) + s.width() && left + width > s.x() && top < qint64(s.y()) + s.height() &&
            top + height > s.y())
            return true;
    }
    return false;
}

void afterLines(LoadState& s, const ReadContext& c)
{
    AppSettings& app = s.m.app;
    WinMainSettings& wm = s.m.winMain;
    WinIcDossSettings& ic = s.m.winIcDoss;

    app.VolumeSonore = SoundVolume::inRange(s.volumeRead);

    // The main window is settled first: the panel's default place below is measured from it.
    if (mainRectValid(s.mainRectRead, c))
        wm.Fenetre =
            QRect(s.mainRectRead.Left, s.mainRectRead.Top, s.mainRectRead.Width, s.mainRectRead.Height);
    else
        wm.Fenetre = QRect(20, 68, 860, 640);

    if (s.heldIconSize != 0)
        ic.RadGrpTaillicon = s.heldIconSize;

    keepCleanupNames(s.cleanupNames, app);

    // The panel's size always comes from the context, never from the file.
    ic.Width = c.winIcDossSize.width();
    ic.Height = c.winIcDossSize.height();
    // A place saved on a screen that is gone would leave the panel out of reach.
    ic.PositionLue = s.panelPositionRead && onSomeScreen(s.panelLeft, s.panelTop, ic.Width, ic.Height, c);
    if (ic.PositionLue) {
        ic.Left = s.panelLeft;
        ic.Top = s.panelTop;
    } else {
        // Default: 10 right of the main window, its bottom 48 above the main window's bottom; with
        // the default window and a panel height of 300, left 890 and top 360.
        ic.Left = qint64(wm.Fenetre.x()) + wm.Fenetre.width() + 10;
        ic.Top = qint64(wm.Fenetre.y()) + wm.Fenetre.height() - ic.Height - 48;
    }

    // One row with empty codes is written as "" like no row at all: read it back as one empty entry,
    // or the start-up check would reject a table the user made.
    if (app.TabExt.size() == 1) {
        if (app.TabType.isEmpty())
            app.TabType.append(QString());
        if (app.TabCreat.isEmpty())
            app.TabCreat.append(QString());
    }

    app.CarAutorisesWeb = app.CarAutorisesWeb.normalized(QString::NormalizationForm_C);
    // Find texts are split on ':'; splitReplacements is given the find count.
    app.CarFindWeb = Forms::splitList(s.findText.normalized(QString::NormalizationForm_C), u':');
    app.CarReplWeb =
        Forms::splitReplacements(s.replText.normalized(QString::NormalizationForm_C), app.CarFindWeb.size());
    // Counts that still differ give one beep, and ModifNbEltsTab gets the last index of the find
    // list and of the replacement list.
    if (app.CarFindWeb.size() != app.CarReplWeb.size()) {
        Fncts::BeepNbT(1);
        ModifNbEltsTab(app.CarReplWeb, app.CarFindWeb.size() - 1, app.CarReplWeb.size() - 1);
    }

    // "name\tsize\theight"; a missing field reads as empty.
    const QList<QStringView> font = QStringView(s.fontText).split(u'\t');
    app.IndLstBxFont =
        ListBoxFont{font.value(0).toString(), font.value(1).toString(), font.value(2).toString()};
}

} // namespace

ReadContext currentReadContext()
{
    // Today's date and each screen's geometry in the platform's order; the first counts as the
    // display in mainRectValid. Other fields keep ReadContext's own values.
    ReadContext c;
    c.DateDuJour = QDateTime::currentDateTime();
    for (const Platform::ScreenInfo& s : Platform::screens().screens())
        c.screens.append(s.geometry);
    return c;
}

SettingsModel readSettings(const QStringList& lines, const ReadContext& context, FileState state)
{
    LoadState s;
    s.m.app.DateDuJour = context.DateDuJour;
    // Without a readable date line, the last launch is taken as today.
    s.m.app.DateDerLaunch = context.DateDuJour;
    // Joined so that, without find or replace lines, afterLines splits the model's defaults back.
    s.findText = s.m.app.CarFindWeb.join(u':');
    s.replText = s.m.app.CarReplWeb.join(u':');

    // Only a missing file gets the default extension table; a file without table lines leaves the
    // model's.
    if (state == FileState::Missing) {
        const ExtTable t = defaultExtTable();
        s.m.app.TabExt = t.TabExt;
        s.m.app.TabType = t.TabType;
        s.m.app.TabCreat = t.TabCreat;
    }

    for (const QString& line : lines) {
        // Only the first help-tag line counts.
        if (line.startsWith(kHelpTagPrefix)) {
            s.m.app.AffHelpTag = Forms::readBool(QStringView(line).mid(kHelpTagPrefix.size()));
            break;
        }
    }

    const QHash<QString, int>& index = keyIndex();
    const QString separator = QString::fromLatin1(kSeparator);
    for (const QString& line : lines) {
        // Split at the first separator only, so a value may hold the separator; the key must match
        // exactly.
        const qsizetype at = line.indexOf(separator);
        if (at < 0)
            continue;
        const auto found = index.constFind(line.left(at));
        if (found == index.constEnd())
            continue;
        applyKey(found.value(), line.mid(at + separator.size()), s);
    }

    afterLines(s, context);
    return s.m;
}

QByteArray writeSettings(const SettingsModel& m)
{
    using namespace Forms;
    const AppSettings& app = m.app;
    const WinMainSettings& wm = m.winMain;
    const WinIcDossSettings& ic = m.winIcDoss;
    auto list = [](const QStringList& l) { return joinList(l, u'\t'); };
    auto number = [](qint64 n) { return QString::number(n); };

    QStringList flags;
    for (bool b : app.NomsAnettDrp)
        flags.append(boolText(b));

    // Positional: the value at each place is written under the key at that place, so this order
    // must follow Key. The launch date written is today's, so the next load reads this run as the
    // last launch.
    const QString values[KeyCount] = {
        dateTimeText(app.DateDuJour),
        boolText(app.DejaDonne),
        boolText(app.AutoCheckUpdt),
        number(app.VolumeSonore),
        boolText(app.AppNapHighCpu),
        rectText(wm.Fenetre.x(), wm.Fenetre.y(), wm.Fenetre.width(), wm.Fenetre.height()),
        rectText(app.WExtPos),
        boolText(wm.SegButtWinIcDoss),
        rectText(ic.Left, ic.Top, ic.Width, ic.Height),
        boolText(wm.SegButtWinClDoss),
        rectText(app.WClDossPos),
        boolText(wm.SegButtWinAlDoss),
        rectText(app.WAlDossPos),
        boolText(wm.SegButtWinBtmod),
        rectText(app.WDirUdaviPos),
        boolText(wm.SegButtWinFncts),
        rectText(app.WFnctsPos),
        safeText(wm.LargeColListFich),
        safeText(app.LargeColListTabExt),
        number(app.ColTriListTabExt) + u'\t' + boolText(app.SortTriListTabExt),
        boolText(app.FermCalClic),
        list({app.IndLstBxFont.Nom, app.IndLstBxFont.Taille, app.IndLstBxFont.Haut}),
        safeText(app.DerEltSelect),
        safeText(app.DossHashPath),
        safeText(app.CarAutorisesWeb),
        joinList(app.CarFindWeb, u':'),
        joinList(app.CarReplWeb, u':'),
        safeText(app.TnrmCryptHash),
        safeText(app.TspcCryptHash),
        boolText(wm.CheckBoxAliasOrg),
        boolText(wm.CheckBoxContDoss),
        safeText(wm.TextFieldNivSsDoss),
        boolText(wm.CheckBoxListSsDoss),
        boolText(wm.CheckBoxListInvis),
        boolText(wm.CheckBoxRemplTxt),
        safeText(wm.MemTextArech),
        safeText(wm.MemTextArempl),
        number(wm.MtPSfix),
        number(wm.AjPSfix),
        boolText(wm.CheckBoxPrefix),
        safeText(wm.MemPrefix),
        boolText(wm.CheckBoxSuffix),
        safeText(wm.MemSuffix),
        boolText(wm.CheckBoxEpureNom),
        boolText(wm.CheckBoxCasseSbl),
        number(wm.RadGrpCasseNom),
        number(wm.RadGrpCasseExt),
        number(wm.RadGrpMasqueExt),
        number(wm.RadGrpAjoutExt),
        safeText(wm.MemTextAjExt),
        boolText(wm.CheckBoxEffTypeCreat),
        number(wm.RadGrpModifDate),
        number(wm.AjSec),
        number(wm.RadGrpVerrouil),
        boolText(wm.CheckBoxMajIcFinder),
        number(wm.MemButDelList),
        number(wm.MemButResReg),
        number(ic.RadGrpBarOutilsF),
        number(ic.RadGrpPosTxt),
        number(ic.RadGrpAffInfoF),
        number(ic.RadGrpApIcon),
        number(ic.RadGrpTaillTxt),
        number(ic.PopupTaillTxt),
        number(ic.RadGrpRang),
        number(ic.PopupRang),
        number(ic.RadGrpTaillicon),
        number(ic.SliderTaillicon),
        boolText(ic.CheckBoxTicIgQDoss),
        list(app.TabExt),
        list(app.TabType),
        list(app.TabCreat),
        safeText(app.DossAnett),
        list(flags),
        list(app.NomsAnettTxt),
        boolText(app.WinClConfSuppElts),
        safeText(app.DossTalias),
        safeText(app.FichTalias),
        boolText(app.WinAlVrifExtLnk),
        boolText(app.WinAlConfAlias),
        boolText(app.WinBtPressPap),
        boolText(app.WinFsConfSuppLpj),
        safeText(app.DerEltSuppPj),
    };

    QString text;
    // One "key, separator, value" line per key, each ended by a newline, written as UTF-8.
    for (int i = 0; i < KeyCount; ++i) {
        text += QStringView(kKeys[i]);
        text += QLatin1StringView(kSeparator);
        text += values[i];
        text += u'\n';
    }
    return text.toUtf8();
}

const QStringList& settingsKeys()
{
    // The key texts in file order, built once on first use.
    static const QStringList keys = [] {
        QStringList k;
        for (const char16_t* key : kKeys)
            k.append(QString::fromUtf16(key));
        return k;
    }();
    return keys;
}

} // namespace Settings
