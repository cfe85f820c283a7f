/*
 * Carries out the menu commands. bindAll ties each menu entry to its handler. Each handler first
 * checks that its own entry is enabled, then calls the hook a window installed in hooks(), or
 * placeholder() when none is installed. Entries are enabled lazily, when the menu bar is about to
 * be used, from the state that currentMenuState gathers. Tool windows are shown or closed by class
 * name through MngFenetr, and whether one is open is read from the main window's segmented
 * switches. Documents that arrive while the program cannot take them wait in a list and are
 * offered again on a timer.
 */
#include "AppCommands.h"

#include "AboutTexts.h"
#include "App.h"
#include "ComposedTexts.h"
#include "DevCheck.h"
#include "Dialogs.h"
#include "FnctsFiles.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "InputSettle.h"
#include "Localisation.h"
#include "MenuBar1.h"
#include "Seams.h"
#include "SegmentedButton.h"
#include "ShellHooks.h"
#include "UpdateCheck.h"
#include "UpdateReply.h"
#include "WinMain.h"
#include "WindowUtilities.h"

#include <QAction>
#include <QKeySequence>
#include <QSet>
#include <QTimer>

namespace Shell {

namespace {

// Every handler first reads its own entry: a disabled entry does nothing, whether chosen or typed.
bool entryEnabled(const char* name)
{
    // A name the menu bar does not hold counts as disabled.
    const QAction* action = MenuBar1::get().entry(QLatin1String(name));
    return action && action->isEnabled();
}

// The framework's Show: visible and in front.
void showWindow(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

SegmentedButton* switchOf(const QString& windowName)
{
    // instanceIfExists avoids creating the main window just to read a switch. Without a main
    // window there is no switch, and every tool window counts as closed.
    WinMain* w = WinMain::instanceIfExists();
    if (!w)
        return nullptr;
    if (windowName == QLatin1String("WinIcDoss"))
        return w->SegButtWinIcDoss;
    if (windowName == QLatin1String("WinClDoss"))
        return w->SegButtWinClDoss;
    if (windowName == QLatin1String("WinAlDoss"))
        return w->SegButtWinAlDoss;
    if (windowName == QLatin1String("WinBtmod"))
        return w->SegButtWinBtmod;
    if (windowName == QLatin1String("WinFncts"))
        return w->SegButtWinFncts;
    return nullptr;
}

bool switchSelected(const QString& windowName)
{
    const SegmentedButton* s = switchOf(windowName);
    return s && s->segmentSelected();
}

const ToolWindowHooks* toolHooks(const QString& name)
{
    // Null when no window has registered under that name yet.
    const auto it = hooks().toolWindows.constFind(name);
    return it == hooks().toolWindows.constEnd() ? nullptr : &it.value();
}

void showToolWindow(const QString& name)
{
    const ToolWindowHooks* h = toolHooks(name);
    // Without a show hook the window falls back to placeholder() below.
    if (h && h->show) {
        h->show();
        return;
    }
    // The window comes with a later part of the program: its switch must not record it open.
    placeholder();
    if (SegmentedButton* s = switchOf(name))
        s->setSegmentSelected(false);
}

void closeToolWindow(const QString& name)
{
    const ToolWindowHooks* h = toolHooks(name);
    if (h && h->close) {
        h->close();
        return;
    }
    // Without a close hook, only the switch is cleared, so the saved settings do not record the
    // window as open.
    if (SegmentedButton* s = switchOf(name))
        s->setSegmentSelected(false);
}

void openMakerPage(const QUrl& url)
{
    // Only URLs that isMakerPage accepts for this build's update host are opened; any other URL
    // gives one beep instead.
    if (!Fncts::isMakerPage(url, Fncts::updateHost())) {
        Fncts::BeepNbT(1);
        return;
    }
    Platform::desktop().openUrl(url);
}

// Documents that arrived while the program could not take them, and the timer that offers them again.
struct KeptDocument
{
    Platform::FileItem item;
    bool option = false;
};

QList<KeptDocument>& keptDocs()
{
    // Holds the waiting documents in arrival order for the whole run.
    static QList<KeptDocument> kept;
    return kept;
}

void offerKeptDocuments();

QTimer& keptTimer()
{
    // Made once and parented to the application object. Being single-shot with 500 ms, each start
    // schedules exactly one retry.
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        t->setInterval(500);
        QObject::connect(t, &QTimer::timeout, t, &offerKeptDocuments);
        return t;
    }();
    return *timer;
}

bool documentsWelcomeNow()
{
    // Documents are welcome only when initialisation has finished, no dialog is up, and a
    // documentsWelcome hook is installed and answers true. An unset hook keeps documents waiting.
    return Fncts::AinitProg && !Fncts::DrapDiagBox && hooks().documentsWelcome && hooks().documentsWelcome();
}

// The kept documents go in as one new batch only when the program is idle, not while it collects another.
void offerKeptDocuments()
{
    if (keptDocs().isEmpty())
        return;
    // When the program is not idle the timer is restarted, so the check repeats every 500 ms until
    // the batch can go in.
    if (!Fncts::DrapMenu || !documentsWelcomeNow()) {
        keptTimer().start();
        return;
    }
    // The list is emptied before any hook runs, so a document arriving during documentOpened is
    // not appended to the batch being walked.
    const QList<KeptDocument> batch = std::exchange(keptDocs(), {});
    for (const KeptDocument& d : batch) {
        // An item deleted or moved away since it arrived is skipped without a beep.
        if (!d.item.exists())
            continue;
        // Each document carries the Option state it arrived with, set just before its hook sees
        // it.
        App::get().DpDocOpenA = d.option;
        hooks().documentOpened(d.item, d.option);
    }
}

// Always answers true: the command counts as handled even when its entry was off and nothing ran.
bool run(const char* entry, const std::function<void()>& hook)
{
    if (!entryEnabled(entry))
        return true;
    if (hook)
        hook();
    else
        placeholder();
    return true;
}

bool singleItem(const char* entry, SingleItemCommand command)
{
    const auto& h = hooks().singleItem;
    // The lambda runs inside run, before h could go away, so capturing the hook by reference
    // suffices.
    return run(entry, h ? std::function<void()>([&h, command] { h(command); }) : std::function<void()>());
}

} // namespace

void AppCommands::bindAll()
{
    MenuBar1& bar = MenuBar1::get();
    const std::pair<const char*, bool (*)()> bindings[] = {
        {"AppleApropos", AppleApropos_Action},
        {"AideAide", AideAide_Action},
        {"AppleVMaJ", AppleVMaJ_Action},
        {"FichierAddFich", FichierAddFich_Action},
        {"FichierStop", FichierStop_Action},
        {"FichierTraiter", FichierTraiter_Action},
        {"FichierAddDoss", FichierAddDoss_Action},
        {"ApplePrefs", ApplePrefs_Action},
        {"AppleDon", AppleDon_Action},
        {"FichierCopiDoss", FichierCopiDoss_Action},
        {"FichierCopiFile", FichierCopiFile_Action},
        {"FichierEffFich", FichierEffFich_Action},
        {"FichierEffDoss", FichierEffDoss_Action},
        {"FichierAliasDoss", FichierAliasDoss_Action},
        {"FichierAliasFich", FichierAliasFich_Action},
        {"FichierS_LinkDoss", FichierS_LinkDoss_Action},
        {"FichierS_LinkFich", FichierS_LinkFich_Action},
        {"FichierAliasSelElts", FichierAliasSelElts_Action},
        {"FichierCopiSelElts", FichierCopiSelElts_Action},
        {"FichierEffSelElts", FichierEffSelElts_Action},
        {"FichierS_LinkSelElts", FichierS_LinkSelElts_Action},
        {"FichierVisiblFile", FichierVisiblFile_Action},
        {"FichierVisiblDoss", FichierVisiblDoss_Action},
        {"WinProgMenu", WinProgMenu_Action},
        {"WinClDossMenu", WinClDossMenu_Action},
        {"FichierInvVisSelElts", FichierInvVisSelElts_Action},
        {"WinTteFenPplan", WinTteFenPplan_Action},
        {"WinAlDossMenu", WinAlDossMenu_Action},
        {"WinBtmodMenu", WinBtmodMenu_Action},
        {"WinFermer", WinFermer_Action},
        {"WinFnctsMenu", WinFnctsMenu_Action},
    };
    for (const auto& [name, handler] : bindings)
        bar.bind(QLatin1String(name), handler);
    // bindAll may run again to rebind the handlers, but the signal connection and the enable hook
    // are made only once and so are never doubled.
    static bool connected = false;
    if (!connected) {
        connected = true;
        QObject::connect(&bar, &MenuBar1::aboutToBeUsed, &bar, &AppCommands::Event_MenuBarSelected);
        // The entries follow the busy state lazily, when the menus or their keys are used; a key typed
        // while an entry was off and delivered after it came on is dropped.
        App::get().addEnableHook(&bar, [] {
            // Persists across hook calls. An entry's shortcuts count as opened only when it is on
            // now and was off at the last call; for example, FichierTraiter going from off to on
            // adds its keys.
            static QSet<QString> enabledBefore;
            QSet<QString> enabledNow;
            QList<QKeySequence> opened;
            for (const auto& [name, enabled] : menuEnabling(currentMenuState())) {
                if (!enabled)
                    continue;
                enabledNow.insert(name);
                if (enabledBefore.contains(name))
                    continue;
                if (const QAction* action = MenuBar1::get().entry(name))
                    opened.append(action->shortcuts());
            }
            enabledBefore = std::move(enabledNow);
            InputSettle::get().commandsOpened(opened);
        });
    }
    // Lets App::MngFenetr callers reach the handler below.
    App::get().MngFenetr = &AppCommands::MngFenetr;
}

ToolWindowsOpen AppCommands::toolWindowsOpen()
{
    // Reports the switches' state, not the windows themselves: a switch left selected counts as
    // open.
    ToolWindowsOpen open;
    open.clDoss = switchSelected(QStringLiteral("WinClDoss"));
    open.alDoss = switchSelected(QStringLiteral("WinAlDoss"));
    open.btmod = switchSelected(QStringLiteral("WinBtmod"));
    open.fncts = switchSelected(QStringLiteral("WinFncts"));
    return open;
}

bool AppCommands::winIcDossShown()
{
    return switchSelected(QStringLiteral("WinIcDoss"));
}

MenuState AppCommands::currentMenuState()
{
    const App& app = App::get();
    MenuState state;
    state.drapMenu = Fncts::DrapMenu;
    state.traitEnCours = app.TraitEnCours;
    // An unset ApercuSeul hook counts as false.
    state.apercuSeul = app.ApercuSeul && app.ApercuSeul();
    state.drapDiagBox = Fncts::DrapDiagBox;
    state.open = toolWindowsOpen();
    // A closed tool window is neither consulted nor created.
    state.clDossBusy = state.open.clDoss && app.NettoiEnCours && app.NettoiEnCours();
    state.alDossBusy = state.open.alDoss && app.AliasEnCours && app.AliasEnCours();
    return state;
}

void AppCommands::Event_MenuBarSelected()
{
    const MenuBar1& bar = MenuBar1::get();
    // Each entry is set from the computed list. The Window menu's check marks are refreshed when
    // the WinFnctsMenu entry comes up in that list.
    for (const auto& [name, enabled] : menuEnabling(currentMenuState())) {
        if (QAction* action = bar.entry(name))
            action->setEnabled(enabled);
        if (name == QLatin1String("WinFnctsMenu"))
            CheckWinMenu();
    }
}

void AppCommands::CheckWinMenu()
{
    const std::optional<WindowMark> mark =
        checkWinMenu(Fncts::AinitProg, App::get().NomFenetrFront, toolWindowsOpen(), winIcDossShown());
    // No mark leaves the current check marks as they are.
    if (!mark)
        return;
    if (mark->showMainWindow)
        showWindow(WinMain::get());
    // Only the entry named by checkedEntry is checked; when it names none of the five, all are
    // cleared.
    for (const char* name :
         {"WinProgMenu", "WinClDossMenu", "WinAlDossMenu", "WinBtmodMenu", "WinFnctsMenu"}) {
        if (QAction* action = MenuBar1::get().entry(QLatin1String(name)))
            action->setChecked(mark->checkedEntry == QLatin1String(name));
    }
}

void AppCommands::Event_DocumentOpened(const Platform::FileItem& item)
{
    // Without an opening hook, a document arriving before initialisation is dropped silently;
    // after it, the placeholder is shown.
    if (!hooks().documentOpened) {
        if (Fncts::AinitProg)
            placeholder();
        return;
    }
    // The key's state now, not the one the document was sent with.
    const bool option = Platform::modifiers().current().option;
    // When documents are already waiting, the new one queues behind them so arrival order holds
    // even when the program is now idle.
    if (!keptDocs().isEmpty() || !documentsWelcomeNow()) {
        keptDocs().append({item, option});
        keptTimer().start();
        return;
    }
    // DpDocOpenA is set before the hook so that the hook can read it.
    App::get().DpDocOpenA = option;
    hooks().documentOpened(item, option);
}

QList<Platform::FileItem> AppCommands::keptDocuments()
{
    QList<Platform::FileItem> items;
    for (const KeptDocument& d : keptDocs())
        items.append(d.item);
    return items;
}

// The timer is stopped as well, so no retry fires on an emptied list.
void AppCommands::forgetKeptDocuments()
{
    keptDocs().clear();
    keptTimer().stop();
}

void AppCommands::openDocuments(const QList<QByteArray>& paths, bool fromAnotherLaunch)
{
    WinMain* main = WinMain::instanceIfExists();
    // A document sent from another launch brings the main window forward only when it is already
    // visible and no dialog is up.
    if (fromAnotherLaunch && main && main->isVisible() && !Fncts::DrapDiagBox)
        showWindow(main);
    bool missing = false;
    for (const QByteArray& path : paths) {
        const Platform::FileItem item(path);
        // Missing paths are skipped; after the loop, one beep marks any number of them.
        if (!item.exists()) {
            missing = true;
            continue;
        }
        Event_DocumentOpened(item);
    }
    if (missing)
        Fncts::BeepNbT(1);
}

void AppCommands::MngFenetr(const QString& name, bool show)
{
    // The main window is handled apart: it has no switch, and closing goes through its own
    // close().
    if (name == QLatin1String("WinMain")) {
        if (show)
            showWindow(WinMain::get());
        else
            WinMain::get()->close();
        return;
    }
    // WinIcDoss takes the same path here; whether it hides or closes is its hook's business.
    for (const char* tool : {"WinIcDoss", "WinClDoss", "WinAlDoss", "WinBtmod", "WinFncts"}) {
        if (name == QLatin1String(tool)) {
            if (show)
                showToolWindow(name);
            else
                closeToolWindow(name);
            return;
        }
    }
    // An unknown name only reports a self-check message and changes nothing.
    Fncts::DevCheckMessage(QStringLiteral("MngFenetr, which Window ? : ") + name);
}

// ---- Application and File menu

bool AppCommands::AppleApropos_Action()
{
    if (!entryEnabled("AppleApropos"))
        return true;
    if (App::get().ShowAboutWindow)
        App::get().ShowAboutWindow();
    return true;
}

bool AppCommands::AideAide_Action()
{
    if (!entryEnabled("AideAide"))
        return true;
    const int answer = Fncts::MyDialogBox(Localisation::helpMessage(), QString(),
                                          Localisation::Btn_LireAbout(), Localisation::Btn_Fermer(),
                                          Localisation::Btn_FAQ(), Fncts::IconNote, nullptr, true);
    // The action button opens the About window and the alternate button opens the help page;
    // closing does nothing more.
    if (answer == Platform::DiagAction) {
        if (App::get().ShowAboutWindow)
            App::get().ShowAboutWindow();
    } else if (answer == Platform::DiagAlternate) {
        openMakerPage(helpPageUrl());
    }
    return true;
}

bool AppCommands::AppleVMaJ_Action()
{
    if (!entryEnabled("AppleVMaJ"))
        return true;
    // The update check runs through the main window's connection object, so the main window is
    // created if it does not exist yet.
    WinMain::get()->URLCnctVerMaJ->send();
    return true;
}

bool AppCommands::FichierAddFich_Action()
{
    const auto& h = hooks().ActButtAddFich;
    return run("FichierAddFich", h ? std::function<void()>([&h] { h(Platform::FileItem()); }) : nullptr);
}

bool AppCommands::FichierAddDoss_Action()
{
    const auto& h = hooks().ActButtAddDoss;
    return run("FichierAddDoss", h ? std::function<void()>([&h] { h(Platform::FileItem()); }) : nullptr);
}

bool AppCommands::FichierTraiter_Action()
{
    return run("FichierTraiter", hooks().ActButtTraiter);
}

bool AppCommands::FichierStop_Action()
{
    return run("FichierStop", hooks().Arreter);
}

bool AppCommands::ApplePrefs_Action()
{
    if (!entryEnabled("ApplePrefs"))
        return true;
    const Platform::Modifiers keys = Platform::modifiers().current();
    // Shift and Option together open the preferences folder instead of the preferences window, or
    // beep when that folder is missing.
    if (keys.shift && keys.option) {
        if (Fncts::PasNil_Existe_Alias(Fncts::DossierPref, true))
            Platform::desktop().openUrl(Fncts::DossierPref.url());
        else
            Fncts::BeepNbT(1);
        return true;
    }
    if (hooks().showPreferences)
        hooks().showPreferences();
    else
        placeholder();
    return true;
}

bool AppCommands::AppleDon_Action()
{
    if (!entryEnabled("AppleDon"))
        return true;
    // DejaDonne is set before the page opens, so it stays set even when the page is refused.
    App::get().DejaDonne = true;
    openMakerPage(donationPageUrl());
    return true;
}

bool AppCommands::FichierCopiSelElts_Action()
{
    return run("FichierCopiSelElts", hooks().EltsSelCopy);
}

bool AppCommands::FichierEffSelElts_Action()
{
    return run("FichierEffSelElts", hooks().EltsSelSupp);
}

bool AppCommands::FichierAliasSelElts_Action()
{
    const auto& h = hooks().EltsSelAlias;
    // The same hook makes aliases when given true and symbolic links (below) when given false.
    return run("FichierAliasSelElts", h ? std::function<void()>([&h] { h(true); }) : nullptr);
}

bool AppCommands::FichierS_LinkSelElts_Action()
{
    const auto& h = hooks().EltsSelAlias;
    return run("FichierS_LinkSelElts", h ? std::function<void()>([&h] { h(false); }) : nullptr);
}

bool AppCommands::FichierInvVisSelElts_Action()
{
    return run("FichierInvVisSelElts", hooks().InvVisSelElts);
}

bool AppCommands::FichierCopiFile_Action()
{
    // The ten single-item commands differ only in their entry name and the command passed to
    // hooks().singleItem.
    return singleItem("FichierCopiFile", SingleItemCommand::CopiFile);
}
bool AppCommands::FichierCopiDoss_Action()
{
    return singleItem("FichierCopiDoss", SingleItemCommand::CopiDoss);
}
bool AppCommands::FichierEffFich_Action()
{
    return singleItem("FichierEffFich", SingleItemCommand::EffFich);
}
bool AppCommands::FichierEffDoss_Action()
{
    return singleItem("FichierEffDoss", SingleItemCommand::EffDoss);
}
bool AppCommands::FichierAliasFich_Action()
{
    return singleItem("FichierAliasFich", SingleItemCommand::AliasFich);
}
bool AppCommands::FichierAliasDoss_Action()
{
    return singleItem("FichierAliasDoss", SingleItemCommand::AliasDoss);
}
bool AppCommands::FichierS_LinkFich_Action()
{
    return singleItem("FichierS_LinkFich", SingleItemCommand::S_LinkFich);
}
bool AppCommands::FichierS_LinkDoss_Action()
{
    return singleItem("FichierS_LinkDoss", SingleItemCommand::S_LinkDoss);
}
bool AppCommands::FichierVisiblFile_Action()
{
    return singleItem("FichierVisiblFile", SingleItemCommand::VisiblFile);
}
bool AppCommands::FichierVisiblDoss_Action()
{
    return singleItem("FichierVisiblDoss", SingleItemCommand::VisiblDoss);
}

// ---- Window menu

bool AppCommands::WinTteFenPplan_Action()
{
    if (entryEnabled("WinTteFenPplan"))
        Fncts::TteFenPplan();
    return true;
}

bool AppCommands::WinFermer_Action()
{
    if (!entryEnabled("WinFermer"))
        return true;
    const QString front = App::get().NomFenetrFront;
    // With no front window recorded there is nothing to close: beep once and report a self-check
    // message.
    if (front.isEmpty()) {
        Fncts::BeepNbT(1);
        Fncts::DevCheckMessage(QStringLiteral("FicherFermer, Close which window?"));
        return true;
    }
    // A record naming a tool window that is not open is stale: the main window is the one in front.
    MngFenetr(closeTarget(front, toolWindowsOpen(), winIcDossShown()), false);
    return true;
}

bool AppCommands::WinProgMenu_Action()
{
    if (!entryEnabled("WinProgMenu"))
        return true;
    const ToolWindowHooks* panel = toolHooks(QStringLiteral("WinIcDoss"));
    // A visible panel is brought forward first, so the main window, shown last, ends up in front
    // of it.
    if (panel && panel->isVisible && panel->isVisible() && panel->show)
        panel->show();
    showWindow(WinMain::get());
    return true;
}

bool AppCommands::WinClDossMenu_Action()
{
    if (entryEnabled("WinClDossMenu"))
        showToolWindow(QStringLiteral("WinClDoss"));
    return true;
}

bool AppCommands::WinAlDossMenu_Action()
{
    if (entryEnabled("WinAlDossMenu"))
        showToolWindow(QStringLiteral("WinAlDoss"));
    return true;
}

bool AppCommands::WinBtmodMenu_Action()
{
    if (entryEnabled("WinBtmodMenu"))
        showToolWindow(QStringLiteral("WinBtmod"));
    return true;
}

bool AppCommands::WinFnctsMenu_Action()
{
    if (entryEnabled("WinFnctsMenu"))
        showToolWindow(QStringLiteral("WinFncts"));
    return true;
}

void addToolWindowEnableHook(const QString& windowName, QObject* owner, std::function<void()> apply)
{
    // The panel's hook always runs. The other tool windows' hooks run only while their switch is
    // selected, so a closed window is never touched.
    const bool always = windowName == QLatin1String("WinIcDoss");
    App::get().addEnableHook(owner, [windowName, always, apply = std::move(apply)] {
        if (always || switchSelected(windowName))
            apply();
    });
}

} // namespace Shell
