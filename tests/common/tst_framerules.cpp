// The widget-free rules of the dialogs and the window frame, as tables.

#include "BlockUi.h"
#include "ControlPlacement.h"
#include "DropRule.h"
#include "FnctsState.h"
#include "FrameRules.h"
#include "LabelText.h"
#include "TestMain.h"
#include "WindowRegistry.h"
#include "WindowUtilities.h"

#include <memory>

// Tests, as Qt Test data tables, rules that need no widgets: which dragged items a drop zone
// takes, ampersands in captions, wrapping of path labels, control anchoring, fitting windows onto
// screens, Esc and close handling, and the window registry with its dialog covering. Each _data
// slot builds named rows, and the slot of the same name fetches one row and compares a single
// call's result. init resets fakes(), the global flags and the dialog state before every slot.
// Tests that need window hooks put a FakeHooks on the stack and clear it again before returning.
// Windows come from window(), which adds them to the shared WindowRegistry.
Q_DECLARE_METATYPE(Fncts::DraggedItem)
Q_DECLARE_METATYPE(Fncts::DroppedFolder)
Q_DECLARE_METATYPE(Fncts::FolderDropOutcome)
Q_DECLARE_METATYPE(Fncts::CtrlKind)
Q_DECLARE_METATYPE(Fncts::Locks)
Q_DECLARE_METATYPE(Fncts::EscWindow)
Q_DECLARE_METATYPE(Fncts::JobFlags)
Q_DECLARE_METATYPE(Fncts::CloseVerdict)
Q_DECLARE_METATYPE(QList<Platform::ScreenInfo>)

using namespace Fncts;
using TestSupport::fakes;

namespace {

// Windows as plain objects, visible or not, recording what the frame asked of them.
class FakeHooks final : public WindowFrameHooks
{
public:
    // A null window counts as hidden, and so does an object with no "visible" property, because an
    // invalid QVariant converts to false.
    bool isVisible(QObject* w) const override { return w && w->property("visible").toBool(); }
    // The object name serves as the title, so an empty name gives the '' entry expected in
    // windowsOpenWhenTheyShouldNotBe.
    QString title(QObject* w) const override { return w->objectName(); }
    void bringToFront(QObject* w) override { fronted.append(w); }
    void setUpLabelPair(QObject*, QObject*, QObject*) override {}
    void cover(QObject* w) override { covered.append(w); }
    void uncover(QObject* w) override { uncovered.append(w); }
    void repairFocus(QObject*) override {}

    // Appended to on each call and never cleared; each test creates a fresh FakeHooks, so the
    // lists start empty.
    QList<QObject*> fronted, covered, uncovered;
};

// Makes a named window and adds it to the WindowRegistry singleton before returning it. The
// registry keeps the raw pointer while the caller owns the object, and resetting or dropping the
// unique_ptr removes the window from the registry again (registryKeepsActivationOrder checks
// this). Windows made later appear further to the front.
std::unique_ptr<QObject> window(const char* name, bool visible)
{
    auto w = std::make_unique<QObject>();
    w->setObjectName(QLatin1String(name));
    w->setProperty("visible", visible);
    WindowRegistry::instance().add(w.get());
    return w;
}

// Width measure for layoutPathLabel: the length in UTF-16 units times the point size. "abc" at 12
// points is 36 wide, and at 9 points 27.
qreal tenPerPoint(const QString& text, int pointSize)
{
    return text.size() * pointSize;
}

} // namespace

// The test slots; a slot and its matching _data slot form one table test.
class TestFrameRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init before every test function, so no slot sees flags, fake messages, sounds,
    // the clock or a dialog left behind by an earlier one.
    void init()
    {
        fakes().reset();
        DrapMenu = true;
        DrapDiagBox = false;
        ArretUrg = false;
        // Case 1 with no window ends any dialog a failed test left up; activationWhileADialogIsUp
        // shows this call returning true.
        CmLabBlockUI(1, nullptr);
        // A test that fails early returns before clearing its hooks, and those hooks lived on its
        // stack; clearing here keeps later slots from reaching a destroyed FakeHooks.
        setWindowFrameHooks(nullptr);
    }

    void acceptanceRule_data()
    {
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<bool>("isAlias");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("acceptFolders");
        QTest::addColumn<bool>("acceptAliases");
        QTest::addColumn<QStringList>("exts");
        QTest::addColumn<bool>("accepted");
        // A list holding exactly ".*" acts as the wildcard. The last two rows show that "*", "."
        // and a file whose own extension is ".*" do not.
        const QStringList any{QStringLiteral(".*")};
        const QStringList none;
        const QStringList txt{QStringLiteral(".txt")};
        // Aliases are decided by acceptAliases alone, even when the alias points to a folder.
        QTest::newRow("alias refused although it points to a folder")
            << true << true << "" << true << false << any << false;
        QTest::newRow("alias accepted although folders are not")
            << true << true << "" << false << true << none << true;
        // Folders are decided by acceptFolders alone, and exts is never consulted for them.
        QTest::newRow("folder refused whatever exts holds")
            << true << false << "" << false << true << any << false;
        QTest::newRow("folder accepted with empty exts")
            << true << false << "" << true << false << none << true;
        // An empty extension is accepted only through the wildcard.
        QTest::newRow("file without extension, wildcard")
            << false << false << "" << true << true << any << true;
        QTest::newRow("file without extension, no wildcard")
            << false << false << "" << true << true << txt << false;
        QTest::newRow("empty exts refuses every file")
            << false << false << ".txt" << true << true << none << false;
        QTest::newRow("listed extension") << false << false << ".txt" << false << false << txt << true;
        // Extensions are matched without regard to case: ".TXT" matches ".txt".
        QTest::newRow("listed extension, other case")
            << false << false << ".TXT" << false << false << txt << true;
        QTest::newRow("unlisted extension") << false << false << ".pdf" << true << true << txt << false;
        QTest::newRow("only '.*' itself is the wildcard")
            << false << false << ".txt" << true << true
            << QStringList{QStringLiteral("*"), QStringLiteral(".")} << false;
        QTest::newRow("'.*' as a file's own extension is no wildcard")
            << false << false << ".*" << true << true << txt << false;
    }
    void acceptanceRule()
    {
        QFETCH(bool, isFolder);
        QFETCH(bool, isAlias);
        QFETCH(QString, extension);
        QFETCH(bool, acceptFolders);
        QFETCH(bool, acceptAliases);
        QFETCH(QStringList, exts);
        QFETCH(bool, accepted);
        QCOMPARE(RetAcceptFilDrop(isFolder, isAlias, extension, acceptFolders, acceptAliases, exts),
                 accepted);
    }

    void folderZoneDrag_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("count");
        QTest::addColumn<DraggedItem>("item");
        QTest::addColumn<bool>("accepted");
        // DraggedItem fields in order: a file-item mark, folder, alias, extension. A default
        // DraggedItem is not a file item at all.
        const DraggedItem folder{true, true, false, {}};
        const DraggedItem aliasOfFile{true, false, true, QStringLiteral(".txt")};
        const DraggedItem file{true, false, false, QStringLiteral(".txt")};
        const DraggedItem package{true, false, false, QStringLiteral(".app")};
        // The zone must be enabled, exactly one item must be dragged, and that item must be a
        // folder or an alias.
        QTest::newRow("one folder") << true << 1 << folder << true;
        QTest::newRow("zone off") << false << 1 << folder << false;
        QTest::newRow("two folders") << true << 2 << folder << false;
        // While dragging, an alias is taken without checking its target; a plain file or a package
        // is refused.
        QTest::newRow("alias of a file, taken at this stage") << true << 1 << aliasOfFile << true;
        QTest::newRow("file") << true << 1 << file << false;
        QTest::newRow("package counts as a file") << true << 1 << package << false;
        QTest::newRow("not a file item") << true << 1 << DraggedItem{} << false;
    }
    void folderZoneDrag()
    {
        QFETCH(bool, enabled);
        QFETCH(int, count);
        QFETCH(DraggedItem, item);
        QFETCH(bool, accepted);
        QCOMPARE(folderZoneAcceptsDrag(enabled, count, item), accepted);
    }

    void folderZoneDrop_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("count");
        QTest::addColumn<DroppedFolder>("folder");
        QTest::addColumn<FolderDropOutcome>("outcome");
        // DroppedFolder{true, true} is a usable folder. A default one is nothing usable, and
        // {true, false} is a file or package.
        QTest::newRow("folder") << true << 1 << DroppedFolder{true, true} << FolderDropOutcome::Accept;
        // A disabled zone answers Busy before the count or the item is looked at.
        QTest::newRow("zone off, even for a folder")
            << false << 1 << DroppedFolder{true, true} << FolderDropOutcome::Busy;
        QTest::newRow("nothing usable") << true << 1 << DroppedFolder{} << FolderDropOutcome::NotOneFolder;
        // Any count other than one, and any drop that is not a folder, gives NotOneFolder.
        QTest::newRow("nothing usable among several")
            << true << 3 << DroppedFolder{} << FolderDropOutcome::NotOneFolder;
        QTest::newRow("two folders") << true << 2 << DroppedFolder{true, true}
                                     << FolderDropOutcome::NotOneFolder;
        QTest::newRow("file or package")
            << true << 1 << DroppedFolder{true, false} << FolderDropOutcome::NotOneFolder;
    }
    void folderZoneDrop()
    {
        QFETCH(bool, enabled);
        QFETCH(int, count);
        QFETCH(DroppedFolder, folder);
        QFETCH(FolderDropOutcome, outcome);
        QCOMPARE(folderZoneDropOutcome(enabled, count, folder), outcome);
    }

    void captionForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("toControl");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("devCheck");
        // With toControl set, kinds 2 and 3 double each ampersand; kind 3 also halves the pairs
        // when read back.
        QTest::newRow("into a label") << "Photos & Films" << true << 3 << "Photos && Films"
                                      << "";
        QTest::newRow("back from a label") << "Photos && Films" << false << 3 << "Photos & Films"
                                           << "";
        QTest::newRow("kind 2 into a caption") << "a&b" << true << 2 << "a&&b"
                                               << "";
        // Reading back with kind 1, pairs are taken from the left: "&&" becomes "&" and the third
        // "&" stays as it is, so "A&&&B" gives "A&&B".
        QTest::newRow("pairs undone left to right") << "A&&&B" << false << 1 << "A&&B"
                                                    << "";
        // Kind 2 doubles on the way in but leaves the text alone on the way out.
        QTest::newRow("kind 2 read back unchanged") << "A&&B" << false << 2 << "A&&B"
                                                    << "";
        QTest::newRow("no ampersand, kind 0 in") << "abc" << true << 0 << "abc"
                                                 << "";
        QTest::newRow("no ampersand, kind 0 out") << "abc" << false << 0 << "abc"
                                                  << "";
        // An unknown kind returns the text unchanged and sends one dev-check message that names
        // the kind.
        QTest::newRow("kind 4") << "a&b" << true << 4 << "a&b"
                                << "Error !\nPlease contact the authors.\nMenuLabEt, CeTypObj = 4";
        QTest::newRow("kind -1") << "a&&b" << false << -1 << "a&&b"
                                 << "Error !\nPlease contact the authors.\nMenuLabEt, CeTypObj = -1";
    }
    void captionForm()
    {
        QFETCH(QString, text);
        QFETCH(bool, toControl);
        QFETCH(int, kind);
        QFETCH(QString, result);
        QFETCH(QString, devCheck);
        QCOMPARE(MenuLabEt(text, toControl, kind), result);
        // An empty devCheck in a row means no message may be recorded.
        QCOMPARE(fakes().devCheck.messages, devCheck.isEmpty() ? QStringList() : QStringList{devCheck});
    }

    // Widths: one pixel per point per character, so a character is 12 wide at 12 points and 9 at 9.
    void pathLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<int>("labelWidth");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<QString>("lines");
        const QString sixteen(16, QLatin1Char('a'));
        const QString seventeen(17, QLatin1Char('a'));
        // Limit 96: eight characters at 12 points, ten at 9.
        QTest::newRow("fits one line") << "ab:c"
                                       << "" << 101 << 12 << "ab:c";
        QTest::newRow("the placeholder")
            << QStringLiteral("\u2026") << "" << 101 << 12 << QStringLiteral("\u2026");
        // Sixteen characters at 12 points need 192, exactly two lines of 96, so the size stays at
        // 12 points.
        QTest::newRow("exactly two lines wide keeps 12 points")
            << sixteen << "" << 101 << 12 << "aaaaaaaa\naaaaaaaa";
        // Seventeen characters at 12 points would leave one over for a third line, so the size
        // drops to 9 points. At 9 points ten characters take 90 and eleven would take 99, which
        // gives lines of 10 and 7.
        QTest::newRow("wider goes to 9 points and cuts there")
            << seventeen << "" << 101 << 9 << "aaaaaaaaaa\naaaaaaa";
        // The cut falls at the width limit, not at a colon: 14 characters split as 8 and 6.
        QTest::newRow("cut inside a name") << "Vol:Folder:Sub"
                                           << "" << 101 << 12 << "Vol:Fold\ner:Sub";
        QTest::newRow("final colon alone") << "Vol:Fold:"
                                           << "" << 101 << 12 << "Vol:Fold\n:";
        // At 9 points, 25 characters wrap as 10, 10 and 5.
        QTest::newRow("three lines at 9 points")
            << QString(25, QLatin1Char('b')) << "" << 101 << 9 << "bbbbbbbbbb\nbbbbbbbbbb\nbbbbb";
        // An empty text lays out previous again with its line ends removed. At width 210 the 14
        // characters take 168 and fit on one line.
        QTest::newRow("empty text lays the previous out again")
            << ""
            << "Vol:Fold\ner:Sub" << 210 << 12 << "Vol:Folder:Sub";
        // After the line ends are removed, 17 characters at 12 points take 204 and fit the wider
        // label, so the size goes back to 12 points.
        QTest::newRow("wider label back from 9 to 12 points")
            << ""
            << "aaaaaaaaaa\naaaaaaa" << 210 << 12 << seventeen;
        QTest::newRow("empty text without a previous one") << ""
                                                           << "" << 101 << 12 << "";
        // A first text is not re-wrapped; the line end it already holds is kept as it is.
        QTest::newRow("a first text keeps its own line ends") << "ab\ncd"
                                                              << "" << 101 << 12 << "ab\ncd";
        // Unlike MenuLabEt, the layout leaves a single ampersand single.
        QTest::newRow("ampersand kept single") << "a&b"
                                               << "" << 101 << 12 << "a&b";
    }
    void pathLayout()
    {
        QFETCH(QString, text);
        QFETCH(QString, previous);
        QFETCH(int, labelWidth);
        QFETCH(int, fontSize);
        QFETCH(QString, lines);
        // 12 is the starting point size; every row expects either 12 or 9 back.
        const PathLabelLayout layout = layoutPathLabel(text, previous, 12, labelWidth, tenPerPoint);
        QCOMPARE(layout.fontSize, fontSize);
        QCOMPARE(layout.lines, lines);
        // No row may raise a dev-check message; only a character wider than the label does, as the
        // next tests show.
        QVERIFY(fakes().devCheck.messages.isEmpty());
    }

    void pathLayoutNeverSplitsACharacter()
    {
        // A character outside the basic plane is two UTF-16 units; a line never ends between them.
        const QString clef = QStringLiteral("\U0001D11E");
        // Measures in code points, so each clef is 10 wide even though it is two UTF-16 units;
        // tenPerPoint would count it twice.
        const auto perCharacter = [](const QString& s, int) { return qreal(s.toUcs4().size() * 10); };
        // With a label 30 wide, the row expects two clefs on the first line and the third on the
        // next.
        const PathLabelLayout layout = layoutPathLabel(clef + clef + clef, {}, 12, 30, perCharacter);
        QCOMPARE(layout.lines, clef + clef + QLatin1Char('\n') + clef);
    }

    void pathLayoutCharacterWiderThanTheLabel()
    {
        // One character at 12 points is 12 wide, more than the label's 10. The row expects the
        // character followed by a line end and one dev-check message.
        const PathLabelLayout layout = layoutPathLabel(QStringLiteral("a"), {}, 12, 10, tenPerPoint);
        QCOMPARE(layout.lines, QStringLiteral("a\n"));
        QCOMPARE(fakes().devCheck.messages,
                 QStringList{QStringLiteral(
                     "Error ! Please contact the authors.\nEcrireStText, CeDossPath shouldn't be '' !")});
    }

    void placementOffsets_data()
    {
        QTest::addColumn<CtrlKind>("kind");
        QTest::addColumn<int>("offset");
        QTest::newRow("text field") << CtrlKind::TextField << -1;
        QTest::newRow("slider") << CtrlKind::Slider << 2;
        QTest::newRow("up-down arrows") << CtrlKind::UpDownArrows << -1;
        QTest::newRow("segmented button") << CtrlKind::SegmentedButton << 0;
        QTest::newRow("anything else") << CtrlKind::Other << 0;
    }
    void placementOffsets()
    {
        QFETCH(CtrlKind, kind);
        QFETCH(int, offset);
        // The vertical offset in pixels for each kind of control; kinds not listed get 0.
        QCOMPARE(decPosOffset(kind), offset);
    }

    void edgeLocks_data()
    {
        QTest::addColumn<Locks>("locks");
        // Locks fields in order are left, top, right and bottom, as the rows show.
        QTest::addColumn<QRect>("after");
        // A 100 x 50 control at 20, 10 in a 400 x 300 parent that grows to 450 x 330.
        QTest::newRow("left and top") << Locks{true, true, false, false} << QRect(20, 10, 100, 50);
        QTest::newRow("no lock stays") << Locks{false, false, false, false} << QRect(20, 10, 100, 50);
        // With the right side locked and the left free, x follows the parent's extra 50 of width:
        // 20 becomes 70.
        QTest::newRow("right only moves") << Locks{false, true, true, false} << QRect(70, 10, 100, 50);
        QTest::newRow("left and right stretch") << Locks{true, true, true, false} << QRect(20, 10, 150, 50);
        // Locking both sides of an axis stretches the control by the parent's growth: width 100+50
        // and height 50+30.
        QTest::newRow("four sides stretch both ways")
            << Locks{true, true, true, true} << QRect(20, 10, 150, 80);
        // Bottom locked and top free moves y by the extra 30 of height: 10 becomes 40.
        QTest::newRow("bottom only moves down") << Locks{true, false, false, true} << QRect(20, 40, 100, 50);
    }
    void edgeLocks()
    {
        QFETCH(Locks, locks);
        QFETCH(QRect, after);
        QCOMPARE(anchoredRect(QRect(20, 10, 100, 50), QSize(400, 300), QSize(450, 330), locks), after);
        // Running the change backwards, from 450 x 330 to 400 x 300, must give back the first
        // rectangle, so anchoring keeps no hidden state.
        QCOMPARE(anchoredRect(after, QSize(450, 330), QSize(400, 300), locks), QRect(20, 10, 100, 50));
    }

    // A window lies, title bar and borders included, within the free area of the screen it opens on: moved
    // in, made smaller down to its minimum, and where even that is too large its title bar stays reachable.
    void windowWithinTheFreeArea_data()
    {
        using Screens = QList<Platform::ScreenInfo>;
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<Screens>("screens");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("expected");
        // ScreenInfo holds the whole screen first and its free area second; the first screen in
        // the list acts as the main display.
        const Screens small{{QRect(0, 0, 1024, 620), QRect(0, 0, 1024, 620)}};
        const Screens panels{{QRect(0, 0, 1024, 620), QRect(0, 25, 1024, 565)}};
        const Screens two{{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)},
                          {QRect(1920, 0, 1024, 768), QRect(1920, 30, 1024, 738)}};
        // Frame margins are left 1, top 24, right 1 and bottom 5, so the frame adds 2 to a
        // window's width and 29 to its height.
        const QMargins titleBar(1, 24, 1, 5);
        QTest::newRow("fits: kept") << QRect(100, 100, 430, 480) << titleBar << small << QSize(430, 480)
                                    << QRect(100, 100, 430, 480);
        // 615 + 29 = 644 does not fit in 620, so the height shrinks to 620 − 29 = 591 and y
        // becomes 24, which puts the title bar at the top edge.
        QTest::newRow("fixed 540x615 at y 30 on 1024x620, shrinkable to 560")
            << QRect(242, 30, 540, 615) << titleBar << small << QSize(540, 560) << QRect(242, 24, 540, 591);
        // Here the minimum is 615, so the window cannot shrink. It is moved to y 24 so the title
        // bar stays on screen, and its bottom runs past the screen.
        QTest::newRow("taller than the free area even at its minimum: the title bar stays in it")
            << QRect(242, 30, 540, 615) << titleBar << small << QSize(540, 615) << QRect(242, 24, 540, 615);
        // The free area starts at 25, so y becomes 25 + 24 = 49; the bottom frame edge, 49 + 500 +
        // 5 = 554, is within 590.
        QTest::newRow("under a top panel and over a bottom one")
            << QRect(300, 0, 280, 500) << titleBar << panels << QSize(200, 300) << QRect(300, 49, 280, 500);
        // A 600-high window is shrunk to fit the free area: 565 − 29 = 536.
        QTest::newRow("shrunk between the panels")
            << QRect(300, 0, 280, 600) << titleBar << panels << QSize(200, 300) << QRect(300, 49, 280, 536);
        // Clamping against the far edges: x = 1024 − 1 − 300 = 723 and y = 620 − 5 − 200 = 415.
        QTest::newRow("past the right and bottom edges")
            << QRect(900, 500, 300, 200) << titleBar << small << QSize(100, 100) << QRect(723, 415, 300, 200);
        // Clamping against the near edges leaves room for the frame: x 1 and y 24.
        QTest::newRow("above and left of the screen")
            << QRect(-50, -10, 300, 200) << titleBar << small << QSize(100, 100) << QRect(1, 24, 300, 200);
        // With empty margins, 615 fits in 620, so the window keeps its height and only moves up to
        // y = 620 − 615 = 5.
        QTest::newRow("no window manager: no frame")
            << QRect(242, 30, 540, 615) << QMargins() << small << QSize(540, 560) << QRect(242, 5, 540, 615);
        // Free area on the second screen ends at 768, so y = 768 − 5 − 300 = 463.
        QTest::newRow("on the second screen: kept on it")
            << QRect(2500, 700, 400, 300) << titleBar << two << QSize(100, 100) << QRect(2500, 463, 400, 300);
        // 280 of its 400 columns are on the second screen and 120 on the first, and the row
        // expects it moved onto the second screen at x = 1920 + 1.
        QTest::newRow("mostly on the second screen")
            << QRect(1800, 100, 400, 300) << titleBar << two << QSize(100, 100) << QRect(1921, 100, 400, 300);
        // Clamped to the main display's far corner: x = 1920 − 1 − 400 = 1519 and y = 1080 − 5 −
        // 300 = 775.
        QTest::newRow("off every screen: onto the main display")
            << QRect(5000, 5000, 400, 300) << titleBar << two << QSize(100, 100)
            << QRect(1519, 775, 400, 300);
    }
    void windowWithinTheFreeArea()
    {
        QFETCH(QRect, client);
        QFETCH(QMargins, frame);
        QFETCH(QList<Platform::ScreenInfo>, screens);
        QFETCH(QSize, minimum);
        QFETCH(QRect, expected);
        QCOMPARE(fitOnFreeArea(client, frame, screens, minimum), expected);
    }

    void escBusyTest_data()
    {
        QTest::addColumn<EscWindow>("window");
        QTest::addColumn<JobFlags>("flags");
        QTest::addColumn<bool>("busy");
        // JobFlags fields as the rows use them: a pass, then a clean-up flag with its window-open
        // flag, then an alias flag with its window-open flag.
        QTest::newRow("nothing runs") << EscWindow::Other << JobFlags{} << false;
        // A running pass counts as busy whatever the window.
        QTest::newRow("a pass, in any window")
            << EscWindow::AlDoss << JobFlags{true, false, false, false, false} << true;
        QTest::newRow("clean-up with its window open")
            << EscWindow::Other << JobFlags{false, true, true, false, false} << true;
        QTest::newRow("clean-up flag with its window closed")
            << EscWindow::Other << JobFlags{false, true, false, false, false} << false;
        // The ClDoss window counts its own clean-up flag even when the window-open flag is clear;
        // other windows need both flags.
        QTest::newRow("own clean-up whatever its segment")
            << EscWindow::ClDoss << JobFlags{false, true, false, false, false} << true;
        QTest::newRow("alias job with its window open")
            << EscWindow::ClDoss << JobFlags{false, false, false, true, true} << true;
        QTest::newRow("alias flag with its window closed")
            << EscWindow::ClDoss << JobFlags{false, false, false, true, false} << false;
        // In the same way, AlDoss counts the alias flag on its own.
        QTest::newRow("own alias job whatever its segment")
            << EscWindow::AlDoss << JobFlags{false, false, false, true, false} << true;
    }
    void escBusyTest()
    {
        QFETCH(EscWindow, window);
        QFETCH(JobFlags, flags);
        QFETCH(bool, busy);
        QCOMPARE(escWindowBusy(window, flags), busy);
    }

    // Esc while busy raises the stop request, ArretUrg. A second Esc is still handled but plays no
    // further sound, so exactly one Zoum is heard.
    void escRaisesTheStopRequestOnce()
    {
        QVERIFY(EscKeyDown(QStringLiteral("\x1b"), true));
        QVERIFY(ArretUrg);
        QVERIFY(EscKeyDown(QStringLiteral("\x1b"), true));
        QCOMPARE(fakes().sounds.played, QList<Platform::Sound>{Platform::Sound::Zoum});
    }

    void keysOtherThanAStopWhileBusy_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("handled");
        // Only Esc during a busy spell raises a stop. Tab while busy is not handled, while other
        // keys while busy and Esc while idle are handled; none of them sets ArretUrg or plays a
        // sound.
        QTest::newRow("Esc while idle") << "\x1b" << false << true;
        QTest::newRow("Tab while busy") << "\t" << true << false;
        QTest::newRow("a letter while busy") << "a" << true << true;
        QTest::newRow("Return while busy") << "\r" << true << true;
    }
    void keysOtherThanAStopWhileBusy()
    {
        QFETCH(QString, key);
        QFETCH(bool, busy);
        QFETCH(bool, handled);
        QCOMPARE(EscKeyDown(key, busy), handled);
        QVERIFY(!ArretUrg);
        QVERIFY(fakes().sounds.played.isEmpty());
    }

    void closeRule_data()
    {
        QTest::addColumn<bool>("quitting");
        QTest::addColumn<bool>("okQuit");
        QTest::addColumn<bool>("idle");
        QTest::addColumn<CloseVerdict>("verdict");
        // When not quitting, okQuit is ignored: idle closes and saves, and busy refuses with a
        // beep.
        QTest::newRow("user close, idle") << false << false << true << CloseVerdict::CloseAndSave;
        QTest::newRow("user close, busy") << false << false << false << CloseVerdict::RefuseWithBeep;
        QTest::newRow("user close after the save, idle")
            << false << true << true << CloseVerdict::CloseAndSave;
        QTest::newRow("user close after the save, busy")
            << false << true << false << CloseVerdict::RefuseWithBeep;
        // When quitting, okQuit alone decides: before the save the close is refused and the quit
        // timer is armed, and after the save the window closes without saving. Being idle plays no
        // part.
        QTest::newRow("quit before the save, idle")
            << true << false << true << CloseVerdict::RefuseAndArmQuitTimer;
        QTest::newRow("quit before the save, busy")
            << true << false << false << CloseVerdict::RefuseAndArmQuitTimer;
        QTest::newRow("quit after the save, idle")
            << true << true << true << CloseVerdict::CloseWithoutSaving;
        QTest::newRow("quit after the save, busy")
            << true << true << false << CloseVerdict::CloseWithoutSaving;
    }
    void closeRule()
    {
        QFETCH(bool, quitting);
        QFETCH(bool, okQuit);
        QFETCH(bool, idle);
        QFETCH(CloseVerdict, verdict);
        QCOMPARE(toolWindowCloseVerdict(quitting, okQuit, idle), verdict);
    }

    void registryKeepsActivationOrder()
    {
        auto a = window("A", true);
        auto b = window("B", true);
        auto c = window("C", false);
        // The newest window comes first, and hidden windows are listed too.
        QCOMPARE(WindowRegistry::instance().frontToBack(), (QList<QObject*>{c.get(), b.get(), a.get()}));
        // Activation moves a window to the front and leaves the others in their order.
        WindowRegistry::instance().activated(a.get());
        QCOMPARE(WindowRegistry::instance().frontToBack(), (QList<QObject*>{a.get(), c.get(), b.get()}));
        // Destroying a window removes it from the registry with nothing else to do.
        c.reset();
        QCOMPARE(WindowRegistry::instance().frontToBack(), (QList<QObject*>{a.get(), b.get()}));
    }

    void activationWhileADialogIsUp()
    {
        FakeHooks hooks;
        setWindowFrameHooks(&hooks);
        auto parent = window("P", true);
        auto other = window("W", true);
        // With no dialog up, case 2 on a window returns true; case 1 then makes parent the dialog
        // window and returns false.
        QVERIFY(CmLabBlockUI(2, other.get()));
        QVERIFY(!CmLabBlockUI(1, parent.get()));
        QCOMPARE(DialogWindow(), parent.get());

        fakes().clock.advance(12);
        // Every activation of another window while the dialog is up brings parent to the front,
        // which is why fronted holds parent three times. Only a beep depends on the time.
        QVERIFY(!CmLabBlockUI(2, other.get()));
        QCOMPARE(fakes().sounds.beeps, 0); // within 12 ticks of the covering
        fakes().clock.advance(13);
        // 25 ticks after the covering, activating another window beeps.
        QVERIFY(!CmLabBlockUI(2, other.get()));
        QCOMPARE(fakes().sounds.beeps, 1);
        QVERIFY(!CmLabBlockUI(2, other.get()));
        QCOMPARE(fakes().sounds.beeps, 1); // two quick activations give one beep
        fakes().clock.advance(100);
        // Activating the dialog's own window adds nothing to fronted.
        QVERIFY(!CmLabBlockUI(2, parent.get()));
        QCOMPARE(fakes().sounds.beeps, 1); // its own window: no beep, nothing shown
        QCOMPARE(hooks.fronted, (QList<QObject*>{parent.get(), parent.get(), parent.get()}));

        // An unknown case returns false, raises one dev-check message naming it and leaves the
        // dialog window as it was.
        QVERIFY(!CmLabBlockUI(5, nullptr));
        QCOMPARE(fakes().devCheck.messages,
                 QStringList{QStringLiteral(
                     "Error !\nPlease contact the authors.\nCmLabBlockUI, Which case ? TampNbre = 5")});
        QCOMPARE(DialogWindow(), parent.get());
        // Case 1 with no window ends the dialog and returns true, the same call init relies on.
        QVERIFY(CmLabBlockUI(1, nullptr));
        setWindowFrameHooks(nullptr);
    }

    void coveringTakesVisibleOthersAndUncoveringReachesAll()
    {
        FakeHooks hooks;
        setWindowFrameHooks(&hooks);
        auto back = window("back", true);
        auto hidden = window("hidden", false);
        auto parent = window("parent", true);
        auto front = window("front", true);

        // Neither a null window nor a hidden one starts a dialog: the call returns false, nothing
        // is covered and no dialog window is set.
        QVERIFY(!CtrlDsFenetrDiag(nullptr, true));
        QVERIFY(!CtrlDsFenetrDiag(hidden.get(), true));
        QVERIFY(hooks.covered.isEmpty());
        QCOMPARE(DialogWindow(), nullptr);

        // Covering takes every visible window other than the dialog's own, oldest first; the
        // hidden window is skipped.
        QVERIFY(CtrlDsFenetrDiag(parent.get(), true));
        QCOMPARE(DialogWindow(), parent.get());
        QCOMPARE(hooks.covered, (QList<QObject*>{back.get(), front.get()})); // backmost first

        // Uncovering still reaches front although it is now hidden, so uncovering does not depend
        // on visibility.
        front->setProperty("visible", false); // hidden while the dialog is up
        QVERIFY(!CtrlDsFenetrDiag(parent.get(), false));
        QCOMPARE(DialogWindow(), nullptr);
        QVERIFY(hooks.uncovered.contains(front.get()));
        QVERIFY(hooks.uncovered.contains(back.get()));
        setWindowFrameHooks(nullptr);
    }
    void allToTheFrontKeepsTheOrder()
    {
        FakeHooks hooks;
        setWindowFrameHooks(&hooks);
        auto c = window("C", true);
        auto hidden = window("H", false);
        auto b = window("B", true);
        auto a = window("A", true);
        // The visible windows are brought to the front oldest first, so the newest ends on top and
        // the stacking order is kept; the hidden window is left out.
        TteFenPplan();
        QCOMPARE(hooks.fronted, (QList<QObject*>{c.get(), b.get(), a.get()}));
        setWindowFrameHooks(nullptr);
    }

    void windowsOpenWhenTheyShouldNotBe()
    {
        FakeHooks hooks;
        setWindowFrameHooks(&hooks);
        auto main = window("WinMain", true);
        auto hidden = window("WinIcDoss", false);
        auto untitled = window("", true);
        // The argument lists windows allowed to be registered; every one here is allowed, so there
        // is no message.
        CtrlFenetrOuv({main.get(), hidden.get(), untitled.get()});
        QVERIFY(fakes().devCheck.messages.isEmpty());
        // Windows left off the list are reported whether visible or not, since the hidden
        // WinIcDoss is included. The untitled one is named as '' through title().
        CtrlFenetrOuv({main.get()});
        QCOMPARE(fakes().devCheck.messages,
                 QStringList{QStringLiteral(
                     "Error ! Please contact the authors, CtrlFenetrOuv, Those windows shouldn't "
                     "be already opened:\n \u2022 ''\n \u2022 'WinIcDoss'")});
        fakes().devCheck.messages.clear();
        // An empty list reports every registered window, main included.
        CtrlFenetrOuv({});
        QCOMPARE(fakes().devCheck.messages.size(), 1);
        QVERIFY(fakes().devCheck.messages.first().endsWith(QStringLiteral("\n \u2022 'WinMain'")));
        setWindowFrameHooks(nullptr);
    }

    void commandKey()
    {
        // Option alone does not count as the shortcut key; the check passes once command is held,
        // even with option still held.
        fakes().modifiers.held.option = true;
        QVERIFY(!KbAsyncShCutKey());
        fakes().modifiers.held.command = true;
        QVERIFY(KbAsyncShCutKey());
    }
};

VORTHANEL_TEST_MAIN(TestFrameRules)
#include "tst_framerules.moc"
