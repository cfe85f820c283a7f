// The menu bar as built (menus, entries, texts, shortcuts), its enabling from the live busy state before a
// menu opens and before a shortcut is matched, the Window menu's check marks and close command, and what
// every command reaches: its routine, a placeholder, or nothing while its entry is disabled.

#include "AppCommands.h"
#include "ComposedTexts.h"
#include "Localisation.h"
#include "MenuDesign.h"
#include "SegmentedButton.h"
#include "ShellTestSupport.h"
#include "TempTree.h"
#include "UpdateCheck.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace Shell;
using ShellTests::checkedWindowEntries;
using TestSupport::fakes;

namespace {

using Handler = bool (*)();

struct Recorder
{
    // One string per routine reached, in the order reached; the strings are the ones the
    // addCommandRows rows expect.
    QStringList calls;

    // Every routine a command may reach records itself.
    void plugIn()
    {
        // hooks() is taken by reference, so each assignment below replaces the shared hook the
        // commands call.
        Hooks& h = hooks();
        // The item's display path follows the "addFich " prefix, so the recorded string also
        // carries whatever item the command passed.
        h.ActButtAddFich = [this](const Platform::FileItem& s) { calls << "addFich " + s.displayPath(); };
        h.ActButtAddDoss = [this](const Platform::FileItem& s) { calls << "addDoss " + s.displayPath(); };
        h.ActButtTraiter = [this] { calls << "traiter"; };
        h.Arreter = [this] { calls << "arreter"; };
        h.EltsSelCopy = [this] { calls << "selCopy"; };
        h.EltsSelSupp = [this] { calls << "selSupp"; };
        // One hook serves both selection commands; the flag picks the text, which is why the alias
        // and link rows expect "selAlias" and "selLink".
        h.EltsSelAlias = [this](bool alias) { calls << (alias ? "selAlias" : "selLink"); };
        h.InvVisSelElts = [this] { calls << "invVis"; };
        // The command is recorded as its enum's integer value, so the rows "single 0" to "single
        // 9" pin down which SingleItemCommand each per-item command passes.
        h.singleItem = [this](SingleItemCommand c) { calls << "single " + QString::number(int(c)); };
        h.showPreferences = [this] { calls << "prefs"; };
        // Each of the five tool-window names gets a show recorder, a close recorder and a
        // visibility check that answers true; mainWindowEntryBringsThePanelAlong later swaps
        // WinIcDoss's visibility check for one answering false.
        for (const char* name : {"WinIcDoss", "WinClDoss", "WinAlDoss", "WinBtmod", "WinFncts"}) {
            // The name is copied into a local so that each lambda captures its own name by value
            // rather than the loop's pointer.
            const QString n = QLatin1String(name);
            h.toolWindows.insert(n,
                                 ToolWindowHooks{[this, n] { calls << "show " + n; },
                                                 [this, n] { calls << "close " + n; }, [] { return true; }});
        }
        // The About window hangs on App rather than on hooks(), which is why addCommandRows can
        // include or leave out its row separately.
        App::get().ShowAboutWindow = [this] { calls << "about"; };
    }
};

// Returns the object names of a menu's actions in menu order, separators included, since
// separators carry names such as "UntitledSeparator1".
QStringList actionNames(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out.append(a->objectName());
    return out;
}

} // namespace

// Registers the function-pointer type so that QTest data columns can hold command handlers.
Q_DECLARE_METATYPE(Handler)

class MenusTest : public QObject
{
    Q_OBJECT

    QList<int> exits;

private Q_SLOTS:
    // Binds every command once for the whole run, before any test; structure() checks that each
    // name in commandNames() ends up bound.
    void initTestCase() { AppCommands::bindAll(); }
    // Runs before every test: program state is reset and an exit request is captured into exits,
    // so no test carries state into the next.
    void init()
    {
        ShellTests::resetProgramState();
        exits.clear();
        App::get().ExitApplication = [this](int code) { exits.append(code); };
    }
    // Deletes the main window if a test built one, so the next test's WinMain::get() does not find
    // the previous test's window.
    void cleanup() { delete WinMain::instanceIfExists(); }

    // Checks the bar as installed on a window: the menus' names and marked titles, the shown
    // titles without markers, each menu's entries in order, and that a second window shares the
    // same actions.
    void structure()
    {
        QMainWindow window;
        MenuBar1::get().installOn(&window);
        QList<QMenu*> menus;
        // Each top-level action of the bar stands for one menu, reached through menu().
        for (const QAction* a : window.menuBar()->actions())
            menus.append(a->menu());
        QStringList titles, names;
        for (const QMenu* m : menus) {
            titles.append(m->title());
            names.append(m->objectName());
        }
        QCOMPARE(names, (QStringList{"FichMenu", "EditMenu", "Menu_WindowMenu", "AideMenu"}));
        // These marked titles are the ones the "French" row of mnemonics_data derives.
        QCOMPARE(titles, (QStringList{"&Fichier", "É&dition", "F&enêtre", "&Aide"}));
        // A mnemonic is no visible character: the titles read as they are written.
        QStringList shown;
        // iconText() gives the title without the "&" marker, as it appears on screen.
        for (const QAction* a : window.menuBar()->actions())
            shown.append(a->iconText());
        QCOMPARE(shown, (QStringList{"Fichier", "Édition", "Fenêtre", "Aide"}));
        // Order is compared exactly: inserting, removing or moving an entry or a separator here
        // changes the expected list.
        QCOMPARE(actionNames(menus.at(0)),
                 (QStringList{"FichierAddFich",       "FichierAddDoss",       "UntitledSeparator1",
                              "FichierTraiter",       "FichierStop",          "UntitledSeparator4",
                              "FichierCopiSelElts",   "FichierEffSelElts",    "FichierAliasSelElts",
                              "FichierS_LinkSelElts", "FichierInvVisSelElts", "UntitledSeparator3",
                              "FichierCopiFile",      "FichierCopiDoss",      "FichierEffFich",
                              "FichierEffDoss",       "FichierAliasFich",     "FichierAliasDoss",
                              "FichierS_LinkFich",    "FichierS_LinkDoss",    "FichierVisiblFile",
                              "FichierVisiblDoss",    "UntitledSeparator2",   "FichierQuitter"}));
        QCOMPARE(actionNames(menus.at(1)),
                 (QStringList{"EditUndo", "UntitledSeparator5", "EditCut", "EditCopy", "EditPaste",
                              "EditClear", "EditSelectAll", "UntitledSeparator", "ApplePrefs"}));
        QCOMPARE(actionNames(menus.at(2)),
                 (QStringList{"WinTteFenPplan", "WinFermer", "UntitledSeparator7", "WinProgMenu",
                              "WinClDossMenu", "WinAlDossMenu", "WinBtmodMenu", "WinFnctsMenu"}));
        QCOMPARE(actionNames(menus.at(3)), (QStringList{"AideAide", "UntitledSeparator0", "AppleApropos",
                                                        "AppleDon", "UntitledSeparator6", "AppleVMaJ"}));
        // A second window's bar holds the same actions: one entry, one enabled state everywhere.
        QMainWindow other;
        MenuBar1::get().installOn(&other);
        // This compares pointers: the first entry in the second bar is the very same QAction
        // object as in the first bar, not an equal copy.
        QCOMPARE(other.menuBar()->actions().at(0)->menu()->actions().at(0), menus.at(0)->actions().at(0));
        // Every command name has to be bound by bindAll(); the failure message names the first one
        // that is not.
        for (const QString& name : commandNames())
            QVERIFY2(MenuBar1::get().isBound(name), qPrintable(name));
    }

    // The titles' mnemonics: the first letter no title before took, A to Z before accented letters; a "&"
    // of a title stays a character.
    void mnemonics_data()
    {
        // Traced rules: "Fichier" takes F; "Édition" leaves the accented É for later and takes d;
        // "Fenêtre" finds F taken and takes e; "Aide" takes A. A literal "&" is doubled, so "R&D"
        // becomes "&R&&D" and "Rare", with R gone, becomes "R&are".
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("French") << QStringList{"Fichier", "Édition", "Fenêtre", "Aide"}
                                << QStringList{"&Fichier", "É&dition", "F&enêtre", "&Aide"};
        QTest::newRow("English") << QStringList{"File", "Edit", "Window", "Help"}
                                 << QStringList{"&File", "&Edit", "&Window", "&Help"};
        QTest::newRow("an ampersand in a title")
            << QStringList{"R&D", "Rare"} << QStringList{"&R&&D", "R&are"};
        // For "Éa", a is taken through A (case does not count) and no other A–Z letter is free, so
        // the accented É gets the marker.
        QTest::newRow("only accented letters free") << QStringList{"Ab", "Éa"} << QStringList{"&Ab", "&Éa"};
        // "ab" finds both letters taken by "Ab" and "Ba", and "1" has no letter, so both stay
        // unmarked.
        QTest::newRow("no letter left")
            << QStringList{"Ab", "Ba", "ab", "1"} << QStringList{"&Ab", "&Ba", "ab", "1"};
        QTest::newRow("case does not count") << QStringList{"ab", "AC"} << QStringList{"&ab", "A&C"};
    }
    void mnemonics()
    {
        QFETCH(QStringList, titles);
        QFETCH(QStringList, shown);
        // menuBarTitles maps the plain titles, in order, to titles carrying their mnemonic
        // markers.
        QCOMPARE(menuBarTitles(titles), shown);
    }

    // From the keyboard, through the real window: Alt and a title's letter open its menu, F10 the first
    // one; the menu shows what it holds, enabled as it would be at a click.
    void menusOpenFromTheKeyboard_data()
    {
        // Each Alt row uses the letter its title got in the French marking; F10 has no modifier
        // and opens the first menu.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << QStringLiteral("FichMenu");
        QTest::newRow("Alt+D") << int(Qt::Key_D) << int(Qt::AltModifier) << QStringLiteral("EditMenu");
        QTest::newRow("Alt+E") << int(Qt::Key_E) << int(Qt::AltModifier) << QStringLiteral("Menu_WindowMenu");
        QTest::newRow("Alt+A") << int(Qt::Key_A) << int(Qt::AltModifier) << QStringLiteral("AideMenu");
        QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << QStringLiteral("FichMenu");
    }
    void menusOpenFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, menu);
        // A focused text field stands in for ordinary window content, so the test also shows that
        // the key opens a menu instead of typing into the field.
        QMainWindow window;
        MenuBar1::get().installOn(&window);
        auto* field = new QLineEdit(&window);
        window.setCentralWidget(field);
        window.show();
        // The key click only reaches the bar once the window is really active, hence the
        // activation followed by the wait.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        // The spy starts after setup, so it counts only the preparation the key triggers; the
        // check below requires exactly one per opening.
        QSignalSpy prepared(&MenuBar1::get(), &MenuBar1::aboutToBeUsed);
        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The opened menu is found by object name among the window's descendants.
        auto* opened = window.findChild<QMenu*>(menu);
        QVERIFY(opened);
        // QTRY_VERIFY polls, because the popup may become visible only after the event loop has
        // run.
        QTRY_VERIFY(opened->isVisible());
        QCOMPARE(window.menuBar()->activeAction(), opened->menuAction());
        QCOMPARE(prepared.size(), 1);
        // The letter must not reach the field: the key press went to the bar.
        QVERIFY(field->text().isEmpty());
        // Hides the popup before the window goes out of scope at the end of the test.
        opened->hide();
    }

    void entries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<int>("role");
        // Rows with no special platform role use NoRole; the role column holds the
        // QAction::MenuRole value as an int.
        const int none = QAction::NoRole;
        QTest::newRow("add file") << "FichierAddFich"
                                  << "Ajouter Fichier…" << QKeySequence("Ctrl+O") << none;
        QTest::newRow("add folder") << "FichierAddDoss"
                                    << "Ajouter Dossier…" << QKeySequence("Ctrl+Shift+O") << none;
        QTest::newRow("process") << "FichierTraiter"
                                 << "Traiter" << QKeySequence("Ctrl+R") << none;
        QTest::newRow("stop") << "FichierStop"
                              << "Arrêter" << QKeySequence("Ctrl+.") << none;
        QTest::newRow("copy selected") << "FichierCopiSelElts"
                                       << "Copier les éléments sélectionnés…" << QKeySequence() << none;
        QTest::newRow("quit") << "FichierQuitter"
                              << "&Quit" << QKeySequence("Ctrl+Q") << int(QAction::QuitRole);
        QTest::newRow("undo") << "EditUndo"
                              << "&Undo" << QKeySequence("Ctrl+Z") << none;
        QTest::newRow("cut") << "EditCut"
                             << "Couper" << QKeySequence("Ctrl+X") << none;
        QTest::newRow("copy") << "EditCopy"
                              << "Copier" << QKeySequence("Ctrl+C") << none;
        QTest::newRow("paste") << "EditPaste"
                               << "Coller" << QKeySequence("Ctrl+V") << none;
        QTest::newRow("clear") << "EditClear"
                               << "Effacer" << QKeySequence() << none;
        QTest::newRow("select all") << "EditSelectAll"
                                    << "Tout sélectionner" << QKeySequence("Ctrl+A") << none;
        QTest::newRow("preferences") << "ApplePrefs"
                                     << "Préférences…" << QKeySequence("Ctrl+,")
                                     << int(QAction::PreferencesRole);
        QTest::newRow("all to front") << "WinTteFenPplan"
                                      << "Tout ramener au premier plan" << QKeySequence() << none;
        QTest::newRow("close") << "WinFermer"
                               << "Fermer" << QKeySequence("Ctrl+W") << none;
        QTest::newRow("main window") << "WinProgMenu"
                                     << "Vorthanel" << QKeySequence() << none;
        QTest::newRow("clean-up") << "WinClDossMenu"
                                  << "Nettoyer dossiers" << QKeySequence() << none;
        QTest::newRow("alias") << "WinAlDossMenu"
                               << "Mém/Rest Alias" << QKeySequence() << none;
        QTest::newRow("permissions") << "WinBtmodMenu"
                                     << "DirUdavi" << QKeySequence() << none;
        QTest::newRow("other functions") << "WinFnctsMenu"
                                         << "Autres fonctions" << QKeySequence() << none;
        QTest::newRow("help") << "AideAide"
                              << "Aide Vorthanel" << QKeySequence(Qt::CTRL | Qt::Key_Question) << none;
        QTest::newRow("about") << "AppleApropos"
                               << "À propos de Vorthanel" << QKeySequence() << int(QAction::AboutRole);
        QTest::newRow("donation") << "AppleDon"
                                  << "Faire un don…" << QKeySequence()
                                  << int(QAction::ApplicationSpecificRole);
        QTest::newRow("update") << "AppleVMaJ"
                                << "Vérifier les mises à jour…" << QKeySequence()
                                << int(QAction::ApplicationSpecificRole);
    }
    void entries()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        QFETCH(int, role);
        const QAction* a = MenuBar1::get().entry(name);
        QVERIFY(a);
        QCOMPARE(a->text(), text);
        QCOMPARE(a->shortcut(), shortcut);
        QCOMPARE(int(a->menuRole()), role);
        // Only names that begin with "Win" and end with "Menu" are checkable, that is, the window
        // entries that can carry a mark; WinTteFenPplan and WinFermer are not.
        QCOMPARE(a->isCheckable(),
                 name.startsWith(QLatin1String("Win")) && name.endsWith(QLatin1String("Menu")));
    }

    // Enabling depends on which jobs run and which tool windows are open; the clean-up job is
    // asked about only while its window's switch is on.
    void liveStateReadsOnlyOpenToolWindows()
    {
        WinMain* w = WinMain::get();
        int cleanUpAsked = 0;
        // Counts how often the clean-up window is asked whether its job runs, and answers that it
        // does.
        App::get().NettoiEnCours = [&cleanUpAsked] {
            ++cleanUpAsked;
            return true;
        };
        // Reads an entry's current enabled state by name; an unknown name would dereference a null
        // pointer here.
        auto enabled = [](const char* name) {
            return MenuBar1::get().entry(QLatin1String(name))->isEnabled();
        };

        // A pass runs; the clean-up window is closed: it is not asked, and it is not offered.
        App::get().TraitEnCours = true;
        // Recomputes every entry's enabled state from the live state, as when the menu bar is
        // selected.
        AppCommands::Event_MenuBarSelected();
        QCOMPARE(cleanUpAsked, 0);
        QVERIFY(enabled("FichierStop"));
        QVERIFY(!enabled("WinClDossMenu"));
        QVERIFY(!enabled("FichierTraiter"));

        // Its window open: it may be brought forward during the pass.
        w->SegButtWinClDoss->setSegmentSelected(true);
        // With the clean-up switch on, the same pass leaves its Window entry enabled.
        AppCommands::Event_MenuBarSelected();
        QVERIFY(enabled("WinClDossMenu"));

        // Only its own job runs: no Stop, the Window entries stay.
        App::get().TraitEnCours = false;
        // No pass runs but the clean-up job does: the clean-up window is now asked, Stop goes off
        // because it acts only for the main window's job, WinFermer and the open clean-up window's
        // entry stay enabled, and the closed alias window's entry stays disabled.
        AppCommands::Event_MenuBarSelected();
        QVERIFY(cleanUpAsked > 0);
        QVERIFY(!enabled("FichierStop"));
        QVERIFY(enabled("WinFermer"));
        QVERIFY(enabled("WinClDossMenu"));
        QVERIFY(!enabled("WinAlDossMenu"));
    }

    // Shortcuts recompute enabling at the moment they are matched, not when it was last computed.
    // Both hooks below bump the same counter, so only the number of runs is checked.
    void shortcutsFollowTheBusyStateOfTheMoment()
    {
        QMainWindow window;
        MenuBar1::get().installOn(&window);
        auto* field = new QLineEdit(&window);
        window.setCentralWidget(field);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        int runs = 0;
        // Traiter and Arreter both increment runs; the counter alone shows whether a shortcut got
        // through.
        hooks().ActButtTraiter = [&runs] { ++runs; };
        hooks().Arreter = [&runs] { ++runs; };
        QAction* traiter = MenuBar1::get().entry(QStringLiteral("FichierTraiter"));

        // The entries were enabled when last computed; a job has started since.
        Fncts::DrapMenu = true;
        // With DrapMenu true the entries are computed as idle, so Traiter comes out enabled.
        AppCommands::Event_MenuBarSelected();
        QVERIFY(traiter->isEnabled());
        Fncts::DrapMenu = false;
        // DrapMenu is now false but nothing recomputed yet: Ctrl+R must not run, and the entry is
        // found disabled afterwards, which shows the recomputation happened before the shortcut
        // was matched.
        QTest::keyClick(field, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(runs, 0);
        QVERIFY(!traiter->isEnabled());

        // And the other way round: idle again, the stale disabled entry runs.
        Fncts::DrapMenu = true;
        // The entry is still disabled from the last computation, yet Ctrl+R runs, because the
        // state is taken fresh: runs goes from 0 to 1.
        QTest::keyClick(field, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(runs, 1);

        // Stop acts only while the main window's job runs.
        QTest::keyClick(field, Qt::Key_Period, Qt::ControlModifier);
        QCOMPARE(runs, 1);
        Fncts::DrapMenu = false;
        App::get().TraitEnCours = true;
        // A pass of the main window runs: Ctrl+. reaches Arreter and runs becomes 2.
        QTest::keyClick(field, Qt::Key_Period, Qt::ControlModifier);
        QCOMPARE(runs, 2);

        // Opening a menu recomputes too.
        App::get().TraitEnCours = false;
        Fncts::DrapMenu = true;
        // Emitting aboutToShow directly stands in for opening the File menu and has to recompute
        // the entries in the same way.
        Q_EMIT window.menuBar()->findChild<QMenu*>(QStringLiteral("FichMenu"))->aboutToShow();
        QVERIFY(traiter->isEnabled());
        QVERIFY(!MenuBar1::get().entry(QStringLiteral("FichierStop"))->isEnabled());

        // The editing shortcuts stay the text field's.
        field->setText(QStringLiteral("abc"));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(field->text(), QString());
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("abc"));
    }

    // The one menu bar serves whatever ordinary window is in front: a tool window without a bar of its
    // own takes the commands' shortcuts, under the same enabling; a modal window takes none.
    void shortcutsWorkFromEveryOrdinaryWindow()
    {
        // The clean-up switch is on and the front record names its window, so Ctrl+W has that tool
        // window to close.
        Recorder r;
        r.plugIn();
        WinMain::get()->SegButtWinClDoss->setSegmentSelected(true);
        App::get().NomFenetrFront = QStringLiteral("WinClDoss");
        // Quit reaches no hook of the Recorder, so its reaching is counted on the action's
        // triggered signal.
        QSignalSpy quit(MenuBar1::get().entry(QStringLiteral("FichierQuitter")), &QAction::triggered);
        // A plain widget with no menu bar of its own plays the tool window that must still take
        // the commands' shortcuts.
        QWidget tool;
        auto* field = new QLineEdit(&tool);
        field->setGeometry(20, 14, 200, 24);
        tool.show();
        tool.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tool));
        QVERIFY(!tool.findChild<QMenuBar*>());
        // The field keeps its exact place, so no bar has been inserted into the tool window above
        // its content.
        QCOMPARE(field->geometry(), QRect(20, 14, 200, 24));

        Fncts::DrapMenu = true;
        // Ctrl+R records "traiter", Ctrl+W records "close WinClDoss", and Ctrl+Q fires Quit once.
        QTest::keyClick(field, Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(r.calls, (QStringList{"traiter", "close WinClDoss"}));
        QCOMPARE(quit.size(), 1);

        // Disabled in the menu, disabled through its shortcut.
        Fncts::DrapMenu = false;
        // Enabling still applies: with DrapMenu false, Ctrl+R adds no third call.
        QTest::keyClick(field, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(r.calls.size(), 2);

        Fncts::DrapMenu = true;
        // A modal dialog is active: neither Ctrl+R nor Ctrl+Q may reach a command, so both counts
        // stay where they were.
        QDialog modal;
        modal.setModal(true);
        auto* answer = new QLineEdit(&modal);
        modal.show();
        modal.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&modal));
        QTest::keyClick(answer, Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(answer, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(r.calls.size(), 2);
        QCOMPARE(quit.size(), 1);
    }

    // The editing entries act on the focused field, and their enabled state follows the field's
    // selection and read-only flag.
    void editingEntriesActOnTheFocusedField()
    {
        QMainWindow window;
        MenuBar1::get().installOn(&window);
        auto* field = new QLineEdit(QStringLiteral("hello"), &window);
        window.setCentralWidget(field);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        // Selects "he" out of "hello", so Clear is offered and removes exactly those two
        // characters, leaving "llo".
        field->setSelection(0, 2);
        MenuBar1::get().prepareForUse();
        QVERIFY(MenuBar1::get().entry(QStringLiteral("EditClear"))->isEnabled());
        MenuBar1::get().entry(QStringLiteral("EditClear"))->trigger();
        QCOMPARE(field->text(), QStringLiteral("llo"));
        // Nothing selected: nothing to clear.
        MenuBar1::get().prepareForUse();
        QVERIFY(!MenuBar1::get().entry(QStringLiteral("EditClear"))->isEnabled());
        // A read-only field with a selection can be copied from but not cut.
        field->setReadOnly(true);
        field->selectAll();
        MenuBar1::get().prepareForUse();
        QVERIFY(!MenuBar1::get().entry(QStringLiteral("EditCut"))->isEnabled());
        QVERIFY(MenuBar1::get().entry(QStringLiteral("EditCopy"))->isEnabled());
    }

    void disabledCommandsDoNothing_data()
    {
        QTest::addColumn<Handler>("handler");
        // Every command's handler, keyed by its entry name, which also serves as the row tag; the
        // Edit entries and Quit are not in this list.
        const std::pair<const char*, Handler> all[] = {
            {"AppleApropos", AppCommands::AppleApropos_Action},
            {"AideAide", AppCommands::AideAide_Action},
            {"AppleVMaJ", AppCommands::AppleVMaJ_Action},
            {"FichierAddFich", AppCommands::FichierAddFich_Action},
            {"FichierStop", AppCommands::FichierStop_Action},
            {"FichierTraiter", AppCommands::FichierTraiter_Action},
            {"FichierAddDoss", AppCommands::FichierAddDoss_Action},
            {"ApplePrefs", AppCommands::ApplePrefs_Action},
            {"AppleDon", AppCommands::AppleDon_Action},
            {"FichierCopiDoss", AppCommands::FichierCopiDoss_Action},
            {"FichierCopiFile", AppCommands::FichierCopiFile_Action},
            {"FichierEffFich", AppCommands::FichierEffFich_Action},
            {"FichierEffDoss", AppCommands::FichierEffDoss_Action},
            {"FichierAliasDoss", AppCommands::FichierAliasDoss_Action},
            {"FichierAliasFich", AppCommands::FichierAliasFich_Action},
            {"FichierS_LinkDoss", AppCommands::FichierS_LinkDoss_Action},
            {"FichierS_LinkFich", AppCommands::FichierS_LinkFich_Action},
            {"FichierAliasSelElts", AppCommands::FichierAliasSelElts_Action},
            {"FichierCopiSelElts", AppCommands::FichierCopiSelElts_Action},
            {"FichierEffSelElts", AppCommands::FichierEffSelElts_Action},
            {"FichierS_LinkSelElts", AppCommands::FichierS_LinkSelElts_Action},
            {"FichierVisiblFile", AppCommands::FichierVisiblFile_Action},
            {"FichierVisiblDoss", AppCommands::FichierVisiblDoss_Action},
            {"WinProgMenu", AppCommands::WinProgMenu_Action},
            {"WinClDossMenu", AppCommands::WinClDossMenu_Action},
            {"FichierInvVisSelElts", AppCommands::FichierInvVisSelElts_Action},
            {"WinTteFenPplan", AppCommands::WinTteFenPplan_Action},
            {"WinAlDossMenu", AppCommands::WinAlDossMenu_Action},
            {"WinBtmodMenu", AppCommands::WinBtmodMenu_Action},
            {"WinFermer", AppCommands::WinFermer_Action},
            {"WinFnctsMenu", AppCommands::WinFnctsMenu_Action},
        };
        for (const auto& [name, handler] : all)
            QTest::newRow(name) << handler;
    }
    void disabledCommandsDoNothing()
    {
        // With every command disabled, each handler still returns true yet reaches no routine, no
        // beep, no dialog, no URL, no donation record, and leaves the main window hidden.
        QFETCH(Handler, handler);
        Recorder r;
        r.plugIn();
        WinMain* w = WinMain::get();
        App::get().NomFenetrFront = QStringLiteral("WinMain");
        ShellTests::enableCommands(false);

        QVERIFY(handler());

        QVERIFY(r.calls.isEmpty());
        QCOMPARE(fakes().sounds.beeps, 0);
        QVERIFY(fakes().dialogs.messages.isEmpty());
        QVERIFY(fakes().desktop.openedUrls.isEmpty());
        QVERIFY(!App::get().DejaDonne);
        QVERIFY(!w->isVisible());
    }

private:
    // The commands that reach a routine of another part of the program (the About window is the shell's own).
    static void addCommandRows(bool withAbout)
    {
        QTest::addColumn<Handler>("handler");
        QTest::addColumn<QString>("call");
        QTest::newRow("add file") << Handler(AppCommands::FichierAddFich_Action) << "addFich ";
        QTest::newRow("add folder") << Handler(AppCommands::FichierAddDoss_Action) << "addDoss ";
        QTest::newRow("process") << Handler(AppCommands::FichierTraiter_Action) << "traiter";
        QTest::newRow("stop") << Handler(AppCommands::FichierStop_Action) << "arreter";
        QTest::newRow("copy selected") << Handler(AppCommands::FichierCopiSelElts_Action) << "selCopy";
        QTest::newRow("delete selected") << Handler(AppCommands::FichierEffSelElts_Action) << "selSupp";
        QTest::newRow("alias of selected") << Handler(AppCommands::FichierAliasSelElts_Action) << "selAlias";
        QTest::newRow("link of selected") << Handler(AppCommands::FichierS_LinkSelElts_Action) << "selLink";
        QTest::newRow("visibility of selected")
            << Handler(AppCommands::FichierInvVisSelElts_Action) << "invVis";
        // The number after "single" is the SingleItemCommand value this command passes, counting 0
        // to 9 in menu order from copy a file to visibility of a folder.
        QTest::newRow("copy a file") << Handler(AppCommands::FichierCopiFile_Action) << "single 0";
        QTest::newRow("copy a folder") << Handler(AppCommands::FichierCopiDoss_Action) << "single 1";
        QTest::newRow("delete a file") << Handler(AppCommands::FichierEffFich_Action) << "single 2";
        QTest::newRow("delete a folder") << Handler(AppCommands::FichierEffDoss_Action) << "single 3";
        QTest::newRow("alias of a file") << Handler(AppCommands::FichierAliasFich_Action) << "single 4";
        QTest::newRow("alias of a folder") << Handler(AppCommands::FichierAliasDoss_Action) << "single 5";
        QTest::newRow("link of a file") << Handler(AppCommands::FichierS_LinkFich_Action) << "single 6";
        QTest::newRow("link of a folder") << Handler(AppCommands::FichierS_LinkDoss_Action) << "single 7";
        QTest::newRow("visibility of a file") << Handler(AppCommands::FichierVisiblFile_Action) << "single 8";
        QTest::newRow("visibility of a folder")
            << Handler(AppCommands::FichierVisiblDoss_Action) << "single 9";
        QTest::newRow("preferences") << Handler(AppCommands::ApplePrefs_Action) << "prefs";
        if (withAbout)
            QTest::newRow("about") << Handler(AppCommands::AppleApropos_Action) << "about";
        QTest::newRow("clean-up window") << Handler(AppCommands::WinClDossMenu_Action) << "show WinClDoss";
        QTest::newRow("alias window") << Handler(AppCommands::WinAlDossMenu_Action) << "show WinAlDoss";
        QTest::newRow("permissions window") << Handler(AppCommands::WinBtmodMenu_Action) << "show WinBtmod";
        QTest::newRow("other functions window")
            << Handler(AppCommands::WinFnctsMenu_Action) << "show WinFncts";
    }
private Q_SLOTS:
    void commandsReachTheirRoutines_data() { addCommandRows(true); }
    // With a Recorder plugged in and commands enabled, each command reaches exactly its own
    // routine once and does not beep.
    void commandsReachTheirRoutines()
    {
        QFETCH(Handler, handler);
        QFETCH(QString, call);
        Recorder r;
        r.plugIn();
        ShellTests::enableCommands(true);
        QVERIFY(handler());
        QCOMPARE(r.calls, QStringList{call});
        QCOMPARE(fakes().sounds.beeps, 0);
    }

    void placeholdersBeep_data() { addCommandRows(false); }
    // No Recorder is plugged in, so each command finds only the reset hooks: it must beep exactly
    // once and leave no developer-check message.
    void placeholdersBeep()
    {
        QFETCH(Handler, handler);
        WinMain* w = WinMain::get();
        // All four tool switches start on, so the count below can show which one a command turned
        // off.
        for (SegmentedButton* s :
             {w->SegButtWinClDoss, w->SegButtWinAlDoss, w->SegButtWinBtmod, w->SegButtWinFncts})
            s->setSegmentSelected(true);
        ShellTests::enableCommands(true);
        QVERIFY(handler());
        QCOMPARE(fakes().sounds.beeps, 1);
        QVERIFY(fakes().devCheck.messages.isEmpty());
        // A tool window that cannot open is not recorded as open.
        const ToolWindowsOpen open = AppCommands::toolWindowsOpen();
        // Counts the tool windows still recorded as open after the command ran.
        const int stillOn = int(open.clDoss) + int(open.alDoss) + int(open.btmod) + int(open.fncts);
        // Rows whose tag ends in " window" are the four tool-window commands; the window one of
        // them tries to open cannot open and is dropped, leaving 3, while every other row leaves
        // all 4.
        QCOMPARE(stillOn,
                 QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String(" window")) ? 3 : 4);
    }

    // Clicking a tool window's switch opens or closes that window through the shell's hooks, and
    // springs back with a beep while no hook is plugged in.
    void switchesOpenAndCloseThroughTheShell()
    {
        WinMain* w = WinMain::get();
        w->show();
        // Not built yet: the switch springs back with a beep.
        QTest::mouseClick(w->SegButtWinAlDoss->segment(), Qt::LeftButton);
        QVERIFY(!w->SegButtWinAlDoss->segmentSelected());
        QCOMPARE(fakes().sounds.beeps, 1);

        Recorder r;
        r.plugIn();
        // With hooks plugged in, the first click shows the alias window and the second closes it.
        QTest::mouseClick(w->SegButtWinAlDoss->segment(), Qt::LeftButton);
        QTest::mouseClick(w->SegButtWinAlDoss->segment(), Qt::LeftButton);
        QCOMPARE(r.calls, (QStringList{"show WinAlDoss", "close WinAlDoss"}));
    }

    void windowMarks_data()
    {
        // front is the recorded front-window name, switchOn sets both the Functions and
        // folder-window switches, checked is the single Window entry expected to be marked, and
        // mainShown is whether the main window ends up visible.
        QTest::addColumn<QString>("front");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<bool>("mainShown");
        QTest::newRow("main window") << "WinMain" << false << "WinProgMenu" << false;
        // The front tool window is open, so its own entry gets the mark and nothing is brought
        // forward.
        QTest::newRow("open tool window, nothing moves") << "WinFncts" << true << "WinFnctsMenu" << false;
        // The record names a tool window that is no longer open, so the mark falls back to the
        // main window's entry and the main window is shown.
        QTest::newRow("tool window no longer open") << "WinFncts" << false << "WinProgMenu" << true;
        // The folder-window panel has no Window entry of its own: it marks the main window's
        // entry, and shows the main window only while hidden.
        QTest::newRow("folder-window panel, nothing moves") << "WinIcDoss" << true << "WinProgMenu" << false;
        QTest::newRow("folder-window panel hidden") << "WinIcDoss" << false << "WinProgMenu" << true;
        QTest::newRow("nothing recorded") << "" << false << "WinProgMenu" << true;
    }
    void windowMarks()
    {
        QFETCH(QString, front);
        QFETCH(bool, switchOn);
        QFETCH(QString, checked);
        QFETCH(bool, mainShown);
        WinMain* w = WinMain::get();
        w->SegButtWinFncts->setSegmentSelected(switchOn);
        w->SegButtWinIcDoss->setSegmentSelected(switchOn);
        // Both flags true mean the opening has finished and the program is idle, so the marks are
        // recomputed.
        Fncts::AinitProg = true;
        Fncts::DrapMenu = true;
        App::get().NomFenetrFront = front;
        AppCommands::Event_MenuBarSelected();
        QCOMPARE(checkedWindowEntries(), QStringList{checked});
        QCOMPARE(w->isVisible(), mainShown);

        // Before the opening has finished (and during the quit), the marks are left as they are.
        Fncts::AinitProg = false;
        Fncts::DrapMenu = false;
        App::get().NomFenetrFront = QStringLiteral("WinAlDoss");
        w->SegButtWinAlDoss->setSegmentSelected(true);
        AppCommands::Event_MenuBarSelected();
        QCOMPARE(checkedWindowEntries(), QStringList{checked});
        QVERIFY(!MenuBar1::get().entry(QStringLiteral("WinAlDossMenu"))->isEnabled());
    }

    // WinFermer closes the tool window the front record names while its switch is on, and that
    // includes the folder-window panel.
    void closeCommandActsOnTheFrontWindow()
    {
        WinMain* w = WinMain::get();
        w->show();
        Recorder r;
        r.plugIn();
        ShellTests::enableCommands(true);

        App::get().NomFenetrFront = QStringLiteral("WinBtmod");
        w->SegButtWinBtmod->setSegmentSelected(true);
        QVERIFY(AppCommands::WinFermer_Action());
        QCOMPARE(r.calls, QStringList{"close WinBtmod"});

        App::get().NomFenetrFront = QStringLiteral("WinIcDoss");
        w->SegButtWinIcDoss->setSegmentSelected(true);
        QVERIFY(AppCommands::WinFermer_Action());
        QCOMPARE(r.calls.last(), QStringLiteral("close WinIcDoss"));
    }

    // The front record is stale, so the command falls to the main window's closing rule, which
    // asks first because a pass runs.
    void closeCommandWithAStaleFrontWindowClosesTheMainWindow()
    {
        WinMain* w = WinMain::get();
        w->show();
        Recorder r;
        r.plugIn();
        ShellTests::enableCommands(true);
        // The record names a tool window that is not open; a pass runs, so the main window's closing rule
        // asks whether to stop it.
        App::get().NomFenetrFront = QStringLiteral("WinClDoss");
        App::get().TraitEnCours = true;
        // The fake dialog will answer with the action button; the answer must be queued before the
        // command shows its message.
        fakes().dialogs.answers.enqueue(Platform::DiagAction);

        QVERIFY(AppCommands::WinFermer_Action());

        // No tool window was closed; exactly one message, the pass-running text, was shown, and
        // after that answer the main window stays visible and DrapOkQuit stays false.
        QVERIFY(r.calls.isEmpty());
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_TraitEnCours());
        QVERIFY(w->isVisible());
        QVERIFY(!App::get().DrapOkQuit);
    }

    // With no front window recorded, the close command beeps once and reports a developer-check
    // message. An unknown name given to MngFenetr reports its own message without a beep.
    void closeCommandWithoutFrontWindowAndUnknownNames()
    {
        ShellTests::enableCommands(true);
        QVERIFY(AppCommands::WinFermer_Action());
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(fakes().devCheck.messages,
                 QStringList{"Error ! Please contact the authors.\nFicherFermer, Close which window?"});

        // Clears the counted beeps and messages, so the second half is checked on its own.
        fakes().reset();
        AppCommands::MngFenetr(QStringLiteral("WinExt"), true);
        QCOMPARE(fakes().sounds.beeps, 0);
        QCOMPARE(fakes().devCheck.messages,
                 QStringList{"Error ! Please contact the authors.\nMngFenetr, which Window ? : WinExt"});
    }

    // The main window's entry shows the main window and asks the folder-window panel to show while
    // that panel reports itself visible; when its visibility check answers false, no show call is
    // made.
    void mainWindowEntryBringsThePanelAlong()
    {
        WinMain* w = WinMain::get();
        Recorder r;
        r.plugIn();
        ShellTests::enableCommands(true);
        QVERIFY(AppCommands::WinProgMenu_Action());
        QCOMPARE(r.calls, QStringList{"show WinIcDoss"});
        QVERIFY(w->isVisible());

        r.calls.clear();
        // Replaces only the visibility check of the WinIcDoss hooks, keeping the recording show
        // and close.
        hooks().toolWindows[QStringLiteral("WinIcDoss")].isVisible = [] { return false; };
        QVERIFY(AppCommands::WinProgMenu_Action());
        QVERIFY(r.calls.isEmpty());
    }

    // EnableMenuBoutons runs each registered enable hook according to the tool switches: the
    // WinClDoss hook runs only once its switch is on, while the WinIcDoss hook runs here with no
    // switch set by the test.
    void toolWindowEnableHooksFollowTheSwitches()
    {
        WinMain* w = WinMain::get();
        QObject owner;
        QStringList applied;
        addToolWindowEnableHook(QStringLiteral("WinClDoss"), &owner, [&applied] { applied << "WinClDoss"; });
        addToolWindowEnableHook(QStringLiteral("WinIcDoss"), &owner, [&applied] { applied << "WinIcDoss"; });
        App::get().EnableMenuBoutons();
        QCOMPARE(applied, QStringList{"WinIcDoss"});
        w->SegButtWinClDoss->setSegmentSelected(true);
        applied.clear();
        App::get().EnableMenuBoutons();
        // Both hooks now run, WinClDoss's before WinIcDoss's.
        QCOMPARE(applied, (QStringList{"WinClDoss", "WinIcDoss"}));
    }

    // Shift and Option held together open the preferences folder on the desktop instead of the
    // preferences routine; a preferences folder that does not exist beeps and opens nothing;
    // either key held alone reaches the routine.
    void preferencesWithShiftAndOption()
    {
        TestSupport::TempTree t;
        Recorder r;
        r.plugIn();
        ShellTests::enableCommands(true);
        fakes().modifiers.held.shift = true;
        fakes().modifiers.held.option = true;
        Fncts::DossierPref = Platform::FileItem(t.folder("data"));
        QVERIFY(AppCommands::ApplePrefs_Action());
        // Exactly one URL, that of the preferences folder, was opened, and the preferences routine
        // was not called.
        QCOMPARE(fakes().desktop.openedUrls, QList<QUrl>{Fncts::DossierPref.url()});
        QVERIFY(r.calls.isEmpty());

        Fncts::DossierPref = Platform::FileItem(t.path("missing"));
        QVERIFY(AppCommands::ApplePrefs_Action());
        QCOMPARE(fakes().sounds.beeps, 1);
        // The missing folder beeps once and opens no second URL.
        QCOMPARE(fakes().desktop.openedUrls.size(), 1);

        // Shift alone, then Option alone: each run reaches the preferences routine, giving the two
        // "prefs" calls checked below.
        for (const bool shift : {true, false}) {
            fakes().modifiers.held.shift = shift;
            fakes().modifiers.held.option = !shift;
            QVERIFY(AppCommands::ApplePrefs_Action());
        }
        QCOMPARE(r.calls, (QStringList{"prefs", "prefs"}));
    }

    void helpDialog_data()
    {
        // answer is the button the fake dialog returns, calls the routines expected afterwards,
        // and beeps the expected beep count.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("beeps");
        QTest::newRow("Lire À propos") << int(Platform::DiagAction) << QStringList{"about"} << 0;
        QTest::newRow("Fermer") << int(Platform::DiagCancel) << QStringList{} << 0;
        // This build names no maker's host: the help page cannot open.
        QTest::newRow("FAQ") << int(Platform::DiagAlternate) << QStringList{} << 1;
    }
    void helpDialog()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, calls);
        QFETCH(int, beeps);
        // The rows assume no update host is built in; with one, the FAQ row would not beep, so the
        // whole test is skipped.
        if (!Fncts::updateHost().isEmpty())
            QSKIP("built with a maker's host");
        Recorder r;
        r.plugIn();
        ShellTests::enableCommands(true);
        // The answer is queued before the command, and the dialog it shows consumes it.
        fakes().dialogs.answers.enqueue(Platform::DiagBoxResult(answer));
        QVERIFY(AppCommands::AideAide_Action());
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        const Platform::MessageRequest& m = fakes().dialogs.messages.first();
        QCOMPARE(m.message, Localisation::helpMessage());
        // The captions are compared in the order action, cancel, alternate.
        QCOMPARE((QStringList{m.actionCaption, m.cancelCaption, m.alternateCaption}),
                 (QStringList{"Lire À propos", "Fermer", "FAQ"}));
        QCOMPARE(r.calls, calls);
        QCOMPARE(fakes().sounds.beeps, beeps);
        // No row opens any URL: the action button leads to the About routine, and the FAQ only
        // beeps.
        QVERIFY(fakes().desktop.openedUrls.isEmpty());
    }

    // Running the donation command records that a donation was given in DejaDonne, whatever
    // happens when the browser is asked to open its page.
    void donationIsRecordedWhateverTheBrowserDoes()
    {
        ShellTests::enableCommands(true);
        QVERIFY(AppCommands::AppleDon_Action());
        QVERIFY(App::get().DejaDonne);
    }
};

// Runs every test slot of one MenusTest with the given arguments and returns QTest's exit code.
int runMenusTests(int argc, char** argv)
{
    MenusTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_menus.moc"
