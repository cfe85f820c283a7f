// The main window's date button over the real picker: the picker opens on the main window's date at the
// designed place, a chosen date is taken over with "Date et heure" selected, a cancel leaves both alone.

#include "DataFolders.h"
#include "Localisation.h"
#include "RadioGroup.h"
#include "SegmentedButton.h"
#include "ShellTestSupport.h"
#include "StartUp.h"
#include "TempTree.h"
#include "WinCalend.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using TestSupport::fakes;

// Each test builds the real main window on temporary data folders, opens the picker through the
// date button and checks the window afterwards.
class TstDateButton : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TempTree> tree;
    // Registered by address with `setDataFolders`, so it must outlive that registration; `cleanup`
    // clears it.
    Platform::DataFolders folders;

    // Null when no main window exists; `init` creates one through the opening event.
    WinMain* window() const { return WinMain::instanceIfExists(); }

private Q_SLOTS:
    void init()
    {
        // Order matters: the state is reset and the folders are registered before the opening
        // event builds the window that reads them.
        ShellTests::resetProgramState();
        tree = std::make_unique<TestSupport::TempTree>();
        folders.applicationData = Platform::FileItem(tree->folder("appdata"));
        folders.preferences = Platform::FileItem(tree->folder("prefs"));
        folders.machineData = Platform::FileItem(tree->folder("machine"));
        Platform::setDataFolders(&folders);
        Shell::App_Event_Opening();
        QVERIFY(window() && Fncts::AinitProg && Fncts::DrapMenu);
        window()->setGeometry(400, 400, 860, 640);
        // A fixed date, so the picker's start date and the accepted date are known in advance.
        window()->DateModifFich = QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7));
        // Index 0 is a different choice; accepting a date must switch to index 1, "Date et heure".
        window()->RadGrpModifDate->setSelectedIndex(0);
        // What the start itself sounded is not the button's.
        fakes().sounds.beeps = 0;
    }
    void cleanup()
    {
        delete window();
        Platform::setDataFolders(nullptr);
    }

    void chosenDateTakenOver_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("✓ takes the date over") << true;
        QTest::newRow("X leaves the date") << false;
    }
    void chosenDateTakenOver()
    {
        QFETCH(bool, accept);
        const QString dateText = window()->TextFieldDateH->text();
        QDateTime shown;
        QPoint place;
        // Queued with a zero delay, so it runs inside the picker's event loop started by the click
        // below; that click returns only after the picker closes, so the captured locals are still
        // alive.
        QTimer::singleShot(0, this, [&] {
            WinCalend* picker = WinCalend::instanceIfExists();
            if (!picker)
                return;
            shown = picker->model().date();
            place = picker->geometry().topLeft();
            // Only the year changes, so an accepted date differs from the start in its year alone.
            picker->PopupYear->setCurrentText(QStringLiteral("2030"));
            (accept ? picker->PushBtnValid : picker->PushBtnAnnul)->click();
        });
        window()->SegButtCalend->segment()->click();

        QCOMPARE(shown, QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)));
        const QPoint button = window()->SegButtCalend->mapTo(window()->content(), QPoint(0, 0));
        // The picker's top-left corner is the window's top-left, plus the button's offset in the
        // content, minus (252, 232).
        QCOMPARE(place, window()->geometry().topLeft() + button - QPoint(252, 232));
        QVERIFY(!WinCalend::instanceIfExists());
        // The date button's segment must not stay selected after the picker closes.
        QVERIFY(!window()->SegButtCalend->segmentSelected());
        QVERIFY(Fncts::DrapMenu);
        if (accept) {
            QCOMPARE(window()->DateModifFich, QDateTime(QDate(2030, 3, 4), QTime(5, 6, 7)));
            QCOMPARE(window()->RadGrpModifDate->SelectedIndex(), 1);
            QCOMPARE(window()->RadGrpModifDate->item(1)->text(), Localisation::RdButtDateHeure());
            QVERIFY(window()->TextFieldDateH->text() != dateText);
        } else {
            QCOMPARE(window()->DateModifFich, QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)));
            QCOMPARE(window()->RadGrpModifDate->SelectedIndex(), 0);
            QCOMPARE(window()->TextFieldDateH->text(), dateText);
        }
        QCOMPARE(fakes().sounds.beeps, 0);
        QVERIFY(fakes().devCheck.messages.isEmpty());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Each test deletes the main window, which would otherwise end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    TestSupport::initTestEnvironment();
    Shell::installShell();
    TstDateButton tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_datebutton.moc"
