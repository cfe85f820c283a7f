#pragma once
// Shared set-up of the main window's tests: the program's flags and App's run state back to a fresh start.

#include "App.h"
#include "Fakes.h"
#include "FnctsState.h"

namespace WindowTests {

inline void resetProgramState()
{
    TestSupport::fakes().reset();
    Fncts::DrapMenu = false;
    Fncts::AinitProg = false;
    Fncts::ArretUrg = false;
    Fncts::DrapDiagBox = false;
    Fncts::AlertVerAjour = false;
    Fncts::TexteVerMaJ.clear();
    Fncts::DossierPref = Platform::FileItem();
    Fncts::DefAppEncod = QStringConverter::Utf8;
    App& app = App::get();
    app.TraitEnCours = false;
    app.DrapOkQuit = false;
    app.LaunchedAdmin = false;
    app.Quitting = false;
    app.NomFenetrFront.clear();
    app.AutoCheckUpdt = false;
    app.DejaDonne = false;
    app.DateDuJour = QDateTime();
    app.DateDerLaunch = QDateTime();
    app.MngFenetr = nullptr;
    app.ShowAboutWindow = nullptr;
    app.ShowDonationRequest = nullptr;
    app.NettoiEnCours = nullptr;
    app.AliasEnCours = nullptr;
    app.RePosWinIcDoss = nullptr;
}

} // namespace WindowTests
