#pragma once
// The application object: the values that several windows share for the whole run (busy and quit flags,
// the front window's name, the shared settings), their conversion to and from the settings file's model,
// and the hooks through which windows re-apply the idle state or show one another. The menus, the
// Window menu, opened documents and the About window are built on top of it elsewhere.

#include "ExtTable.h"
#include "ExtWindowLogic.h"
#include "FileItem.h"
#include "SettingsModel.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class App
{
public:
    // The single instance, made on first use.
    static App& get();

    static QString Version() { return QStringLiteral("1.8.5"); }

    // ---- For this run only (never saved)

    // The main window's busy flag: a processing pass or a drop intake runs.
    bool TraitEnCours = false;
    // Quitting was agreed: the settings are saved and every window lets itself close.
    bool DrapOkQuit = false;
    // Running as the administrator, with the machine-wide data folder.
    bool LaunchedAdmin = false;
    // Option was held when the last document opened on the application arrived.
    bool DpDocOpenA = false;
    // Name of the front non-modal window.
    QString NomFenetrFront;
    // Set while the application itself asks its windows to close (its Quit command), which Qt's close
    // events do not say; whoever sets it clears it once the windows have answered.
    bool Quitting = false;

    // ---- Shared values kept in the settings file

    QDateTime DateDuJour;
    QDateTime DateDerLaunch;
    bool AutoCheckUpdt = false;
    bool DejaDonne = false;
    bool FermCalClic = false;
    // TabExt, TabType and TabCreat, index-aligned.
    ExtTable TabExtTypeCreat;
    QStringList CarFindWeb;
    QStringList CarReplWeb;
    QString CarAutorisesWeb;
    // Indexes into Fncts::TabFontNoms, TabFontTailles and TabFontHauts; 0 keeps the lists' own setting.
    std::array<int, 3> IndLstBxFont{0, 0, 0};
    // The last file or folder chosen or added; null for none.
    Platform::FileItem DerEltSelect;
    // The extension table window's place, sort and column widths.
    QRect WExtPos{-1, -1, 0, 0};
    qint16 ColTriListTabExt = 0;
    bool SortTriListTabExt = true;
    QString LargeColListTabExt;

    // Values of the settings file that belong to windows built elsewhere (tool windows, the folder-window
    // panel, the sound volume…): kept as loaded and written back as they are unless their owner changed them.
    Settings::AppSettings KeptAppSettings;
    Settings::WinIcDossSettings KeptWinIcDoss;

    // Takes the application's share of a loaded settings model; the font tables are loaded on the way.
    void takeSettings(const Settings::AppSettings& loaded);
    // The application's share of the model to save.
    Settings::AppSettings settingsToSave() const;

    // The extension table window's remembered values, and taking them back after it closed.
    ExtWindow::WinExtPrefs winExtPrefs() const;
    void setWinExtPrefs(const ExtWindow::WinExtPrefs& prefs);

    // ---- Hooks

    // Re-applies Fncts::DrapMenu to the controls of every window that registered (menus included).
    void EnableMenuBoutons();
    // EnableMenuBoutons is running: controls opened now change with the busy state.
    bool Enabling() const { return enablingDepth_ > 0; }
    // A window registers how it applies the idle flag; the hook goes away with its owner.
    void addEnableHook(QObject* owner, std::function<void()> apply);
    // Run before and after the windows' hooks of an outermost EnableMenuBoutons: the keyboard's keeper
    // (installed by the shell) sees which control the hooks closed or opened. Unset does nothing.
    std::function<void()> BeforeEnabling;
    std::function<void()> AfterEnabling;

    // Shows (true) or closes (false) a tool window by its class name ("WinClDoss" …); the folder-window
    // panel "WinIcDoss" is hidden rather than closed. Installed by the shell; unset does nothing.
    std::function<void(const QString& windowName, bool show)> MngFenetr;
    // The About window with its ordinary content, modal; and the About window holding only the donation
    // request, modal. Installed by the shell; unset shows nothing.
    std::function<void()> ShowAboutWindow;
    std::function<void()> ShowDonationRequest;
    // WinIcDoss.RePosFenetr(True, False): the folder-window panel follows the main window. Unset does
    // nothing.
    std::function<void()> RePosWinIcDoss;
    // The folder-window panel's controls take KeptWinIcDoss again after a reset of the options. Unset does
    // nothing.
    std::function<void()> ReloadWinIcDoss;
    // Only a preview of the main window runs, and nothing asked for it to be applied: its options and its
    // command "Traiter" stay open. Unset counts as not.
    std::function<bool()> ApercuSeul;
    // Busy flags of the clean-up and alias tool windows; unset counts as not busy.
    std::function<bool()> NettoiEnCours;
    std::function<bool()> AliasEnCours;
    // The batch permissions window's commands are running: the quit waits for them. Unset counts as not.
    std::function<bool()> BtmodEnCours;
    // Ends the event loop with the exit code; tests replace it.
    std::function<void(int code)> ExitApplication;

private:
    App();

    struct EnableHook
    {
        QPointer<QObject> owner;
        std::function<void()> apply;
    };
    QList<EnableHook> enableHooks_;
    int enablingDepth_ = 0;
};
