/*
 * Holds the program's start and end. runApplication gathers the document paths and either hands
 * them to a running instance or becomes the running instance itself. It then installs the shell,
 * hooks up session management, opens the main window through App_Event_Opening, delivers the paths
 * once the event loop runs, and finally runs the loop. App_Event_Opening fills each hook that is
 * still empty, then starts the main window's own opening. requestQuit, sessionEnding and
 * lastChanceSave all decide quitting through App's DrapOkQuit and the main window's close.
 */
#include "StartUp.h"

#include "App.h"
#include "AppCommands.h"
#include "ChecksumsPlugIn.h"
#include "Dialogs.h"
#include "DocumentHandOver.h"
#include "FinderWindowsPlugIn.h"
#include "FnctsState.h"
#include "ItemOpsPlugIn.h"
#include "Localisation.h"
#include "MenuBar1.h"
#include "RealSeams.h"
#include "ShellHooks.h"
#include "SingleInstance.h"
#include "Translations.h"
#include "WinAlDoss.h"
#include "WinBtmod.h"
#include "WinCalend.h"
#include "WinClDoss.h"
#include "WinInfos.h"
#include "WinMain.h"
#include "WinMainFileList.h"
#include "WinPrefs.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>

namespace Shell {

void installShell()
{
    MenuBar1& bar = MenuBar1::get();
    AppCommands::bindAll();
    // The quit entry is connected only once per process, however often this runs. A second
    // connection would call requestQuit twice on each trigger.
    static bool connected = false;
    if (!connected) {
        connected = true;
        QObject::connect(bar.entry(QStringLiteral("FichierQuitter")), &QAction::triggered, &bar,
                         [] { requestQuit(); });
    }
    App& app = App::get();
    app.ShowAboutWindow = &WinInfos::showAbout;
    app.ShowDonationRequest = &WinInfos::showDonationRequest;
}

void plugInFileList()
{
    // The lambdas capture a guarded pointer and test it on each call. Once the file list is gone,
    // they do nothing, and documentsWelcome answers false.
    QPointer<FileList::WinMainFileList> list = FileList::WinMainFileList::instanceIfExists();
    if (!list)
        return;
    Hooks& h = hooks();
    // A hook is set only while it is still empty, so a routine plugged in earlier is kept.
    if (!h.ActButtAddFich)
        h.ActButtAddFich = [list](const Platform::FileItem& start) {
            if (list)
                list->controller().intake().ActButtAddFich(start);
        };
    if (!h.ActButtAddDoss)
        h.ActButtAddDoss = [list](const Platform::FileItem& start) {
            if (list)
                list->controller().intake().ActButtAddDoss(start);
        };
    if (!h.documentOpened)
        h.documentOpened = [list](const Platform::FileItem& item, bool optionHeld) {
            if (list)
                list->controller().intake().Event_DocumentOpened(item, optionHeld);
        };
    if (!h.documentsWelcome)
        h.documentsWelcome = [list] {
            return list && (Fncts::DrapMenu || list->controller().intake().openDocPending());
        };
    if (!list->ActSuppLienPj)
        list->ActSuppLienPj = [](const QList<Platform::FileItem>& items) {
            // The ask flag is read from the kept settings at each call, so a change to that
            // setting applies at once.
            ActSuppLienPj(items, App::get().KeptAppSettings.WinFsConfSuppLpj, false);
        };
}

void App_Event_Opening()
{
    Fncts::DefAppEncod = QStringConverter::Utf8;
    Fncts::AlocaleProg.reset();
    App::get().DpDocOpenA = false;
    WinMain* main = WinMain::get();
    // The bar is found by its object name, so a second opening does not install it twice.
    if (!main->findChild<QMenuBar*>(QStringLiteral("MenuBar1")))
        MenuBar1::get().installOn(main);
    plugInFileList();
    Prefs::plugInPreferences();
    plugInAliasList();
    ItemOps::plugIn();
    FinderWindows::plugInFinderWindows();
    WinClDoss::plugIn();
    WinBtmod::plugIn();
    Checksums::plugInChecksums();
    DatePicker::plugInDatePicker();
    if (!hooks().ActButtTraiter)
        hooks().ActButtTraiter = [] {
            if (WinMain* w = WinMain::instanceIfExists())
                w->Traiter();
        };
    if (!hooks().Arreter)
        hooks().Arreter = [] {
            if (WinMain* w = WinMain::instanceIfExists())
                w->Arreter();
        };
    main->Event_Opening();
}

void requestQuit()
{
    App& app = App::get();
    // Quitting is already cleared, so the program exits with code 0 through ExitApplication if it
    // is set, and does nothing otherwise.
    if (app.DrapOkQuit) {
        if (app.ExitApplication)
            app.ExitApplication(0);
        return;
    }
    app.Quitting = true;
    bool refused = false;
    // Windows are closed front to back. The first visible one that refuses stops the loop, and any
    // windows closed before it stay closed. Quitting is true only for the length of this loop.
    for (QObject* o : Fncts::WindowRegistry::instance().frontToBack()) {
        auto* window = qobject_cast<QWidget*>(o);
        if (window && window->isVisible() && !window->close()) {
            refused = true;
            break;
        }
    }
    app.Quitting = false;
    if (refused)
        return;
    // Nothing visible refused: the main window's quit timer still goes through its closing check.
    if (WinMain* main = WinMain::instanceIfExists())
        main->TimerQuit->start();
    else if (app.ExitApplication)
        app.ExitApplication(0);
}

bool sessionEnding(bool allowsInteraction)
{
    App& app = App::get();
    WinMain* main = WinMain::instanceIfExists();
    if (app.DrapOkQuit || !main)
        return false;
    // Returning true cancels the logout. While a job runs or the program is not idle, the logout
    // is always cancelled, and the main window's close is asked for only when the session allows
    // interaction.
    if (app.TraitEnCours || !Fncts::DrapMenu) {
        if (allowsInteraction)
            main->close();
        return true;
    }
    main->close();
    // When idle, the logout is cancelled only if closing the main window did not clear the program
    // to quit.
    return !app.DrapOkQuit;
}

void lastChanceSave()
{
    App& app = App::get();
    WinMain* main = WinMain::instanceIfExists();
    // At aboutToQuit, the main window is closed only when idle and not yet cleared to quit. During
    // a job it is left alone.
    if (!app.DrapOkQuit && main && !app.TraitEnCours && Fncts::DrapMenu)
        main->close();
}

int runApplication(int argc, char** argv)
{
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    const QList<QByteArray> paths = documentPaths(arguments, QFile::encodeName(QDir::currentPath()));

    // Translators are installed before start, so that the NotAnswering dialog below shows
    // localised texts.
    installTranslators();
    auto* instance = new SingleInstance(SingleInstance::defaultSocketPath(), qApp);
    switch (instance->start(paths)) {
    case SingleInstance::Start::HandedOver:
        return 0;
    case SingleInstance::Start::NotAnswering:
        // The documents went nowhere: say so rather than end as if they had been opened.
        std::fputs("vorthanel: the program is already running but does not answer; nothing was opened.\n",
                   stderr);
        // The real seams are installed before the dialog as well as in the normal start below.
        Platform::installRealSeams();
        Fncts::MyDialogBox(Localisation::Txt_ProgNeRepondPas(), {}, Localisation::Btn_Ok(), {}, {},
                           Fncts::IconStop, nullptr, false);
        return 1;
    case SingleInstance::Start::Listening:
    case SingleInstance::Start::Alone:
        break;
    }

    Platform::installRealSeams();
    installShell();
    QObject::connect(instance, &SingleInstance::documentsReceived, qApp,
                     [](const QList<QByteArray>& received) { AppCommands::openDocuments(received, true); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager& manager) {
        const bool interaction = manager.allowsInteraction();
        if (sessionEnding(interaction))
            manager.cancel();
        // release is called only when interaction was allowed, after the decision to cancel has
        // been made.
        if (interaction)
            manager.release();
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &lastChanceSave);

    App_Event_Opening();
    // Delivered once the event loop runs, after the main window's opening, as the platform delivers them.
    if (!paths.isEmpty())
        QTimer::singleShot(0, qApp, [paths] { AppCommands::openDocuments(paths, false); });
    return QApplication::exec();
}

} // namespace Shell
