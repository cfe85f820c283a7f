// The clean-up window: opened through its shell hook, its layout's edge locks, the names list kept
// between openings, the "-" button and typed names, the start button's refusals, one clean-up run
// from the window on a real tree, the keys through a click on its buttons, the person's row through the
// window's changes of the list, the keys never on a tick box, a click on a box ticking it alone wherever the
// list is scrolled and selecting as on its name, and a folder put in the chosen one's place.

#include "App.h"
#include "AppCommands.h"
#include "ButtonFocus.h"
#include "CleanupJob.h"
#include "ColonPath.h"
#include "FnctsState.h"
#include "FocusKeeper.h"
#include "InputSettle.h"
#include "Localisation.h"
#include "MenuBar1.h"
#include "ProgressWheel.h"
#include "ShellHooks.h"
#include "TempTree.h"
#include "WidgetTestMain.h"
#include "WinClDoss.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace Cleanup;
using TestSupport::fakes;
using TestSupport::TempTree;

namespace {

WinClDoss* openWindow()
{
    Shell::hooks().toolWindows.value(QStringLiteral("WinClDoss")).show();
    return WinClDoss::instanceIfExists();
}

// Opens the window and makes it the active one, as the keys reach it; null when it never becomes active.
WinClDoss* openActive()
{
    WinClDoss* w = openWindow();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
}

// A folder to clean inside t, and the names list with its marks as the settings give it, in a window of
// that height at 100,100.
void keepNames(const TempTree& t, const QStringList& names, const QList<bool>& marks, int height)
{
    WinClDoss::setDossAnett(Platform::FileItem(t.root()));
    Settings::AppSettings& kept = App::get().KeptAppSettings;
    kept.NomsAnettTxt = names;
    kept.NomsAnettDrp = marks;
    kept.WClDossPos = Settings::WindowRect{100, 100, 420, qint16(height)};
}

// Deletes the folder and makes it again at once, until the new folder has the old one's inode number, as
// ext4 soon gives it (within a few tries; with another number the case is tried all the same).
void deleteAndMakeAgain(TempTree& t, const QByteArray& folder)
{
    struct stat st;
    QCOMPARE(::lstat(t.path(folder).constData(), &st), 0);
    const ino_t old = st.st_ino;
    for (int attempt = 0; attempt < 20; ++attempt) {
        QVERIFY(QDir(QString::fromUtf8(t.path(folder))).removeRecursively());
        QCOMPARE(::mkdir(t.path(folder).constData(), 0755), 0);
        QCOMPARE(::lstat(t.path(folder).constData(), &st), 0);
        if (st.st_ino == old)
            break;
    }
}

// A window that takes the keys itself as it becomes active, as the main window does: the control that had
// them in the window left loses them as a control does to a click elsewhere.
class KeyTakingWindow final : public QWidget
{
public:
    KeyTakingWindow() { setFocusPolicy(Qt::StrongFocus); }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            setFocus(Qt::OtherFocusReason);
        return QWidget::event(event);
    }
};

void closeWindow()
{
    Shell::hooks().toolWindows.value(QStringLiteral("WinClDoss")).close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestWinClDoss : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        WinClDoss::plugIn();
        // As the program has it from its main window on.
        Shell::InputSettle::get();
        Shell::FocusKeeper::install();
        Shell::ButtonFocus::install();
    }

    void init()
    {
        fakes().reset();
        Fncts::DrapMenu = true;
        Fncts::DrapDiagBox = false;
        Fncts::ArretUrg = false;
        Fncts::AinitProg = true;
        App& app = App::get();
        app.TraitEnCours = false;
        app.KeptAppSettings = Settings::AppSettings{};
        app.KeptAppSettings.WinClConfSuppElts = false;
        WinClDoss::setDossAnett({});
    }

    void cleanup() { closeWindow(); }

    void opensAtItsMinimumAndKeepsItsList()
    {
        App::get().KeptAppSettings.NomsAnettTxt = {QStringLiteral("Icon?"), QStringLiteral(".DS_Store"),
                                                   QStringLiteral("tmp")};
        App::get().KeptAppSettings.NomsAnettDrp = {true, false, true};
        WinClDoss* w = openWindow();
        QVERIFY(w && w->isVisible());
        QVERIFY(Shell::hooks().toolWindows.value(QStringLiteral("WinClDoss")).isVisible());
        QCOMPARE(w->geometry(), QRect(20, 60, 380, 290));
        QCOMPARE(w->windowTitle(), QStringLiteral("Nettoyer dossiers"));
        QCOMPARE(
            w->ListboxNoms->rows(),
            (QList<NameRow>{{true, CustomIconName}, {false, DsStoreName}, {true, QStringLiteral("tmp")}}));
        QCOMPARE(w->StTextDossClDoss->text(), QStringLiteral("…"));
        QVERIFY(w->ProgWheelNett->isHidden());
        QVERIFY(!w->NettoiEnCours());

        // Frames at the minimum size: the locks keep the right and bottom margins.
        QCOMPARE(w->ListboxNoms->geometry(), QRect(20, 152, 340, 41));
        QCOMPARE(w->GroupBoxClDoss->geometry(), QRect(20, 14, 340, 103));
        QCOMPARE(w->PushButtClDoss->mapTo(w, QPoint(0, 0)), QPoint(194, 82));
        QCOMPARE(w->PushButtSupp->pos(), QPoint(334, 128));
        QCOMPARE(w->CheckBoxConfSuppElts->pos(), QPoint(20, 205));
        QCOMPARE(w->LabelPath->geometry(), QRect(20, 230, 185, 40));
        QCOMPARE(w->PushButtNettoyer->pos(), QPoint(240, 250));
        QVERIFY(!w->PushButtNettoyer->isDefault() && !w->PushButtNettoyer->autoDefault());

        w->CheckBoxConfSuppElts->setChecked(true);
        w->setGeometry(100, 100, 500, 400);
        closeWindow();
        QVERIFY(!WinClDoss::instanceIfExists());
        const Settings::AppSettings& kept = App::get().KeptAppSettings;
        QCOMPARE(kept.NomsAnettTxt,
                 (QStringList{QStringLiteral("Icon?"), QStringLiteral(".DS_Store"), QStringLiteral("tmp")}));
        QCOMPARE(kept.NomsAnettDrp, (QList<bool>{true, false, true}));
        QCOMPARE(kept.WClDossPos, (Settings::WindowRect{100, 100, 500, 400}));
        QVERIFY(kept.WinClConfSuppElts);

        w = openWindow();
        QCOMPARE(w->geometry(), QRect(100, 100, 500, 400));
        QVERIFY(w->CheckBoxConfSuppElts->isChecked());
        QCOMPARE(w->ListboxNoms->topLevelItemCount(), 3);
    }

    void windowMenuAndSwitchReachIt()
    {
        Shell::AppCommands::bindAll();
        Shell::MenuBar1::get().entry(QStringLiteral("WinClDossMenu"))->setEnabled(true);
        QVERIFY(Shell::AppCommands::WinClDossMenu_Action());
        QVERIFY(WinClDoss::instanceIfExists() && WinClDoss::instanceIfExists()->isVisible());
        App::get().MngFenetr(QStringLiteral("WinClDoss"), false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!WinClDoss::instanceIfExists());
        App::get().MngFenetr(QStringLiteral("WinClDoss"), true);
        QVERIFY(WinClDoss::instanceIfExists() && WinClDoss::instanceIfExists()->isVisible());
        // No placeholder beep on either road.
        QCOMPARE(fakes().sounds.beeps, 0);
    }

    void removeButtonAndTypedNames()
    {
        App::get().KeptAppSettings.NomsAnettTxt = {"Icon?", ".DS_Store", "a", "b", "x", "tmp", "c"};
        App::get().KeptAppSettings.NomsAnettDrp = QList<bool>(7, false);
        WinClDoss* w = openWindow();
        // A bare "Icon" exists only as typed: the list itself turns it into the icon name.
        w->ListboxNoms->topLevelItem(4)->setText(1, QStringLiteral("Icon"));
        w->ListboxNoms->topLevelItem(4)->setSelected(true);
        w->ListboxNoms->topLevelItem(5)->setSelected(true);
        w->PushButtSupp->click();
        QCOMPARE(w->ListboxNoms->topLevelItemCount(), 6);
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        QCOMPARE(fakes().dialogs.messages.first().message,
                 QStringLiteral("Vous ne pouvez pas supprimer les noms “Icon” et “.DS_Store” !"));
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(fakes().sounds.played, QList<Platform::Sound>{Platform::Sound::Whit});
        QVERIFY(w->ListboxNoms->topLevelItem(4)->isSelected());
        QVERIFY(w->ListboxNoms->topLevelItem(5)->isSelected());
        QCOMPARE(w->ListboxNoms->topLevelItem(5)->text(1), QStringLiteral("c"));

        w->ListboxNoms->topLevelItem(2)->setText(1, QStringLiteral("x\ty"));
        QCOMPARE(w->ListboxNoms->topLevelItem(2)->text(1), QStringLiteral("xy"));
        QCOMPARE(fakes().sounds.beeps, 2);
        w->ListboxNoms->topLevelItem(3)->setText(1, QStringLiteral("Icon\n"));
        QCOMPARE(w->ListboxNoms->topLevelItem(3)->text(1), CustomIconName);
        QCOMPARE(fakes().sounds.beeps, 2);

        w->PushButtAdd->click();
        QCOMPARE(w->ListboxNoms->topLevelItemCount(), 7);
        QCOMPARE(w->ListboxNoms->rows().last(), (NameRow{true, QString()}));
    }

    void startRefusals_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("stopRaised");
        QTest::addColumn<bool>("message");
        QTest::newRow("no folder") << "none" << false << true;
        QTest::newRow("folder removed since chosen") << "removed" << false << true;
        QTest::newRow("folder replaced by a file") << "file" << false << true;
        QTest::newRow("the main window's pass runs") << "pass" << true << false;
    }

    void startRefusals()
    {
        QFETCH(QString, situation);
        QFETCH(bool, stopRaised);
        QFETCH(bool, message);
        TempTree t;
        if (situation == QLatin1String("removed") || situation == QLatin1String("file")) {
            t.folder("f");
            WinClDoss::setDossAnett(Platform::FileItem(t.path("f")));
            ::rmdir(t.path("f").constData());
            if (situation == QLatin1String("file"))
                t.file("f");
        }
        if (situation == QLatin1String("pass")) {
            t.file(".DS_Store");
            WinClDoss::setDossAnett(Platform::FileItem(t.root()));
            App::get().TraitEnCours = true;
        }
        WinClDoss* w = openWindow();
        w->PushButtNettoyer->click();
        QVERIFY(!w->NettoiEnCours());
        QCOMPARE(bool(Fncts::ArretUrg), stopRaised);
        QCOMPARE(fakes().dialogs.messages.size(), message ? 1 : 0);
        if (message) {
            QCOMPARE(fakes().dialogs.messages.first().message,
                     QStringLiteral("Vous n'avez sélectionné aucun dossier."));
            QCOMPARE(w->StTextDossClDoss->text(), QStringLiteral("…"));
            QVERIFY(WinClDoss::DossAnett().isNull());
            QCOMPARE(fakes().sounds.beeps, 1);
        } else {
            QCOMPARE(fakes().sounds.played, QList<Platform::Sound>{Platform::Sound::Zoum});
            // A second press while the stop is pending does nothing more.
            w->PushButtNettoyer->click();
            QCOMPARE(fakes().sounds.played.size(), 1);
            QVERIFY(t.exists(".DS_Store"));
        }
        App::get().TraitEnCours = false;
        Fncts::ArretUrg = false;
    }

    void cleansFromTheWindow()
    {
        TempTree t;
        t.file(".DS_Store");
        t.file("a/.DS_Store");
        t.file("a/keep");
        App::get().KeptAppSettings.NomsAnettTxt = {"Icon?", ".DS_Store"};
        App::get().KeptAppSettings.NomsAnettDrp = {false, true};
        WinClDoss::setDossAnett(Platform::FileItem(t.root()));
        WinClDoss* w = openWindow();
        QCOMPARE(w->StTextDossClDoss->text().remove(u'\n'),
                 Fncts::AbsPath_f(Platform::FileItem(t.root()), true));
        w->PushButtNettoyer->click();
        QVERIFY(w->NettoiEnCours());
        QCOMPARE(w->PushButtNettoyer->text(), QStringLiteral("Arrêter"));
        QVERIFY(!w->ListboxNoms->isEnabled() && !w->PushButtClDoss->isEnabled());
        QVERIFY(w->PushButtNettoyer->isEnabled());
        // Closing is refused while the job runs.
        QVERIFY(!w->close());
        QTRY_VERIFY_WITH_TIMEOUT(!w->NettoiEnCours(), 10000);
        QVERIFY(!t.exists(".DS_Store") && !t.exists("a/.DS_Store") && t.exists("a/keep"));
        QCOMPARE(w->PushButtNettoyer->text(), QStringLiteral("Nettoyer"));
        QVERIFY(w->ListboxNoms->isEnabled());
        QVERIFY(w->ProgWheelNett->isHidden());
        QVERIFY(w->LabelPath->text().isEmpty());
        QVERIFY(fakes().dialogs.messages.isEmpty());
        QVERIFY(App::get().NettoiEnCours && !App::get().NettoiEnCours());
    }

    // A click on the start or the choose button leaves the keys in the names list where the person put
    // them: the job takes them to the window's focus canvas while it runs, and gives them back to the list at
    // its end. The next key goes to the list, and Space starts neither the clean-up nor the chooser again.
    void aClickLeavesTheKeysInTheList_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Nettoyer") << "PushButtNettoyer";
        QTest::newRow("Choisir dossier…") << "PushButtClDoss";
    }
    void aClickLeavesTheKeysInTheList()
    {
        QFETCH(QString, button);
        TempTree t;
        t.file("a/.DS_Store");
        t.folder("b");
        App::get().KeptAppSettings.NomsAnettTxt = {"Icon?", ".DS_Store", "tmp"};
        App::get().KeptAppSettings.NomsAnettDrp = {false, true, false};
        WinClDoss::setDossAnett(Platform::FileItem(t.root()));
        fakes().dialogs.chosen.enqueue(t.path("b"));
        WinClDoss* w = openActive();
        QVERIFY(w);
        NamesListBox* list = w->ListboxNoms;
        const QRect dsStore = list->visualItemRect(list->topLevelItem(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(dsStore.right() - 10, dsStore.center().y()));
        QCOMPARE(QApplication::focusWidget(), list);

        const bool start = button == QLatin1String("PushButtNettoyer");
        QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
        if (start) {
            QVERIFY(w->NettoiEnCours());
            QCOMPARE(QApplication::focusWidget(), w->CanvFocus);
            QTRY_VERIFY_WITH_TIMEOUT(!w->NettoiEnCours(), 10000);
            QVERIFY(!t.exists("a/.DS_Store"));
        } else {
            QCOMPARE(w->StTextDossClDoss->text().remove(u'\n'),
                     Fncts::AbsPath_f(Platform::FileItem(t.path("b")), true));
        }
        QCOMPARE(QApplication::focusWidget(), list);

        t.file("a/.DS_Store");
        QWindow* keyboard = w->windowHandle();
        // The list opened again at the end: keys queued for it meanwhile are dropped until it has settled.
        QVERIFY(QTest::qWaitFor([] { return !Shell::InputSettle::get().settling(); }, 20000));
        QTest::keyClick(keyboard, Qt::Key_End, Qt::NoModifier, 60);
        QCOMPARE(list->currentItem(), list->topLevelItem(2));
        QTest::keyClick(keyboard, Qt::Key_Space, Qt::NoModifier, 60);
        QVERIFY(!w->NettoiEnCours());
        QCOMPARE(fakes().dialogs.choosers.size(), start ? 0 : 1);
        QVERIFY(t.exists("a/.DS_Store"));
        QCOMPARE(QApplication::focusWidget(), list);
    }

    // Whatever the window does to the list, its current row stays the one the person was on: the row "+"
    // added once its name is typed, the row edited (also when another window took the keys during the edit),
    // the row that takes the place of the one "-" removed (or the last), in view and the one row selected,
    // the same row after a run, wherever the run's rebuild puts it, or the row in place of an empty one it
    // drops, a row clicked on its name or its tick box, a row dragged, the row current before a press below
    // the names; with no row of the person's, the keys start on the first name. The keys are on that row's
    // name, never on its box: Space and the arrows go on from there, no mark changes but the boxes clicked,
    // and no button is pressed.
    void theListKeepsThePersonsRow_data()
    {
        // The names after the two mandatory rows, as the settings give them.
        QTest::addColumn<QStringList>("names");
        // The row the person clicks first, on its name or on its tick box; none when empty; "''" names
        // the empty row.
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("current");
        // The row whose mark the clicks and the action changed; none when empty.
        QTest::addColumn<QString>("toggled");
        QTest::newRow("+ and its edit") << QStringList{"a"} << QString() << "+"
                                        << "Thumbs.db" << QString();
        QTest::newRow("+ and its edit, on another row") << QStringList{"a", "b"} << "b"
                                                        << "+"
                                                        << "Thumbs.db" << QString();
        QTest::newRow("an edit") << QStringList{"a", "b"} << "a"
                                 << "edit"
                                 << "a2" << QString();
        QTest::newRow("-") << QStringList{"a", "b", "c"} << "b"
                           << "-"
                           << "c" << QString();
        QTest::newRow("- on the last row") << QStringList{"a", "b", "c"} << "c"
                                           << "-"
                                           << "b" << QString();
        QTest::newRow("- on another selection") << QStringList{"a", "b", "c", "d"} << "c"
                                                << "- on a"
                                                << "c" << QString();
        QTest::newRow("- on a row scrolled out of view")
            << QStringLiteral("a b c d e f g h i j k l m n o p q r s t").split(u' ') << "b"
            << "wheel, -"
            << "c" << QString();
        QTest::newRow("- on another selection, after a click on a box")
            << QStringList{"a", "b", "c", "d"} << "c's box"
            << "- on a"
            << "c"
            << "c";
        // The press leaves the current row as it was: Down goes on from it.
        QTest::newRow("a click below the names, Down, -") << QStringList{"a", "b", "c", "d", "e"} << "b"
                                                          << "below, Down, -"
                                                          << "d" << QString();
        QTest::newRow("a run") << QStringList{"a", "b"} << "b"
                               << "run"
                               << "b" << QString();
        QTest::newRow("a run that drops an empty row above") << QStringList{"", "b", "c"} << "b"
                                                             << "run"
                                                             << "b" << QString();
        QTest::newRow("a run that drops the current empty row") << QStringList{"a", "", "c", "d"} << "''"
                                                                << "run"
                                                                << "c" << QString();
        QTest::newRow("a run that drops the current last row")
            << QStringList{"a", "b"} << QString() << "+, Esc, run"
            << "b" << QString();
        QTest::newRow("a row dragged") << QStringList{"a", "b", "c"} << "a"
                                       << "moved below c"
                                       << "a" << QString();
        QTest::newRow("a click on a tick box, the keys back from Tab")
            << QStringList{"a"} << ".DS_Store's box"
            << "Tab and back"
            << ".DS_Store"
            << ".DS_Store";
        QTest::newRow("an edit, another window active and back") << QStringList{"a", "b"} << "a"
                                                                 << "edit, another window and back"
                                                                 << "a2" << QString();
        QTest::newRow("a click on a tick box, another window active and back")
            << QStringList{"a"} << ".DS_Store's box"
            << "another window and back"
            << ".DS_Store"
            << ".DS_Store";
        // The release on the box of a selected row is the box's own: it ticks.
        QTest::newRow("a click on the current row's tick box") << QStringList{"a", "b"} << "a"
                                                               << "its box clicked"
                                                               << "a"
                                                               << "a";
        // Both clicks are the box's: it is ticked and unticked, and no editor opens.
        QTest::newRow("a double click on the current row's tick box") << QStringList{"a", "b"} << "a"
                                                                      << "its box double clicked"
                                                                      << "a" << QString();
        QTest::newRow("a double click on a tick box")
            << QStringList{"a", "b"} << QString() << "b's box double clicked"
            << "b" << QString();
        QTest::newRow("an edit after a click on a tick box") << QStringList{"a", "b"} << "a's box"
                                                             << "edit"
                                                             << "a2"
                                                             << "a2";
        QTest::newRow("a fresh opening entered by Tab")
            << QStringList{"a"} << QString() << "Tab in" << CustomIconName << QString();
    }
    void theListKeepsThePersonsRow()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, clicked);
        QFETCH(QString, action);
        QFETCH(QString, current);
        QFETCH(QString, toggled);
        TempTree t;
        t.folder("f");
        // Every row in view but in the one row that scrolls.
        keepNames(t, QStringList{"Icon?", ".DS_Store"} + names, QList<bool>(names.size() + 2, false), 400);
        WinClDoss* w = openActive();
        QVERIFY(w);
        QWindow* keyboard = w->windowHandle();
        NamesListBox* list = w->ListboxNoms;
        const auto rowNamed = [list](const QString& name) {
            const QList<QTreeWidgetItem*> found = list->findItems(name, Qt::MatchExactly, 1);
            return found.size() == 1 ? found.first() : nullptr;
        };
        // After "-" one row is selected, the next "-" removes it alone, and the keys are on a row in view.
        const auto oneSelectedAndInView = [list] {
            QCOMPARE(list->selectedItems().size(), 1);
            QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->currentItem())));
        };
        QStringList opened;
        for (const NameRow& r : list->rows())
            opened.append(r.name);
        if (!clicked.isEmpty()) {
            const QString box = QStringLiteral("'s box");
            const QString name = clicked.endsWith(box) ? clicked.chopped(box.size()) : clicked;
            QTreeWidgetItem* row = rowNamed(name == QLatin1String("''") ? QString() : name);
            QVERIFY(row);
            const QRect cell = list->visualRect(list->indexFromItem(row, clicked.endsWith(box) ? 0 : 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              clicked.endsWith(box) ? cell.center()
                                                    : QPoint(cell.right() - 10, cell.center().y()));
            QCOMPARE(QApplication::focusWidget(), list);
        }

        if (action == QLatin1String("+")) {
            QTest::mouseClick(w->PushButtAdd, Qt::LeftButton);
            QVERIFY(QApplication::focusWidget() != list && list->isAncestorOf(QApplication::focusWidget()));
            for (const char c : QByteArray("Thumbs.db"))
                QTest::keyClick(keyboard, c);
            QTest::keyClick(keyboard, Qt::Key_Return);
        } else if (action.startsWith(QLatin1String("edit"))) {
            QTest::keyClick(keyboard, Qt::Key_F2);
            QTest::keyClick(keyboard, Qt::Key_End);
            QTest::keyClick(keyboard, '2');
            if (action == QLatin1String("edit"))
                QTest::keyClick(keyboard, Qt::Key_Return);
        } else if (action == QLatin1String("-")) {
            QTest::mouseClick(w->PushButtSupp, Qt::LeftButton);
            oneSelectedAndInView();
        } else if (action == QLatin1String("wheel, -")) {
            const QPoint middle = list->viewport()->rect().center();
            QWheelEvent turn(middle, list->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, -240),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list->viewport(), &turn);
            QVERIFY(!list->viewport()->rect().intersects(list->visualItemRect(rowNamed(clicked))));
            QTest::mouseClick(w->PushButtSupp, Qt::LeftButton);
            oneSelectedAndInView();
        } else if (action == QLatin1String("below, Down, -")) {
            const QRect last = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
            QVERIFY(last.bottom() + 20 < list->viewport()->height());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(180, last.bottom() + 20));
            QTest::keyClick(keyboard, Qt::Key_Down);
            QTest::mouseClick(w->PushButtSupp, Qt::LeftButton);
            oneSelectedAndInView();
        } else if (action == QLatin1String("- on a")) {
            // The keys on "c" and "a" alone selected, as Ctrl and the arrows leave them.
            list->selectionModel()->select(list->indexFromItem(rowNamed("a"), 1),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            QTest::mouseClick(w->PushButtSupp, Qt::LeftButton);
            QVERIFY(!rowNamed("a"));
            oneSelectedAndInView();
        } else if (action == QLatin1String("moved below c")) {
            // The offscreen platform makes no drag: the row moves as the list's drop moves it, taken out and
            // put back.
            QTreeWidgetItem* row = list->takeTopLevelItem(list->indexOfTopLevelItem(rowNamed(clicked)));
            list->insertTopLevelItem(list->indexOfTopLevelItem(rowNamed("c")) + 1, row);
        } else if (action == QLatin1String("its box clicked")) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->indexFromItem(rowNamed(clicked), 0)).center());
        } else if (action.endsWith(QLatin1String("box double clicked"))) {
            // Through the window, as a person's double click comes: press, release, press, release.
            const QString name =
                action.startsWith(QLatin1String("its")) ? clicked : action.section(u'\'', 0, 0);
            const QPoint box = list->visualRect(list->indexFromItem(rowNamed(name), 0)).center();
            QTest::mouseDClick(keyboard, Qt::LeftButton, {}, list->viewport()->mapTo(w, box));
        } else if (action == QLatin1String("Tab and back")) {
            QTest::keyClick(keyboard, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != list);
            QTest::keyClick(keyboard, Qt::Key_Backtab);
        } else if (action == QLatin1String("Tab in")) {
            for (int presses = 0; presses < 10 && QApplication::focusWidget() != list; ++presses)
                QTest::keyClick(keyboard, Qt::Key_Tab);
        } else if (action.endsWith(QLatin1String("run"))) {
            if (action.startsWith(QLatin1String("+, Esc"))) {
                QTest::mouseClick(w->PushButtAdd, Qt::LeftButton);
                QTest::keyClick(keyboard, Qt::Key_Escape);
                QCOMPARE(list->rows().last(), (NameRow{true, QString()}));
            }
            QTest::mouseClick(w->PushButtNettoyer, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!w->NettoiEnCours(), 10000);
            QVERIFY(QTest::qWaitFor([] { return !Shell::InputSettle::get().settling(); }, 20000));
        }
        if (action.endsWith(QLatin1String("another window and back"))) {
            KeyTakingWindow other;
            other.setGeometry(600, 100, 200, 100);
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            QCOMPARE(QApplication::focusWidget(), &other);
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
        }
        QCOMPARE(QApplication::focusWidget(), list);
        QVERIFY(list->currentItem());
        QCOMPARE(list->currentItem()->text(1), current);
        QCOMPARE(list->currentColumn(), 1);
        // No mark changed but the one the person's clicks changed.
        for (const NameRow& r : list->rows()) {
            if (opened.contains(r.name) || r.name == toggled)
                QVERIFY2(r.checked == (r.name == toggled), qPrintable(r.name));
        }

        // Space selects the current row, as on any name, and ticks nothing.
        const int row = list->indexOfTopLevelItem(list->currentItem());
        const QList<NameRow> marks = list->rows();
        QTest::keyClick(keyboard, Qt::Key_Space);
        QCOMPARE(list->rows(), marks);
        QCOMPARE(list->currentItem()->text(1), current);
        QVERIFY(list->currentItem()->isSelected());
        QVERIFY(fakes().dialogs.choosers.isEmpty() && !w->NettoiEnCours());
        QTest::keyClick(keyboard, Qt::Key_Up);
        QCOMPARE(list->indexOfTopLevelItem(list->currentItem()), qMax(row - 1, 0));
        QCOMPARE(list->currentColumn(), 1);
    }

    // The keys are never on a tick box. Whatever gives the list its current cell, from every state the list
    // may be in (no box clicked, a box clicked, a removal made), the keys are on a name, the key that follows
    // and Space change no mark, no editor opens in the tick column, and the cell with the keys, and it alone,
    // shows a frame that stands out from its row, selected or not.
    void theKeysStayOnTheNames_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("key");
        const QStringList befores{"", "c's box", "a first -"};
        const QStringList ways{"a click below the names",
                               "a click on a name",
                               "a click beside a box",
                               "a click left of a box",
                               "a right click on a box",
                               "a Shift+click beside a box",
                               "a click beside a selected row's box",
                               "a's box, a click below the names",
                               "a's box, a click beside it",
                               "Tab",
                               "Shift+Tab",
                               "a's box, +, Esc",
                               "b's box, -",
                               "b's box, its row taken out",
                               "the box above the last twice, Down, -",
                               "the empty row's box, a run",
                               "a's box, a drag",
                               "a's box, a reopening, Tab",
                               "a double click beside a's box, Return",
                               "a double click beside a's box, Esc",
                               "a double click beside a's box, Tab, Return"};
        const QList<std::pair<const char*, int>> keys{
            {"Up", Qt::Key_Up},     {"Down", Qt::Key_Down},     {"Home", Qt::Key_Home},
            {"End", Qt::Key_End},   {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown},
            {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}};
        for (const QString& before : befores) {
            for (const QString& way : ways) {
                for (const auto& [name, key] : keys) {
                    const QString start = before.isEmpty() ? QString() : before + QStringLiteral(", then ");
                    QTest::newRow(qPrintable(start + way + QStringLiteral(", ") + QLatin1String(name)))
                        << before << way << key;
                }
            }
        }
    }
    void theKeysStayOnTheNames()
    {
        QFETCH(QString, before);
        QFETCH(QString, way);
        QFETCH(int, key);
        TempTree t;
        t.folder("f");
        keepNames(t, {"Icon?", ".DS_Store", "a", "b", "c", "d"}, {false, true, false, true, false, false},
                  520);
        WinClDoss* w = openActive();
        QVERIFY(w);
        QWindow* keyboard = w->windowHandle();
        NamesListBox* list = w->ListboxNoms;
        const auto cell = [&list](const QString& name, int column) {
            const QList<QTreeWidgetItem*> found = list->findItems(name, Qt::MatchExactly, 1);
            return found.size() == 1 ? list->visualRect(list->indexFromItem(found.first(), column)) : QRect();
        };
        const auto clickBox = [&](const QString& name) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell(name, 0).center());
            QCOMPARE(list->currentItem()->text(1), name);
            QCOMPARE(list->currentColumn(), 1);
        };
        // Past the box, at the tick cell's right edge, or short of it, at its left edge.
        const auto besideBox = [&](const QString& name) {
            const QRect tick = cell(name, 0);
            return QPoint(tick.right() - 1, tick.center().y());
        };
        const auto leftOfBox = [&](const QString& name) {
            const QRect tick = cell(name, 0);
            return QPoint(tick.left() + 1, tick.center().y());
        };
        const auto tabIn = [&](Qt::Key tab) {
            // The keys leave the list first, as a click elsewhere takes them: two clicks keep that box as it
            // was.
            if (QApplication::focusWidget() == list) {
                QTest::mouseClick(w->CheckBoxConfSuppElts, Qt::LeftButton);
                QTest::mouseClick(w->CheckBoxConfSuppElts, Qt::LeftButton);
                QCOMPARE(QApplication::focusWidget(), w->CheckBoxConfSuppElts);
            }
            for (int presses = 0; presses < 10 && QApplication::focusWidget() != list; ++presses)
                QTest::keyClick(keyboard, tab);
        };
        // A click that lands off every box, however it is made, ticks nothing.
        const auto clickOffTheBoxes = [&](Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                          QPoint point) {
            const QList<NameRow> was = list->rows();
            QTest::mouseClick(list->viewport(), button, modifiers, point);
            QCOMPARE(list->rows(), was);
        };

        if (before == QLatin1String("c's box")) {
            clickBox("c");
        } else if (before == QLatin1String("a first -")) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell("d", 1).center());
            QTest::mouseClick(w->PushButtSupp, Qt::LeftButton);
            QVERIFY(cell("d", 1).isNull());
        }

        if (way.endsWith(QLatin1String("a click below the names"))) {
            if (way.startsWith(QLatin1String("a's box")))
                clickBox("a");
            const QRect last = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
            QVERIFY(last.bottom() + 20 < list->viewport()->height());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(180, last.bottom() + 20));
        } else if (way == QLatin1String("a click beside a selected row's box")) {
            // As a box missed: no editor opens, not even once a double click is no longer awaited.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell("b", 1).center());
            clickOffTheBoxes(Qt::LeftButton, {}, besideBox("b"));
            QTest::qWait(QApplication::doubleClickInterval() + 100);
        } else if (way == QLatin1String("a's box, a click beside it")) {
            clickBox("a");
            clickOffTheBoxes(Qt::LeftButton, {}, besideBox("a"));
        } else if (way == QLatin1String("a click on a name")) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell("b", 1).center());
        } else if (way == QLatin1String("a click beside a box")) {
            clickOffTheBoxes(Qt::LeftButton, {}, besideBox("b"));
        } else if (way == QLatin1String("a click left of a box")) {
            clickOffTheBoxes(Qt::LeftButton, {}, leftOfBox("b"));
        } else if (way == QLatin1String("a right click on a box")) {
            clickOffTheBoxes(Qt::RightButton, {}, cell("b", 0).center());
        } else if (way == QLatin1String("a Shift+click beside a box")) {
            clickOffTheBoxes(Qt::LeftButton, Qt::ShiftModifier, besideBox("b"));
        } else if (way == QLatin1String("Tab")) {
            tabIn(Qt::Key_Tab);
        } else if (way == QLatin1String("Shift+Tab")) {
            tabIn(Qt::Key_Backtab);
        } else if (way.endsWith(QLatin1String("+, Esc"))) {
            clickBox("a");
            QTest::mouseClick(w->PushButtAdd, Qt::LeftButton);
            QTest::keyClick(keyboard, Qt::Key_Escape);
        } else if (way.startsWith(QLatin1String("the box above the last"))) {
            // Ticked, then unticked; Down goes to the last name, whose row "-" removes. The list then makes
            // the row above current, the box clicked before.
            const int last = list->topLevelItemCount() - 1;
            const QString above = list->topLevelItem(last - 1)->text(1);
            clickBox(above);
            clickBox(above);
            QTest::keyClick(keyboard, Qt::Key_Down);
            QCOMPARE(list->currentIndex(), list->indexFromItem(list->topLevelItem(last), 1));
            QTest::mouseClick(w->PushButtSupp, Qt::LeftButton);
            QCOMPARE(list->topLevelItemCount(), last);
        } else if (way.endsWith(QLatin1String("-"))) {
            clickBox("b");
            QTest::mouseClick(w->PushButtSupp, Qt::LeftButton);
            QVERIFY(cell("b", 1).isNull());
        } else if (way.endsWith(QLatin1String("its row taken out"))) {
            // As any removal leaves the list, with nothing of the window's after it.
            clickBox("b");
            delete list->takeTopLevelItem(3);
        } else if (way.endsWith(QLatin1String("a run"))) {
            QTest::mouseClick(w->PushButtAdd, Qt::LeftButton);
            QTest::keyClick(keyboard, Qt::Key_Escape);
            clickBox(QString());
            QTest::mouseClick(w->PushButtNettoyer, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!w->NettoiEnCours(), 10000);
            QVERIFY(QTest::qWaitFor([] { return !Shell::InputSettle::get().settling(); }, 20000));
            QVERIFY(cell(QString(), 1).isNull());
        } else if (way.endsWith(QLatin1String("a drag"))) {
            clickBox("a");
            // Offscreen makes no drag: the row moves as the list's drop moves it, taken out and put back.
            QTreeWidgetItem* row = list->takeTopLevelItem(2);
            list->insertTopLevelItem(list->topLevelItemCount(), row);
        } else if (way.endsWith(QLatin1String("a reopening, Tab"))) {
            clickBox("a");
            closeWindow();
            w = openActive();
            QVERIFY(w);
            keyboard = w->windowHandle();
            list = w->ListboxNoms;
            tabIn(Qt::Key_Tab);
        } else {
            // Through the window, as a person's double click comes: press, release, press, release.
            const QList<NameRow> was = list->rows();
            QTest::mouseDClick(keyboard, Qt::LeftButton, {}, list->viewport()->mapTo(w, besideBox("a")));
            QCOMPARE(list->rows(), was);
            // The name's editor, the one a double click on the name opens.
            QWidget* editor = QApplication::focusWidget();
            QVERIFY(editor && list->isAncestorOf(editor) && editor != list);
            QCOMPARE(editor, list->indexWidget(list->indexFromItem(list->topLevelItem(2), 1)));
            if (way.endsWith(QLatin1String("Tab, Return"))) {
                QTest::keyClick(keyboard, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(),
                         list->indexWidget(list->indexFromItem(list->topLevelItem(3), 1)));
            }
            QTest::keyClick(keyboard, way.endsWith(QLatin1String("Esc")) ? Qt::Key_Escape : Qt::Key_Return);
            QCOMPARE(list->rows().value(2).name, QStringLiteral("a"));
        }
        QCOMPARE(QApplication::focusWidget(), list);
        const QList<NameRow> marks = list->rows();
        QVERIFY(!list->currentIndex().isValid() || list->currentColumn() == 1);

        QTest::keyClick(keyboard, Qt::Key(key));
        const QModelIndex current = list->currentIndex();
        QVERIFY(!current.isValid() || current.column() == 1);
        // Each cell's right edge against its row's fill, read off the name cell short of that edge.
        const QImage shown = list->viewport()->grab().toImage();
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QRect name = list->visualRect(list->indexFromItem(list->topLevelItem(row), 1));
            const QRgb fill = shown.pixel(name.right() - 4, name.center().y());
            for (int column = 0; column < 2; ++column) {
                const QModelIndex index = list->indexFromItem(list->topLevelItem(row), column);
                const QRect r = list->visualRect(index);
                const bool framed = shown.pixel(r.right(), r.center().y()) != fill;
                QVERIFY2(framed == (index == current),
                         qPrintable(QStringLiteral("row %1, column %2").arg(row).arg(column)));
            }
        }
        QTest::keyClick(keyboard, Qt::Key_Space);
        QCOMPARE(list->rows(), marks);
    }

    // A click on a box ticks that box alone and leaves the keys on its row's name, also on the current,
    // selected row and on a row shown in part: the list stays scrolled where the wheel left it, so the
    // release lands where the press did. A click on a name or beside a box scrolls it no more, not even once
    // no double click is awaited: "-" then removes the rows selected. A press on a box, beside it or on its
    // name selects alike, with Shift, Ctrl or neither. A key the person presses then scrolls the list to
    // show where the keys went.
    void aClickTicksTheBoxUnderIt_data()
    {
        // The row clicked: in view, current, shown in part, in view among a selection (the row above
        // clicked on its name, then the second row below with Ctrl), or in view after a click on a name
        // shown in part and a wait past the double-click delay.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("part"); // where on it: "box", "beside the box", "name"
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("selected"); // after the click, from the row clicked
        QTest::addColumn<bool>("remove");         // "-" pressed after the click
        const QList<int> alone{0};
        QTest::newRow("a box in view") << "in view"
                                       << "box" << 0 << alone << false;
        QTest::newRow("the current row's box") << "current"
                                               << "box" << 0 << alone << false;
        QTest::newRow("a box shown in part") << "in part"
                                             << "box" << 0 << alone << false;
        QTest::newRow("beside a box shown in part, then -") << "in part"
                                                            << "beside the box" << 0 << alone << true;
        QTest::newRow("a name in view, then -") << "in view"
                                                << "name" << 0 << alone << true;
        QTest::newRow("a box, after a click on a name shown in part") << "after a name in part"
                                                                      << "box" << 0 << alone << false;
        const QList<std::pair<const char*, int>> modifiers{
            {"", 0},
            {"Shift+", Qt::ShiftModifier},
            {"Ctrl+", Qt::ControlModifier},
            {"Shift+Ctrl+", Qt::ShiftModifier | Qt::ControlModifier}};
        const QList<std::pair<const char*, const char*>> parts{
            {"box", "on a box"}, {"beside the box", "beside a box"}, {"name", "on a name"}};
        for (const auto& [part, where] : parts) {
            for (const auto& [name, held] : modifiers) {
                const QList<int> selected = held & Qt::ShiftModifier     ? QList<int>{-1, 0, 1, 2}
                                            : held & Qt::ControlModifier ? QList<int>{-1, 0, 2}
                                                                         : alone;
                QTest::newRow(qPrintable(QStringLiteral("%1click %2 among a selection").arg(name, where)))
                    << "among a selection" << part << held << selected << false;
            }
        }
        QTest::newRow("Shift+click on a box among a selection, then -")
            << "among a selection"
            << "box" << int(Qt::ShiftModifier) << QList<int>{-1, 0, 1, 2} << true;
    }
    void aClickTicksTheBoxUnderIt()
    {
        QFETCH(QString, target);
        QFETCH(QString, part);
        QFETCH(int, modifiers);
        QFETCH(QList<int>, selected);
        QFETCH(bool, remove);
        TempTree t;
        t.folder("f");
        QStringList names{"Icon?", ".DS_Store"};
        for (int i = 1; i <= 25; ++i)
            names.append(QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0')));
        keepNames(t, names, QList<bool>(names.size(), false), 400);
        WinClDoss* w = openActive();
        QVERIFY(w);
        NamesListBox* list = w->ListboxNoms;
        // Four rows and three quarters of one more in view.
        const int rowHeight = list->visualItemRect(list->topLevelItem(0)).height();
        const int height = 4 * rowHeight + rowHeight * 3 / 4;
        w->setGeometry(w->geometry().adjusted(0, 0, 0, height - list->viewport()->height()));
        QTRY_COMPARE(list->viewport()->height(), height);
        const QPoint middle = list->viewport()->rect().center();
        QWheelEvent turn(middle, list->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &turn);
        const int scrolled = list->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        const auto clickName = [list](QTreeWidgetItem* row, Qt::KeyboardModifiers held) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, held,
                              list->visualRect(list->indexFromItem(row, 1)).center());
        };

        QTreeWidgetItem* row =
            list->itemAt(QPoint(100, target == QLatin1String("in part") ? height - 2 : rowHeight * 3 / 2));
        QVERIFY(row);
        const int at = list->indexOfTopLevelItem(row);
        const QRect tick = list->visualRect(list->indexFromItem(row, 0));
        QCOMPARE(tick.bottom() >= height, target == QLatin1String("in part"));
        if (target == QLatin1String("current")) {
            clickName(row, {});
            QVERIFY(row->isSelected());
        } else if (target == QLatin1String("among a selection")) {
            clickName(list->topLevelItem(at - 1), {});
            clickName(list->topLevelItem(at + 2), Qt::ControlModifier);
        } else if (target == QLatin1String("after a name in part")) {
            clickName(list->itemAt(QPoint(100, height - 2)), {});
            QTest::qWait(QApplication::doubleClickInterval() + 300);
            QCOMPARE(list->verticalScrollBar()->value(), scrolled);
        }
        QList<NameRow> marks = list->rows();
        const QPoint point = part == QLatin1String("box") ? tick.center()
                             : part == QLatin1String("beside the box")
                                 ? QPoint(tick.right() - 1, tick.center().y())
                                 : QPoint(tick.right() + 40, tick.center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers), point);
        if (part == QLatin1String("box"))
            marks[at].checked = !marks[at].checked;
        QCOMPARE(list->rows(), marks);
        QCOMPARE(list->verticalScrollBar()->value(), scrolled);
        QCOMPARE(list->currentIndex(), list->indexFromItem(row, 1));
        QList<int> shown;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->isSelected())
                shown.append(i - at);
        }
        QCOMPARE(shown, selected);
        if (remove) {
            QTest::mouseClick(w->PushButtSupp, Qt::LeftButton);
            for (qsizetype i = selected.size() - 1; i >= 0; --i)
                marks.removeAt(at + selected.at(i));
            QCOMPARE(list->rows(), marks);
        }
        // The keys the person moves are followed: the list scrolls to show them.
        QTest::keyClick(w->windowHandle(), Qt::Key_End);
        const QModelIndex last = list->indexFromItem(list->topLevelItem(list->topLevelItemCount() - 1), 1);
        QCOMPARE(list->currentIndex(), last);
        QVERIFY(list->viewport()->rect().contains(list->visualRect(last)));
    }

    // The chosen folder is moved aside and an outside folder, or a link to one, put at its path before
    // "Nettoyer", or it is deleted and another made at its path at once: nothing is deleted in any, and the
    // report names the path. However the folder was chosen, its identity dates from the choice; one
    // restored from the settings takes it when the window first shows it.
    void aFolderPutInTheChosenOnesPlaceIsLeft_data()
    {
        QTest::addColumn<QString>("choice");
        // What is put at the chosen path: nothing, a folder, a link, or a folder made after its deletion.
        QTest::addColumn<QString>("swap");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("chosen with the chooser, left in place") << "chooser"
                                                                << "none" << false;
        QTest::newRow("chosen with the chooser") << "chooser"
                                                 << "folder" << false;
        QTest::newRow("chosen with the chooser, asking first") << "chooser"
                                                               << "folder" << true;
        QTest::newRow("chosen with the chooser, a link put in its place") << "chooser"
                                                                          << "link" << false;
        QTest::newRow("dropped") << "drop"
                                 << "folder" << false;
        QTest::newRow("restored from the settings, left in place") << "restored"
                                                                   << "none" << false;
        QTest::newRow("restored from the settings") << "restored"
                                                    << "folder" << false;
        QTest::newRow("chosen, the window closed and opened again") << "reopened"
                                                                    << "folder" << true;
        QTest::newRow("chosen with the chooser, deleted and made again") << "chooser"
                                                                         << "remade" << false;
        QTest::newRow("restored from the settings, deleted and made again") << "restored"
                                                                            << "remade" << false;
    }
    void aFolderPutInTheChosenOnesPlaceIsLeft()
    {
        QFETCH(QString, choice);
        QFETCH(QString, swap);
        QFETCH(bool, confirm);
        TempTree t;
        t.file("work/tree/junk/mine", "mine");
        t.file("work/tree/keep", "keep");
        t.file("outside/O/junk/theirs", "theirs");
        t.file("outside/O/sub/junk", "theirs too");
        Settings::AppSettings& kept = App::get().KeptAppSettings;
        kept.NomsAnettTxt = {"Icon?", ".DS_Store", "junk"};
        kept.NomsAnettDrp = {false, false, true};
        kept.WinClConfSuppElts = confirm;
        const QString shown = Fncts::AbsPath_f(Platform::FileItem(t.path("work/tree")), true);
        if (choice == QLatin1String("restored"))
            kept.DossAnett = shown;

        WinClDoss* w = openWindow();
        if (choice == QLatin1String("drop")) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(QString::fromUtf8(t.path("work/tree")))});
            QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w->GroupBoxClDoss, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w->GroupBoxClDoss, &drop);
        } else if (choice != QLatin1String("restored")) {
            fakes().dialogs.chosen.enqueue(t.path("work/tree"));
            QTest::mouseClick(w->PushButtClDoss, Qt::LeftButton);
        }
        QCOMPARE(w->StTextDossClDoss->text().remove(u'\n'), shown);
        if (choice == QLatin1String("reopened"))
            closeWindow();
        QByteArray theirs = "outside/O";
        if (swap == QLatin1String("remade")) {
            deleteAndMakeAgain(t, "work/tree");
            t.file("work/tree/junk/theirs", "theirs");
            t.file("work/tree/sub/junk", "theirs too");
            theirs = "work/tree";
        } else if (swap != QLatin1String("none")) {
            QCOMPARE(std::rename(t.path("work/tree").constData(), t.path("work/tree.orig").constData()), 0);
        }
        if (swap == QLatin1String("folder")) {
            QCOMPARE(std::rename(t.path("outside/O").constData(), t.path("work/tree").constData()), 0);
            theirs = "work/tree";
        } else if (swap == QLatin1String("link")) {
            t.symlink("work/tree", t.path("outside/O"));
        }
        if (choice == QLatin1String("reopened")) {
            w = openWindow();
            QCOMPARE(w->StTextDossClDoss->text().remove(u'\n'), shown);
        }
        QTest::mouseClick(w->PushButtNettoyer, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w->NettoiEnCours(), 10000);

        if (swap == QLatin1String("none")) {
            QVERIFY(!t.exists("work/tree/junk"));
            QCOMPARE(t.read("work/tree/keep"), QByteArray("keep"));
            QVERIFY(fakes().dialogs.messages.isEmpty());
            return;
        }
        QCOMPARE(t.read(theirs + "/junk/theirs"), QByteArray("theirs"));
        QCOMPARE(t.read(theirs + "/sub/junk"), QByteArray("theirs too"));
        if (swap != QLatin1String("remade"))
            QCOMPARE(t.read("work/tree.orig/junk/mine"), QByteArray("mine"));
        // The report only: no question was asked about either folder.
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        if (swap == QLatin1String("link")) {
            // A link is no folder: the start button already refuses it, and the choice is dropped.
            QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_AucunDossSelect());
            QVERIFY(WinClDoss::DossAnett().isNull());
            return;
        }
        QCOMPARE(fakes().dialogs.messages.first().message,
                 Localisation::Txt_PbNettoyage() + u'\n' + Localisation::Txt_VoirFaq());
        QCOMPARE(fakes().dialogs.messages.first().explanation, QStringLiteral(" \u2022 #E1\t") + shown);
    }
};

VORTHANEL_WIDGET_TEST_MAIN(TestWinClDoss)
#include "tst_winclDoss.moc"
