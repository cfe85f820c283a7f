// The message dialog and the choosers: what they ask of the dialog seam, the flags and covers they keep
// around the dialog on every way out, and the covering of the program's other windows.

#include "BlockLabel.h"
#include "BlockUi.h"
#include "Dialogs.h"
#include "FnctsState.h"
#include "FrameUi.h"
#include "TempTree.h"
#include "WidgetTestMain.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <stdexcept>

// Registered so that ChooserStart can serve as a column type in chooserFallbackFolders_data.
Q_DECLARE_METATYPE(Fncts::ChooserStart)

using namespace Fncts;
using Platform::FileItem;
using TestSupport::fakes;
using TestSupport::TempTree;

namespace {

// A window of the program as the frame sees it: a blocking-label pair, registered, shown.
class TestWindow : public QWidget
{
public:
    // AttachBlockUi gives the window the cover that cover() finds by object name. edit is the
    // focus target used by focusRepairAfterTheDialog.
    explicit TestWindow(const QString& title)
    {
        setWindowTitle(title);
        resize(300, 200);
        edit = new QLineEdit(this);
        edit->setGeometry(10, 10, 100, 22);
        AttachBlockUi(this);
    }
    QWidget* cover() const { return findChild<QWidget*>(QStringLiteral("LabBlockUI1")); }
    QLineEdit* edit;
};

// Runs a step while the dialog is up, then answers like the fakes.
class ProbeDialogs final : public Platform::DialogService
{
public:
    // Records the request, then runs `during` while the caller is still inside the dialog call.
    // This lets a test look at flags, covers and DialogWindow in exactly that state. It returns
    // the set answer, DiagAction unless a test changes it.
    Platform::DiagBoxResult showMessage(const Platform::MessageRequest& r) override
    {
        messages.append(r);
        if (during)
            during();
        return answer;
    }
    // Same as showMessage for the file and folder choosers; it returns `chosen`, which is empty
    // unless set.
    QByteArray choose(const Platform::ChooserRequest& r) override
    {
        choosers.append(r);
        if (during)
            during();
        return chosen;
    }
    std::function<void()> during;
    Platform::DiagBoxResult answer = Platform::DiagAction;
    QByteArray chosen;
    QList<Platform::MessageRequest> messages;
    QList<Platform::ChooserRequest> choosers;
};

// The state expected while a blocking dialog is up: the cover is shown over the whole window and
// all four locks are on.
bool covering(const TestWindow& w)
{
    const QWidget* c = w.cover();
    return c->isVisible() && c->geometry() == w.rect() && GetLocks(c) == Locks{true, true, true, true};
}

// The resting state: the cover is hidden at 16×16, the first two locks are on and the last two are
// off.
bool uncovered(const TestWindow& w)
{
    const QWidget* c = w.cover();
    return !c->isVisible() && c->size() == QSize(16, 16) && GetLocks(c) == Locks{true, true, false, false};
}

// A one-button note. block defaults to true, which is the case that covers the other windows when
// the parent is visible.
int ask(QObject* parent, bool block = true)
{
    return MyDialogBox(QStringLiteral("Message"), QString(), QStringLiteral("Ok"), QString(), QString(),
                       IconNote, parent, block);
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private:
    // A member so that it outlives each call made during a test. useProbe installs it as the
    // dialog seam after resetting it. Tests that skip useProbe read their requests from
    // fakes().dialogs instead.
    ProbeDialogs probe;

    void useProbe()
    {
        probe = ProbeDialogs();
        Platform::seams().dialogs = &probe;
    }

private Q_SLOTS:
    // DrapMenu true and DrapDiagBox false is the idle state every test starts from.
    // InstallWindowFrame runs again for each test.
    void init()
    {
        fakes().reset();
        DrapMenu = true;
        DrapDiagBox = false;
        InstallWindowFrame();
    }

    void messageRequest()
    {
        // The queued DiagCancel comes back from MyDialogBox as 2.
        fakes().dialogs.answers.enqueue(Platform::DiagCancel);
        QCOMPARE(MyDialogBox(QStringLiteral("Line 1\r \rLine 2"), QStringLiteral("C:\\<b>x</b>"),
                             QStringLiteral("Oui"), QStringLiteral("Non"), QString(), IconCaution, nullptr,
                             true),
                 2);
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        const Platform::MessageRequest r = fakes().dialogs.messages.first();
        QCOMPARE(r.message, QStringLiteral("Line 1\n \nLine 2"));
        // The explanation is handed on untouched: backslash and markup included.
        QCOMPARE(r.explanation, QStringLiteral("C:\\<b>x</b>"));
        QCOMPARE(r.actionCaption, QStringLiteral("Oui"));
        QCOMPARE(r.cancelCaption, QStringLiteral("Non"));
        QVERIFY(r.alternateCaption.isEmpty());
        // Caution, kind 1, maps to platform icon 1; icons() covers the other kinds.
        QCOMPARE(r.icon, 1);
        // Without a parent there is no window to attach to, and so no sheet.
        QCOMPARE(r.window, nullptr);
        QVERIFY(!r.sheet);
        QVERIFY(fakes().devCheck.messages.isEmpty());
    }

    void icons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("platform");
        // Question and stop swap numbers on the way through (2 gives 3, 3 gives 2). Kinds outside
        // 0..3 give -1, meaning no icon.
        QTest::newRow("note") << 0 << 0;
        QTest::newRow("caution") << 1 << 1;
        QTest::newRow("question") << 2 << 3;
        QTest::newRow("stop") << 3 << 2;
        QTest::newRow("4 shows none") << 4 << -1;
        QTest::newRow("-1 shows none") << -1 << -1;
    }
    void icons()
    {
        QFETCH(int, kind);
        QFETCH(int, platform);
        MyDialogBox(QStringLiteral("m"), QString(), QStringLiteral("Ok"), QString(), QString(), kind, nullptr,
                    true);
        QCOMPARE(fakes().dialogs.messages.first().icon, platform);
    }

    void answers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("action") << 1 << 1;
        QTest::newRow("cancel") << 2 << 2;
        QTest::newRow("alternate") << 3 << 3;
        // Each answer comes back unchanged as the return value, including 0 when the dialog gives
        // none.
        QTest::newRow("none") << 0 << 0;
    }
    void answers()
    {
        QFETCH(int, answer);
        QFETCH(int, result);
        fakes().dialogs.answers.enqueue(Platform::DiagBoxResult(answer));
        QCOMPARE(ask(nullptr), result);
    }

    // An empty message is sent as a single space, so the seam never gets an empty text. An empty
    // action caption stays empty so that the seam uses its own default, and it is reported through
    // a developer-check message.
    void emptyTexts()
    {
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        QCOMPARE(MyDialogBox(QString(), QStringLiteral("detail"), QString(), QString(), QString(), IconNote,
                             nullptr, true),
                 1);
        const Platform::MessageRequest r = fakes().dialogs.messages.first();
        QCOMPARE(r.message, QStringLiteral(" "));
        QCOMPARE(r.explanation, QStringLiteral("detail"));
        QVERIFY(r.actionCaption.isEmpty()); // the seam's default caption
        QCOMPARE(
            fakes().devCheck.messages,
            QStringList{QStringLiteral("Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''")});
    }

    void flagsHeldDuringTheDialogAndPutBack_data()
    {
        QTest::addColumn<bool>("idleBefore");
        QTest::newRow("idle") << true;
        QTest::newRow("busy") << false;
    }
    // While either a message or the folder chooser is up, DrapMenu reads false and DrapDiagBox
    // reads true. Afterwards DrapMenu is back to its earlier value, whether idle or busy, and
    // DrapDiagBox is false.
    void flagsHeldDuringTheDialogAndPutBack()
    {
        QFETCH(bool, idleBefore);
        useProbe();
        DrapMenu = idleBefore;
        bool menuDuring = true, diagDuring = false;
        probe.during = [&] {
            menuDuring = DrapMenu;
            diagDuring = DrapDiagBox;
        };
        ask(nullptr);
        QVERIFY(!menuDuring);
        QVERIFY(diagDuring);
        QCOMPARE(DrapMenu, idleBefore);
        QVERIFY(!DrapDiagBox);

        MyDialogFolder(FileItem(), QStringLiteral("Choose"), nullptr, true);
        QVERIFY(!menuDuring);
        QVERIFY(diagDuring);
        QCOMPARE(DrapMenu, idleBefore);
        QVERIFY(!DrapDiagBox);
    }

    // The saved busy state is not written back over an idle state set while the dialog was up, so
    // DrapMenu stays true.
    void aJobEndingWhileTheDialogIsUpLeavesTheProgramIdle()
    {
        useProbe();
        DrapMenu = false;
        probe.during = [] { DrapMenu = true; }; // the job's end puts back the idle state
        ask(nullptr);
        QVERIFY(DrapMenu);
        QVERIFY(!DrapDiagBox);
    }

    // With no dialog up, AfterDialogs runs its step at once, as ran == {false} shows. Queued
    // during a dialog, the step has not run when ask returns (one entry). It runs later from the
    // event loop, with DrapDiagBox already false. A step whose context object was deleted before
    // then never runs.
    void stepsWaitForTheDialogs()
    {
        useProbe();
        QObject context;
        QList<bool> ran; // DrapDiagBox when each step ran
        AfterDialogs(&context, [&ran] { ran.append(DrapDiagBox); });
        QCOMPARE(ran, QList<bool>{false});
        bool goneRan = false;
        probe.during = [&] {
            AfterDialogs(&context, [&ran] { ran.append(DrapDiagBox); });
            auto* gone = new QObject;
            AfterDialogs(gone, [&goneRan] { goneRan = true; });
            delete gone;
        };
        ask(nullptr);
        QCOMPARE(ran.size(), 1);
        QTRY_COMPARE(ran, QList<bool>({false, false}));
        QVERIFY(!goneRan);
    }

    // A blocking dialog with a visible parent is shown as a sheet on that parent. The parent stays
    // uncovered while the other window gets the full cover, which follows that window's resize to
    // 350×260. DialogWindow names the parent only while the dialog is up. Afterwards both covers
    // are back at rest.
    void coversTheOtherWindowsWhileASheetIsUp()
    {
        useProbe();
        TestWindow parent(QStringLiteral("parent")), other(QStringLiteral("other"));
        parent.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QVERIFY(uncovered(parent) && uncovered(other));

        bool otherCovered = false, parentCovered = true, followsResize = false;
        QObject* recorded = nullptr;
        probe.during = [&] {
            otherCovered = covering(other);
            parentCovered = parent.cover()->isVisible();
            recorded = DialogWindow();
            other.resize(350, 260);
            followsResize = other.cover()->geometry() == QRect(0, 0, 350, 260);
        };
        ask(&parent);
        QVERIFY(otherCovered);
        QVERIFY(!parentCovered);
        QCOMPARE(recorded, &parent);
        QVERIFY(followsResize);
        QCOMPARE(probe.messages.first().window, &parent);
        QVERIFY(probe.messages.first().sheet);

        QVERIFY(uncovered(other));
        QVERIFY(uncovered(parent));
        QCOMPARE(DialogWindow(), nullptr);
        QVERIFY(CmLabBlockUI(2, &other));
    }

    // The click at (60, 60) lies inside the button, yet while covered it reaches no control. Once
    // the dialog has closed, the same button counts a click.
    void aClickOnACoveredWindowReachesNoControl()
    {
        useProbe();
        TestWindow parent(QStringLiteral("parent")), other(QStringLiteral("other"));
        parent.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        auto* button = new QPushButton(QStringLiteral("B"), &other);
        button->setGeometry(50, 50, 80, 30);
        button->show();
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        probe.during = [&] { QTest::mouseClick(other.childAt(60, 60), Qt::LeftButton); };
        ask(&parent);
        QCOMPARE(clicks, 0);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    // Hiding a window during the dialog does not stop its cover from being put back at rest; the
    // test checks this once the window is shown again.
    void uncoveringReachesAWindowHiddenDuringTheDialog()
    {
        useProbe();
        TestWindow parent(QStringLiteral("parent")), other(QStringLiteral("other"));
        parent.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        probe.during = [&] { other.hide(); };
        ask(&parent);
        other.show();
        QVERIFY(uncovered(other));
    }

    void noSheetAndNoCoverWithoutAVisibleParent_data()
    {
        QTest::addColumn<bool>("withParent");
        QTest::newRow("no parent") << false;
        QTest::newRow("hidden parent") << true;
    }
    // A parent that is not visible is treated like no parent at all: no window, no sheet, and no
    // cover on the other windows.
    void noSheetAndNoCoverWithoutAVisibleParent()
    {
        QFETCH(bool, withParent);
        useProbe();
        TestWindow hidden(QStringLiteral("hidden")), other(QStringLiteral("other"));
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        bool otherCovered = true;
        probe.during = [&] { otherCovered = other.cover()->isVisible(); };
        ask(withParent ? &hidden : nullptr);
        QVERIFY(!otherCovered);
        QCOMPARE(probe.messages.first().window, nullptr);
        QVERIFY(!probe.messages.first().sheet);
    }

    // With block false, the dialog is still a sheet on its parent, but the other windows stay
    // usable.
    void withoutBlockingTheDialogIsASheetAndCoversNothing()
    {
        useProbe();
        TestWindow parent(QStringLiteral("parent")), other(QStringLiteral("other"));
        parent.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        bool otherCovered = true;
        probe.during = [&] { otherCovered = other.cover()->isVisible(); };
        ask(&parent, false);
        QVERIFY(!otherCovered);
        QCOMPARE(probe.messages.first().window, &parent);
        QVERIFY(probe.messages.first().sheet);
    }

    // The inner dialog runs from the outer one's `during`; innerDone stops it from nesting again.
    // The inner dialog gets no window even though its parent is visible. After it returns, the
    // flags, the cover and DialogWindow are still the outer dialog's, and only the end of the
    // outer dialog restores them, leaving the idle state set by init.
    void aNestedDialogLeavesTheCoversToTheOuterOne()
    {
        useProbe();
        TestWindow parent(QStringLiteral("parent")), other(QStringLiteral("other"));
        parent.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        bool innerDone = false, diagAfterInner = false, menuAfterInner = true, coveredAfterInner = false;
        QObject* recordedAfterInner = nullptr;
        probe.during = [&] {
            if (innerDone)
                return;
            innerDone = true;
            ask(&other); // a timer's report while the question is up
            diagAfterInner = DrapDiagBox;
            menuAfterInner = DrapMenu;
            coveredAfterInner = covering(other);
            recordedAfterInner = DialogWindow();
        };
        ask(&parent);
        QCOMPARE(probe.messages.size(), 2);
        QCOMPARE(probe.messages.at(1).window, nullptr); // the inner one is application-modal
        QVERIFY(diagAfterInner);
        QVERIFY(!menuAfterInner);
        QVERIFY(coveredAfterInner);
        QCOMPARE(recordedAfterInner, &parent);
        QVERIFY(uncovered(other));
        QVERIFY(!DrapDiagBox);
        QVERIFY(DrapMenu);
    }

    // An exception thrown inside the seam passes out of both MyDialogBox and MyDialogLoad. Covers,
    // DialogWindow and both flags are still restored on the way out.
    void aFailingDialogStillPutsEverythingBack()
    {
        useProbe();
        TestWindow parent(QStringLiteral("parent")), other(QStringLiteral("other"));
        parent.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        probe.during = [] { throw std::runtime_error("dialog failed"); };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ask(&parent));
        QVERIFY(uncovered(other));
        QCOMPARE(DialogWindow(), nullptr);
        QVERIFY(DrapMenu);
        QVERIFY(!DrapDiagBox);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, MyDialogLoad(FileItem(), QStringLiteral("p"),
                                                                  QStringLiteral("*"), &parent, true));
        QVERIFY(uncovered(other));
        QVERIFY(DrapMenu);
        QVERIFY(!DrapDiagBox);
    }

    // The line edit that had focus gets it back after the dialog. A segmented button that had
    // focus does not: focus ends up on some other widget.
    void focusRepairAfterTheDialog()
    {
        TestWindow parent(QStringLiteral("parent"));
        auto* segment = new QPushButton(QStringLiteral("seg"), &parent);
        segment->setGeometry(10, 50, 80, 22);
        SetCtrlKind(segment, CtrlKind::SegmentedButton);
        parent.show();
        parent.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&parent));

        parent.edit->setFocus();
        ask(&parent);
        QCOMPARE(parent.focusWidget(), parent.edit);

        segment->setFocus();
        QCOMPARE(parent.focusWidget(), segment);
        ask(&parent);
        QVERIFY(parent.focusWidget() != segment);
    }

    // The folder chooser sends the prompt but no title, and opens in the start folder itself,
    // decoded with QFile::decodeName. It returns the chosen path as a FileItem. MyDialogLoad with
    // nothing chosen returns a null item and passes its filter on.
    void chooserRequest()
    {
        TempTree tree;
        tree.folder("Dossier");
        fakes().dialogs.chosen.enqueue(tree.path("Dossier"));
        const FileItem chosen = MyDialogFolder(FileItem(tree.path("Dossier")),
                                               QStringLiteral("Sélectionner un dossier :"), nullptr, true);
        QCOMPARE(chosen, FileItem(tree.path("Dossier")));
        const Platform::ChooserRequest r = fakes().dialogs.choosers.first();
        QCOMPARE(r.kind, Platform::ChooserRequest::OpenFolder);
        QVERIFY(r.title.isEmpty());
        QCOMPARE(r.prompt, QStringLiteral("Sélectionner un dossier :"));
        QCOMPARE(r.initialFolder, QFile::decodeName(tree.path("Dossier")));
        QCOMPARE(r.window, nullptr);

        QVERIFY(MyDialogLoad(FileItem(), QStringLiteral("p"), QStringLiteral("*"), nullptr, true).isNull());
        QCOMPARE(fakes().dialogs.choosers.last().kind, Platform::ChooserRequest::OpenFile);
        QCOMPARE(fakes().dialogs.choosers.last().filter, QStringLiteral("*"));
    }

    void chooserStartFolder_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("opensIn");
        QTest::addColumn<QString>("suggestion");
        // A folder opens inside itself with no suggestion. A file opens in its parent, suggesting
        // its name without the part after the last dot. An .app folder is handled like a file, and
        // a leading dot does not count as an extension. In the decomposed rows the extension is
        // still removed, and the last row expects the composed form of the name.
        QTest::newRow("a folder opens inside it") << QByteArray("Docs") << QByteArray("Docs") << "";
        QTest::newRow("a file opens in its folder")
            << QByteArray("Docs/Rapport.final.txt") << QByteArray("Docs") << "Rapport.final";
        QTest::newRow("a package counts as a file")
            << QByteArray("Apps/Outil.app") << QByteArray("Apps") << "Outil";
        QTest::newRow("a dot-file keeps its whole name")
            << QByteArray("Docs/.profile") << QByteArray("Docs") << ".profile";
        QTest::newRow("no extension") << QByteArray("Docs/LISEZMOI") << QByteArray("Docs") << "LISEZMOI";
        QTest::newRow("decomposed name, decomposed extension")
            << QByteArray("Docs/fiche.e\xcc\x81t\xcc\x81") << QByteArray("Docs") << "fiche";
        QTest::newRow("decomposed name, plain extension")
            << QByteArray("Docs/Cafe\xcc\x81.txt") << QByteArray("Docs") << QStringLiteral("Caf\u00e9");
    }
    // Each start is saved twice: once with no name, which derives the suggestion, and once with a
    // given name, which is used as it is.
    void chooserStartFolder()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, opensIn);
        QFETCH(QString, suggestion);
        TempTree tree;
        tree.folder("Docs");
        tree.folder("Apps/Outil.app/Contents");
        // Docs and the .app folder already exist; each file row creates its file with some
        // content.
        if (!tree.exists(start))
            tree.file(start, "x");
        MyDialogSave(FileItem(tree.path(start)), QStringLiteral("p"), QStringLiteral("*"), QString(), nullptr,
                     true);
        MyDialogSave(FileItem(tree.path(start)), QStringLiteral("p"), QStringLiteral("*"),
                     QStringLiteral("Alias_List"), nullptr, true);
        QCOMPARE(fakes().dialogs.choosers.at(0).initialFolder, QFile::decodeName(tree.path(opensIn)));
        QCOMPARE(fakes().dialogs.choosers.at(0).suggestedName, suggestion);
        QCOMPARE(fakes().dialogs.choosers.at(1).suggestedName, QStringLiteral("Alias_List"));
        QCOMPARE(fakes().dialogs.choosers.at(1).kind, Platform::ChooserRequest::SaveFile);
    }

    // Without a start, the chooser opens in Documents, or in the program's folder (the third
    // argument) when no Documents path is known. A start whose path has no parent is treated as no
    // start.
    void chooserFallbackFolders_data()
    {
        QTest::addColumn<ChooserStart>("start");
        QTest::addColumn<QByteArray>("documents");
        QTest::addColumn<QByteArray>("opensIn");
        const ChooserStart none;
        ChooserStart orphan;
        orphan.present = true;
        orphan.path = "/odd";
        QTest::newRow("no start: Documents")
            << none << QByteArray("/home/u/Documents") << QByteArray("/home/u/Documents");
        QTest::newRow("no start, no Documents: the program's folder")
            << none << QByteArray() << QByteArray("/opt/prog");
        QTest::newRow("a file without a parent counts as no start")
            << orphan << QByteArray("/home/u/Documents") << QByteArray("/home/u/Documents");
    }
    void chooserFallbackFolders()
    {
        QFETCH(ChooserStart, start);
        QFETCH(QByteArray, documents);
        QFETCH(QByteArray, opensIn);
        // Calls the two helpers directly, without any dialog; none of these starts yields a
        // suggested name.
        QCOMPARE(chooserInitialFolder(start, documents, "/opt/prog"), opensIn);
        QVERIFY(chooserSuggestedName(start, QString()).isEmpty());
    }
};

VORTHANEL_WIDGET_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
