// The program as a user meets it: started by its own entry with a data folder and a settings file of its
// own, a tree opened on the command line, the rename options set through their controls, "Traiter"
// pressed, the result on disk, in the list and in the report, and the quit that writes the settings. Then a
// pass stopped halfway, by the Esc key or by the button showing "Arrêter": no file lost, the program idle.
// And the Close key typed in each window that the menu bar serves: that window closes, the program goes on.

#include "App.h"
#include "ColonPath.h"
#include "DataFolders.h"
#include "FileListModel.h"
#include "FileListView.h"
#include "FnctsState.h"
#include "InputSettle.h"
#include "IntakeController.h"
#include "Localisation.h"
#include "MenuBar1.h"
#include "RadioGroup.h"
#include "RowMarks.h"
#include "SegmentedButton.h"
#include "SettingsCodec.h"
#include "ShellHooks.h"
#include "SingleInstance.h"
#include "StartUp.h"
#include "TempTree.h"
#include "WidgetTestMain.h"
#include "WinAlDoss.h"
#include "WinBtmod.h"
#include "WinClDoss.h"
#include "WinFncts.h"
#include "WinIcDoss.h"
#include "WinMain.h"
#include "WinMainFileList.h"
#include "WinMainRename.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <vector>

using FileList::FileListModel;
using Platform::FileItem;
using Rename::WinMainRename;
using TestSupport::fakes;
using TestSupport::TempTree;

namespace {

const QByteArray kSettings("appdata/fr.Halvetry.Vorthanel Datas/Vorthanel Prefs.txt");

WinMain* window()
{
    return WinMain::instanceIfExists();
}

FileListModel& model()
{
    return FileList::WinMainFileList::instanceIfExists()->controller().model();
}

WinMainRename* rename()
{
    return WinMainRename::instanceIfExists();
}

// A settings file as the program writes it, from a user who declared a donation, checks for updates by
// hand, walks dropped folders, and keeps the list and the options after a pass.
QByteArray settingsFile()
{
    Settings::ReadContext context;
    context.DateDuJour = QDateTime::currentDateTime();
    context.screens = {QRect(0, 0, 1920, 1080)};
    Settings::SettingsModel m = Settings::readSettings({}, context, Settings::FileState::Missing);
    m.app.DateDuJour = context.DateDuJour;
    m.app.DejaDonne = true;
    m.app.AutoCheckUpdt = false;
    m.winMain.CheckBoxContDoss = true;
    m.winMain.MemButDelList = 0;
    m.winMain.MemButResReg = 0;
    return Settings::writeSettings(m);
}

// Runs the program as main() does, with these documents on its command line. The scenario runs once the
// event loop turns, with the fakes back in the seams that the start-up filled with real ones; it ends by
// quitting, and a run it leaves unfinished is asked to quit, or ended by the watchdog.
int runProgram(const QList<QByteArray>& documents, const std::function<void()>& scenario)
{
    // The single-instance socket of this run alone, so that parallel runs never hand over to each other.
    QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/vorthanel-e2e-XXXXXX"));
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

    QList<QByteArray> arguments{QByteArrayLiteral("vorthanel")};
    arguments += documents;
    std::vector<char*> argv;
    for (QByteArray& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    QTimer::singleShot(0, qApp, [&scenario] {
        fakes().install();
        scenario();
        WinMain* w = window();
        if (!App::get().DrapOkQuit && !(w && w->TimerQuit->isActive()))
            Shell::requestQuit();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    watchdog.start(60000);
    const int code = Shell::runApplication(int(arguments.size()), argv.data());
    watchdog.stop();

    delete WinMain::instanceIfExists();
    delete qApp->findChild<Shell::SingleInstance*>();
    if (oldRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    return code;
}

// Clicks a check box or a radio item on its mark, as a user does.
void click(QAbstractButton* button)
{
    QVERIFY(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Keys and clicks queued for a control that the busy state just opened are no longer dropped: a person
// sees the change before acting on it.
bool settled()
{
    return QTest::qWaitFor([] { return !Shell::InputSettle::get().settling(); }, 20000);
}

// The documents of the command line are in the list and the program is ready for a person's input.
bool commandLineTaken()
{
    FileList::IntakeController& intake = FileList::WinMainFileList::instanceIfExists()->controller().intake();
    QSignalSpy intakeEnded(&intake, &FileList::IntakeController::intakeEnded);
    return intakeEnded.wait(20000) && settled();
}

// Does what the user does and waits for the pass it starts.
bool passAfter(const std::function<void()>& action)
{
    QSignalSpy ended(rename(), &WinMainRename::passEnded);
    action();
    return (ended.count() > 0 || ended.wait(20000)) && settled();
}

void replaceText(QLineEdit* field, const QString& text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// The ten photos of the command line listed, the window active, and the prefix "A" previewed: where the
// scenarios on the keys begin. The caller stops when it failed.
void openWithPrefixA(WinMain* w)
{
    QVERIFY(w);
    QVERIFY(commandLineTaken());
    QCOMPARE(model().rows(), 11);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    replaceText(w->TextFieldPrefix, QStringLiteral("A"));
    QVERIFY(passAfter([w] { click(w->CheckBoxPrefix); }));
}

// As openWithPrefixA, with the keys then put at the end of the prefix field by a click.
void openWithKeysInThePrefix(WinMain* w)
{
    openWithPrefixA(w);
    if (QTest::currentTestFailed())
        return;
    QLineEdit* prefix = w->TextFieldPrefix;
    QTest::mouseClick(prefix, Qt::LeftButton, {}, QPoint(prefix->width() - 4, prefix->height() / 2));
    QCOMPARE(QApplication::focusWidget(), prefix);
}

void verifyIdle()
{
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!App::get().TraitEnCours);
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(!rename()->passRunning());
    QCOMPARE(window()->PushButtTraiter->text(), QStringLiteral("Traiter"));
    QVERIFY(window()->TextFieldPrefix->isEnabled());
}

// Ctrl+W as a person types it in window: Ctrl goes down first, and W then goes to whatever window has the
// keyboard by that time.
void typeCloseKey(QWidget* window)
{
    QWidget* first = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyPress(first, Qt::Key_Control, Qt::ControlModifier);
    QTest::qWait(50);
    QWidget* front = QApplication::activeWindow() ? QApplication::activeWindow() : window;
    QWidget* second = front->focusWidget() ? front->focusWidget() : front;
    QTest::keyClick(second, Qt::Key_W, Qt::ControlModifier);
    QTest::keyRelease(second, Qt::Key_Control);
}

// A dialog of the program's own, the chooser or a report, has the keyboard while it is up; the window
// manager gives it back to the main window only once the dialog is gone, later than the program goes on.
void aDialogHasTheKeyboard()
{
    QDialog dialog;
    dialog.resize(300, 120);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

// The window manager makes the main window active again, as a click on its title bar does.
void activateAgain(QWidget* w)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Element number of each listed item, by path.
QHash<QByteArray, qint64> numbersByPath()
{
    QHash<QByteArray, qint64> out;
    for (int r = 0; r < model().rows(); ++r)
        out.insert(model().elementOfRow(r).path(), model().rowNumber(r));
    return out;
}

int rowOfNumber(qint64 number)
{
    for (int r = 0; r < model().rows(); ++r) {
        if (model().rowNumber(r) == number)
            return r;
    }
    return -1;
}

// Every row's element is on disk where its path cell says.
bool rowsMatchTheDisk()
{
    for (int r = 0; r < model().rows(); ++r) {
        const FileItem item = model().elementOfRow(r);
        if (!item.exists() || Fncts::AbsPath_f(item, true) != model().cell(r, FileList::ColChemin))
            return false;
    }
    return model().consistencyError().isEmpty();
}

// The files below a folder of the tree, relative to it, with their contents.
QMap<QByteArray, QByteArray> filesBelow(const TempTree& t, const QByteArray& folder)
{
    QMap<QByteArray, QByteArray> out;
    for (const QByteArray& name : t.list(folder)) {
        const QByteArray rel = folder + '/' + name;
        if (t.isFolder(rel)) {
            const QMap<QByteArray, QByteArray> inner = filesBelow(t, rel);
            for (auto it = inner.begin(); it != inner.end(); ++it)
                out.insert(name + '/' + it.key(), it.value());
        } else {
            out.insert(name, t.read(rel));
        }
    }
    return out;
}

// One file of the first scenario: where it is, and its new name with "%1" for its two-digit number.
struct Renamed
{
    QByteArray path;
    QString newName;
};

const QByteArray kTop("Vacances été");
const QByteArray kStopTop("Lot de fichiers");
constexpr int kStopFolders = 4;
constexpr int kStopFilesPerFolder = 60;

const QList<Renamed>& renamedFiles()
{
    static const QList<Renamed> files{
        {"Plage du Matin.JPG", QStringLiteral("img-%1_plage-du-matin.jpg.bak")},
        {"Dîner au port.jpeg", QStringLiteral("img-%1_dîner-au-port.jpeg.bak")},
        {"notes/Liste des courses.txt", QStringLiteral("img-%1_liste-des-courses.txt.bak")},
        {"notes/Idées cadeaux", QStringLiteral("img-%1_idées-cadeaux.bak")},
    };
    return files;
}

} // namespace

class TstMainRoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempTree> tree;

    TempTree& t() { return *tree; }
    // count photos in the folder the program is opened with.
    void photos(int count)
    {
        for (int f = 0; f < count; ++f)
            t().file(kTop + "/photo " + QByteArray::number(f) + ".jpg", "jpg");
    }
    void renameScenario();
    void stopScenario(bool byEscape);
    void closeKeyScenario();
    void menuKeysScenario();
    void keysAfterAnIntakeScenario(bool handOver, bool fromAnotherProgram);
    void keysAfterAnAddCommandScenario(bool folder, bool suffix, bool report);
    void traiterAfterEscScenario();
    void aClickedButtonScenario(const QString& button);
    void firstWindowsButtonsScenario();
    void tabToTraiterScenario();
    void commandKeyQueuedPastAPassScenario();
    void datePickerDuringAPreviewScenario();

private Q_SLOTS:
    void init()
    {
        fakes().reset();
        // A fresh process would start with no routine plugged in, and not quitting.
        Shell::hooks() = Shell::Hooks{};
        App::get().Quitting = false;
        tree = std::make_unique<TempTree>();
        Platform::DataFolders f;
        f.applicationData = FileItem(t().folder("appdata"));
        f.preferences = FileItem(t().folder("prefs"));
        f.machineData = FileItem(t().folder("machine"));
        Platform::setDataFolders(&f);
        t().file(kSettings, settingsFile());
    }
    void cleanup()
    {
        Platform::setDataFolders(nullptr);
        tree.reset();
    }

    void renameATreeFromTheCommandLine();
    void stopHalfwayLosesNothing_data();
    void stopHalfwayLosesNothing();
    void closeKeyClosesTheWindowItIsTypedIn();
    void menuKeysDuringAPreview();
    void keysAfterAnIntakeLandInTheField_data();
    void keysAfterAnIntakeLandInTheField();
    void keysAfterAnAddCommandLandInTheField_data();
    void keysAfterAnAddCommandLandInTheField();
    void traiterAfterEscKeepsTheKeyboard();
    void aClickedButtonLeavesTheKeysInTheField_data();
    void aClickedButtonLeavesTheKeysInTheField();
    void theFirstWindowsButtonsLeaveTheKeysInTheField();
    void traiterReachedByTabKeepsTheKeys();
    void aCommandKeyQueuedPastAPassIsDropped();
    void aPreviewWaitsForTheDatePicker();
};

void TstMainRoad::renameATreeFromTheCommandLine()
{
    for (const Renamed& f : renamedFiles())
        t().file(kTop + '/' + f.path, f.path);
    t().file(kTop + "/Carte postale.png", "locked", 0444);
    t().file(kTop + "/.cache", "hidden");

    QCOMPARE(runProgram({t().path(kTop)}, [this] { renameScenario(); }), 0);

    // The quit wrote the options as the controls left them.
    const QList<QByteArray> lines = t().read(kSettings).split('\n');
    for (const char* line :
         {"Contenu Dossiers :@: True", "Effacer Texte :@: True",
          "EdField RechTexte :@: : ", "EdField RemplTexte :@: -", "Prefixer :@: True",
          "EdField Prefix :@: IMG-::_", "Casse Nom :@: 1", "Ajout Ext :@: 1", "EdField Ajout Ext :@: .bak"})
        QVERIFY2(lines.contains(QByteArray(line)), line);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

void TstMainRoad::renameScenario()
{
    WinMain* w = window();
    QVERIFY(w && w->isVisible());
    QVERIFY(commandLineTaken());
    verifyIdle();

    // The folder itself, then its files at every depth; the invisible one stays out.
    QCOMPARE(model().rows(), 6);
    const QHash<QByteArray, qint64> number = numbersByPath();
    QCOMPARE(number.value(t().path(kTop)), 1);
    QVERIFY(!number.contains(t().path(kTop + "/.cache")));
    QCOMPARE(model().cell(rowOfNumber(1), FileList::ColExt), Rename::MarqueDossier);

    // Prefix with a two-digit number: the template typed while the box is off previews nothing.
    replaceText(w->TextFieldPrefix, QStringLiteral("IMG-::_"));
    QVERIFY(!rename()->passRunning());
    QVERIFY(passAfter([w] { click(w->CheckBoxPrefix); }));

    // Every blank replaced by "-": ":" first means every occurrence.
    replaceText(w->TextFieldRechTxt, QStringLiteral(": "));
    replaceText(w->TextFieldRemplTxt, QStringLiteral("-"));
    QVERIFY(!rename()->passRunning());
    QVERIFY(passAfter([w] { click(w->CheckBoxRemplTxt); }));

    // Names in lower case.
    QVERIFY(passAfter([w] { click(w->RadGrpCasseNom->item(1)); }));

    // ".txt" edited into ".bak" without ever leaving the dot alone (the field refuses that), then added.
    QLineEdit* ext = w->TextFieldAjoutExt;
    QCOMPARE(ext->text(), QStringLiteral(".txt"));
    QTest::keyClick(ext, Qt::Key_End);
    QTest::keyClicks(ext, QStringLiteral("bak"));
    QTest::keyClick(ext, Qt::Key_Home);
    QTest::keyClick(ext, Qt::Key_Right);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(ext, Qt::Key_Delete);
    QCOMPARE(ext->text(), QStringLiteral(".bak"));
    QVERIFY(passAfter([w] { click(w->RadGrpAjoutExt->item(1)); }));
    QCOMPARE(fakes().sounds.beeps, 4); // each preview met the locked file once

    // The preview shows what will be done.
    const int folderRow = rowOfNumber(1);
    QCOMPARE(model().cell(folderRow, FileList::ColNouvNom), QStringLiteral("img-01_vacances-été"));
    QCOMPARE(model().cell(folderRow, FileList::ColEtat), Rename::EtatChange);
    for (const Renamed& f : renamedFiles()) {
        const int r = rowOfNumber(number.value(t().path(kTop + '/' + f.path)));
        QVERIFY2(r >= 0, f.path.constData());
        const QString full = f.newName.arg(model().rowNumber(r), 2, 10, QLatin1Char('0'));
        QCOMPARE(model().cell(r, FileList::ColNomComplet), full);
        QCOMPARE(model().cell(r, FileList::ColNouvNom), full.chopped(4));
        QCOMPARE(model().cell(r, FileList::ColExt), QStringLiteral(".bak"));
        QCOMPARE(model().cell(r, FileList::ColEtat), Rename::EtatChange);
    }
    const int lockedRow = rowOfNumber(number.value(t().path(kTop + "/Carte postale.png")));
    QCOMPARE(model().cell(lockedRow, FileList::ColVerr), Rename::MarqueVerrOui);
    QCOMPARE(model().cell(lockedRow, FileList::ColEtat), Rename::EtatProbleme);
    QVERIFY(t().exists(kTop + "/Plage du Matin.JPG"));

    fakes().sounds.beeps = 0;
    fakes().sounds.played.clear();
    QVERIFY(passAfter([w] { QTest::mouseClick(w->PushButtTraiter, Qt::LeftButton); }));
    verifyIdle();
    QVERIFY(w->DrapTraitFich);

    // On disk: the folder and each file renamed, the locked file and the invisible one left as they were,
    // every content intact.
    const QByteArray top("img-01_vacances-été");
    QVERIFY(!t().exists(kTop));
    QMap<QByteArray, QByteArray> expected{{"Carte postale.png", "locked"}, {".cache", "hidden"}};
    for (const Renamed& f : renamedFiles()) {
        const qint64 n = number.value(t().path(kTop + '/' + f.path));
        const QByteArray folder =
            f.path.contains('/') ? f.path.left(f.path.lastIndexOf('/') + 1) : QByteArray();
        expected.insert(folder + f.newName.arg(n, 2, 10, QLatin1Char('0')).toUtf8(), f.path);
    }
    QCOMPARE(filesBelow(t(), top), expected);

    // In the list: each row where its item now is, the locked one marked.
    QCOMPARE(model().rows(), 6);
    QVERIFY(rowsMatchTheDisk());
    QCOMPARE(model().elementOfRow(folderRow).path(), t().path(top));
    for (int r = 0; r < model().rows(); ++r)
        QCOMPARE(model().cell(r, FileList::ColEtat),
                 r == lockedRow ? Rename::EtatProbleme : Rename::EtatChange);

    // The report: one beep and one message, no success sound.
    QCOMPARE(fakes().sounds.beeps, 1);
    QVERIFY(!fakes().sounds.played.contains(Platform::Sound::Bop));
    QCOMPARE(fakes().dialogs.messages.size(), 1);
    QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_CertainsFichPasTraites());

    // The Quit command: the quit protocol saves the settings once the event loop turns again.
    QVERIFY(!t().read(kSettings).contains("Prefixer :@: True"));
    Shell::MenuBar1::get().entry(QStringLiteral("FichierQuitter"))->trigger();
}

void TstMainRoad::stopHalfwayLosesNothing_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Esc") << true;
    QTest::newRow("the button, showing \"Arrêter\"") << false;
}

void TstMainRoad::stopHalfwayLosesNothing()
{
    QFETCH(bool, byEscape);
    for (int d = 0; d < kStopFolders; ++d) {
        for (int f = 0; f < kStopFilesPerFolder; ++f) {
            const QByteArray rel =
                "dossier é " + QByteArray::number(d) + "/fichier à " + QByteArray::number(f) + ".txt";
            t().file(kStopTop + '/' + rel, rel);
        }
    }
    QCOMPARE(runProgram({t().path(kStopTop)}, [this, byEscape] { stopScenario(byEscape); }), 0);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

void TstMainRoad::stopScenario(bool byEscape)
{
    constexpr int n = kStopFolders * kStopFilesPerFolder;
    WinMain* w = window();
    QVERIFY(w);
    QVERIFY(commandLineTaken());
    QCOMPARE(model().rows(), n + 1);
    replaceText(w->TextFieldPrefix, QStringLiteral("P-"));
    QVERIFY(passAfter([w] { click(w->CheckBoxPrefix); }));

    // Slices of a few rows; the stop comes between two ticks, as soon as a slice is done and the button
    // has shown "Arrêter" long enough for a person to see it.
    rename()->setSliceClock([now = qint64(0)]() mutable { return now += 20; });
    bool stopped = false;
    bool showedStop = false;
    const QMetaObject::Connection between = connect(w->TimerTrait, &QTimer::timeout, w, [&] {
        if (stopped || !rename()->passRunning() || !rename()->pass() || rename()->pass()->cursor() == 0 ||
            Shell::InputSettle::get().settling())
            return;
        stopped = true;
        showedStop = w->PushButtTraiter->text() == QStringLiteral("Arrêter");
        if (byEscape)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            QTest::mouseClick(w->PushButtTraiter, Qt::LeftButton);
    });
    fakes().dialogs.answers.enqueue(Platform::DiagAction);
    fakes().sounds.beeps = 0;
    fakes().sounds.played.clear();
    const bool ended = passAfter([w] { QTest::mouseClick(w->PushButtTraiter, Qt::LeftButton); });
    disconnect(between);
    rename()->setSliceClock({});
    QVERIFY(ended);
    QVERIFY(stopped);
    QVERIFY(showedStop);

    // Stopped, told so, and idle again.
    QCOMPARE(fakes().sounds.played.count(Platform::Sound::Zoum), 1);
    QVERIFY(!fakes().sounds.played.contains(Platform::Sound::Bop));
    QCOMPARE(fakes().sounds.beeps, 1);
    QCOMPARE(fakes().dialogs.messages.size(), 1);
    QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_Process_annule());
    verifyIdle();

    // Nothing lost: the folder (the first row) renamed, then every file once, under its old name or its
    // new one, its content its own.
    QVERIFY(!t().exists(kStopTop));
    const QMap<QByteArray, QByteArray> files = filesBelow(t(), "P-" + kStopTop);
    QCOMPARE(files.size(), n);
    int renamed = 0;
    for (auto it = files.begin(); it != files.end(); ++it) {
        const qsizetype slash = it.key().indexOf('/');
        const QByteArray folder = it.key().left(slash + 1);
        const QByteArray name = it.key().mid(slash + 1);
        const bool isNew = name.startsWith("P-");
        renamed += isNew ? 1 : 0;
        QCOMPARE(it.value(), folder + (isNew ? name.mid(2) : name));
    }
    QVERIFY2(renamed > 0 && renamed < n, QByteArray::number(renamed).constData());
    const QList<QByteArray> contents = files.values();
    QCOMPARE(QSet<QByteArray>(contents.begin(), contents.end()).size(), n);
    QCOMPARE(model().rows(), n + 1);
    QVERIFY(rowsMatchTheDisk());

    Shell::MenuBar1::get().entry(QStringLiteral("FichierQuitter"))->trigger();
}

void TstMainRoad::closeKeyClosesTheWindowItIsTypedIn()
{
    photos(3);
    QCOMPARE(runProgram({t().path(kTop)}, [this] { closeKeyScenario(); }), 0);

    // The quit recorded every window as closed.
    const QList<QByteArray> lines = t().read(kSettings).split('\n');
    for (const char* line :
         {"Aff F WinIcDoss :@: False", "Aff F WinClDoss :@: False", "Aff F WinAlDoss :@: False",
          "Aff F WinBtmod :@: False", "Aff F WinFncts :@: False"})
        QVERIFY2(lines.contains(QByteArray(line)), line);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

void TstMainRoad::closeKeyScenario()
{
    WinMain* w = window();
    QVERIFY(w);
    QVERIFY(commandLineTaken());
    const int rows = model().rows();
    QCOMPARE(rows, 4);

    struct Tool
    {
        const char* name;
        SegmentedButton* button;
        std::function<QWidget*()> instance;
    };
    const QList<Tool> tools{
        {"WinIcDoss", w->SegButtWinIcDoss, [] { return WinIcDoss::instanceIfExists(); }},
        {"WinClDoss", w->SegButtWinClDoss, [] { return WinClDoss::instanceIfExists(); }},
        {"WinAlDoss", w->SegButtWinAlDoss, [] { return WinAlDoss::instanceIfExists(); }},
        {"WinBtmod", w->SegButtWinBtmod, [] { return WinBtmod::instanceIfExists(); }},
        {"WinFncts", w->SegButtWinFncts, [] { return WinFncts::instanceIfExists(); }},
    };
    const auto isOpen = [](const Tool& tool) {
        const QWidget* window = tool.instance();
        return tool.button->segmentSelected() && window && window->isVisible();
    };
    for (const Tool& tool : tools) {
        QTest::mouseClick(tool.button->segment(), Qt::LeftButton);
        QVERIFY2(isOpen(tool), tool.name);
    }

    for (qsizetype i = 0; i < tools.size(); ++i) {
        const Tool& tool = tools.at(i);
        QPointer<QWidget> window(tool.instance());
        // The user brings the window to the front, then types Ctrl+W in it.
        window->raise();
        window->activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(window), tool.name);
        QTRY_COMPARE(App::get().NomFenetrFront, QLatin1String(tool.name));
        typeCloseKey(window);

        QTRY_VERIFY2(!isOpen(tool), tool.name);
        QVERIFY2(!tool.button->segmentSelected(), tool.name);
        for (qsizetype j = i + 1; j < tools.size(); ++j)
            QVERIFY2(isOpen(tools.at(j)), tools.at(j).name);
        // The program goes on with its list.
        QTest::qWait(50);
        QVERIFY2(w->isVisible(), tool.name);
        QVERIFY2(!App::get().DrapOkQuit && !w->TimerQuit->isActive(), tool.name);
        QCOMPARE(model().rows(), rows);
        verifyIdle();
    }

    Shell::MenuBar1::get().entry(QStringLiteral("FichierQuitter"))->trigger();
}

// The File menu's keys while the preview of a typed key runs: Ctrl+R applies that preview to every file,
// Ctrl+. stops it, and Ctrl+R then completes it before applying it.
void TstMainRoad::menuKeysDuringAPreview()
{
    photos(10);
    QCOMPARE(runProgram({t().path(kTop)}, [this] { menuKeysScenario(); }), 0);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

void TstMainRoad::menuKeysScenario()
{
    WinMain* w = window();
    openWithPrefixA(w);
    if (QTest::currentTestFailed())
        return;

    // One row a slice, so that the preview of a key still runs when the command's key comes.
    rename()->setSliceClock([now = qint64(0)]() mutable { return now += 1000; });
    const auto typed = [w](const QString& key) {
        QTest::keyClicks(w->TextFieldPrefix, key);
        QVERIFY(rename()->passRunning());
        QCOMPARE(w->PushButtTraiter->text(), QStringLiteral("Traiter"));
    };
    const auto waitIdle = [] {
        QVERIFY(QTest::qWaitFor([] { return !rename()->passRunning() && Fncts::DrapMenu; }, 20000));
        QVERIFY(settled());
    };
    typed(QStringLiteral("b"));
    QTest::keyClick(w->TextFieldPrefix, Qt::Key_R, Qt::ControlModifier);
    waitIdle();
    verifyIdle();
    QVERIFY(t().exists("Ab" + kTop) && !t().exists(kTop));
    QCOMPARE(t().list("Ab" + kTop).size(), 10);
    for (const QByteArray& name : t().list("Ab" + kTop))
        QVERIFY2(name.startsWith("Abphoto "), name.constData());
    QVERIFY(fakes().dialogs.messages.isEmpty());

    // Stopped by the menu's "Arrêter" halfway: nothing on disk changes; Ctrl+R then renames every item. The
    // preview is held after its third row, until the key has come.
    bool held = false;
    const QMetaObject::Connection hold = connect(w->TimerTrait, &QTimer::timeout, w, [&held, w] {
        if (!held && rename()->pass() && rename()->pass()->cursor() >= 3) {
            held = true;
            w->TimerTrait->stop();
        }
    });
    typed(QStringLiteral("c"));
    QVERIFY(QTest::qWaitFor([&held] { return held; }, 5000));
    disconnect(hold);
    QVERIFY(settled());
    QVERIFY(rename()->passRunning());
    QTest::keyClick(w->TextFieldPrefix, Qt::Key_Period, Qt::ControlModifier);
    QVERIFY(Fncts::ArretUrg);
    w->TimerTrait->start(0);
    waitIdle();
    QVERIFY(t().exists("Ab" + kTop));
    for (const QByteArray& name : t().list("Ab" + kTop))
        QVERIFY2(name.startsWith("Abphoto "), name.constData());
    QCOMPARE(model().cell(model().rows() - 1, FileList::ColNomComplet), Rename::MarqueNonTraite);
    QTest::keyClick(w->TextFieldPrefix, Qt::Key_R, Qt::ControlModifier);
    waitIdle();
    verifyIdle();
    rename()->setSliceClock({});
    QVERIFY(t().exists("AbcAb" + kTop) && !t().exists("Ab" + kTop));
    for (const QByteArray& name : t().list("AbcAb" + kTop))
        QVERIFY2(name.startsWith("AbcAbphoto "), name.constData());
    QVERIFY(fakes().dialogs.messages.isEmpty());
    Shell::MenuBar1::get().entry(QStringLiteral("FichierQuitter"))->trigger();
}

void TstMainRoad::keysAfterAnIntakeLandInTheField_data()
{
    QTest::addColumn<bool>("handOver");
    QTest::addColumn<bool>("fromAnotherProgram");
    QTest::newRow("five files handed over by a second launch") << true << false;
    QTest::newRow("five files dropped on the list") << false << false;
    QTest::newRow("five files dropped from another program") << false << true;
}

// The intake closes the options while it runs; once it has ended, the field that had the keys has them
// again, and what the person types goes on where the typing stopped. A drop from another program comes
// while that program is active: the window is active again only when the person comes back to it.
void TstMainRoad::keysAfterAnIntakeLandInTheField()
{
    QFETCH(bool, handOver);
    QFETCH(bool, fromAnotherProgram);
    t().file("first.txt", "1");
    for (int f = 0; f < 5; ++f)
        t().file("more/m" + QByteArray::number(f) + ".txt", "m");
    QCOMPARE(runProgram({t().path("first.txt")},
                        [this, handOver, fromAnotherProgram] {
                            keysAfterAnIntakeScenario(handOver, fromAnotherProgram);
                        }),
             0);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

void TstMainRoad::keysAfterAnIntakeScenario(bool handOver, bool fromAnotherProgram)
{
    WinMain* w = window();
    QVERIFY(w);
    QVERIFY(commandLineTaken());
    QCOMPARE(model().rows(), 1);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QWindow* keyboard = w->windowHandle();
    QLineEdit* prefix = w->TextFieldPrefix;
    QTest::mouseClick(prefix, Qt::LeftButton, {}, QPoint(prefix->width() - 4, prefix->height() / 2));
    QCOMPARE(QApplication::focusWidget(), prefix);
    const QString before = prefix->text();
    QTest::keyClick(keyboard, 'a', Qt::NoModifier, 60);
    QCOMPARE(prefix->text(), before + QLatin1Char('a'));

    QList<QByteArray> paths;
    for (int f = 0; f < 5; ++f)
        paths << t().path("more/m" + QByteArray::number(f) + ".txt");
    FileList::IntakeController& intake = FileList::WinMainFileList::instanceIfExists()->controller().intake();
    QSignalSpy intakeEnded(&intake, &FileList::IntakeController::intakeEnded);
    if (handOver) {
        // The second launch's half runs on its own thread: it waits for this program's answer.
        const QString socket = Shell::SingleInstance::defaultSocketPath();
        QFuture<Shell::SingleInstance::HandOver> sent = QtConcurrent::run([socket, paths] {
            Shell::SingleInstance launch(socket);
            return launch.handOver(paths);
        });
        QVERIFY(QTest::qWaitFor([&sent] { return sent.isFinished(); }, 10000));
        QCOMPARE(sent.result(), Shell::SingleInstance::HandOver::Delivered);
    } else {
        QWidget anotherProgram;
        if (fromAnotherProgram) {
            anotherProgram.resize(200, 100);
            anotherProgram.show();
            anotherProgram.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&anotherProgram));
        }
        QMimeData mime;
        QList<QUrl> urls;
        for (const QByteArray& path : paths)
            urls << QUrl::fromLocalFile(QString::fromUtf8(path));
        mime.setUrls(urls);
        QWidget* viewport = w->ListBoxFich->viewport();
        const QPoint at = viewport->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        QVERIFY(intakeEnded.count() > 0 || intakeEnded.wait(20000));
        QVERIFY(settled());
        QVERIFY(!fromAnotherProgram || QApplication::activeWindow() == &anotherProgram);
    }
    QVERIFY(intakeEnded.count() > 0 || intakeEnded.wait(20000));
    QVERIFY(settled());
    verifyIdle();
    QCOMPARE(model().rows(), 6);
    if (fromAnotherProgram)
        activateAgain(w);

    // At a person's pace, to whatever has the keyboard in the window.
    for (const char key : {'b', 'c', 'd'})
        QTest::keyClick(keyboard, key, Qt::NoModifier, 60);
    QCOMPARE(prefix->text(), before + QStringLiteral("abcd"));
    QCOMPARE(QApplication::focusWidget(), prefix);
    Shell::MenuBar1::get().entry(QStringLiteral("FichierQuitter"))->trigger();
}

void TstMainRoad::keysAfterAnAddCommandLandInTheField_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("suffix");
    QTest::addColumn<bool>("report");
    QTest::newRow("\"Ajouter Fichier…\" from the prefix") << false << false << false;
    QTest::newRow("\"Ajouter Dossier…\" from the suffix") << true << true << false;
    QTest::newRow("\"Ajouter Fichier…\" of a listed file, and its report") << false << false << true;
}

// The add command's key typed in a field: the chooser, then the intake, then its report when there is
// one, each with the keyboard in turn; the field has it again at the end.
void TstMainRoad::keysAfterAnAddCommandLandInTheField()
{
    QFETCH(bool, folder);
    QFETCH(bool, suffix);
    QFETCH(bool, report);
    t().file("first.txt", "1");
    for (int f = 0; f < 3; ++f)
        t().file("more/m" + QByteArray::number(f) + ".txt", "m");
    QCOMPARE(
        runProgram({t().path("first.txt")},
                   [this, folder, suffix, report] { keysAfterAnAddCommandScenario(folder, suffix, report); }),
        0);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

void TstMainRoad::keysAfterAnAddCommandScenario(bool folder, bool suffix, bool report)
{
    WinMain* w = window();
    QVERIFY(w);
    QVERIFY(commandLineTaken());
    QCOMPARE(model().rows(), 1);
    activateAgain(w);
    QWindow* keyboard = w->windowHandle();
    QLineEdit* field = suffix ? w->TextFieldSuffix : w->TextFieldPrefix;
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, field->height() / 2));
    QCOMPARE(QApplication::focusWidget(), field);
    const QString before = field->text();
    QTest::keyClick(keyboard, 'a', Qt::NoModifier, 60);
    QCOMPARE(field->text(), before + QLatin1Char('a'));

    const char* const chosen = folder ? "more" : report ? "first.txt" : "more/m0.txt";
    fakes().dialogs.chosen.enqueue(t().path(chosen));
    fakes().dialogs.whileUp = aDialogHasTheKeyboard;
    FileList::IntakeController& intake = FileList::WinMainFileList::instanceIfExists()->controller().intake();
    QSignalSpy intakeEnded(&intake, &FileList::IntakeController::intakeEnded);
    QTest::keyClick(keyboard, Qt::Key_O,
                    folder ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier, 60);
    QVERIFY(intakeEnded.count() > 0 || intakeEnded.wait(20000));
    QVERIFY(settled());
    fakes().dialogs.whileUp = nullptr;
    verifyIdle();
    QCOMPARE(fakes().dialogs.choosers.size(), 1);
    QCOMPARE(fakes().dialogs.messages.size(), report ? 1 : 0);
    QCOMPARE(model().rows(), report ? 1 : folder ? 5 : 2);
    activateAgain(w);

    for (const char key : {'b', 'c', 'd'})
        QTest::keyClick(keyboard, key, Qt::NoModifier, 60);
    QCOMPARE(field->text(), before + QStringLiteral("abcd"));
    QCOMPARE(QApplication::focusWidget(), field);
    Shell::MenuBar1::get().entry(QStringLiteral("FichierQuitter"))->trigger();
}

// Esc stops the preview of a typed key; Ctrl+R from the same field then previews every row again and
// applies it. Both passes close the options, and the keyboard waits off them; at the end the field has it
// again and the next key goes on its text.
void TstMainRoad::traiterAfterEscKeepsTheKeyboard()
{
    photos(10);
    QCOMPARE(runProgram({t().path(kTop)}, [this] { traiterAfterEscScenario(); }), 0);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

void TstMainRoad::traiterAfterEscScenario()
{
    WinMain* w = window();
    openWithKeysInThePrefix(w);
    if (QTest::currentTestFailed())
        return;
    QLineEdit* prefix = w->TextFieldPrefix;
    QWindow* keyboard = w->windowHandle();
    const auto waitIdle = [] {
        QVERIFY(QTest::qWaitFor([] { return !rename()->passRunning() && Fncts::DrapMenu; }, 20000));
        QVERIFY(settled());
    };

    // One row a slice, so that the preview of a key still runs when Esc comes.
    rename()->setSliceClock([now = qint64(0)]() mutable { return now += 1000; });
    QTest::keyClick(keyboard, 'b', Qt::NoModifier, 60);
    QVERIFY(rename()->passRunning());
    QVERIFY(QTest::qWaitFor([] { return rename()->pass() && rename()->pass()->cursor() >= 3; }, 5000));
    QTest::keyClick(keyboard, Qt::Key_Escape, Qt::NoModifier, 60);
    waitIdle();
    QCOMPARE(model().cell(model().rows() - 1, FileList::ColNomComplet), Rename::MarqueNonTraite);
    QCOMPARE(QApplication::focusWidget(), prefix);

    // Where the keyboard is at each tick of the two passes.
    QStringList focusOnFields;
    int ticks = 0;
    const QMetaObject::Connection watch = connect(w->TimerTrait, &QTimer::timeout, w, [&] {
        if (!rename()->passRunning())
            return;
        ++ticks;
        if (qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            focusOnFields << QApplication::focusWidget()->objectName();
    });
    QTest::keyClick(keyboard, Qt::Key_R, Qt::ControlModifier, 60);
    QVERIFY(rename()->passRunning());
    QVERIFY(w->TraiterLitArreter());
    waitIdle();
    disconnect(watch);
    rename()->setSliceClock({});
    QVERIFY(ticks > 11);
    QVERIFY2(focusOnFields.isEmpty(), qPrintable(focusOnFields.join(QLatin1Char(' '))));
    verifyIdle();
    QVERIFY(t().exists("Ab" + kTop) && !t().exists(kTop));
    for (const QByteArray& name : t().list("Ab" + kTop))
        QVERIFY2(name.startsWith("Abphoto "), name.constData());
    QCOMPARE(QApplication::focusWidget(), prefix);
    QTest::keyClick(keyboard, 'c', Qt::NoModifier, 60);
    QCOMPARE(prefix->text(), QStringLiteral("Abc"));
    Shell::MenuBar1::get().entry(QStringLiteral("FichierQuitter"))->trigger();
}

void TstMainRoad::aClickedButtonLeavesTheKeysInTheField_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("\"Traiter\"") << "PushButtTraiter";
    QTest::newRow("\"+\" and a file chosen") << "PushButtAddFich";
}

// A button clicked with the mouse does what it says and leaves the keyboard in the field where the person
// typed: the next letter goes on its text, and Space is a space there, never a second press of the button.
void TstMainRoad::aClickedButtonLeavesTheKeysInTheField()
{
    QFETCH(QString, button);
    photos(10);
    t().file("more.txt", "m");
    QCOMPARE(runProgram({t().path(kTop)}, [this, button] { aClickedButtonScenario(button); }), 0);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

void TstMainRoad::aClickedButtonScenario(const QString& name)
{
    WinMain* w = window();
    openWithKeysInThePrefix(w);
    if (QTest::currentTestFailed())
        return;
    QLineEdit* prefix = w->TextFieldPrefix;
    QWindow* keyboard = w->windowHandle();
    QVERIFY(passAfter([keyboard] { QTest::keyClick(keyboard, 'b', Qt::NoModifier, 60); }));

    auto* button = w->findChild<QPushButton*>(name);
    QVERIFY(button);
    const bool traiter = button == w->PushButtTraiter;
    fakes().dialogs.chosen.enqueue(t().path("more.txt"));
    fakes().dialogs.whileUp = aDialogHasTheKeyboard;
    FileList::IntakeController& intake = FileList::WinMainFileList::instanceIfExists()->controller().intake();
    QSignalSpy intakeEnded(&intake, &FileList::IntakeController::intakeEnded);
    QSignalSpy passEnded(rename(), &WinMainRename::passEnded);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(traiter ? passEnded.count() > 0 || passEnded.wait(20000)
                    : intakeEnded.count() > 0 || intakeEnded.wait(20000));
    QVERIFY(QTest::qWaitFor([] { return !rename()->passRunning() && Fncts::DrapMenu; }, 20000));
    QVERIFY(settled());
    fakes().dialogs.whileUp = nullptr;
    verifyIdle();
    QCOMPARE(model().rows(), traiter ? 11 : 12);
    activateAgain(w);

    const auto typed = [keyboard, prefix](Qt::Key key, const QString& text) {
        QSignalSpy ended(rename(), &WinMainRename::passEnded);
        QTest::keyClick(keyboard, key, Qt::NoModifier, 60);
        QCOMPARE(prefix->text(), text);
        QVERIFY(ended.count() > 0 || ended.wait(20000));
        QVERIFY(settled());
    };
    typed(Qt::Key_C, QStringLiteral("Abc"));
    if (QTest::currentTestFailed())
        return;
    typed(Qt::Key_Space, QStringLiteral("Abc "));
    QCOMPARE(QApplication::focusWidget(), prefix);
    verifyIdle();
    // Applied once by "Traiter", never by "+".
    QCOMPARE(fakes().dialogs.choosers.size(), traiter ? 0 : 1);
    const QByteArray top = traiter ? "Ab" + kTop : kTop;
    QVERIFY(t().exists(top));
    const QList<QByteArray> names = t().list(top);
    QCOMPARE(names.size(), 10);
    for (const QByteArray& n : names)
        QVERIFY2(n.startsWith(traiter ? "Abphoto " : "photo "), n.constData());
    Shell::MenuBar1::get().entry(QStringLiteral("FichierQuitter"))->trigger();
}

// The main window's buttons are made, and shown, before it sets the rule that keeps a click from giving
// them the keys: in the program's first window, as in a fresh start (ctest also runs this alone), a click on
// "Traiter", "+", "-" or "?" leaves the keys in the field, and Space there is a space, never a press.
void TstMainRoad::theFirstWindowsButtonsLeaveTheKeysInTheField()
{
    photos(10);
    t().file("more.txt", "m");
    QCOMPARE(runProgram({t().path(kTop)}, [this] { firstWindowsButtonsScenario(); }), 0);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

void TstMainRoad::firstWindowsButtonsScenario()
{
    WinMain* w = window();
    openWithKeysInThePrefix(w);
    if (QTest::currentTestFailed())
        return;
    QLineEdit* prefix = w->TextFieldPrefix;
    QWindow* keyboard = w->windowHandle();
    FileList::IntakeController& intake = FileList::WinMainFileList::instanceIfExists()->controller().intake();
    fakes().dialogs.chosen.enqueue(t().path("more.txt"));
    fakes().dialogs.whileUp = aDialogHasTheKeyboard;
    QString text = prefix->text();
    for (QPushButton* button : {w->PushButtTraiter, w->PushButtAddFich, w->PushButtDelElt, w->PushButtInfo}) {
        QSignalSpy passEnded(rename(), &WinMainRename::passEnded);
        QSignalSpy intakeEnded(&intake, &FileList::IntakeController::intakeEnded);
        QTest::mouseClick(button, Qt::LeftButton);
        if (button == w->PushButtTraiter)
            QVERIFY(passEnded.count() > 0 || passEnded.wait(20000));
        if (button == w->PushButtAddFich)
            QVERIFY(intakeEnded.count() > 0 || intakeEnded.wait(20000));
        QVERIFY(QTest::qWaitFor([] { return !rename()->passRunning() && Fncts::DrapMenu; }, 20000));
        QVERIFY(settled());
        activateAgain(w);
        QVERIFY2(QApplication::focusWidget() == prefix, qPrintable(button->objectName()));
        text += QLatin1Char('b');
        QVERIFY(passAfter([keyboard] { QTest::keyClick(keyboard, Qt::Key_B, Qt::NoModifier, 60); }));
        QCOMPARE(prefix->text(), text);
    }
    QVERIFY(passAfter([keyboard] { QTest::keyClick(keyboard, Qt::Key_Space, Qt::NoModifier, 60); }));
    QCOMPARE(prefix->text(), text + QLatin1Char(' '));
    QCOMPARE(QApplication::focusWidget(), prefix);
    verifyIdle();
    // Each button did its own work once: "-" and "?", with no row selected, beep.
    QCOMPARE(model().rows(), 12);
    QCOMPARE(fakes().dialogs.choosers.size(), 1);
    QCOMPARE(fakes().sounds.beeps, 2);
    const QList<QByteArray> names = t().list("A" + kTop);
    QCOMPARE(names.size(), 10);
    for (const QByteArray& n : names)
        QVERIFY2(n.startsWith("Aphoto "), n.constData());
    Shell::MenuBar1::get().entry(QStringLiteral("FichierQuitter"))->trigger();
}

// Tab still reaches "Traiter", which then keeps the keys: Space applies the preview, and after the pass
// the button has the keys again.
void TstMainRoad::traiterReachedByTabKeepsTheKeys()
{
    photos(10);
    QCOMPARE(runProgram({t().path(kTop)}, [this] { tabToTraiterScenario(); }), 0);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

void TstMainRoad::tabToTraiterScenario()
{
    WinMain* w = window();
    openWithKeysInThePrefix(w);
    if (QTest::currentTestFailed())
        return;
    QLineEdit* prefix = w->TextFieldPrefix;
    QWindow* keyboard = w->windowHandle();
    // Once round the window's tab order at most.
    for (int tabs = 0; tabs < 80 && QApplication::focusWidget() != w->PushButtTraiter; ++tabs)
        QTest::keyClick(keyboard, Qt::Key_Tab, Qt::NoModifier, 20);
    QCOMPARE(QApplication::focusWidget(), w->PushButtTraiter);
    QVERIFY(passAfter([keyboard] { QTest::keyClick(keyboard, Qt::Key_Space, Qt::NoModifier, 60); }));
    verifyIdle();
    QCOMPARE(prefix->text(), QStringLiteral("A"));
    QVERIFY(t().exists("A" + kTop) && !t().exists(kTop));
    for (const QByteArray& name : t().list("A" + kTop))
        QVERIFY2(name.startsWith("Aphoto "), name.constData());
    QCOMPARE(QApplication::focusWidget(), w->PushButtTraiter);
    Shell::MenuBar1::get().entry(QStringLiteral("FichierQuitter"))->trigger();
}

// Ctrl+R typed during an applied pass and delivered only after its end was typed while "Traiter" was off:
// it starts no second pass.
void TstMainRoad::aCommandKeyQueuedPastAPassIsDropped()
{
    photos(10);
    QCOMPARE(runProgram({t().path(kTop)}, [this] { commandKeyQueuedPastAPassScenario(); }), 0);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

void TstMainRoad::commandKeyQueuedPastAPassScenario()
{
    WinMain* w = window();
    openWithPrefixA(w);
    if (QTest::currentTestFailed())
        return;

    rename()->setSliceClock([now = qint64(0)]() mutable { return now += 1000; });
    bool delivered = false;
    const QMetaObject::Connection atEnd = connect(rename(), &WinMainRename::passEnded, w, [&delivered, w] {
        if (delivered)
            return;
        delivered = true;
        // Read by the program at the end, before anything else: it waited in the queue meanwhile.
        QTest::keyClick(w->windowHandle(), Qt::Key_R, Qt::ControlModifier);
    });
    QSignalSpy ended(rename(), &WinMainRename::passEnded);
    QTest::mouseClick(w->PushButtTraiter, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&delivered] { return delivered; }, 20000));
    QVERIFY(QTest::qWaitFor([] { return !rename()->passRunning() && Fncts::DrapMenu; }, 20000));
    QVERIFY(settled());
    disconnect(atEnd);
    rename()->setSliceClock({});
    QCOMPARE(ended.count(), 1);
    verifyIdle();
    QVERIFY(t().exists("A" + kTop) && !t().exists(kTop));
    const QList<QByteArray> names = t().list("A" + kTop);
    QCOMPARE(names.size(), 10);
    for (const QByteArray& name : names)
        QVERIFY2(name.startsWith("Aphoto "), name.constData());
    QVERIFY(fakes().dialogs.messages.isEmpty());
    Shell::MenuBar1::get().entry(QStringLiteral("FichierQuitter"))->trigger();
}

// The date picker opened from a running preview keeps the busy state it found and puts it back when it
// closes: the preview waits for it, so that it never ends under the picker, and the program is idle once
// the picker is cancelled and the preview is done.
void TstMainRoad::aPreviewWaitsForTheDatePicker()
{
    photos(10);
    QCOMPARE(runProgram({t().path(kTop)}, [this] { datePickerDuringAPreviewScenario(); }), 0);
    QVERIFY(fakes().devCheck.messages.isEmpty());
}

void TstMainRoad::datePickerDuringAPreviewScenario()
{
    WinMain* w = window();
    QVERIFY(w);
    QVERIFY(commandLineTaken());
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    rename()->setSliceClock([now = qint64(0)]() mutable { return now += 1000; });
    click(w->CheckBoxPrefix);
    QVERIFY(rename()->previewOnly());
    QVERIFY(w->SegButtCalend->isEnabled());

    // Cancelled well after the preview's own length, from within the picker's loop.
    bool cancelled = false;
    QTimer::singleShot(600, w, [&] {
        QWidget* picker = QApplication::activeModalWidget();
        if (!picker)
            return;
        cancelled = true;
        QTest::keyClick(picker, Qt::Key_Escape);
    });
    QTest::mouseClick(w->SegButtCalend->segment(), Qt::LeftButton);
    QVERIFY(cancelled);
    QVERIFY(QTest::qWaitFor([] { return !rename()->passRunning(); }, 20000));
    QVERIFY(settled());
    rename()->setSliceClock({});
    verifyIdle();
    QVERIFY(w->PushButtAddFich->isEnabled());
    for (int r = 0; r < model().rows(); ++r)
        QVERIFY(model().cell(r, FileList::ColNomComplet) != Rename::MarqueNonTraite);
    Shell::MenuBar1::get().entry(QStringLiteral("FichierQuitter"))->trigger();
}

VORTHANEL_WIDGET_TEST_MAIN(TstMainRoad)

#include "tst_mainroad.moc"
