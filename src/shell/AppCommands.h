#pragma once
// App's menu-bar event and its 31 command handlers (each named after its entry), the Window menu's check
// marks and close command, App.MngFenetr, and App's DocumentOpened event. The handlers reach the windows
// that carry the work through the main window and the shell's hooks; a command whose window is not built
// yet reaches the hooks' placeholder.

#include "FileItem.h"
#include "MenuEnabling.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace Shell {

class AppCommands
{
public:
    // Binds the 31 entries of MenuBar1 to the handlers below, in binding order, and the bar's use to
    // Event_MenuBarSelected; installs App.MngFenetr.
    static void bindAll();

    // App.Event_MenuBarSelected: the entries' enabled states from the busy flags, then CheckWinMenu.
    static void Event_MenuBarSelected();
    // The busy flags the entries' enabling reads, as they stand now.
    static MenuState currentMenuState();
    static void CheckWinMenu();

    // App.Event_DocumentOpened: one document opened on the application. A document that arrives while the
    // program cannot take it (busy, a dialog up, the main window still opening) is kept, with the Option
    // key's state at its arrival, and all those kept are taken as the next batch once the program is idle.
    static void Event_DocumentOpened(const Platform::FileItem& item);
    // The documents kept so far, in arrival order; clearing them forgets them (tests).
    static QList<Platform::FileItem> keptDocuments();
    static void forgetKeptDocuments();
    // A launch's documents: each existing one as a DocumentOpened event, in order. fromAnotherLaunch: the
    // application is brought to the front as the platform does when it is asked to open documents.
    static void openDocuments(const QList<QByteArray>& paths, bool fromAnotherLaunch);

    // App.MngFenetr: shows (true) or closes (false) a window by its class name.
    static void MngFenetr(const QString& name, bool show);

    // The tool windows as the main window's switches record them (all closed without a main window).
    static ToolWindowsOpen toolWindowsOpen();
    static bool winIcDossShown();

    // Application and File menu.
    static bool AppleApropos_Action();
    static bool AideAide_Action();
    static bool AppleVMaJ_Action();
    static bool FichierAddFich_Action();
    static bool FichierStop_Action();
    static bool FichierTraiter_Action();
    static bool FichierAddDoss_Action();
    static bool ApplePrefs_Action();
    static bool AppleDon_Action();
    static bool FichierCopiDoss_Action();
    static bool FichierCopiFile_Action();
    static bool FichierEffFich_Action();
    static bool FichierEffDoss_Action();
    static bool FichierAliasDoss_Action();
    static bool FichierAliasFich_Action();
    static bool FichierS_LinkDoss_Action();
    static bool FichierS_LinkFich_Action();
    static bool FichierAliasSelElts_Action();
    static bool FichierCopiSelElts_Action();
    static bool FichierEffSelElts_Action();
    static bool FichierS_LinkSelElts_Action();
    static bool FichierVisiblFile_Action();
    static bool FichierVisiblDoss_Action();
    // Window menu.
    static bool WinProgMenu_Action();
    static bool WinClDossMenu_Action();
    static bool FichierInvVisSelElts_Action();
    static bool WinTteFenPplan_Action();
    static bool WinAlDossMenu_Action();
    static bool WinBtmodMenu_Action();
    static bool WinFermer_Action();
    static bool WinFnctsMenu_Action();
};

// A tool window's (or the folder-window panel's) share of App.EnableMenuBoutons: for the four tool windows
// it runs only while the window's switch in the main window records it open; for "WinIcDoss" always. The
// hook goes away with its owner.
void addToolWindowEnableHook(const QString& windowName, QObject* owner, std::function<void()> apply);

} // namespace Shell
