#pragma once
// Everything the settings file keeps, as plain data: what one load gives and what one save writes.
// The windows copy it into their controls when they open and back when they close; converting colon
// paths to file items, font texts to font indexes and applying the values on screen is theirs.

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace Settings {

// A saved tool-window rectangle, 16 bits per field as the file keeps it; Left or Top -1 means none.
struct WindowRect
{
    qint16 Left = -1;
    qint16 Top = -1;
    qint16 Width = 0;
    qint16 Height = 0;
    bool operator==(const WindowRect&) const = default;
};

// The list-box font as the file names it; the font tables turn the texts into indexes.
struct ListBoxFont
{
    QString Nom;
    QString Taille;
    QString Haut;
    bool operator==(const ListBoxFont&) const = default;
};

// Values of the application object.
struct AppSettings
{
    // This launch's date and time: the caller sets it before the load; the save writes it.
    QDateTime DateDuJour;
    QDateTime DateDerLaunch;
    bool DejaDonne = false;
    bool AutoCheckUpdt = false;
    // Volume of the five sounds, 0 to 100 after a load.
    qint16 VolumeSonore = 80;
    bool AppNapHighCpu = false;
    WindowRect WExtPos;
    WindowRect WClDossPos;
    WindowRect WAlDossPos;
    WindowRect WDirUdaviPos;
    WindowRect WFnctsPos;
    QString LargeColListTabExt;
    qint16 ColTriListTabExt = 0;
    bool SortTriListTabExt = true;
    bool FermCalClic = true;
    ListBoxFont IndLstBxFont;
    // Colon paths; empty for no item.
    QString DerEltSelect;
    QString DossHashPath;
    QString CarAutorisesWeb =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~!'();@&=+$,[]*");
    QStringList CarFindWeb =
        QStringLiteral(" :œ:æ:ß:á:à:â:ä:ç:é:è:ê:ë:í:ì:î:ï:ó:ò:ô:ö:ú:ù:û:ü:ÿ:Œ:Æ:SS:Á:À:Â:Ä:Ç:É:"
                       "È:Ê:Ë:Í:Ì:Î:Ï:Ó:Ò:Ô:Ö:Ú:Ù:Û:Ü")
            .split(u':');
    QStringList CarReplWeb =
        QStringLiteral("_:oe:ae:ss:a:a:a:a:c:e:e:e:e:i:i:i:i:o:o:o:o:u:u:u:u:y:OE:AE:SS:A:A:A:A:C:"
                       "E:E:E:E:I:I:I:I:O:O:O:O:U:U:U:U")
            .split(u':');
    QString TnrmCryptHash = QStringLiteral("SHA-256");
    QString TspcCryptHash = QStringLiteral("SHA-256");
    QStringList TabExt;
    QStringList TabType;
    QStringList TabCreat;
    QString DossAnett;
    QList<bool> NomsAnettDrp;
    QStringList NomsAnettTxt;
    bool WinClConfSuppElts = true;
    QString DossTalias;
    QString FichTalias;
    bool WinAlVrifExtLnk = true;
    bool WinAlConfAlias = true;
    bool WinBtPressPap = false;
    bool WinFsConfSuppLpj = true;
    QString DerEltSuppPj;
    // Read from the hand-edited line only; never written.
    bool AffHelpTag = true;
    bool operator==(const AppSettings&) const = default;
};

// Values of the main window: its frame, its switches and its rename options.
struct WinMainSettings
{
    QRect Fenetre{20, 68, 860, 640};
    // The tool-window switches; on save the four tool windows' values are whether each was open.
    bool SegButtWinIcDoss = false;
    bool SegButtWinClDoss = false;
    bool SegButtWinAlDoss = false;
    bool SegButtWinBtmod = false;
    bool SegButtWinFncts = false;
    QString LargeColListFich = QStringLiteral("40,*,40,25%,60,140,20,0,0,0");
    bool CheckBoxAliasOrg = true;
    bool CheckBoxContDoss = false;
    QString TextFieldNivSsDoss = QStringLiteral("10");
    bool CheckBoxListSsDoss = false;
    bool CheckBoxListInvis = false;
    bool CheckBoxRemplTxt = false;
    QString MemTextArech = QStringLiteral("a\t");
    QString MemTextArempl = QStringLiteral("a\t");
    qint8 MtPSfix = 1;
    qint32 AjPSfix = 0;
    bool CheckBoxPrefix = false;
    // Numbering templates as their text: start text, one ":" per digit place, end text.
    QString MemPrefix = QStringLiteral("::-");
    bool CheckBoxSuffix = false;
    QString MemSuffix = QStringLiteral("-::");
    bool CheckBoxEpureNom = false;
    bool CheckBoxCasseSbl = true;
    qint16 RadGrpCasseNom = 0;
    qint16 RadGrpCasseExt = 0;
    qint16 RadGrpMasqueExt = 0;
    qint16 RadGrpAjoutExt = 0;
    QString MemTextAjExt = QStringLiteral("a\t");
    bool CheckBoxEffTypeCreat = false;
    qint16 RadGrpModifDate = 0;
    // Seconds of the date shift, 64 bits so that the shift never wraps.
    qint64 AjSec = 0;
    qint16 RadGrpVerrouil = 0;
    bool CheckBoxMajIcFinder = false;
    qint16 MemButDelList = 1;
    qint16 MemButResReg = 2;
    bool operator==(const WinMainSettings&) const = default;
};

// Values of the folder-window icon-view panel.
struct WinIcDossSettings
{
    // The panel's place; after a load, the saved place when it lies on a screen, else beside the main window.
    qint64 Left = 0;
    qint64 Top = 0;
    int Width = 488;
    int Height = 404;
    // True when the load took the place from the file.
    bool PositionLue = false;
    qint16 RadGrpBarOutilsF = 0;
    qint16 RadGrpPosTxt = 0;
    qint16 RadGrpAffInfoF = 0;
    qint16 RadGrpApIcon = 0;
    qint16 RadGrpTaillTxt = 0;
    qint16 PopupTaillTxt = 2;
    qint16 RadGrpRang = 0;
    qint16 PopupRang = 0;
    qint16 RadGrpTaillicon = 0;
    qint16 SliderTaillicon = 32;
    bool CheckBoxTicIgQDoss = false;
    bool operator==(const WinIcDossSettings&) const = default;
};

struct SettingsModel
{
    AppSettings app;
    WinMainSettings winMain;
    WinIcDossSettings winIcDoss;
    bool operator==(const SettingsModel&) const = default;
};

} // namespace Settings
