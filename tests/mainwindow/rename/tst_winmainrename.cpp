// The rename engine in the real main window, on real folders: option controls restart the preview, the
// process button renames on disk and reports, a stop halfway loses nothing and returns to idle, and a row
// that fails is reported while the pass goes on.

#include "App.h"
#include "ColonPath.h"
#include "FileListModel.h"
#include "FnctsFiles.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "InputSettle.h"
#include "IntakeController.h"
#include "Localisation.h"
#include "ProgressWheel.h"
#include "RadioGroup.h"
#include "RowMarks.h"
#include "SegmentedButton.h"
#include "TempTree.h"
#include "UpDownArrows.h"
#include "WidgetTestMain.h"
#include "WinMain.h"
#include "WinMainFileList.h"
#include "WinMainRename.h"
#include "Xattrs.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

using FileList::FileListModel;
using Platform::FileItem;
using Rename::WinMainRename;
using TestSupport::fakes;
using TestSupport::TempTree;

namespace {

WinMain* window()
{
    return WinMain::get();
}

FileListModel& model()
{
    return FileList::WinMainFileList::instanceIfExists()->controller().model();
}

WinMainRename* rename()
{
    return WinMainRename::instanceIfExists();
}

// Input queued for a control that the last change of the busy state opened is no longer dropped: a person
// sees the change before acting on it.
bool inputSettled()
{
    return QTest::qWaitFor([] { return !Shell::InputSettle::get().settling(); }, 20000);
}

// Adds one item through the add commands and waits for the intake to end.
void add(const QByteArray& path, bool folder = false)
{
    FileList::IntakeController& intake = FileList::WinMainFileList::instanceIfExists()->controller().intake();
    QSignalSpy ended(&intake, &FileList::IntakeController::intakeEnded);
    if (folder)
        intake.ActButtAddDoss(FileItem(path));
    else
        intake.ActButtAddFich(FileItem(path));
    QVERIFY(ended.wait(20000));
    QVERIFY(inputSettled());
}

bool passEnds()
{
    QSignalSpy ended(rename(), &WinMainRename::passEnded);
    return ended.wait(20000) && inputSettled();
}

QString cell(int row, int column)
{
    return model().cell(row, column);
}

// Every listed element still exists where its row says: no row lost track of its item.
bool rowsMatchTheDisk()
{
    for (int r = 0; r < model().rows(); ++r) {
        const FileItem item = model().elementOfRow(r);
        if (!item.exists() || Fncts::AbsPath_f(item, true) != cell(r, FileList::ColChemin))
            return false;
    }
    return model().consistencyError().isEmpty();
}

void verifyIdle()
{
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(!App::get().TraitEnCours);
    QVERIFY(!rename()->passRunning());
    QVERIFY(!window()->TimerTrait->isActive());
    QVERIFY(window()->ProgWheelTt->isHidden());
    QCOMPARE(window()->PushButtTraiter->text(), QStringLiteral("Traiter"));
    QVERIFY(window()->TextFieldPrefix->isEnabled());
}

// Waits for whatever pass is running, and for the one a stop may have owed.
bool settles()
{
    for (int i = 0; i < 50 && rename()->passRunning(); ++i) {
        if (!passEnds())
            return false;
    }
    return !rename()->passRunning() && inputSettled();
}

// Every row of the list, cell by cell, as shown.
QStringList shownRows()
{
    QStringList rows;
    for (int r = 0; r < model().rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < FileList::ColNomComplet + 1; ++c)
            cells << cell(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Lets the sounds' flood rule forget a test's many plays: time jumps far ahead and one silent play takes the
// credit, so that the next tests hear theirs.
void forgetPlays()
{
    fakes().clock.now += qint64(1) << 40;
    Fncts::PlayT(nullptr, false);
}

// One row per slice, so that a preview of a few rows lasts while a person types.
void slowPasses()
{
    rename()->setSliceClock([now = qint64(0)]() mutable { return now += 1000; });
}

// A click as the window system delivers it: queued, and taken only when the program next reads its input.
void postClick(QWidget* target)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    const QPointF global = target->mapToGlobal(at);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void postKey(QWidget* target, Qt::Key key, const QString& text)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

// Ticks of 1/60 s from the wall clock, so that a sound is waited for as long as it lasts.
class WallClock final : public Platform::TickClock
{
public:
    WallClock() { started_.start(); }
    qint64 ticks() const override { return started_.elapsed() * 60 / 1000; }
    void yield() override { QThread::msleep(1); }

private:
    QElapsedTimer started_;
};

QStringList names(const TempTree& t)
{
    QStringList out;
    for (const QByteArray& name : t.list())
        out << QString::fromUtf8(name);
    return out;
}

// Each control other than the window and the one given that receives the keys, while it lives.
class FocusRecorder final : public QObject
{
public:
    explicit FocusRecorder(const QWidget* ignored) : ignored_(ignored) { qApp->installEventFilter(this); }
    ~FocusRecorder() override { qApp->removeEventFilter(this); }
    QStringList received;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType() && watched != ignored_ &&
            !static_cast<QWidget*>(watched)->isWindow())
            received << watched->objectName();
        return false;
    }

private:
    const QWidget* ignored_;
};

} // namespace

class TstWinMainRename : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void optionsRestartThePreview();
    void typingKeepsTheFocus();
    void dateShiftThroughTheSecondsField();
    void typingWhileThePreviewRuns_data();
    void typingWhileThePreviewRuns();
    void clicksWhileThePreviewRuns();
    void aKeyAfterAStopIsPreviewed();
    void keysDuringAnAppliedPassChangeNothing();
    void everyOptionFieldTakesItsClicks();
    void traiterRenamesOnDisk_data();
    void traiterRenamesOnDisk();
    void stopHalfway_data();
    void stopHalfway();
    void failingRowsAreReported();
    void swappedItemsLeadNowhereElse_data();
    void swappedItemsLeadNowhereElse();
    void onlyTheListedItemIsChanged_data();
    void onlyTheListedItemIsChanged();
    void listedLinkRenamedIsDone();
    void emptyListRefusesTheCommand();
    void addedRowsShowASecondUseOfOneNewName();
    void traiterAppliesTheWholePreview_data();
    void traiterAppliesTheWholePreview();
    void pressesQueuedPastAnAppliedPassAreDropped();
    void escStopsAPreviewAtItsNextTick();
    void optionButtonsRestartThePreview();
    void anAppliedPassClosesEveryOption_data();
    void anAppliedPassClosesEveryOption();
    void soundsDoNotHoldTheKeys();
    void aStopPressReleasedAfterTheEndDoesNothing();
    void aPreviewStoppedBeforeItsFirstRowMarksEveryRow();
    void traiterStoppedDuringItsPreviewIsCancelled();
};

void TstWinMainRename::init()
{
    fakes().reset();
    Fncts::DrapMenu = true;
    Fncts::ArretUrg = false;
    Fncts::DrapDiagBox = false;
    App::get().TraitEnCours = false;
    WinMain* w = window();
    w->show();
    // Neutral options, a plain prefix template, an empty list.
    Fncts::AinitProg = false;
    w->ResetReglages();
    w->PrefixTemplate.store(QStringLiteral("P-"));
    w->TextFieldPrefix->setText(QStringLiteral("P-"));
    w->MtPSfix = 1;
    w->TextFieldMtPSfix->setText(QStringLiteral("+1"));
    w->AjPSfix = 0;
    w->TextFieldAjPSfix->setText(QStringLiteral("0"));
    w->AjSec = 0;
    w->TextFieldSec->setText(QStringLiteral("0"));
    w->MemTextArech.clear();
    w->TextFieldRechTxt->clear();
    w->MemTextArempl.clear();
    w->TextFieldRemplTxt->clear();
    w->MemButDelList = 0;
    w->MemButResReg = 0;
    w->ResetListe(true);
    Fncts::AinitProg = true;
    rename()->setSliceClock({});
    App::get().EnableMenuBoutons();
    QVERIFY(!w->DrapTraitFich);
}

void TstWinMainRename::optionsRestartThePreview()
{
    TempTree t;
    add(t.file("a.txt"));
    add(t.file("b.txt"));
    WinMain* w = window();
    QCOMPARE(cell(0, FileList::ColNouvNom), QStringLiteral("a"));
    QCOMPARE(cell(0, FileList::ColEtat), Rename::EtatInchange);

    // A template with a number and a multiplier, kept while the prefix is off: no preview yet.
    w->TextFieldPrefix->setText(QStringLiteral("P-::_"));
    w->TextFieldMtPSfix->setText(QStringLiteral("2"));
    QCOMPARE(w->TextFieldMtPSfix->text(), QStringLiteral("+2"));
    QCOMPARE(w->MtPSfix, qint8(2));
    QVERIFY(!rename()->passRunning());

    // Checking the prefix previews every row; the list's controls wait meanwhile, the options and the
    // process button do not.
    w->CheckBoxPrefix->click();
    QVERIFY(rename()->passRunning());
    QVERIFY(!Fncts::DrapMenu);
    QVERIFY(!w->PushButtAddFich->isEnabled());
    QVERIFY(!w->SegButtWinClDoss->isEnabled());
    QVERIFY(w->PushButtResetReg->isEnabled());
    QVERIFY(w->TextFieldPrefix->isEnabled());
    QCOMPARE(w->PushButtTraiter->text(), QStringLiteral("Traiter"));
    QVERIFY(passEnds());
    verifyIdle();
    QCOMPARE(cell(0, FileList::ColNouvNom), QStringLiteral("P-02_a"));
    QCOMPARE(cell(1, FileList::ColNouvNom), QStringLiteral("P-04_b"));
    QCOMPARE(cell(1, FileList::ColNomComplet), QStringLiteral("P-04_b.txt"));
    QCOMPARE(cell(1, FileList::ColEtat), Rename::EtatChange);
    QVERIFY(fakes().sounds.played.contains(Platform::Sound::Bop));
    QVERIFY(t.exists("a.txt") && !t.exists("P-02_a.txt"));

    // The addend's arrow with Option steps by 10; the field writes its canonical form and previews.
    fakes().modifiers.held.option = true;
    Q_EMIT w->UpDwnArrAjPSfix->UpPressed();
    fakes().modifiers.held.option = false;
    QCOMPARE(w->TextFieldAjPSfix->text(), QStringLiteral("+10"));
    QVERIFY(passEnds());
    QCOMPARE(cell(0, FileList::ColNouvNom), QStringLiteral("P-12_a"));

    // A radio item, then a refused template: one beep, the kept template back, no preview.
    w->RadGrpCasseNom->item(2)->click();
    QVERIFY(passEnds());
    QCOMPARE(cell(0, FileList::ColNouvNom), QStringLiteral("P-12_A"));
    const int beeps = fakes().sounds.beeps;
    w->TextFieldPrefix->setText(QStringLiteral(":a:"));
    QCOMPARE(fakes().sounds.beeps, beeps + 1);
    QCOMPARE(w->TextFieldPrefix->text(), QStringLiteral("P-::_"));
    QVERIFY(!rename()->passRunning());

    // The reset button puts the options back and previews once.
    w->PushButtResetReg->click();
    QVERIFY(!w->CheckBoxPrefix->isChecked());
    QCOMPARE(w->RadGrpCasseNom->SelectedIndex(), 0);
    QVERIFY(passEnds());
    QCOMPARE(cell(0, FileList::ColNouvNom), QStringLiteral("a"));
    QCOMPARE(w->TextFieldPrefix->text(), QStringLiteral("P-::_"));
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

void TstWinMainRename::typingKeepsTheFocus()
{
    TempTree t;
    add(t.file("abc"));
    WinMain* w = window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->CheckBoxRemplTxt->click();
    QVERIFY(passEnds());
    w->TextFieldRemplTxt->setText(QStringLiteral("x"));
    QVERIFY(passEnds());
    w->TextFieldRechTxt->setFocus();
    QTest::keyClicks(w->TextFieldRechTxt, QStringLiteral("b"));
    QVERIFY(rename()->passRunning());
    QVERIFY(passEnds());
    // The field that had the keys has them again, and the next key goes on the same text.
    QCOMPARE(QApplication::focusWidget(), w->TextFieldRechTxt);
    QTest::keyClicks(w->TextFieldRechTxt, QStringLiteral("c"));
    QVERIFY(passEnds());
    QCOMPARE(w->TextFieldRechTxt->text(), QStringLiteral("bc"));
    QCOMPARE(cell(0, FileList::ColNouvNom), QStringLiteral("ax"));
}

void TstWinMainRename::dateShiftThroughTheSecondsField()
{
    TempTree t;
    t.file("a");
    const QDateTime when(QDate(2020, 5, 1), QTime(12, 0));
    t.setModified("a", when);
    add(t.path("a"));
    WinMain* w = window();
    // Typed while the date is kept: stored silently.
    w->TextFieldSec->setText(QStringLiteral("3600"));
    QCOMPARE(w->TextFieldSec->text(), QStringLiteral("+3600"));
    QCOMPARE(w->AjSec, 3600);
    QVERIFY(!rename()->passRunning());

    w->RadGrpModifDate->item(2)->click();
    QCOMPARE(w->TextFieldDateH->text(), QStringLiteral("+0 days 1:00:00"));
    QVERIFY(passEnds());
    QCOMPARE(cell(0, FileList::ColDateSec), QString::number(when.toSecsSinceEpoch() + 3600));
    QCOMPARE(cell(0, FileList::ColEtat), Rename::EtatInchange);

    // A refused text: one beep and the kept value back.
    w->TextFieldSec->setText(QStringLiteral("1.5"));
    QCOMPARE(w->TextFieldSec->text(), QStringLiteral("+3600"));
    QCOMPARE(fakes().sounds.beeps, 1);
    QVERIFY(!rename()->passRunning());

    // Applied: the item's own date moves.
    w->PushButtTraiter->click();
    QVERIFY(passEnds());
    QCOMPARE(t.modified("a"), when.addSecs(3600));
}

void TstWinMainRename::typingWhileThePreviewRuns_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("delay"); // ms between keys
    QTest::addColumn<int>("rows");
    const QList<std::pair<QString, QString>> fields{
        {QStringLiteral("TextFieldPrefix"), QStringLiteral("abcdefgh")},
        {QStringLiteral("TextFieldRechTxt"), QStringLiteral("ile")},
        {QStringLiteral("TextFieldRemplTxt"), QStringLiteral("X-::_")},
        {QStringLiteral("TextFieldSuffix"), QStringLiteral("-s::")},
        {QStringLiteral("TextFieldAjoutExt"), QStringLiteral("abc")},
        {QStringLiteral("TextFieldMtPSfix"), QStringLiteral("2")},
        {QStringLiteral("TextFieldAjPSfix"), QStringLiteral("37")},
        {QStringLiteral("TextFieldSec"), QStringLiteral("864")},
        {QStringLiteral("TextFieldNivSsDoss"), QStringLiteral("3")},
    };
    for (const auto& [field, keys] : fields)
        QTest::newRow(qPrintable(field + QStringLiteral(", 30 ms, 12 rows"))) << field << keys << 30 << 12;
    QTest::newRow("TextFieldPrefix, 120 ms, 2 rows")
        << QStringLiteral("TextFieldPrefix") << QStringLiteral("abcdefgh") << 120 << 2;
    QTest::newRow("TextFieldPrefix, at once, 2 rows")
        << QStringLiteral("TextFieldPrefix") << QStringLiteral("abcdefgh") << 0 << 2;
}

// What a person types into an option field while the preview of the previous key runs reaches the field
// as it would with a pause after every key, and the list ends showing that text's preview.
void TstWinMainRename::typingWhileThePreviewRuns()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(int, delay);
    QFETCH(int, rows);
    const auto quiet = qScopeGuard(forgetPlays);
    TempTree t;
    for (int i = 0; i < rows; ++i)
        add(t.file("file" + QByteArray::number(i) + ".txt", "x"));
    WinMain* w = window();
    QLineEdit* edit = w->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    // The option the field belongs to is on, so that its keys change the preview.
    const bool prefix = field == QLatin1String("TextFieldPrefix");
    Fncts::AinitProg = false;
    w->CheckBoxPrefix->setChecked(true);
    if (!prefix) {
        w->PrefixTemplate.store(QStringLiteral("::"));
        w->TextFieldPrefix->setText(QStringLiteral("::"));
    }
    w->CheckBoxSuffix->setChecked(field == QLatin1String("TextFieldSuffix"));
    w->CheckBoxRemplTxt->setChecked(field == QLatin1String("TextFieldRechTxt") ||
                                    field == QLatin1String("TextFieldRemplTxt"));
    if (field == QLatin1String("TextFieldRemplTxt")) {
        w->MemTextArech = QStringLiteral("f");
        w->TextFieldRechTxt->setText(QStringLiteral("f"));
    }
    if (field == QLatin1String("TextFieldAjoutExt"))
        w->RadGrpAjoutExt->setSelectedIndex(int(Rename::AjoutExt::Ajouter));
    if (field == QLatin1String("TextFieldSec"))
        w->RadGrpModifDate->setSelectedIndex(int(Rename::ModifDate::Decaler));
    w->CheckBoxContDoss->setChecked(field == QLatin1String("TextFieldNivSsDoss"));
    const auto intakeOptions = qScopeGuard([w] { w->CheckBoxContDoss->setChecked(false); });
    Fncts::AinitProg = true;
    App::get().EnableMenuBoutons();
    w->ChangeReglage();
    QVERIFY(settles());
    const QString start = edit->text();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));

    // Typed with a pause after every key: the reference.
    const auto typeFrom = [&](bool pause) {
        edit->setFocus();
        edit->end(false);
        // A preview runs when the first key comes, as it does after the previous change.
        w->CheckBoxCasseSbl->click();
        if (pause)
            QVERIFY(settles());
        for (const QChar key : keys) {
            QTest::keyClicks(edit, QString(key), Qt::NoModifier, pause ? 0 : delay);
            if (pause)
                QVERIFY(settles());
        }
        QVERIFY(settles());
    };
    typeFrom(true);
    const QString expectedText = edit->text();
    const QStringList expectedRows = shownRows();
    QVERIFY2(expectedText != start, qPrintable(expectedText));
    QVERIFY2(fakes().devCheck.messages.isEmpty(),
             qPrintable(fakes().devCheck.messages.join(QLatin1Char(10))));

    // Back where it began, then typed at the row's pace while each preview runs.
    w->CheckBoxCasseSbl->click();
    QVERIFY(settles());
    edit->setText(start);
    QVERIFY(settles());
    slowPasses();
    typeFrom(false);
    QCOMPARE(edit->text(), expectedText);
    QCOMPARE(shownRows(), expectedRows);
    QCOMPARE(QApplication::focusWidget(), edit);
    verifyIdle();
    QVERIFY(fakes().devCheck.messages.isEmpty());

    if (prefix) {
        // "Traiter" renames with what the field shows.
        const QString name = cell(0, FileList::ColNomComplet);
        QVERIFY2(name.startsWith(QLatin1String("P-abcdefgh")), qPrintable(shownRows().join(QLatin1Char(10))));
        rename()->setSliceClock({});
        w->PushButtTraiter->click();
        QVERIFY(settles());
        QVERIFY2(t.exists(name.toUtf8()), qPrintable(name));
    }
}

// Two quick clicks on a check box, or on two radio items, while a preview runs end where the clicks ask.
void TstWinMainRename::clicksWhileThePreviewRuns()
{
    TempTree t;
    for (int i = 0; i < 12; ++i)
        add(t.file("f" + QByteArray::number(i) + ".txt"));
    WinMain* w = window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    slowPasses();
    fakes().sounds.played.clear();
    w->CheckBoxPrefix->click();
    QVERIFY(rename()->passRunning());
    QTest::mouseClick(w->CheckBoxSuffix, Qt::LeftButton);
    QTest::mouseClick(w->CheckBoxSuffix, Qt::LeftButton);
    QTest::mouseClick(w->CheckBoxPrefix, Qt::LeftButton);
    QTest::mouseClick(w->CheckBoxPrefix, Qt::LeftButton);
    QTest::mouseClick(w->RadGrpCasseNom->item(2), Qt::LeftButton);
    QTest::mouseClick(w->RadGrpCasseNom->item(1), Qt::LeftButton);
    QVERIFY(rename()->passRunning());
    QVERIFY(settles());
    verifyIdle();
    QVERIFY(!w->CheckBoxSuffix->isChecked());
    QVERIFY(w->CheckBoxPrefix->isChecked());
    QCOMPARE(w->RadGrpCasseNom->SelectedIndex(), 1);
    for (int r = 0; r < model().rows(); ++r)
        QVERIFY2(cell(r, FileList::ColNouvNom).startsWith(QLatin1String("p-f")), qPrintable(cell(r, 1)));
    // A radio item clicked while idle keeps the keyboard through the preview it starts, as a field
    // being typed in does.
    QTest::mouseClick(w->RadGrpCasseNom->item(2), Qt::LeftButton);
    QVERIFY(rename()->passRunning());
    QCOMPARE(QApplication::focusWidget(), w->RadGrpCasseNom->item(2));
    QVERIFY(settles());
    // One sound for each of the two previews that ended; the restarted ones ended without theirs.
    QCOMPARE(fakes().sounds.played.count(Platform::Sound::Bop), 2);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

// Esc stops the running preview; a key typed before the stop has taken effect is still previewed after it.
void TstWinMainRename::aKeyAfterAStopIsPreviewed()
{
    TempTree t;
    for (int i = 0; i < 12; ++i)
        add(t.file("f" + QByteArray::number(i) + ".txt"));
    WinMain* w = window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    slowPasses();
    w->TextFieldPrefix->setFocus();
    w->TextFieldPrefix->end(false);
    w->CheckBoxPrefix->click();
    QVERIFY(rename()->passRunning());
    QTest::keyClick(w->TextFieldPrefix, Qt::Key_Escape);
    QVERIFY(Fncts::ArretUrg);
    QTest::keyClicks(w->TextFieldPrefix, QStringLiteral("q"));
    QVERIFY(settles());
    verifyIdle();
    QCOMPARE(w->TextFieldPrefix->text(), QStringLiteral("P-q"));
    for (int r = 0; r < model().rows(); ++r)
        QVERIFY2(cell(r, FileList::ColNouvNom).startsWith(QLatin1String("P-qf")), qPrintable(cell(r, 1)));
    QCOMPARE(fakes().sounds.beeps, 1);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

// An applied pass closes the options: a key given meanwhile changes neither the field nor the pass. The
// keys leave the field for the window before it closes, so no control after it in the Tab chain has them
// on the way.
void TstWinMainRename::keysDuringAnAppliedPassChangeNothing()
{
    TempTree t;
    for (int i = 0; i < 8; ++i)
        add(t.file("f" + QByteArray::number(i)));
    WinMain* w = window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->CheckBoxPrefix->click();
    QVERIFY(settles());
    w->TextFieldPrefix->setFocus();
    QCOMPARE(QApplication::focusWidget(), w->TextFieldPrefix);
    slowPasses();
    FocusRecorder focus(w->TextFieldPrefix);
    w->PushButtTraiter->click();
    QVERIFY(rename()->passRunning());
    QVERIFY(!w->TextFieldPrefix->isEnabled());
    QTest::keyClicks(w->TextFieldPrefix, QStringLiteral("zz"), Qt::NoModifier, 20);
    QTest::mouseClick(w->CheckBoxPrefix, Qt::LeftButton);
    QVERIFY(settles());
    QCOMPARE(w->TextFieldPrefix->text(), QStringLiteral("P-"));
    QVERIFY(w->CheckBoxPrefix->isChecked());
    for (int i = 0; i < 8; ++i)
        QVERIFY(t.exists("P-f" + QByteArray::number(i)));
    QCOMPARE(QApplication::focusWidget(), w->TextFieldPrefix);
    QVERIFY2(focus.received.isEmpty(), qPrintable(focus.received.join(QLatin1Char(' '))));
}

// A click anywhere on an option field puts the keyboard there, whatever control lies beside or under it.
void TstWinMainRename::everyOptionFieldTakesItsClicks()
{
    WinMain* w = window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->CheckBoxContDoss->setChecked(true);
    const auto intakeOptions = qScopeGuard([w] { w->CheckBoxContDoss->setChecked(false); });
    App::get().EnableMenuBoutons();
    for (QWidget* control : w->OptionControls()) {
        QLineEdit* field = qobject_cast<QLineEdit*>(control);
        if (!field)
            continue;
        for (const int x : {3, field->width() / 2, field->width() - 3}) {
            w->setFocus();
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(x, field->height() / 2));
            const QPoint at = field->mapTo(w, QPoint(x, field->height() / 2));
            QVERIFY2(w->childAt(at) == field, qPrintable(field->objectName() + QString::number(x)));
            QVERIFY2(QApplication::focusWidget() == field, qPrintable(field->objectName()));
        }
    }
}

void TstWinMainRename::traiterRenamesOnDisk_data()
{
    QTest::addColumn<int>("memButDelList");
    QTest::newRow("list kept") << 0;
    QTest::newRow("list emptied after the pass") << 1;
}

void TstWinMainRename::traiterRenamesOnDisk()
{
    QFETCH(int, memButDelList);
    TempTree t;
    t.file("d/x.txt", "x");
    add(t.path("d"), true);
    add(t.path("d/x.txt"));
    add(t.file("y.txt", "y"));
    WinMain* w = window();
    w->MemButDelList = qint16(memButDelList);
    w->CheckBoxPrefix->click();
    QVERIFY(passEnds());

    // A folder and a file inside it renamed in one pass: the file's row follows its folder.
    w->PushButtTraiter->click();
    QVERIFY(rename()->passRunning());
    QVERIFY(passEnds());
    verifyIdle();
    QCOMPARE(t.list(), (QList<QByteArray>{"P-d", "P-y.txt"}));
    QCOMPARE(t.list("P-d"), QList<QByteArray>{"P-x.txt"});
    QCOMPARE(t.read("P-d/P-x.txt"), QByteArray("x"));
    QVERIFY(fakes().sounds.played.contains(Platform::Sound::Bop));
    QVERIFY(fakes().dialogs.messages.isEmpty());
    QVERIFY(fakes().devCheck.messages.isEmpty());
    if (memButDelList == 1) {
        QCOMPARE(model().rows(), 0);
        QVERIFY(!w->DrapTraitFich);
        return;
    }
    QCOMPARE(model().rows(), 3);
    QVERIFY(w->DrapTraitFich);
    QVERIFY(rowsMatchTheDisk());
    QCOMPARE(cell(1, FileList::ColChemin), Fncts::AbsPath_f(FileItem(t.path("P-d/P-x.txt")), true));
    for (int r = 0; r < 3; ++r)
        QCOMPARE(cell(r, FileList::ColEtat), Rename::EtatChange);

    // The next option change plays Poc and previews the renamed items where they now are.
    fakes().sounds.played.clear();
    w->CheckBoxPrefix->click();
    QCOMPARE(fakes().sounds.played.value(0), Platform::Sound::Poc);
    QVERIFY(!w->DrapTraitFich);
    QVERIFY(passEnds());
    QCOMPARE(cell(1, FileList::ColNouvNom), QStringLiteral("P-x"));
    QCOMPARE(cell(1, FileList::ColEtat), Rename::EtatInchange);
    QVERIFY(rowsMatchTheDisk());
}

void TstWinMainRename::stopHalfway_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("optionsReset");
    QTest::newRow("Ok") << int(Platform::DiagAction) << false;
    QTest::newRow("Réinitialiser les réglages") << int(Platform::DiagCancel) << true;
}

void TstWinMainRename::stopHalfway()
{
    QFETCH(int, answer);
    QFETCH(bool, optionsReset);
    TempTree t;
    const int n = 6;
    for (int i = 0; i < n; ++i)
        add(t.file("f" + QByteArray::number(i), QByteArray::number(i)));
    WinMain* w = window();
    w->CheckBoxPrefix->click();
    QVERIFY(passEnds());

    // One row per slice; the button is pressed as soon as the first row is written back.
    rename()->setSliceClock([now = qint64(0)]() mutable { return now += 1000; });
    bool pressed = false;
    QMetaObject::Connection c = connect(&model(), &FileListModel::dataChanged, this, [&pressed, w] {
        if (!pressed && App::get().TraitEnCours) {
            pressed = true;
            w->PushButtTraiter->click();
        }
    });
    fakes().dialogs.answers.enqueue(Platform::DiagBoxResult(answer));
    fakes().sounds.played.clear();
    w->PushButtTraiter->click();
    QVERIFY(passEnds());
    disconnect(c);

    QVERIFY(pressed);
    QCOMPARE(fakes().sounds.played.count(Platform::Sound::Zoum), 1);
    QVERIFY(!fakes().sounds.played.contains(Platform::Sound::Bop));
    QCOMPARE(fakes().sounds.beeps, 1);
    QCOMPARE(fakes().dialogs.messages.size(), 1);
    QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_Process_annule());
    QCOMPARE(fakes().dialogs.messages.first().cancelCaption, Localisation::Btn_ResetReg_HT());
    verifyIdle();
    QCOMPARE(w->CheckBoxPrefix->isChecked(), !optionsReset);

    // Nothing lost: every file is there once, renamed or not, and each row knows where.
    const QList<QByteArray> names = t.list();
    QCOMPARE(names.size(), n);
    const qsizetype renamed = std::count_if(names.begin(), names.end(),
                                            [](const QByteArray& name) { return name.startsWith("P-"); });
    QVERIFY2(renamed >= 1 && renamed < n, qPrintable(QString::number(renamed)));
    for (const QByteArray& name : names)
        QCOMPARE(t.read(name), name.right(1));
    QCOMPARE(model().rows(), n);
    QVERIFY(rowsMatchTheDisk());
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

void TstWinMainRename::failingRowsAreReported()
{
    TempTree t;
    for (const char* name : {"a", "b", "c", "d"})
        add(t.file(name, name));
    WinMain* w = window();
    // Neither emptying nor resetting follows a pass with failures.
    w->MemButDelList = 1;
    w->MemButResReg = 2;
    w->CheckBoxPrefix->click();
    QVERIFY(passEnds());
    QCOMPARE(cell(1, FileList::ColEtat), Rename::EtatChange);

    // Between the preview and the pass: b's new name is taken, c disappears.
    t.file("P-b", "other");
    QVERIFY(QFile::remove(QString::fromUtf8(t.path("c"))));
    fakes().sounds.played.clear();
    w->PushButtTraiter->click();
    QVERIFY(passEnds());
    verifyIdle();

    QCOMPARE(fakes().sounds.beeps, 1);
    QVERIFY(!fakes().sounds.played.contains(Platform::Sound::Bop));
    QCOMPARE(fakes().dialogs.messages.size(), 1);
    QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_CertainsFichPasTraites());
    QCOMPARE(t.list(), (QList<QByteArray>{"P-a", "P-b", "P-d", "b"}));
    QCOMPARE(t.read("P-b"), QByteArray("other"));
    QCOMPARE(t.read("b"), QByteArray("b"));
    QCOMPARE(model().rows(), 4);
    QCOMPARE(cell(0, FileList::ColEtat), Rename::EtatChange);
    QCOMPARE(cell(1, FileList::ColEtat), Rename::EtatProbleme);
    QCOMPARE(cell(2, FileList::ColEtat), Rename::EtatProbleme);
    QCOMPARE(cell(2, FileList::ColVerr), Rename::MarqueManquant);
    QVERIFY(model().isItalic(2, FileList::ColChemin));
    QCOMPARE(cell(3, FileList::ColChemin), Fncts::AbsPath_f(FileItem(t.path("P-d")), true));
    QVERIFY(w->CheckBoxPrefix->isChecked());

    // An item added now: the listed rows are previewed again first, then the item joins the list.
    fakes().sounds.played.clear();
    add(t.file("e"));
    QCOMPARE(fakes().sounds.played.value(0), Platform::Sound::Poc);
    QCOMPARE(model().rows(), 5);
    QCOMPARE(cell(0, FileList::ColNouvNom), QStringLiteral("P-P-a"));
    QCOMPARE(cell(1, FileList::ColEtat), Rename::EtatProbleme);
    QCOMPARE(cell(4, FileList::ColNouvNom), QStringLiteral("P-e"));
    verifyIdle();
}

void TstWinMainRename::swappedItemsLeadNowhereElse_data()
{
    QTest::addColumn<QByteArray>("swapped"); // moved aside before the pass ("-moved" added)
    QTest::addColumn<QByteArray>("target");  // the link put in its place; empty: "outside" renamed there
    QTest::addColumn<bool>("listFolders");   // sub-folders listed as rows too
    QTest::addColumn<QByteArray>("folder");  // what it holds after the pass
    QTest::addColumn<QList<QByteArray>>("afterwards");
    QTest::addColumn<QByteArray>("outsideNow"); // where the folder "outside" is after the pass
    QTest::addColumn<int>("problems");          // rows that show the problem mark
    const QList<QByteArray> untouched{"f1.txt", "f2.txt", "f3.txt"};
    QTest::newRow("a folder on the way")
        << QByteArray("top/d1") << QByteArray("../outside") << false << QByteArray("P-top/d1-moved")
        << untouched << QByteArray("outside") << 3;
    QTest::newRow("a listed sub-folder")
        << QByteArray("top/d1") << QByteArray("../outside") << true << QByteArray("P-top")
        << QList<QByteArray>{"d1", "d1-moved"} << QByteArray("outside") << 4;
    QTest::newRow("a listed file") << QByteArray("top/d1/f2.txt") << QByteArray("../../outside/f2.txt")
                                   << false << QByteArray("P-top/d1")
                                   << QList<QByteArray>{"P-f1.txt", "P-f3.txt", "f2.txt", "f2.txt-moved"}
                                   << QByteArray("outside") << 1;
    QTest::newRow("the opened folder")
        << QByteArray("top") << QByteArray("outside") << false << QByteArray()
        << QList<QByteArray>{"outside", "top", "top-moved"} << QByteArray("outside") << 4;
    QTest::newRow("a folder renamed into place")
        << QByteArray("top/d1") << QByteArray() << false << QByteArray("P-top/d1-moved") << untouched
        << QByteArray("P-top/d1") << 3;
}

void TstWinMainRename::swappedItemsLeadNowhereElse()
{
    QFETCH(QByteArray, swapped);
    QFETCH(QByteArray, target);
    QFETCH(bool, listFolders);
    QFETCH(QByteArray, folder);
    QFETCH(QList<QByteArray>, afterwards);
    QFETCH(QByteArray, outsideNow);
    QFETCH(int, problems);
    TempTree t;
    if (!t.supportsUserXattr())
        QSKIP("no user extended attributes here");
    const QList<QByteArray> names{"f1.txt", "f2.txt", "f3.txt"};
    for (const QByteArray& name : names) {
        t.file("top/d1/" + name, "in", 0644);
        t.file("outside/" + name, "out", 0644);
    }
    WinMain* w = window();
    w->CheckBoxContDoss->setChecked(true);
    w->CheckBoxListSsDoss->setChecked(listFolders);
    add(t.path("top"), true);
    QCOMPARE(model().rows(), listFolders ? 5 : 4);
    w->CheckBoxPrefix->click();
    QVERIFY(passEnds());
    w->RadGrpMasqueExt->setSelectedIndex(int(Rename::MasqueExt::Masquer));
    QVERIFY(passEnds());
    for (int row = 0; row < model().rows(); ++row)
        QCOMPARE(cell(row, FileList::ColEtat), Rename::EtatChange);

    // The real item is moved aside, and a link to the outside, or the outside folder itself, put in its
    // place.
    QVERIFY(::rename(t.path(swapped).constData(), t.path(swapped + "-moved").constData()) == 0);
    if (target.isEmpty())
        QVERIFY(::rename(t.path("outside").constData(), t.path(swapped).constData()) == 0);
    else
        t.symlink(swapped, target);
    w->PushButtTraiter->click();
    QVERIFY(passEnds());
    verifyIdle();

    // Nothing outside was renamed or flagged, nor was the item put in the listed one's place; the failing
    // rows say so.
    QCOMPARE(t.list(outsideNow), names);
    for (const QByteArray& name : names)
        QVERIFY(!Platform::isExtensionHidden(FileItem(t.path(outsideNow + '/' + name))));
    QCOMPARE(t.list(folder), afterwards);
    int marked = 0;
    for (int row = 0; row < model().rows(); ++row)
        marked += cell(row, FileList::ColEtat) == Rename::EtatProbleme;
    QCOMPARE(marked, problems);
    QCOMPARE(fakes().dialogs.messages.size(), 1);
    QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_CertainsFichPasTraites());
}

void TstWinMainRename::onlyTheListedItemIsChanged_data()
{
    QTest::addColumn<QByteArray>("swapped"); // listed, then put aside and replaced by an item from elsewhere
    QTest::addColumn<QString>("change");
    for (const char* change : {"rename", "lock", "date", "nothing"}) {
        QTest::addRow("a file, %s", change) << QByteArray("f1.txt") << QString::fromLatin1(change);
        QTest::addRow("a folder, %s", change) << QByteArray("d") << QString::fromLatin1(change);
    }
}

// The entry at a row's path must be the item listed there: a hard link to a file elsewhere, or a folder
// moved in from elsewhere, takes the name, and the pass leaves it alone and reports the row while every
// other row is done, those below a folder renamed in the same pass included.
void TstWinMainRename::onlyTheListedItemIsChanged()
{
    QFETCH(QByteArray, swapped);
    QFETCH(QString, change);
    TempTree t;
    t.file("top/f1.txt", "f1");
    t.file("top/f2.txt", "f2");
    t.file("top/d/e1.txt", "e1");
    t.file("elsewhere/g.txt", "g");
    t.file("elsewhere/sub/x.txt", "x");
    WinMain* w = window();
    w->CheckBoxContDoss->setChecked(true);
    w->CheckBoxListSsDoss->setChecked(true);
    add(t.path("top"), true);
    QCOMPARE(model().rows(), 5);
    if (change == QLatin1String("rename")) {
        w->CheckBoxPrefix->click();
    } else if (change == QLatin1String("lock")) {
        w->RadGrpVerrouil->item(int(Rename::Verrouil::Verrouiller))->click();
    } else if (change == QLatin1String("date")) {
        w->TextFieldSec->setText(QStringLiteral("-86400"));
        w->RadGrpModifDate->item(int(Rename::ModifDate::Decaler))->click();
    } else {
        // A row that asks for no change is still the listed item's: one put in its place is no success.
        w->ChangeReglage();
    }
    QVERIFY(passEnds());

    // Another program puts the listed item aside and something from elsewhere in its place.
    const bool file = swapped.endsWith(".txt");
    QVERIFY(::rename(t.path("top/" + swapped).constData(), t.path(swapped + "-orig").constData()) == 0);
    if (file)
        QVERIFY(::link(t.path("elsewhere/g.txt").constData(), t.path("top/" + swapped).constData()) == 0);
    else
        QVERIFY(::rename(t.path("elsewhere/sub").constData(), t.path("top/" + swapped).constData()) == 0);
    const QByteArray outside = file ? QByteArray("elsewhere/g.txt") : "top/" + swapped;
    const QDateTime old(QDate(2020, 5, 1), QTime(12, 0));
    t.setModified(outside, old);
    t.setModified("top/f2.txt", old);
    const int outsideMode = t.mode(outside);
    w->PushButtTraiter->click();
    QVERIFY(passEnds());
    verifyIdle();

    // The item from elsewhere keeps its name, its mode and its date.
    const QByteArray top = change == QLatin1String("rename") ? "P-top/" : "top/";
    const QByteArray inPlace = top + swapped;
    QVERIFY(t.exists(inPlace));
    QCOMPARE(t.mode(inPlace), outsideMode);
    QCOMPARE(t.modified(inPlace), old);
    if (file) {
        QCOMPARE(t.list("elsewhere"), (QList<QByteArray>{"g.txt", "sub"}));
        QCOMPARE(t.read("elsewhere/g.txt"), QByteArray("g"));
    } else {
        QCOMPARE(t.list(inPlace), QList<QByteArray>{"x.txt"});
    }
    // The other rows are done.
    if (change == QLatin1String("rename")) {
        QCOMPARE(t.read("P-top/P-f2.txt"), QByteArray("f2"));
        if (file)
            QCOMPARE(t.read("P-top/P-d/P-e1.txt"), QByteArray("e1"));
    } else if (change == QLatin1String("lock")) {
        QCOMPARE(t.mode("top/f2.txt") & 0222, 0);
    } else if (change == QLatin1String("date")) {
        QCOMPARE(t.modified("top/f2.txt"), old.addDays(-1));
    }
    // The swapped row, and below a swapped folder its listed file, say so; the pass reports them.
    int marked = 0;
    for (int row = 0; row < model().rows(); ++row) {
        const QByteArray path = model().elementOfRow(row).path();
        const bool swappedRow = path == t.path(inPlace) || path.startsWith(t.path(inPlace) + '/');
        QCOMPARE(cell(row, FileList::ColEtat) == Rename::EtatProbleme, swappedRow);
        marked += swappedRow;
    }
    QCOMPARE(marked, file ? 1 : 2);
    QCOMPARE(fakes().dialogs.messages.size(), 1);
    QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_CertainsFichPasTraites());
}

// A listed link is renamed itself, and the name read back after the rename is that very link.
void TstWinMainRename::listedLinkRenamedIsDone()
{
    TempTree t;
    t.file("f.txt", "f");
    add(t.symlink("l.txt", "f.txt"));
    QCOMPARE(cell(0, FileList::ColExt), Rename::MarqueAlias);
    WinMain* w = window();
    w->CheckBoxPrefix->click();
    QVERIFY(passEnds());
    fakes().sounds.played.clear();
    w->PushButtTraiter->click();
    QVERIFY(passEnds());
    verifyIdle();
    QCOMPARE(t.list(), (QList<QByteArray>{"P-l.txt", "f.txt"}));
    QVERIFY(t.isSymlink("P-l.txt"));
    QCOMPARE(t.read("P-l.txt"), QByteArray("f"));
    QCOMPARE(cell(0, FileList::ColEtat), Rename::EtatChange);
    QVERIFY(fakes().dialogs.messages.isEmpty());
    QVERIFY(fakes().sounds.played.contains(Platform::Sound::Bop));
}

void TstWinMainRename::emptyListRefusesTheCommand()
{
    window()->ActButtTraiter();
    QCOMPARE(fakes().sounds.beeps, 1);
    QVERIFY(!rename()->passRunning());
    verifyIdle();

    // While a job of the window runs the button reads "Arrêter" and asks for the stop once; "Traiter" from
    // the menu stops nothing.
    App::get().TraitEnCours = true;
    Fncts::DrapMenu = false;
    App::get().EnableMenuBoutons();
    QVERIFY(window()->TraiterLitArreter());
    window()->Traiter();
    QVERIFY(!Fncts::ArretUrg);
    window()->ActButtTraiter();
    window()->ActButtTraiter();
    QVERIFY(Fncts::ArretUrg);
    QCOMPARE(fakes().sounds.played.count(Platform::Sound::Zoum), 1);
    App::get().TraitEnCours = false;
    Fncts::ArretUrg = false;
    Fncts::DrapMenu = true;
    App::get().EnableMenuBoutons();
}

void TstWinMainRename::addedRowsShowASecondUseOfOneNewName()
{
    // Every name becomes "x": set on the empty list, so no pass runs yet.
    WinMain* w = window();
    w->CheckBoxRemplTxt->click();
    w->TextFieldRechTxt->setText(QStringLiteral(":"));
    w->TextFieldRemplTxt->setText(QStringLiteral("x"));
    QCOMPARE(w->MemTextArech, QStringLiteral(":"));
    QVERIFY(!rename()->passRunning());

    TempTree t;
    add(t.file("one/a.txt", "A"));
    add(t.file("one/b.txt", "B"));
    add(t.file("two/c.txt", "C"));
    // The second row of folder "one" shows the problem at once, as the next preview does too.
    QCOMPARE(cell(0, FileList::ColEtat), Rename::EtatChange);
    QCOMPARE(cell(1, FileList::ColEtat), Rename::EtatProbleme);
    QCOMPARE(cell(2, FileList::ColEtat), Rename::EtatChange);
    w->CheckBoxCasseSbl->click();
    QVERIFY(passEnds());
    QCOMPARE(cell(1, FileList::ColEtat), Rename::EtatProbleme);

    w->PushButtTraiter->click();
    QVERIFY(passEnds());
    QCOMPARE(t.list("one"), (QList<QByteArray>{"b.txt", "x.txt"}));
    QCOMPARE(t.read("one/x.txt"), QByteArray("A"));
    QCOMPARE(t.list("two"), QList<QByteArray>{"x.txt"});
}

void TstWinMainRename::traiterAppliesTheWholePreview_data()
{
    QTest::addColumn<int>("stop"); // 0: none; 1: Esc, and the stopped preview ends first; 2: Esc just before
    QTest::newRow("while the preview runs") << 0;
    QTest::newRow("after Esc stopped the preview") << 1;
    QTest::newRow("while the stop asked by Esc is pending") << 2;
}

// "Traiter" given while a preview runs, or on a list that a stopped preview left half done, renames every
// file with the options shown: never a part of the list, never a report of locks.
void TstWinMainRename::traiterAppliesTheWholePreview()
{
    QFETCH(int, stop);
    TempTree t;
    const int n = 8;
    for (int i = 0; i < n; ++i)
        add(t.file("f" + QByteArray::number(i) + ".txt", QByteArray::number(i)));
    WinMain* w = window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    slowPasses();
    // The prefix's preview runs; the first rows are shown, the others wait.
    QTest::mouseClick(w->CheckBoxPrefix, Qt::LeftButton, {}, QPoint(6, w->CheckBoxPrefix->height() / 2));
    QVERIFY(rename()->passRunning());
    QVERIFY(QTest::qWaitFor([] { return rename()->pass() && rename()->pass()->cursor() >= 2; }, 5000));
    QCOMPARE(w->PushButtTraiter->text(), QStringLiteral("Traiter"));
    if (stop > 0)
        QTest::keyClick(w, Qt::Key_Escape);
    if (stop == 1) {
        QVERIFY(settles());
        QVERIFY(fakes().sounds.beeps == 1);
        QCOMPARE(cell(n - 1, FileList::ColNomComplet), Rename::MarqueNonTraite);
        QVERIFY(inputSettled());
    }
    QVERIFY(!w->TraiterLitArreter());
    QTest::mouseClick(w->PushButtTraiter, Qt::LeftButton);
    QVERIFY(rename()->passRunning());
    // From the press on, the options are closed and the button stops what it started.
    QVERIFY(w->TraiterLitArreter());
    QVERIFY(!w->TextFieldPrefix->isEnabled());
    QVERIFY(settles());
    verifyIdle();

    QStringList expected;
    for (int i = 0; i < n; ++i)
        expected << QStringLiteral("P-f%1.txt").arg(i);
    QCOMPARE(names(t), expected);
    QVERIFY(fakes().dialogs.messages.isEmpty());
    QVERIFY(w->DrapTraitFich);
    for (int r = 0; r < n; ++r)
        QCOMPARE(cell(r, FileList::ColEtat), Rename::EtatChange);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

// Keys and clicks given during the last slice of an applied pass, and taken by the program only after its
// end, were given to a button reading "Arrêter" and to closed options: none starts a pass or lands in a
// field.
void TstWinMainRename::pressesQueuedPastAnAppliedPassAreDropped()
{
    TempTree t;
    const int n = 4;
    for (int i = 0; i < n; ++i)
        add(t.file("f" + QByteArray::number(i)));
    WinMain* w = window();
    w->CheckBoxPrefix->click();
    QVERIFY(settles());
    w->TextFieldPrefix->setFocus();
    QVERIFY(inputSettled());
    slowPasses();
    // Queued as the pass ends: the program reads them once it is back in its loop.
    bool posted = false;
    const QMetaObject::Connection c = connect(rename(), &WinMainRename::passEnded, this, [&] {
        if (posted)
            return;
        posted = true;
        postClick(w->PushButtTraiter);
        postKey(w->TextFieldPrefix, Qt::Key_Z, QStringLiteral("z"));
        postClick(w->CheckBoxSuffix);
    });
    QSignalSpy ended(rename(), &WinMainRename::passEnded);
    w->PushButtTraiter->click();
    QVERIFY(settles());
    QTest::qWait(100);
    disconnect(c);
    QVERIFY(posted);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!rename()->passRunning());
    QCOMPARE(w->TextFieldPrefix->text(), QStringLiteral("P-"));
    QVERIFY(!w->CheckBoxSuffix->isChecked());
    QVERIFY(w->DrapTraitFich);
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(fakes().dialogs.messages.isEmpty());
    verifyIdle();
    QCOMPARE(t.list(), (QList<QByteArray>{"P-f0", "P-f1", "P-f2", "P-f3"}));

    // Given once the window shows the idle state, the same click is taken.
    postClick(w->CheckBoxSuffix);
    QTRY_VERIFY(w->CheckBoxSuffix->isChecked());
    QVERIFY(settles());
}

// A preview changes nothing on disk: Esc ends it at its next tick rather than after a long wait.
void TstWinMainRename::escStopsAPreviewAtItsNextTick()
{
    TempTree t;
    for (int i = 0; i < 12; ++i)
        add(t.file("f" + QByteArray::number(i)));
    WinMain* w = window();
    slowPasses();
    w->CheckBoxPrefix->click();
    QVERIFY(QTest::qWaitFor([] { return rename()->pass() && rename()->pass()->cursor() >= 2; }, 5000));
    QElapsedTimer clock;
    clock.start();
    QSignalSpy ended(rename(), &WinMainRename::passEnded);
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(ended.wait(5000));
    QVERIFY2(clock.elapsed() < 300, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(cell(11, FileList::ColEtat), Rename::EtatProbleme);
    QCOMPARE(cell(11, FileList::ColNomComplet), Rename::MarqueNonTraite);
    verifyIdle();
}

// The reset button, the calendar and the extension table's segment behave like the option fields while a
// preview runs: open, and a click restarts the preview.
void TstWinMainRename::optionButtonsRestartThePreview()
{
    TempTree t;
    for (int i = 0; i < 12; ++i)
        add(t.file("f" + QByteArray::number(i)));
    WinMain* w = window();
    slowPasses();
    w->CheckBoxPrefix->click();
    QVERIFY(rename()->passRunning());
    QVERIFY(w->SegButtCalend->isEnabled());
    QVERIFY(w->SegButtListExt->isEnabled());
    QVERIFY(!w->PushButtAddFich->isEnabled());
    QTest::mouseClick(w->PushButtResetReg, Qt::LeftButton);
    QVERIFY(!w->CheckBoxPrefix->isChecked());
    QVERIFY(settles());
    verifyIdle();
    for (int r = 0; r < model().rows(); ++r)
        QVERIFY2(!cell(r, FileList::ColNouvNom).startsWith(QLatin1String("P-")), qPrintable(cell(r, 1)));
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

void TstWinMainRename::anAppliedPassClosesEveryOption_data()
{
    QTest::addColumn<QString>("control");
    for (const char* name :
         {"TextFieldSec", "UpDwnArrSec", "TextFieldPrefix", "TextFieldAjPSfix", "UpDwnArrAjPSfix",
          "RadGrpModifDate", "PushButtResetReg", "SegButtCalend", "SegButtListExt", "CheckBoxContDoss"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// While an applied pass runs no option takes a key or a click, and a closed field looks closed.
void TstWinMainRename::anAppliedPassClosesEveryOption()
{
    QFETCH(QString, control);
    TempTree t;
    for (int i = 0; i < 6; ++i)
        add(t.file("f" + QByteArray::number(i)));
    WinMain* w = window();
    QWidget* c = w->findChild<QWidget*>(control);
    QVERIFY(c);
    QVERIFY(c->isEnabled());
    slowPasses();
    w->PushButtTraiter->click();
    QVERIFY(rename()->passRunning());
    QVERIFY(!c->isEnabled());
    if (auto* field = qobject_cast<QLineEdit*>(c))
        QVERIFY(field->palette().color(QPalette::Disabled, QPalette::Base) !=
                field->palette().color(QPalette::Active, QPalette::Base));
    QVERIFY(settles());
    QVERIFY(c->isEnabled());
}

// A sound that the program waits for leaves the keys to the field: typed at a person's pace while each key's
// preview ends with its sound, the keys come through at that pace.
void TstWinMainRename::soundsDoNotHoldTheKeys()
{
    TempTree t;
    add(t.file("a.txt"));
    add(t.file("b.txt"));
    WinMain* w = window();
    w->CheckBoxPrefix->click();
    QVERIFY(settles());
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->TextFieldPrefix->setFocus();
    w->TextFieldPrefix->end(false);
    // Sounds of the real length (0.6 s), waited for by the wall clock.
    forgetPlays();
    WallClock wall;
    Platform::seams().clock = &wall;
    fakes().sounds.length = 36;
    const auto restore = qScopeGuard([] {
        Platform::seams().clock = &fakes().clock;
        forgetPlays();
    });
    fakes().sounds.played.clear();
    QElapsedTimer clock;
    clock.start();
    // Each key goes down and up 30 ms apart.
    QTest::keyClicks(w->TextFieldPrefix, QStringLiteral("abcdefgh"), Qt::NoModifier, 30);
    const qint64 typing = clock.elapsed();
    QVERIFY(settles());
    QCOMPARE(w->TextFieldPrefix->text(), QStringLiteral("P-abcdefgh"));
    QVERIFY(fakes().sounds.played.count(Platform::Sound::Bop) >= 2);
    QVERIFY2(typing < 16 * 30 + 500, qPrintable(QString::number(typing)));
}

// The button pressed while it read "Arrêter" and released once the pass has ended stops nothing that runs
// and starts nothing: it meant the stop, and no stop request outlives the pass.
void TstWinMainRename::aStopPressReleasedAfterTheEndDoesNothing()
{
    TempTree t;
    const int n = 20;
    QList<QByteArray> renamed;
    for (int i = 0; i < n; ++i) {
        const QByteArray name = "f" + QByteArray::number(i);
        add(t.file(name));
        renamed << "P-" + name;
    }
    std::sort(renamed.begin(), renamed.end());
    WinMain* w = window();
    w->CheckBoxPrefix->click();
    QVERIFY(settles());
    slowPasses();
    QSignalSpy ended(rename(), &WinMainRename::passEnded);
    w->PushButtTraiter->click();
    QVERIFY(rename()->passRunning());
    QVERIFY(inputSettled());
    QVERIFY(w->TraiterLitArreter());
    QTest::mousePress(w->PushButtTraiter, Qt::LeftButton);
    QVERIFY(rename()->passRunning());
    QVERIFY(ended.wait(20000));
    QVERIFY(inputSettled());
    QCOMPARE(w->PushButtTraiter->text(), QStringLiteral("Traiter"));
    QTest::mouseRelease(w->PushButtTraiter, Qt::LeftButton);
    QTest::qWait(100);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!rename()->passRunning());
    QVERIFY(!Fncts::ArretUrg);
    verifyIdle();
    QCOMPARE(t.list(), renamed);
    QVERIFY(fakes().dialogs.messages.isEmpty());

    // The next preview reaches every row, with no self-check message.
    rename()->setSliceClock({});
    w->CheckBoxSuffix->click();
    QVERIFY(settles());
    for (int r = 0; r < model().rows(); ++r) {
        QVERIFY(cell(r, FileList::ColNomComplet) != Rename::MarqueNonTraite);
        QVERIFY(cell(r, FileList::ColEtat) != Rename::EtatProbleme);
    }
    QVERIFY2(fakes().devCheck.messages.isEmpty(),
             qPrintable(fakes().devCheck.messages.join(QLatin1Char(10))));
}

// Esc given before a preview has read a row: no row goes on showing the names of the preview before it.
void TstWinMainRename::aPreviewStoppedBeforeItsFirstRowMarksEveryRow()
{
    TempTree t;
    const int n = 6;
    for (int i = 0; i < n; ++i)
        add(t.file("f" + QByteArray::number(i)));
    WinMain* w = window();
    w->CheckBoxPrefix->click();
    QVERIFY(settles());
    QCOMPARE(cell(0, FileList::ColNomComplet), QStringLiteral("P-f0"));
    w->CheckBoxSuffix->click();
    QVERIFY(rename()->passRunning());
    QVERIFY(!rename()->pass());
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(Fncts::ArretUrg);
    QVERIFY(settles());
    verifyIdle();
    for (int r = 0; r < n; ++r) {
        QCOMPARE(cell(r, FileList::ColNomComplet), Rename::MarqueNonTraite);
        QCOMPARE(cell(r, FileList::ColEtat), Rename::EtatProbleme);
    }
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

// "Traiter" given while a preview runs, and that preview then stopped: the command was cancelled, and the
// window says so once; nothing is renamed.
void TstWinMainRename::traiterStoppedDuringItsPreviewIsCancelled()
{
    TempTree t;
    const int n = 12;
    for (int i = 0; i < n; ++i)
        add(t.file("f" + QByteArray::number(i)));
    const QList<QByteArray> before = t.list();
    WinMain* w = window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    slowPasses();
    QTest::mouseClick(w->CheckBoxPrefix, Qt::LeftButton, {}, QPoint(6, w->CheckBoxPrefix->height() / 2));
    QVERIFY(QTest::qWaitFor([] { return rename()->pass() && rename()->pass()->cursor() >= 2; }, 5000));
    QTest::mouseClick(w->PushButtTraiter, Qt::LeftButton);
    QVERIFY(w->TraiterLitArreter());
    QVERIFY(rename()->previewRunning());
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(settles());
    verifyIdle();
    QCOMPARE(fakes().dialogs.messages.size(), 1);
    QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_Process_annule());
    QCOMPARE(t.list(), before);
    QVERIFY(!w->DrapTraitFich);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

VORTHANEL_WIDGET_TEST_MAIN(TstWinMainRename)

#include "tst_winmainrename.moc"
