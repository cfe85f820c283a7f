// The folder-window panel and the refresh window in the real program: the panel opened from its switch
// in the main window, its rules between controls, its closing, a pass applying it to every folder row on
// real folders while it is open; the refresh window closing by itself with or without a report.

#include "App.h"
#include "AppCommands.h"
#include "BundleScripts.h"
#include "FileListModel.h"
#include "FinderWindowsPlugIn.h"
#include "FnctsState.h"
#include "IntakeController.h"
#include "Localisation.h"
#include "RadioGroup.h"
#include "RowMarks.h"
#include "SegmentedButton.h"
#include "TempTree.h"
#include "ViewProperties.h"
#include "WidgetTestMain.h"
#include "WinIcDoss.h"
#include "WinMain.h"
#include "WinMainFileList.h"
#include "WinMainRename.h"
#include "WinRafr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTimer>

#include <cerrno>
#include <sys/xattr.h>

using Platform::FileItem;
using TestSupport::fakes;
using TestSupport::TempTree;

namespace {

// Script set handed to Fncts::setFolderWindowScripts by the refresh test: manageFenetr always
// answers a single blank, and majIconesFenetres returns whatever answer holds, so each data row of
// refreshWindowClosesByItself chooses the report the refresh window receives.
class RefreshScript final : public Fncts::FolderWindowScripts
{
public:
    QString manageFenetr(const QStringList&) override { return QStringLiteral(" "); }
    QString majIconesFenetres(const QStringList&) override { return answer; }
    QString answer;
};

// The one main window, taken through WinMain::get(); every helper and test reaches the panel
// switch and the process button through it.
WinMain* window()
{
    return WinMain::get();
}

// Clicks the first push button found inside the segmented switch. Each press toggles the panel: it
// shows a hidden panel and hides a shown one, as openedFromItsSwitch checks.
void pressSwitch()
{
    window()->SegButtWinIcDoss->findChild<QPushButton*>()->click();
}

// Puts a file or folder on the list through the intake controller and waits up to 20 s for
// intakeEnded. The spy is made before the action, so a signal emitted while the action runs is
// still counted. A failed QVERIFY here returns from this helper only, and the calling test goes
// on.
void add(const QByteArray& path, bool folder)
{
    FileList::IntakeController& intake = FileList::WinMainFileList::instanceIfExists()->controller().intake();
    QSignalSpy ended(&intake, &FileList::IntakeController::intakeEnded);
    if (folder)
        intake.ActButtAddDoss(FileItem(path));
    else
        intake.ActButtAddFich(FileItem(path));
    QVERIFY(ended.wait(20000));
}

// Clicks the process button and waits up to 20 s for the rename pass to emit passEnded; a timeout
// returns false, so the caller's QVERIFY fails instead of hanging.
bool process()
{
    Rename::WinMainRename* rename = Rename::WinMainRename::instanceIfExists();
    QSignalSpy ended(rename, &Rename::WinMainRename::passEnded);
    window()->PushButtTraiter->click();
    return ended.wait(20000);
}

// lgetxattr with a null buffer and size 0 returns the value's size without reading it, so > 0
// means the folder carries a non-empty view-properties attribute; an absent one returns -1. The l
// form reads the item itself and never follows a link.
bool hasViewProperties(const QByteArray& path)
{
    return ::lgetxattr(path.constData(), FinderWindows::kViewPropertiesXattr, nullptr, 0) > 0;
}

} // namespace

class TstWinIcDoss : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once for the whole run: wires MngFenetr to the shell command and plugs in the
    // folder-window scripts. Tests that install their own scripts set nullptr and call
    // plugInFinderWindows again to put these back.
    void initTestCase()
    {
        App::get().MngFenetr = &Shell::AppCommands::MngFenetr;
        FinderWindows::plugInFinderWindows();
    }

    // Brings every test to the same start: fakes emptied, menus allowed, no stop request, no
    // dialog up, no pass or quit pending, options and list reset. AinitProg is lowered only around
    // ResetReglages and raised again before EnableMenuBoutons, which runs last so each control's
    // enabled state follows DrapMenu being true.
    void init()
    {
        fakes().reset();
        Fncts::DrapMenu = true;
        Fncts::ArretUrg = false;
        Fncts::DrapDiagBox = false;
        App& app = App::get();
        app.TraitEnCours = false;
        app.DrapOkQuit = false;
        app.Quitting = false;
        WinMain* w = window();
        w->show();
        Fncts::AinitProg = false;
        w->ResetReglages();
        w->MemButDelList = 0;
        w->MemButResReg = 0;
        w->ResetListe(true);
        Fncts::AinitProg = true;
        app.EnableMenuBoutons();
    }

    void openedFromItsSwitch()
    {
        // The panel already exists before its switch is pressed, because init's first
        // EnableMenuBoutons made it.
        WinIcDoss* panel = WinIcDoss::instanceIfExists();
        QVERIFY(panel); // made by the first enabling
        QVERIFY(!panel->isVisible());
        pressSwitch();
        QVERIFY(panel->isVisible());
        QVERIFY(window()->SegButtWinIcDoss->segmentSelected());
        QCOMPARE(panel->size(), QSize(488, 404));
        QCOMPARE(panel->windowTitle(), QStringLiteral("Icônes fenêtres"));
        QCOMPARE(
            panel->RadGrpPosTxt->items(),
            (QStringList{QStringLiteral("Laisser"), QStringLiteral("En bas"), QStringLiteral("À droite")}));
        // A user close hides it and turns its switch off; the choices stay.
        panel->RadGrpApIcon->setSelectedIndex(2);
        panel->close();
        QVERIFY(!panel->isVisible());
        QVERIFY(!window()->SegButtWinIcDoss->segmentSelected());
        pressSwitch();
        QVERIFY(panel->isVisible());
        // The choice made before the close survives it, both in the panel and in App's
        // KeptWinIcDoss copy, which holds it as a qint16.
        QCOMPARE(panel->RadGrpApIcon->SelectedIndex(), 2);
        QCOMPARE(App::get().KeptWinIcDoss.RadGrpApIcon, qint16(2));
        // A second press of the switch hides the panel again rather than leaving it shown.
        pressSwitch();
        QVERIFY(!panel->isVisible());
    }

    // Both selections are tried, so the check shows the relabel keeps whichever item was chosen,
    // not just item 0.
    void sliderRelabelsItsItem_data()
    {
        QTest::addColumn<int>("selected");
        QTest::newRow("item 1 selected") << 1;
        QTest::newRow("item 0 selected") << 0;
    }
    void sliderRelabelsItsItem()
    {
        QFETCH(int, selected);
        WinIcDoss* panel = WinIcDoss::get();
        panel->RadGrpTaillicon->setSelectedIndex(selected);
        // Moving the slider to 200 rewrites item 1's label to "200"; the selection in the group is
        // left as it was.
        panel->SliderTaillicon->setValue(200);
        QCOMPARE(panel->RadGrpTaillicon->items(),
                 (QStringList{QStringLiteral("Laisser"), QStringLiteral("200")}));
        QCOMPARE(panel->RadGrpTaillicon->SelectedIndex(), selected);
        // A reset of the options: the slider back to 32 before item 0.
        Fncts::AinitProg = false;
        // ResetReglages runs with AinitProg down, as in init, and puts item 1's label back to "32"
        // and the selection on item 0 whatever it was.
        window()->ResetReglages();
        Fncts::AinitProg = true;
        QCOMPARE(panel->RadGrpTaillicon->items(),
                 (QStringList{QStringLiteral("Laisser"), QStringLiteral("32")}));
        QCOMPARE(panel->RadGrpTaillicon->SelectedIndex(), 0);
    }

    void valueControlsFollowTheirItem()
    {
        WinIcDoss* panel = WinIcDoss::get();
        // Each rule pairs a radio group with the controls that hold its value: they are enabled
        // only while item 1 is chosen and disabled on item 0.
        const struct
        {
            RadioGroup* group;
            QList<QWidget*> controls;
        } rules[] = {{panel->RadGrpTaillTxt, {panel->PopupTaillTxt}},
                     {panel->RadGrpRang, {panel->PopupRang}},
                     {panel->RadGrpTaillicon, {panel->SliderTaillicon, panel->CheckBoxTicIgQDoss}}};
        for (const auto& rule : rules) {
            rule.group->item(1)->click();
            for (QWidget* c : rule.controls)
                QVERIFY(c->isEnabled());
            rule.group->item(0)->click();
            for (QWidget* c : rule.controls)
                QVERIFY(!c->isEnabled());
        }
        // Busy: every control waits, whatever its item.
        panel->RadGrpRang->item(1)->click();
        // With DrapMenu lowered, EnableMenuBoutons disables the group and its control even though
        // item 1 is still chosen.
        Fncts::DrapMenu = false;
        App::get().EnableMenuBoutons();
        QVERIFY(!panel->RadGrpRang->isEnabled());
        QVERIFY(!panel->PopupRang->isEnabled());
        Fncts::DrapMenu = true;
        App::get().EnableMenuBoutons();
        // Once menus are allowed again, PopupRang comes back because RadGrpRang is still on item
        // 1, while PopupTaillTxt stays off because the loop left its group on item 0.
        QVERIFY(panel->PopupRang->isEnabled());
        QVERIFY(!panel->PopupTaillTxt->isEnabled());
    }

    void closingWhileQuitting()
    {
        WinIcDoss* panel = WinIcDoss::get();
        pressSwitch();
        QVERIFY(panel->isVisible());
        App& app = App::get();
        // While quitting without DrapOkQuit, close is refused and the main window's quit timer is
        // started instead.
        app.Quitting = true;
        QVERIFY(!panel->close());
        QVERIFY(window()->TimerQuit->isActive());
        // The timer is stopped here so it does not run on into later tests.
        window()->TimerQuit->stop();
        // With DrapOkQuit raised the same close is accepted.
        app.DrapOkQuit = true;
        QVERIFY(panel->close());
        app.DrapOkQuit = false;
        app.Quitting = false;
        // The flags go back down and the switch is turned off by hand, so the next test starts
        // with the switch and the panel both off.
        window()->SegButtWinIcDoss->setSegmentSelected(false);
    }

    // The docking through the windows' own move events: the panel follows the main window, keeps the
    // place the user gives it, and stays clear of the top of the display.
    void dockingFollowsRealMoves()
    {
        WinMain* w = window();
        // The main window is placed at (100, 100) first; QTRY_COMPARE waits until the window
        // system has delivered the move.
        w->setGeometry(QRect(QPoint(100, 100), w->size()));
        QTRY_COMPARE(w->geometry().topLeft(), QPoint(100, 100));
        pressSwitch();
        // Hides the panel on any way out of the test, including a failed QTRY, so later tests
        // start with it off.
        const auto closePanel = qScopeGuard([] {
            if (window()->SegButtWinIcDoss->segmentSelected())
                pressSwitch();
        });
        WinIcDoss* panel = WinIcDoss::instanceIfExists();
        QVERIFY(panel && panel->isVisible());
        const auto movePanel = [panel](QPoint to) { panel->setGeometry(QRect(to, panel->size())); };
        const auto moveMain = [w](QPoint by) { w->setGeometry(w->geometry().translated(by)); };

        // A place the user gives the panel is kept; moving the main window by (30, 20) then moves
        // the panel by the same amount: (300 + 30, 400 + 20) = (330, 420).
        movePanel(QPoint(300, 400));
        QTRY_COMPARE(panel->geometry().topLeft(), QPoint(300, 400));
        moveMain(QPoint(30, 20));
        QTRY_COMPARE(panel->geometry().topLeft(), QPoint(330, 420));

        // A panel put at y 65 is raised to 60, the lowest y the code allows; the next move of
        // (-10, 50) gives (330 - 10, 60 + 50) = (320, 110).
        movePanel(QPoint(330, 65));
        QTRY_COMPARE(panel->geometry().topLeft(), QPoint(330, 60));
        moveMain(QPoint(-10, 50));
        QTRY_COMPARE(panel->geometry().topLeft(), QPoint(320, 110));
    }

    void passAppliesItToFolderRowsWhileOpen()
    {
        TempTree t;
        // The view properties are written as user extended attributes, so the test is skipped
        // where the temporary tree cannot hold them.
        if (!t.supportsUserXattr())
            QSKIP("no user extended attributes here");
        // A folder, a folder nested in it, and a plain file, all three put on the list.
        const QByteArray a = t.folder("a");
        const QByteArray b = t.folder("a/b");
        const QByteArray f = t.file("a/f.txt");
        add(a, true);
        add(b, true);
        add(f, false);
        WinIcDoss* panel = WinIcDoss::get();
        // Item 2 of the text-position group is chosen, so the panel holds a choice other than item
        // 0.
        panel->RadGrpPosTxt->setSelectedIndex(2);

        // Closed: no folder gets anything.
        QVERIFY(process());
        QVERIFY(!hasViewProperties(a) && !hasViewProperties(b));

        // With the panel open the same pass writes the attribute on both folder rows, leaves the
        // file alone and shows no message.
        pressSwitch();
        QVERIFY(process());
        QVERIFY(hasViewProperties(a));
        QVERIFY(hasViewProperties(b));
        QVERIFY(!hasViewProperties(f));
        QVERIFY(fakes().dialogs.messages.isEmpty());
        // Closes the panel again so the next test starts with it hidden.
        pressSwitch();
    }

    void failingFolderStopsThePass()
    {
        TempTree t;
        const QByteArray a = t.folder("a");
        const QByteArray z = t.folder("z");
        add(a, true);
        add(z, true);
        // manageFenetr answers "refused" for any path ending in "/a" and a single blank for every
        // other one, counting its calls.
        struct Failing final : Fncts::FolderWindowScripts
        {
            QString manageFenetr(const QStringList& p) override
            {
                ++calls;
                return p.at(0).endsWith(QLatin1String("/a")) ? QStringLiteral("refused")
                                                             : QStringLiteral(" ");
            }
            QString majIconesFenetres(const QStringList&) override { return {}; }
            int calls = 0;
        } failing;
        Fncts::setFolderWindowScripts(&failing);
        pressSwitch();
        QVERIFY(process());
        pressSwitch();
        // The plugged-in scripts are put back before any check, so a failing check does not leave
        // these scripts in place for later tests.
        Fncts::setFolderWindowScripts(nullptr);
        FinderWindows::plugInFinderWindows();
        // The alert names the answer, and the stop request it raised ends the pass as stopped.
        QVERIFY(failing.calls >= 1);
        // The first message is the alert whose explanation quotes the refusal, and the last is the
        // cancelled-process message that ends the pass. Afterwards the stop request is cleared and
        // the menus are allowed again.
        QVERIFY(fakes().dialogs.messages.size() >= 2);
        QCOMPARE(fakes().dialogs.messages.first().explanation, QStringLiteral("'refused'"));
        QCOMPARE(fakes().dialogs.messages.last().message, Localisation::Txt_Process_annule());
        QVERIFY(!Fncts::ArretUrg);
        QVERIFY(Fncts::DrapMenu);
    }

    // An ordinary refusal (a full disk) fails that folder's row only: the others are written, no stop, no
    // message but the usual end one.
    void aFolderThatRefusesFailsItsRowOnly()
    {
        TempTree t;
        if (!t.supportsUserXattr())
            QSKIP("no user extended attributes here");
        const QByteArray a = t.folder("a");
        const QByteArray b = t.folder("b");
        const QByteArray c = t.folder("c");
        // Three folders, each put on the list and each one waited for.
        for (const QByteArray& f : {a, b, c})
            add(f, true);
        // Forwards to the real ViewPropertiesScripts except for the folder ending in "/b", whose
        // settings answer carries ENOSPC.
        struct FullDiskForB final : Fncts::FolderWindowScripts
        {
            QString manageFenetr(const QStringList& p) override { return real.manageFenetr(p); }
            Fncts::FolderSettingsAnswer applyFolderSettings(const QStringList& p) override
            {
                if (p.at(0).endsWith(QLatin1String("/b")))
                    return {ENOSPC, false, {}};
                return real.applyFolderSettings(p);
            }
            QString majIconesFenetres(const QStringList&) override { return {}; }
            FinderWindows::ViewPropertiesScripts real;
        } scripts;
        Fncts::setFolderWindowScripts(&scripts);
        // Puts the plugged-in scripts back on any way out of the test.
        const auto restore = qScopeGuard([] {
            Fncts::setFolderWindowScripts(nullptr);
            FinderWindows::plugInFinderWindows();
        });
        WinIcDoss::get()->RadGrpPosTxt->setSelectedIndex(2);
        pressSwitch();
        QVERIFY(process());
        pressSwitch();
        QVERIFY(hasViewProperties(a));
        QVERIFY(!hasViewProperties(b));
        QVERIFY(hasViewProperties(c));
        const FileList::FileListModel& model =
            FileList::WinMainFileList::instanceIfExists()->controller().model();
        // Only b's row carries the problem state in the state column; the other two rows do not.
        QCOMPARE(model.rows(), 3);
        for (int r = 0; r < 3; ++r) {
            const bool refused = model.elementOfRow(r).path() == b;
            QCOMPARE(model.cell(r, FileList::ColEtat) == Rename::EtatProbleme, refused);
        }
        // Exactly one message, the one saying some files were not processed, and no developer
        // check at all.
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_CertainsFichPasTraites());
        QVERIFY(fakes().devCheck.messages.isEmpty());
        QVERIFY(!Fncts::ArretUrg);
        QVERIFY(Fncts::DrapMenu);
    }

    void refreshWindowClosesByItself_data()
    {
        // answer is what majIconesFenetres returns: empty means every window was updated and no
        // message comes, any other text means one message that quotes it. dialogUp raises
        // DrapDiagBox before the window opens.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("dialogUp");
        QTest::newRow("every window updated") << QString() << false;
        QTest::newRow("windows not updated") << QStringLiteral("Photos, Musique") << false;
        QTest::newRow("another dialog up first") << QStringLiteral("Photos") << true;
    }
    void refreshWindowClosesByItself()
    {
        QFETCH(QString, answer);
        QFETCH(bool, dialogUp);
        RefreshScript script;
        script.answer = answer;
        Fncts::setFolderWindowScripts(&script);
        Fncts::DrapDiagBox = dialogUp;
        bool shownWhileDialogUp = false;
        // After 1.5 s the timer records whether a message had already come while the other dialog
        // was flagged, then lowers the flag; the report has to wait for that.
        if (dialogUp) {
            QTimer::singleShot(1500, [&] {
                shownWhileDialogUp = !fakes().dialogs.messages.isEmpty();
                Fncts::DrapDiagBox = false;
            });
        }
        QElapsedTimer clock;
        clock.start();
        // showModal returns only once the refresh window has closed itself; the clock bounds this
        // at 10 s.
        WinRafr::showModal(window());
        Fncts::setFolderWindowScripts(nullptr);
        FinderWindows::plugInFinderWindows();
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(!shownWhileDialogUp);
        // One message exactly when the answer is not empty, with the answer as its explanation.
        QCOMPARE(fakes().dialogs.messages.size(), answer.isEmpty() ? 0 : 1);
        if (!answer.isEmpty()) {
            QCOMPARE(fakes().dialogs.messages.first().message,
                     QStringLiteral("Les fenêtres suivantes non pas pu être mises à jour :"));
            QCOMPARE(fakes().dialogs.messages.first().explanation, answer);
        }
        // No refresh window instance is left once it has closed.
        QVERIFY(!WinRafr::instanceIfExists());
    }
};

VORTHANEL_WIDGET_TEST_MAIN(TstWinIcDoss)
#include "tst_winicdoss.moc"
