#pragma once
// Where the routines that the menu commands, the Window menu and the opened documents reach are plugged
// in by the windows that own them (file list, rename engine, item operations, tool windows, preferences).
// A routine not plugged in yet stands as a placeholder: the command is refused with one beep.

#include "FileItem.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace Shell {

// The File commands on one chosen item.
enum class SingleItemCommand {
    CopiFile,
    CopiDoss,
    EffFich,
    EffDoss,
    AliasFich,
    AliasDoss,
    S_LinkFich,
    S_LinkDoss,
    VisiblFile,
    VisiblDoss,
};

// A tool window by its class name: shown (created when needed), closed through its closing rule (for
// WinIcDoss: hidden), and whether it is visible.
struct ToolWindowHooks
{
    std::function<void()> show;
    std::function<void()> close;
    std::function<bool()> isVisible;
};

struct Hooks
{
    // The main window's routines; a null start item asks with a chooser.
    std::function<void(const Platform::FileItem& start)> ActButtAddFich;
    std::function<void(const Platform::FileItem& start)> ActButtAddDoss;
    // The File menu's "Traiter" and "Arrêter" (WinMain's process command, one meaning each).
    std::function<void()> ActButtTraiter;
    std::function<void()> Arreter;
    std::function<void()> EltsSelCopy;
    std::function<void()> EltsSelSupp;
    std::function<void(bool asAlias)> EltsSelAlias;
    // App._FichierInvVisSelElts_Action and the single-item commands, with their choosers.
    std::function<void()> InvVisSelElts;
    std::function<void(SingleItemCommand)> singleItem;
    // App.ActSuppLienPj.
    std::function<void(const QList<Platform::FileItem>& items, bool ask, bool fromOtherFunctionsWindow)>
        ActSuppLienPj;
    // WinPrefs shown modally.
    std::function<void()> showPreferences;
    // One document opened on the application, with the Option key's state at its arrival: the file list's
    // intake (IntakeController::Event_DocumentOpened).
    std::function<void(const Platform::FileItem& item, bool optionHeld)> documentOpened;
    // Whether a document arriving now would be taken: the program is idle, or collecting a batch of
    // opened documents. Documents that arrive otherwise wait for the next idle moment.
    std::function<bool()> documentsWelcome;
    // "WinIcDoss", "WinClDoss", "WinAlDoss", "WinBtmod", "WinFncts".
    QHash<QString, ToolWindowHooks> toolWindows;
};

Hooks& hooks();

// What a routine not plugged in yet does.
void placeholder();

// App.ActSuppLienPj through its hook, else the placeholder.
void ActSuppLienPj(const QList<Platform::FileItem>& items, bool ask, bool fromOtherFunctionsWindow);

} // namespace Shell
