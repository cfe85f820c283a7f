#pragma once
// Shared set-up of the shell's window tests: the program's flags, App's run state and the shell's hooks
// back to a fresh start, every command entry enabled or disabled at will, and the main window gone.

#include "App.h"
#include "Fakes.h"
#include "FnctsState.h"
#include "MenuBar1.h"
#include "ShellHooks.h"
#include "WinMain.h"

#include <QAction>

namespace ShellTests {

inline void resetProgramState()
{
    TestSupport::fakes().reset();
    Fncts::DrapMenu = false;
    Fncts::AinitProg = false;
    Fncts::ArretUrg = false;
    Fncts::DrapDiagBox = false;
    Fncts::AlertVerAjour = true;
    Fncts::DossierPref = Platform::FileItem();
    Fncts::DefAppEncod = QStringConverter::Utf8;
    App& app = App::get();
    app.TraitEnCours = false;
    app.DrapOkQuit = false;
    app.Quitting = false;
    app.NomFenetrFront.clear();
    app.DejaDonne = false;
    app.DpDocOpenA = false;
    app.ShowAboutWindow = nullptr;
    app.ShowDonationRequest = nullptr;
    app.NettoiEnCours = nullptr;
    app.AliasEnCours = nullptr;
    app.RePosWinIcDoss = nullptr;
    Shell::hooks() = Shell::Hooks{};
}

inline void enableCommands(bool enabled)
{
    for (QAction* action : Shell::MenuBar1::get().commandEntries())
        action->setEnabled(enabled);
}

inline QStringList checkedWindowEntries()
{
    QStringList out;
    for (const char* name :
         {"WinProgMenu", "WinClDossMenu", "WinAlDossMenu", "WinBtmodMenu", "WinFnctsMenu"}) {
        if (Shell::MenuBar1::get().entry(QLatin1String(name))->isChecked())
            out.append(QLatin1String(name));
    }
    return out;
}

} // namespace ShellTests
