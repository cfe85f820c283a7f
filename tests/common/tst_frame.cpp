// The window-frame components in small windows of their own: blocking label, drop highlight, folder drop
// zone, path label, Esc, the tool windows' keyboard order and close rule, movable-modal windows and control
// placement.

#include "BlockLabel.h"
#include "BlockUi.h"
#include "ColonPath.h"
#include "DropHighlight.h"
#include "FnctsState.h"
#include "FolderDropZone.h"
#include "FrameUi.h"
#include "Localisation.h"
#include "MovableModalWindow.h"
#include "PathLabel.h"
#include "TempTree.h"
#include "ToolWindowFrame.h"
#include "WidgetTestMain.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QWindow>

using namespace Fncts;
using Platform::FileItem;
using TestSupport::fakes;
using TestSupport::TempTree;

namespace {

// Sends WindowActivate straight to the widget, so activation handlers run without waiting for the
// window system to focus the window.
void activate(QWidget* w)
{
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(w, &e);
}

// A clean-up window reduced to its drop zone: group box, choose button, path label, highlight.
class ZoneWindow : public QWidget
{
public:
    // The geometry and locks copy a clean-up window's drop area. The lambdas record what
    // FolderDropZone asks for: currentFolder reports current, setCurrentFolder notes the label
    // text at that moment and then stores the folder, and chooserStart notes where the chooser
    // should start and returns that place unchanged.
    ZoneWindow()
    {
        resize(420, 400);
        box = new QGroupBox(QStringLiteral("Dossier à nettoyer"), this);
        box->setGeometry(20, 14, 380, 103);
        SetLocks(box, Locks{true, true, true, false});
        button = new QPushButton(QStringLiteral("Choisir dossier…"), box);
        button->setGeometry(10, 20, 120, 22);
        label = new QLabel(this);
        label->setGeometry(34, 39, 357, 40);
        SetLocks(label, Locks{true, true, true, false});
        highlight = new DropHighlight(this);
        path = new PathLabel(label, QStringLiteral("ZoneWindow"));
        FolderDropZone::Parts parts;
        parts.target = box;
        parts.chooseButton = button;
        parts.pathLabel = path;
        parts.highlight = highlight;
        parts.currentFolder = [this] { return current; };
        parts.setCurrentFolder = [this](const FileItem& f) {
            labelWhenSet = label->text();
            current = f;
        };
        parts.chooserStart = [this](const FileItem& c) {
            startAskedFor = c;
            return c;
        };
        zone = new FolderDropZone(parts);
    }

    // Sends a DragEnter carrying the URLs to the group box and returns whether the zone accepted
    // it; a stack QMimeData is enough because sendEvent delivers the event before returning.
    bool drag(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent e(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
        return e.isAccepted();
    }
    // Delivered the same way as drag; it returns nothing, so the outcome is read from the window's
    // fields and from fakes().
    void drop(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDropEvent e(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    }

    // The parts handed to the zone, kept so the tests can drive and inspect them.
    QGroupBox* box;
    QPushButton* button;
    QLabel* label;
    DropHighlight* highlight;
    PathLabel* path;
    FolderDropZone* zone;
    // The folder the zone last set, and the start it last asked the chooser for; both stay null
    // until the zone acts.
    FileItem current;
    FileItem startAskedFor;
    QString labelWhenSet;
};

QUrl url(const QByteArray& path)
{
    return FileItem(path).url();
}

class ModalWindow : public MovableModalWindow
{
public:
    // Ok closes through CloseFromOwnButton with Accepted. With no cancelling button set, the tests
    // show that close, reject and Esc are each refused with a beep.
    ModalWindow()
    {
        resize(260, 300);
        ok = new QPushButton(QStringLiteral("Ok"), this);
        ok->setGeometry(150, 250, 80, 30);
        field = new QLineEdit(this);
        field->setGeometry(20, 20, 100, 22);
        connect(ok, &QPushButton::clicked, this, [this] { CloseFromOwnButton(QDialog::Accepted); });
    }
    // The number of Opening and Closing calls, compared by the tests with show, exec and the Ok
    // click.
    int openings = 0;
    int closings = 0;
    QPushButton* ok;
    QLineEdit* field;

    // Where the window places itself when it opens, as the preferences do; null: it does not.
    QRect placeAt;

protected:
    // Called by MovableModalWindow when the window opens; this setGeometry is the placement that
    // windowsOpenWithinTheFreeArea then expects the frame to keep on screen.
    void Opening() override
    {
        ++openings;
        if (!placeAt.isNull())
            setGeometry(placeAt);
    }
    void Closing() override { ++closings; }
};

// A movable-modal window with a cancelling button beside its Ok.
class CancellableWindow : public ModalWindow
{
public:
    CancellableWindow()
    {
        cancel = new QPushButton(QStringLiteral("Annuler"), this);
        cancel->setGeometry(60, 250, 80, 30);
        connect(cancel, &QPushButton::clicked, this, [this] {
            ++cancelled;
            CloseFromOwnButton(QDialog::Rejected);
        });
        // With a cancelling button set, the close box, Esc and Ctrl+W press that button instead of
        // being refused; cancelled counts the presses.
        SetCancelButton(cancel);
    }
    QPushButton* cancel;
    int cancelled = 0;
};

// A tool window whose close handler is the frame's rule.
class ToolWindow : public QWidget
{
public:
    ToolWindow()
    {
        resize(300, 200);
        canvas = new QWidget(this);
        canvas->setGeometry(284, 0, 16, 20);
        edit = new QLineEdit(this);
        edit->setGeometry(10, 10, 100, 22);
        // The hooks given to ToolWindowCancelClosing: whether the save before quitting is done,
        // arming the quit timer, the canvas that takes focus, deselecting a segment and saving
        // state. Each hook only counts or changes a field that the tests read.
        parts.drapOkQuit = [this] { return okQuit; };
        parts.armQuitTimer = [this] { ++timerArmed; };
        parts.focusCanvas = canvas;
        parts.deselectSegment = [this] { segmentSelected = false; };
        parts.saveState = [this] { ++saved; };
    }
    bool quitting = false;
    bool okQuit = false;
    int timerArmed = 0;
    int saved = 0;
    bool segmentSelected = true;
    QWidget* canvas;
    QLineEdit* edit;
    ToolWindowClosing parts;

protected:
    // When ToolWindowCancelClosing returns true the event is ignored, and QWidget::close() then
    // returns false, which is what toolWindowClosing checks.
    void closeEvent(QCloseEvent* e) override
    {
        if (ToolWindowCancelClosing(this, quitting, parts))
            e->ignore();
        else
            e->accept();
    }
};

} // namespace

class TestFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        fakes().reset();
        DrapMenu = true;
        DrapDiagBox = false;
        ArretUrg = false;
        // Each test starts idle (DrapMenu true), with no dialog box and no stop requested, and
        // with CmLabBlockUI(1, nullptr) so that no window is left holding a dialog.
        CmLabBlockUI(1, nullptr);
    }

    void blockingLabelPair()
    {
        QWidget other;
        CmLabBlockUI(1, &other); // a window opened while another one holds a dialog
        QWidget w;
        BlockLabelSet* set = AttachBlockUi(&w);
        QLabel* m0 = set->member(0);
        QLabel* m1 = set->member(1);
        QVERIFY(m0 && m1);
        QCOMPARE(set->member(2), nullptr);
        QCOMPARE(m0->objectName(), QStringLiteral("LabBlockUI"));
        QCOMPARE(m1->objectName(), QStringLiteral("LabBlockUI1"));
        QCOMPARE(m0->text(), QStringLiteral(" "));
        QCOMPARE(m1->text(), QStringLiteral(" "));
        QCOMPARE(m1->geometry(), QRect(0, 0, 16, 16));
        QVERIFY(m0->isHidden() && m1->isHidden());
        QCOMPARE(GetLocks(m1), (Locks{true, true, false, false}));
        // AttachBlockUi already made two hidden labels with blank text, the second 16×16 at the
        // top-left and locked left and top. opening() must not add a second copy, registers the
        // window, and sends no developer message.
        set->opening();
        QCOMPARE(w.findChildren<QLabel*>(QStringLiteral("LabBlockUI1")).size(), 1);
        QVERIFY(WindowRegistry::instance().contains(&w));
        QVERIFY(fakes().devCheck.messages.isEmpty());
    }

    void datePickerSecondSet()
    {
        QWidget w;
        w.resize(304, 228);
        AttachBlockUi(&w);
        // A second set built from the hi design sits at the top right: 304 - 16 = 288, locked top
        // and right, so widening the window to 404 moves it to 388.
        BlockLabelSet hi(&w, BlockLabelSet::hiDesign());
        hi.opening();
        w.show();
        QCOMPARE(hi.member(1)->objectName(), QStringLiteral("LabBlockHI1"));
        QCOMPARE(hi.member(1)->geometry(), QRect(288, 0, 16, 16));
        QCOMPARE(GetLocks(hi.member(1)), (Locks{false, true, true, false}));
        w.resize(404, 228);
        QCOMPARE(hi.member(1)->x(), 388);
    }

    void coveringACompleteWindowSet()
    {
        QWidget parent, bare, twice;
        bare.setWindowTitle(QStringLiteral("Sans"));
        twice.setWindowTitle(QStringLiteral("Double"));
        AttachBlockUi(&parent);
        RegisterWindow(&bare);
        BlockLabelSet* first = AttachBlockUi(&twice);
        auto* second = new BlockLabelSet(&twice, BlockLabelSet::uiDesign());
        second->opening();
        for (QWidget* w : {&parent, &bare, &twice})
            w->show();
        // CtrlDsFenetrDiag(…, true) checks every registered window and reports, backmost first,
        // one window with no LabBlockUI label and one with two. It shows the second label of the
        // first set only, not that of the duplicate set, and false hides it again.
        QVERIFY(CtrlDsFenetrDiag(&parent, true));
        // Backmost first: the newest window is in front.
        QStringList expected{
            QStringLiteral(
                "Error !\nPlease contact the authors.\nCtrlDsFenetrDiag, there is not 'LabBlockUI' in window "
                "'Sans'"),
            QStringLiteral(
                "Error !\nPlease contact the authors.\nCtrlDsFenetrDiag, there is more than one 'LabBlockUI' "
                "in window 'Double'")};
        QCOMPARE(fakes().devCheck.messages, expected);
        QVERIFY(first->member(1)->isVisible());
        QVERIFY(!second->member(1)->isVisible());
        CtrlDsFenetrDiag(&parent, false);
        QVERIFY(!first->member(1)->isVisible());
    }

    void activationRecordsTheFrontWindow()
    {
        QString front;
        QWidget main, tool, modal;
        AttachBlockUi(&main, [&](bool noDialog) {
            if (noDialog)
                front = QStringLiteral("WinMain");
        });
        AttachBlockUi(&tool, [&](bool noDialog) {
            if (noDialog)
                front = QStringLiteral("WinClDoss");
        });
        AttachBlockUi(&modal);
        main.show();
        tool.show();
        modal.show();
        // The callback gets true only while no dialog holds the program: activating tool records
        // it, and activating modal, which has no callback, leaves the record and the front order
        // alone.
        activate(&tool);
        QCOMPARE(front, QStringLiteral("WinClDoss"));
        QCOMPARE(WindowRegistry::instance().frontToBack().first(), &tool);
        activate(&modal);
        QCOMPARE(front, QStringLiteral("WinClDoss"));

        // While main holds a dialog, activating tool beeps once and records nothing; activating
        // main itself, the holder, records nothing and does not beep.
        CmLabBlockUI(1, &main);
        fakes().clock.advance(20);
        activate(&tool);
        QCOMPARE(front, QStringLiteral("WinClDoss"));
        QCOMPARE(fakes().sounds.beeps, 1);
        activate(&main);
        QCOMPARE(front, QStringLiteral("WinClDoss"));
        QCOMPARE(fakes().sounds.beeps, 1);
        CmLabBlockUI(1, nullptr);
        activate(&main);
        QCOMPARE(front, QStringLiteral("WinMain"));
    }

    void dropHighlightStates()
    {
        QWidget w;
        w.resize(820, 570);
        auto* list = new QWidget(&w);
        list->setGeometry(20, 14, 780, 156);
        SetLocks(list, Locks{true, true, true, true});
        DropHighlight h(&w);
        // Parked, the highlight is hidden at 0,18, 16×16, with no locks.
        QVERIFY(h.isHidden());
        QCOMPARE(h.geometry(), QRect(0, 18, 16, 16));
        QCOMPARE(GetLocks(&h), (Locks{false, false, false, false}));

        // showOver takes the target's rectangle and locks, so the highlight keeps covering the
        // list when the window is resized.
        h.showOver(list);
        QVERIFY(!h.isHidden());
        QCOMPARE(h.geometry(), list->geometry());
        QCOMPARE(GetLocks(&h), (Locks{true, true, true, true}));
        w.resize(900, 600);
        QCOMPARE(h.geometry(), list->geometry());

        // A negative width or height hides the highlight at the parked rectangle, now locked left
        // and top; a zero size still shows it, at 5,6.
        h.AffCanvDrag(5, 6, -1, 10, true, true, true, true);
        QVERIFY(h.isHidden());
        QCOMPARE(h.geometry(), QRect(0, 18, 16, 16));
        QCOMPARE(GetLocks(&h), (Locks{true, true, false, false}));
        h.AffCanvDrag(5, 6, 10, -1, false, false, false, false);
        QCOMPARE(h.geometry(), QRect(0, 18, 16, 16));
        h.AffCanvDrag(5, 6, 0, 0, false, false, false, false);
        QVERIFY(!h.isHidden());
        QCOMPARE(h.geometry(), QRect(5, 6, 0, 0));
    }

    void dropHighlightDarkensTheTarget()
    {
        QWidget w;
        w.resize(200, 100);
        w.setAutoFillBackground(true);
        QPalette p = w.palette();
        p.setColor(QPalette::Window, Qt::white);
        w.setPalette(p);
        DropHighlight h(&w);
        // Over the whole white window, the centre pixel must darken to a neutral grey of about
        // 178, with red equal to blue; the ±2 allows for rounding in the blend.
        h.AffCanvDrag(0, 0, 200, 100, true, true, false, false);
        const QImage image = w.grab().toImage();
        const QColor middle = image.pixelColor(100, 50);
        QVERIFY2(qAbs(middle.red() - 178) <= 2 && middle.red() == middle.blue(), qPrintable(middle.name()));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white)); // rounded corner
    }

    void dragOverTheFolderZone()
    {
        TempTree tree;
        const QByteArray folder = tree.folder("Dossier");
        const QByteArray other = tree.folder("Autre");
        const QByteArray file = tree.file("note.txt", "x");
        const QByteArray package = tree.folder("Outil.app");
        const QByteArray aliasOfFile = tree.symlink("alias-note", file);
        ZoneWindow w;
        w.show();
        // A single existing folder is accepted, and the highlight takes the box's rectangle and
        // locks; DragLeave hides it again.
        QVERIFY(w.drag({url(folder)}));
        QVERIFY(w.highlight->isVisible());
        QCOMPARE(w.highlight->geometry(), w.box->geometry());
        QCOMPARE(GetLocks(w.highlight), (Locks{true, true, true, false}));
        QDragLeaveEvent leave;
        QApplication::sendEvent(w.box, &leave);
        QVERIFY(w.highlight->isHidden());

        // A link to a file still passes DragEnter, because links are checked at the drop. park()
        // hides the highlight first, so each refusal below can be seen to leave it hidden.
        QVERIFY(w.drag({url(aliasOfFile)}));
        w.highlight->park();
        // Refused on entry: two folders at once, a file, a package folder, a missing path and a
        // web URL.
        for (const QList<QUrl>& refused :
             QList<QList<QUrl>>{{url(folder), url(other)},
                                {url(file)},
                                {url(package)},
                                {url(tree.path("gone"))},
                                {QUrl(QStringLiteral("https://example.org/x"))}}) {
            QVERIFY(!w.drag(refused));
            QVERIFY(w.highlight->isHidden());
        }
        // With the choose button disabled, even a valid folder is refused.
        w.button->setEnabled(false);
        QVERIFY(!w.drag({url(folder)}));
    }

    void dropOnTheFolderZone()
    {
        TempTree tree;
        const QByteArray folder = tree.folder("Dossier");
        const QByteArray aliasOfFolder = tree.symlink("alias-dossier", folder);
        ZoneWindow w;
        w.show();
        w.drag({url(aliasOfFolder)});
        w.drop({url(aliasOfFolder)});
        QVERIFY(w.highlight->isHidden());
        // The link is resolved, so current becomes the folder itself. The label shows its absolute
        // path; the line breaks added by wrapping are removed before comparing.
        QCOMPARE(w.current, FileItem(folder));
        QCOMPARE(w.label->text().remove(QLatin1Char('\n')), AbsPath_f(FileItem(folder), true));
        QCOMPARE(w.labelWhenSet, w.label->text()); // the label is written before the property
        QCOMPARE(fakes().sounds.beeps, 0);
        QVERIFY(fakes().dialogs.messages.isEmpty());
    }

    // Qt brings a drop only to a target that accepted the drag: these drags pass DragEnter, and what is
    // dropped is examined again.
    void refusedDrops_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("goneBeforeTheDrop");
        QTest::newRow("alias of a file") << QByteArray("alias-note") << false;
        QTest::newRow("alias whose target is gone") << QByteArray("dangling") << false;
        QTest::newRow("alias of a package") << QByteArray("alias-outil") << false;
        QTest::newRow("a folder gone before the drop") << QByteArray("Dossier") << true;
        QTest::newRow("an alias gone before the drop") << QByteArray("alias-dossier") << true;
    }
    void refusedDrops()
    {
        QFETCH(QByteArray, item);
        QFETCH(bool, goneBeforeTheDrop);
        TempTree tree;
        tree.folder("Dossier");
        tree.folder("Outil.app");
        tree.file("note.txt", "x");
        tree.symlink("alias-note", tree.path("note.txt"));
        tree.symlink("alias-outil", tree.path("Outil.app"));
        tree.symlink("alias-dossier", tree.path("Dossier"));
        tree.symlink("dangling", tree.path("nowhere"));
        ZoneWindow w;
        w.show();
        const QList<QUrl> urls{url(tree.path(item))};
        QVERIFY(w.drag(urls));
        // QFile::remove deletes a link or file; removeRecursively is tried only if that fails, for
        // the real folder.
        if (goneBeforeTheDrop)
            QVERIFY(QFile::remove(QFile::decodeName(tree.path(item))) ||
                    QDir(QFile::decodeName(tree.path(item))).removeRecursively());
        w.drop(urls);
        QVERIFY(w.highlight->isHidden());
        // A refused drop beeps once and shows a single message with only an Ok button and no
        // owning window, and no folder is set.
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        const Platform::MessageRequest r = fakes().dialogs.messages.first();
        QCOMPARE(r.message, Localisation::Txt_DropQueDoss());
        QCOMPARE(r.actionCaption, Localisation::Btn_Ok());
        QVERIFY(r.cancelCaption.isEmpty() && r.alternateCaption.isEmpty());
        QCOMPARE(r.window, nullptr);
        QVERIFY(w.current.isNull());
    }

    void dropWhileBusyOnlyBeeps()
    {
        TempTree tree;
        ZoneWindow w;
        w.show();
        const QList<QUrl> urls{url(tree.folder("Dossier"))};
        QVERIFY(w.drag(urls));
        w.button->setEnabled(false); // a job started while the drag hovered
        // A choose button disabled by the time of the drop makes the drop only beep: no message
        // and no folder.
        w.drop(urls);
        QCOMPARE(fakes().sounds.beeps, 1);
        QVERIFY(fakes().dialogs.messages.isEmpty());
        QVERIFY(w.current.isNull());
    }

    void chooseButton()
    {
        TempTree tree;
        const QByteArray folder = tree.folder("Dossier");
        const QByteArray file = tree.file("note.txt", "x");
        ZoneWindow w;
        w.current = FileItem(tree.path("Avant"));

        // Each click opens the chooser starting from current. With nothing queued in chosen the
        // chooser is cancelled and current stays; a chosen file beeps and shows the folders-only
        // message; a chosen folder is taken. DrapDiagBox is false again after the chooser closes.
        QTest::mouseClick(w.button, Qt::LeftButton); // cancelled
        QCOMPARE(fakes().dialogs.choosers.size(), 1);
        QCOMPARE(fakes().dialogs.choosers.first().prompt, Localisation::Txt_SelectDossier());
        QCOMPARE(w.startAskedFor, FileItem(tree.path("Avant")));
        QCOMPARE(w.current, FileItem(tree.path("Avant")));

        fakes().dialogs.chosen.enqueue(file);
        QTest::mouseClick(w.button, Qt::LeftButton);
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_SelectQueDoss());
        QCOMPARE(w.current, FileItem(tree.path("Avant")));

        fakes().dialogs.chosen.enqueue(folder);
        QTest::mouseClick(w.button, Qt::LeftButton);
        QCOMPARE(w.current, FileItem(folder));
        QVERIFY(!DrapDiagBox);
    }

    // The chooser takes a link as a drop takes it.
    void chosenLinks_data()
    {
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QByteArray>("taken");
        QTest::newRow("link to a folder") << QByteArray("alias-dossier") << QByteArray("Dossier");
        QTest::newRow("link to a file") << QByteArray("alias-note") << QByteArray();
        QTest::newRow("link to a package") << QByteArray("alias-outil") << QByteArray();
        QTest::newRow("dangling link") << QByteArray("dangling") << QByteArray();
    }
    void chosenLinks()
    {
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, taken);
        TempTree tree;
        tree.folder("Dossier");
        tree.folder("Outil.app");
        tree.file("note.txt", "x");
        tree.symlink("alias-dossier", tree.path("Dossier"));
        tree.symlink("alias-note", tree.path("note.txt"));
        tree.symlink("alias-outil", tree.path("Outil.app"));
        tree.symlink("dangling", tree.path("nowhere"));
        ZoneWindow w;
        w.current = FileItem(tree.path("Avant"));
        fakes().dialogs.chosen.enqueue(tree.path(chosen));
        QTest::mouseClick(w.button, Qt::LeftButton);
        // An empty taken means the choice is refused: only a link to a folder is taken, as its
        // target, and the other links beep once, show one message and keep the earlier folder.
        if (taken.isEmpty()) {
            QCOMPARE(fakes().sounds.beeps, 1);
            QCOMPARE(fakes().dialogs.messages.size(), 1);
            QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_SelectQueDoss());
            QCOMPARE(w.current, FileItem(tree.path("Avant")));
        } else {
            QCOMPARE(fakes().sounds.beeps, 0);
            QVERIFY(fakes().dialogs.messages.isEmpty());
            QCOMPARE(w.current, FileItem(tree.path(taken)));
            QCOMPARE(w.label->text().remove(QLatin1Char('\n')), AbsPath_f(FileItem(tree.path(taken)), true));
        }
    }

    void shiftChooseRevealsTheFolder()
    {
        TempTree tree;
        const QByteArray folder = tree.folder("Dossier");
        ZoneWindow w;
        w.current = FileItem(folder);
        // With Shift held, the button reveals the current folder instead of opening a chooser; a
        // folder that no longer exists is not revealed, and the click beeps.
        fakes().modifiers.held.shift = true;
        QTest::mouseClick(w.button, Qt::LeftButton);
        QCOMPARE(fakes().desktop.revealed.size(), 1);
        QVERIFY(fakes().dialogs.choosers.isEmpty());

        w.current = FileItem(tree.path("deleted"));
        QTest::mouseClick(w.button, Qt::LeftButton);
        QCOMPARE(fakes().desktop.revealed.size(), 1);
        QCOMPARE(fakes().sounds.beeps, 1);
    }

    void pathLabelFitsTheLabel()
    {
        QWidget w;
        w.resize(420, 400);
        auto* label = new QLabel(&w);
        label->setGeometry(34, 39, 357, 40);
        QFont font = label->font();
        font.setPointSize(12);
        label->setFont(font);
        SetLocks(label, Locks{true, true, true, false});
        PathLabel path(label, QStringLiteral("pathLabelFitsTheLabel"));
        w.show();

        // A short path, or the ellipsis alone, is shown as it is at the label's own 12 points.
        path.StTextEcrire(QStringLiteral("Disque:Photos & Films:"));
        QCOMPARE(label->text(), QStringLiteral("Disque:Photos & Films:"));
        QCOMPARE(label->font().pointSize(), 12);
        path.StTextEcrire(QStringLiteral("\u2026"));
        QCOMPARE(label->text(), QStringLiteral("\u2026"));

        const QString longPath =
            QStringLiteral("Disque:") + QStringLiteral("Dossier tres long:").repeated(12);
        // A long path drops the font to 9 points and is split into at least three lines, each no
        // wider than the label width minus 5; joined again they give the path back.
        path.StTextEcrire(longPath);
        QCOMPARE(label->font().pointSize(), 9);
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        QVERIFY(lines.size() >= 3);
        QCOMPARE(lines.join(QString()), longPath);
        const QFontMetricsF metrics(label->font());
        for (const QString& line : lines)
            QVERIFY(metrics.horizontalAdvance(line) <= label->width() - 5);
        // RetPath returns the text as shown, line breaks included.
        QCOMPARE(path.RetPath(), label->text());

        w.resize(1600, 400); // wider: the same path again, on fewer lines
        // The label is locked left, top and right, so it grows with the window: 357 + (1600 - 420)
        // = 1537, and the same path is wrapped again onto fewer lines.
        QCOMPARE(label->width(), 1537);
        QVERIFY(label->text().count(QLatin1Char('\n')) < lines.size() - 1);
        QCOMPARE(label->text().remove(QLatin1Char('\n')), longPath);

        // Closed and opened again: the window's label remembers its last path and normal size.
        auto* again = new QLabel(&w);
        again->setGeometry(34, 39, 1537, 40);
        again->setFont(font);
        PathLabel reopened(again, QStringLiteral("pathLabelFitsTheLabel"));
        // An empty text on a PathLabel with the same key shows the last path written under that
        // key.
        reopened.StTextEcrire(QString());
        QCOMPARE(again->text().remove(QLatin1Char('\n')), longPath);
    }

    void escRequestsAStopWhileBusy()
    {
        QWidget w;
        auto* edit = new QLineEdit(&w);
        auto* next = new QLineEdit(&w);
        next->move(0, 40);
        bool busy = false;
        InstallEscStop(&w, [&busy] { return busy; });
        w.show();
        QApplication::setActiveWindow(&w);
        edit->setFocus();

        // Esc while idle requests nothing. While busy, other keys still go to the focused field;
        // Esc sets ArretUrg; a further Esc with a stop already requested plays the Zoum sound; and
        // Tab still moves the focus.
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!ArretUrg);
        busy = true;
        QTest::keyClick(edit, Qt::Key_A);
        QCOMPARE(edit->text(), QStringLiteral("a")); // a control's own key stays its own
        QVERIFY(!ArretUrg);
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(ArretUrg);
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(fakes().sounds.played, QList<Platform::Sound>{Platform::Sound::Zoum});
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }

    // The focus canvas takes no Tab, yet keeps its place in the order whatever the order the controls were
    // made in: Tab from the keys parked there goes on to the control after it.
    void keyOrderKeepsTheFocusCanvasInPlace()
    {
        QWidget w;
        auto* first = new QLineEdit(&w);
        auto* second = new QLineEdit(&w);
        second->move(0, 40);
        auto* canvas = new QWidget(&w);
        SetKeyOrder({first, canvas, second});
        w.show();
        QApplication::setActiveWindow(&w);
        canvas->setFocus();
        QCOMPARE(QApplication::focusWidget(), canvas);
        // From the canvas, Tab goes to second. From second it wraps to first, and from first it
        // goes to second, because the canvas is passed over.
        QTest::keyClick(canvas, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);
        QTest::keyClick(second, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);
    }

    void toolWindowClosing_data()
    {
        QTest::addColumn<bool>("quitting");
        QTest::addColumn<bool>("okQuit");
        QTest::addColumn<bool>("idle");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<int>("timerArmed");
        QTest::addColumn<int>("saved");
        // Close box while idle: state is saved and the window closes; while busy: a beep and it
        // stays. A quit before the save (okQuit false) arms the quit timer once and refuses the
        // close; a quit after the save closes without saving again. A window that closes also
        // deselects the segment and moves the focus to the canvas.
        QTest::newRow("close box, idle") << false << false << true << true << 0 << 0 << 1;
        QTest::newRow("close box, busy") << false << false << false << false << 1 << 0 << 0;
        QTest::newRow("quit before the save, idle") << true << false << true << false << 0 << 1 << 0;
        QTest::newRow("quit before the save, busy") << true << false << false << false << 0 << 1 << 0;
        QTest::newRow("quit after the save, idle") << true << true << true << true << 0 << 0 << 0;
        QTest::newRow("quit after the save, busy") << true << true << false << true << 0 << 0 << 0;
    }
    void toolWindowClosing()
    {
        QFETCH(bool, quitting);
        QFETCH(bool, okQuit);
        QFETCH(bool, idle);
        QFETCH(bool, closes);
        QFETCH(int, beeps);
        QFETCH(int, timerArmed);
        QFETCH(int, saved);
        ToolWindow w;
        w.show();
        QApplication::setActiveWindow(&w);
        w.edit->setFocus();
        w.quitting = quitting;
        w.okQuit = okQuit;
        DrapMenu = idle;
        // close() returns false when the handler ignored the event, so its result says whether the
        // window closed.
        QCOMPARE(w.close(), closes);
        QCOMPARE(w.isVisible(), !closes);
        QCOMPARE(fakes().sounds.beeps, beeps);
        QCOMPARE(w.timerArmed, timerArmed);
        QCOMPARE(w.saved, saved);
        QCOMPARE(w.segmentSelected, !closes);
        if (closes)
            QCOMPARE(w.focusWidget(), w.canvas);
        else
            QCOMPARE(w.focusWidget(), w.edit);
    }

    void movableModalHoldsTheIdleFlag_data()
    {
        QTest::addColumn<bool>("idleBefore");
        QTest::newRow("opened while idle") << true;
        QTest::newRow("opened during a job") << false;
    }
    void movableModalHoldsTheIdleFlag()
    {
        QFETCH(bool, idleBefore);
        DrapMenu = idleBefore;
        ModalWindow w;
        w.show();
        QCOMPARE(w.openings, 1);
        // Opening keeps the earlier DrapMenu in DrapMenuTemp and clears DrapMenu while the window
        // is open.
        QVERIFY(w.DrapMovableModal());
        QCOMPARE(w.DrapMenuTemp(), idleBefore);
        QVERIFY(!DrapMenu);

        // Without a cancelling button, close, reject and Esc are each refused with a beep, 3 in
        // all, and Closing is not called.
        QVERIFY(!w.close());
        w.reject();
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QCOMPARE(fakes().sounds.beeps, 3);
        QVERIFY(!DrapMenu);
        QCOMPARE(w.closings, 0);

        // Ok closes with Accepted, puts DrapMenu back to its value before opening and calls
        // Closing once.
        QTest::mouseClick(w.ok, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(DrapMenu, idleBefore);
        QCOMPARE(w.closings, 1);
        QCOMPARE(fakes().sounds.beeps, 3);
    }

    void movableModalShownModally()
    {
        ModalWindow w;
        const int fieldTop = w.field->y();
        // exec runs its own event loop, so the clicks are queued with a zero-delay timer and run
        // inside that loop.
        QTimer::singleShot(0, &w, [&w] {
            QVERIFY(!w.close());
            QTest::mouseClick(w.ok, Qt::LeftButton);
        });
        QCOMPARE(w.exec(), int(QDialog::Accepted));
        QVERIFY(DrapMenu);
        QTimer::singleShot(0, &w, [&w] { QTest::mouseClick(w.ok, Qt::LeftButton); });
        w.exec();
        QCOMPARE(w.openings, 2);
        // After two openings the field is one pixel higher than built: the line-edit offset is
        // applied at the first opening only, the same -1 that placementOffsetsAppliedOnce checks.
        QCOMPARE(w.field->y(), fieldTop - 1); // placed once, not at each opening
        QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    }

    // The close box, Esc and Ctrl+W press the window's cancelling button, through the real window: the
    // window closes as that button closes it, the program is idle again, and nothing beeps.
    void movableModalCloseKeysPressItsCancellingButton_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("fromField");
        QTest::newRow("close box") << QStringLiteral("close box") << false;
        QTest::newRow("Esc") << QStringLiteral("Esc") << false;
        QTest::newRow("Esc in a field") << QStringLiteral("Esc") << true;
        QTest::newRow("Ctrl+W") << QStringLiteral("Ctrl+W") << false;
        QTest::newRow("Ctrl+W in a field") << QStringLiteral("Ctrl+W") << true;
    }
    void movableModalCloseKeysPressItsCancellingButton()
    {
        QFETCH(QString, way);
        QFETCH(bool, fromField);
        CancellableWindow w;
        w.show();
        QApplication::setActiveWindow(&w);
        // Waiting until the window is active makes sure the key events reach it; the close box is
        // driven through QWindow::close.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(!DrapMenu);
        QWidget* target = &w;
        if (fromField) {
            w.field->setFocus();
            target = w.field;
        }
        if (way == QLatin1String("close box"))
            QVERIFY(w.windowHandle()->close());
        else if (way == QLatin1String("Esc"))
            QTest::keyClick(target, Qt::Key_Escape);
        else
            QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(w.cancelled, 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(w.closings, 1);
        // init set DrapMenu true and the opening cleared it, so seeing it true here shows that it
        // was restored.
        QVERIFY(DrapMenu);
        QCOMPARE(fakes().sounds.beeps, 0);
    }

    // A disabled cancelling button is not pressed: the close is refused with a beep.
    void movableModalCloseKeysWithTheCancellingButtonDisabled()
    {
        CancellableWindow w;
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.cancel->setEnabled(false);
        // The refused close box and the refused Ctrl+W each beep, 2 in all; Ok still closes the
        // window.
        QVERIFY(!w.windowHandle()->close());
        QTest::keyClick(&w, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(w.isVisible());
        QCOMPARE(w.cancelled, 0);
        QCOMPARE(fakes().sounds.beeps, 2);
        w.ok->click();
        QVERIFY(!w.isVisible());
    }

    // Every dialog and every tool window opens, frame included, within the free area of its screen, after
    // it has placed itself, however it does so.
    void windowsOpenWithinTheFreeArea_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("movable-modal, placed at its opening")
            << QStringLiteral("modal") << QRect(800, 500, 260, 300);
        QTest::newRow("movable-modal taller than the free area")
            << QStringLiteral("tall modal") << QRect(100, 30, 260, 600);
        QTest::newRow("dialog placed before it is shown")
            << QStringLiteral("dialog") << QRect(-40, 0, 300, 200);
        QTest::newRow("tool window") << QStringLiteral("tool") << QRect(900, 500, 300, 200);
    }
    void windowsOpenWithinTheFreeArea()
    {
        QFETCH(QString, kind);
        QFETCH(QRect, placed);
        // The free area spans x 0 to 1023 and y 25 to 589. Worked: the modal at 800,500, 260×300,
        // runs past the right and the bottom, so its frame must end at 1023 and 589. The tall one,
        // 600 high, cannot fit in 565 and is shrunk down toward its 300 minimum. The dialog at -40
        // must start at 0, and the tool window at 900,500 ends at 1023 and 589.
        const QRect available(0, 25, 1024, 565);
        fakes().screens.list = {{QRect(0, 0, 1024, 620), available}};
        std::unique_ptr<QWidget> w;
        if (kind.endsWith(QLatin1String("modal"))) {
            auto* modal = new ModalWindow;
            modal->placeAt = placed;
            if (kind.startsWith(QLatin1String("tall")))
                modal->setMinimumSize(260, 300);
            w.reset(modal);
        } else if (kind == QLatin1String("dialog")) {
            w = std::make_unique<QDialog>();
            InstallWindowFrame();
            w->setGeometry(placed);
        } else {
            w = std::make_unique<ToolWindow>();
            InstallEscStop(w.get(), [] { return false; });
            w->setGeometry(placed);
        }
        w->show();
        const QRect frame = w->windowHandle()->frameGeometry();
        // frameGeometry includes the title bar and borders; requiring it to differ from the client
        // geometry makes sure the containment is checked on a real frame.
        QVERIFY2(frame != w->geometry(), "the frame is the platform's");
        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                           .arg(frame.x())
                                                           .arg(frame.y())
                                                           .arg(frame.width())
                                                           .arg(frame.height())));
        // Moved no further than it must: against the edge it ran past, or where it was.
        if (placed.bottom() > available.bottom())
            QCOMPARE(frame.bottom(), available.bottom());
        if (placed.right() > available.right())
            QCOMPARE(frame.right(), available.right());
        if (placed.top() < available.top())
            QCOMPARE(frame.top(), available.top());
        if (placed.left() < available.left())
            QCOMPARE(frame.left(), available.left());
        // A window that fits across keeps its x: it has only been moved up or down.
        if (placed.right() <= available.right() && placed.left() >= available.left())
            QCOMPARE(w->geometry().x(), placed.x());
    }

    void placementOffsetsAppliedOnce()
    {
        QWidget w;
        w.resize(400, 300);
        auto* field = new QLineEdit(&w);
        auto* slider = new QSlider(Qt::Horizontal, &w);
        auto* arrows = new QWidget(&w);
        SetCtrlKind(arrows, CtrlKind::UpDownArrows);
        auto* label = new QLabel(&w);
        auto* segment = new QPushButton(&w);
        SetCtrlKind(segment, CtrlKind::SegmentedButton);
        auto* area = new QPlainTextEdit(&w);
        auto* spin = new QSpinBox(&w);
        auto* box = new QGroupBox(&w);
        auto* inBox = new QLineEdit(box);
        for (QWidget* c : QList<QWidget*>{field, slider, arrows, label, segment, area, spin, inBox})
            c->move(10, 20);
        const QRect spinEditor = spin->findChild<QLineEdit*>()->geometry();

        // Two calls must equal one. Line edits, the arrows and a line edit inside a group box move
        // up 1, the slider moves down 2, and the other kinds stay put. x never changes, and the
        // spin box's inner editor is not moved on its own.
        DecPosCtrl(&w);
        DecPosCtrl(&w);
        QCOMPARE(field->y(), 19);
        QCOMPARE(slider->y(), 22);
        QCOMPARE(arrows->y(), 19);
        QCOMPARE(label->y(), 20);
        QCOMPARE(segment->y(), 20);
        QCOMPARE(area->y(), 20);
        QCOMPARE(spin->y(), 20);
        QCOMPARE(spin->findChild<QLineEdit*>()->geometry(), spinEditor);
        QCOMPARE(inBox->y(), 19);
        QCOMPARE(field->x(), 10);
    }

    void edgeLocksFollowAHiddenWindow()
    {
        QWidget w;
        w.resize(420, 400);
        auto* stretched = new QWidget(&w);
        stretched->setGeometry(20, 14, 380, 103);
        SetLocks(stretched, Locks{true, true, true, false});
        auto* corner = new QWidget(&w);
        corner->setGeometry(384, 380, 16, 20);
        SetLocks(corner, Locks{false, false, true, true});
        w.resize(500, 450); // a saved rectangle restored before the window is shown
        w.show();
        // Locks read left, top, right, bottom: the stretched control grows by the 80-pixel
        // widening (380 to 460), and the corner control moves by 80 and 50 (384 to 464, 380 to
        // 430), although the resize came before show.
        QCOMPARE(stretched->geometry(), QRect(20, 14, 460, 103));
        QCOMPARE(corner->geometry(), QRect(464, 430, 16, 20));
    }

    // A control locked after its hidden window was resized is placed for the new size, as the ones locked
    // before are brought to it: all of them follow the window from there.
    void edgeLocksSetAfterAHiddenWindowWasResized()
    {
        QWidget w;
        w.resize(500, 400);
        auto* early = new QWidget(&w);
        early->setGeometry(484, 384, 16, 16);
        SetLocks(early, Locks{false, false, true, true});
        w.resize(400, 300); // the window's designed size, set once the frame has locked its first control
        auto* button = new QWidget(&w);
        button->setGeometry(300, 260, 80, 20);
        SetLocks(button, Locks{false, false, true, true});
        w.show();
        // early was locked at 500×400 and then brought to 400×300: 484 - 100 = 384 and 384 - 100 =
        // 284. button, locked after that resize, keeps its geometry, and the 50-pixel shrink then
        // moves both up by 50.
        QCOMPARE(early->geometry(), QRect(384, 284, 16, 16));
        QCOMPARE(button->geometry(), QRect(300, 260, 80, 20));
        w.resize(400, 250);
        QCOMPARE(early->geometry(), QRect(384, 234, 16, 16));
        QCOMPARE(button->geometry(), QRect(300, 210, 80, 20));
    }
};

// The generated .moc file is included because TestFrame declares Q_OBJECT inside this .cpp file.
VORTHANEL_WIDGET_TEST_MAIN(TestFrame)
#include "tst_frame.moc"
