// The main window as built and opened: every control where the design puts it, at 820 x 570 and after a
// resize; creation and tab order, texts and colours; the opening against a real data folder; closing, the
// quit protocol, the keyboard stop, the idle state of the controls and input straight after a tick.

#include "DataFolders.h"
#include "DropHighlight.h"
#include "ExtTable.h"
#include "FileListView.h"
#include "InputSettle.h"
#include "Localisation.h"
#include "ProgressWheel.h"
#include "RadioGroup.h"
#include "SegmentedButton.h"
#include "TempTree.h"
#include "UpDownArrows.h"
#include "WidgetTestMain.h"
#include "WinMain.h"
#include "WindowRules.h"
#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using TestSupport::fakes;

namespace {

// The name of the program's own folder inside each data folder; the settings file path and the
// expected DossierPref path are both built from it.
const QByteArray kData("fr.Halvetry.Vorthanel Datas");

// The design of one control: where it is at the design size once the window has opened (text fields and
// arrows stand one point higher than designed), its locked edges and the group box it lies in.
struct Placed
{
    // Position and size in the content widget's coordinates, even for a control inside a group
    // box, since rectInContent maps every control to the content before comparing.
    QRect rect;
    // Any of the letters L, T, R and B; expectedAfterResize reads only these four, and an axis
    // with neither edge locked keeps position and size.
    QString locks;
    // Empty for a control placed straight in the content; otherwise the key of its group box's own
    // entry in the same table, which expectedAfterResize looks up.
    QString box;
};

// Where a control of that design stands once the window's content grew by (dw, dh): each locked edge keeps
// its distance to its container's edge, and a group box carries its children along.
QRect expectedAfterResize(const Placed& p, const QHash<QString, Placed>& all, int dw, int dh)
{
    // Horizontally: L and R together stretch the width by dx, R alone moves x by dx, and L alone
    // or no lock leaves both. For example, PushButtHash {629,175,26,20} "RB" with dx 200 and dy
    // 130 becomes {829,305,26,20}.
    auto follow = [](const QRect& r, const QString& locks, int dx, int dy) {
        int x = r.x(), y = r.y(), w = r.width(), h = r.height();
        const bool l = locks.contains(QLatin1Char('L')), rr = locks.contains(QLatin1Char('R'));
        const bool t = locks.contains(QLatin1Char('T')), b = locks.contains(QLatin1Char('B'));
        if (l && rr)
            w += dx;
        else if (rr)
            x += dx;
        // The same rule vertically: ListBoxFich "LTRB" at 20,14 grows from 780 x 156 to 980 x 286
        // for a growth of 200 x 130.
        if (t && b)
            h += dy;
        else if (b)
            y += dy;
        return QRect(x, y, w, h);
    };
    if (p.box.isEmpty())
        return follow(p.rect, p.locks, dw, dh);
    // The box is placed first. The child then follows the box's own growth, not the window's, and
    // is shifted by the box's move. For example, GroupBoxNom {20,259,566,120} "LRB" becomes
    // {20,389,766,120}, so TextFieldPrefix {288,304,286,22} "LTR" grows by 200 x 0 to 486 wide and
    // is shifted by (0,130) to {288,434,486,22}.
    const Placed& box = all.value(p.box);
    const QRect boxNow = follow(box.rect, box.locks, dw, dh);
    const QRect inBox =
        follow(p.rect, p.locks, boxNow.width() - box.rect.width(), boxNow.height() - box.rect.height());
    return inBox.translated(boxNow.topLeft() - box.rect.topLeft());
}

// The expected geometry of every control that geometry checks, keyed by object name; a group box's
// children name their box through its key, held in the two locals for the longest groups.
QHash<QString, Placed> designTable()
{
    const QString nom = QStringLiteral("GroupBoxNom");
    const QString date = QStringLiteral("GroupBoxDateModif");
    return {
        // File list area.
        {"ListBoxFich", {{20, 14, 780, 156}, "LTRB", {}}},
        {"PushButtReordNoList", {{20, 175, 26, 20}, "LB", {}}},
        {"PushButtPressPapList", {{49, 175, 26, 20}, "LB", {}}},
        {"PushButtHash", {{629, 175, 26, 20}, "RB", {}}},
        {"PushButtInfo", {{658, 175, 26, 20}, "RB", {}}},
        {"PushButtAddDoss", {{687, 175, 26, 20}, "RB", {}}},
        {"PushButtAddFich", {{716, 175, 26, 20}, "RB", {}}},
        {"PushButtDelElt", {{745, 175, 26, 20}, "RB", {}}},
        {"PushButtDelList", {{774, 175, 26, 20}, "RB", {}}},
        {"ProgWheelTt", {{621, 532, 16, 16}, "RB", {}}},
        {"PushButtResetReg", {{646, 530, 26, 20}, "RB", {}}},
        {"PushButtTraiter", {{680, 530, 120, 20}, "RB", {}}},
        // Name options.
        {"GroupBoxNom", {{20, 259, 566, 120}, "LRB", {}}},
        {"CheckBoxEpureNom", {{176, 350, 160, 20}, "LT", nom}},
        {"CheckBoxPrefix", {{176, 306, 104, 20}, "LT", nom}},
        {"CheckBoxSuffix", {{176, 328, 104, 20}, "LT", nom}},
        {"TextFieldPrefix", {{288, 304, 286, 22}, "LTR", nom}},
        {"TextFieldSuffix", {{288, 326, 286, 22}, "LTR", nom}},
        {"TextFieldRechTxt", {{288, 282, 124, 22}, "LTR", nom}},
        {"CheckBoxRemplTxt", {{176, 284, 104, 20}, "LT", nom}},
        {"TextFieldAjPSfix", {{492, 348, 65, 22}, "TR", nom}},
        {"UpDwnArrAjPSfix", {{561, 348, 13, 23}, "TR", nom}},
        {"LabelPlusMoins", {{478, 350, 12, 20}, "TR", nom}},
        {"TextFieldRemplTxt", {{450, 282, 124, 22}, "TR", nom}},
        {"LabelPar", {{416, 284, 30, 20}, "TR", nom}},
        {"CheckBoxCasseSbl", {{345, 350, 45, 20}, "LT", nom}},
        {"RadGrpCasseNom", {{34, 284, 120, 89}, "LT", nom}},
        {"LabelMultip", {{402, 350, 12, 20}, "TR", nom}},
        {"TextFieldMtPSfix", {{416, 348, 35, 22}, "TR", nom}},
        {"UpDwnArrMtPSfix", {{455, 348, 13, 23}, "TR", nom}},
        // Extension options.
        {"GroupBoxExtCasse", {{247, 391, 150, 120}, "LB", {}}},
        {"RadGrpCasseExt", {{261, 416, 120, 89}, "LT", "GroupBoxExtCasse"}},
        {"GroupBoxExtMasq", {{404, 391, 150, 98}, "LB", {}}},
        {"RadGrpMasqueExt", {{418, 416, 120, 67}, "LT", "GroupBoxExtMasq"}},
        {"GroupBoxExtAdd", {{20, 391, 220, 120}, "LB", {}}},
        {"TextFieldAjoutExt", {{162, 436, 66, 22}, "LT", "GroupBoxExtAdd"}},
        {"SegButtListExt", {{160, 459, 28, 24}, "LT", "GroupBoxExtAdd"}},
        {"RadGrpAjoutExt", {{34, 416, 120, 89}, "LT", "GroupBoxExtAdd"}},
        // Folder intake.
        {"CheckBoxContDoss", {{20, 205, 240, 20}, "LB", {}}},
        {"CheckBoxListSsDoss", {{335, 205, 240, 20}, "LB", {}}},
        {"StaticTextNivSsDoss", {{20, 229, 240, 20}, "LB", {}}},
        {"TextFieldNivSsDoss", {{264, 227, 50, 22}, "LB", {}}},
        {"CheckBoxAliasOrg", {{335, 229, 240, 20}, "LB", {}}},
        {"CheckBoxListInvis", {{600, 205, 200, 20}, "LB", {}}},
        // Date and lock.
        {"CheckBoxMajIcFinder", {{20, 550, 350, 20}, "LB", {}}},
        {"CheckBoxEffTypeCreat", {{404, 491, 206, 20}, "LB", {}}},
        {"GroupBoxDateModif", {{600, 259, 200, 120}, "RB", {}}},
        {"TextFieldSec", {{647, 326, 112, 22}, "LT", date}},
        {"StaticTextSec", {{763, 328, 12, 20}, "LT", date}},
        {"TextFieldDateH", {{614, 349, 174, 22}, "LT", date}},
        {"UpDwnArrSec", {{775, 326, 13, 23}, "LT", date}},
        {"SegButtCalend", {{760, 305, 28, 24}, "LT", date}},
        {"RadGrpModifDate", {{614, 284, 120, 67}, "LT", date}},
        {"GroupBoxVerrouill", {{586, 391, 150, 98}, "LB", {}}},
        {"RadGrpVerrouil", {{600, 416, 120, 67}, "LT", "GroupBoxVerrouill"}},
        // Tool-window switches, widened by 6 at opening.
        {"SegButtWinIcDoss", {{676, 228, 130, 24}, "RB", {}}},
        {"SegButtWinClDoss", {{20, 530, 136, 24}, "LB", {}}},
        {"SegButtWinAlDoss", {{164, 530, 136, 24}, "LB", {}}},
        {"SegButtWinBtmod", {{308, 530, 136, 24}, "LB", {}}},
        {"SegButtWinFncts", {{452, 530, 136, 24}, "LB", {}}},
        // Hidden test controls.
        {"PushButtDebug", {{100, 175, 80, 20}, "LB", {}}},
        {"TextFieldTest", {{190, 173, 411, 22}, "LRB", {}}},
    };
}

// Maps the control's origin into the content widget, so a control nested in a group box compares
// with the table's content coordinates; an unknown name yields a null QRect, which then fails the
// comparison.
QRect rectInContent(WinMain* w, const QString& name)
{
    // findChild searches recursively by default, which is how controls inside group boxes are
    // found.
    QWidget* control = w->content()->findChild<QWidget*>(name);
    if (!control)
        return {};
    return QRect(control->mapTo(w->content(), QPoint(0, 0)), control->size());
}

} // namespace

// Each test starts from a reset program state, a new temporary tree and data folders inside it,
// and ends by deleting the main window it opened; the exit hook is replaced so that a quit is
// recorded rather than ending the test executable.
class WinMainTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TempTree> tree;
    // The codes passed to App's ExitApplication hook in order; the exit comes after the close
    // returns, so tests wait on this list with QTRY_COMPARE.
    QList<int> exits;

    // Points the application, preferences and machine data folders into the temporary tree; as
    // administratorOpening shows, the administrator flag moves the settings from the appdata
    // folder to the machine folder.
    void useFolders(bool administrator)
    {
        Platform::DataFolders f;
        f.applicationData = Platform::FileItem(tree->folder("appdata"));
        f.preferences = Platform::FileItem(tree->folder("prefs"));
        f.machineData = Platform::FileItem(tree->folder("machine"));
        f.administrator = administrator;
        Platform::setDataFolders(&f);
    }

    // A first run: no settings file yet.
    WinMain* opened()
    {
        WinMain* w = WinMain::get();
        const auto outcome = w->Event_Opening();
        // A failed opening only warns, so the test's own checks then report what went wrong, and
        // screenTooSmallQuitsWithoutSaving calls Event_Opening itself to see its outcome.
        if (outcome != MainWindow::OpeningOutcome::Opened)
            qWarning() << "opening failed" << int(outcome);
        return w;
    }

    QByteArray settingsFile() const { return tree->read("appdata/" + kData + "/Vorthanel Prefs.txt"); }

private Q_SLOTS:
    // Program state is reset before the tree and folders are made. The exits list is cleared and
    // the hook installed afresh, because a lambda from an earlier test would capture that test's
    // object.
    void init()
    {
        WindowTests::resetProgramState();
        tree = std::make_unique<TestSupport::TempTree>();
        useFolders(false);
        exits.clear();
        App::get().ExitApplication = [this](int code) { exits.append(code); };
    }
    // Removes the window the test opened, if any, then unregisters the data folders before init
    // replaces the tree they point into.
    void cleanup()
    {
        delete WinMain::instanceIfExists();
        Platform::setDataFolders(nullptr);
    }

    // One row per design entry, sorted, because QHash's key order is not stable from run to run.
    void geometry_data()
    {
        QTest::addColumn<QString>("name");
        const QHash<QString, Placed> table = designTable();
        QStringList names = table.keys();
        names.sort();
        for (const QString& name : names)
            QTest::newRow(name.toUtf8().constData()) << name;
    }
    void geometry()
    {
        QFETCH(QString, name);
        const QHash<QString, Placed> table = designTable();
        WinMain* w = opened();
        // The content must be exactly the design size for the table's coordinates to apply.
        w->resize(820, 570);
        QCOMPARE(w->content()->size(), QSize(820, 570));
        QCOMPARE(rectInContent(w, name), table.value(name).rect);

        // A growth of 200 x 130, the same dw and dh given to expectedAfterResize below.
        w->resize(1020, 700);
        QCOMPARE(w->content()->size(), QSize(1020, 700));
        QCOMPARE(rectInContent(w, name), expectedAfterResize(table.value(name), table, 200, 130));

        // Back at the design size, nothing has drifted.
        w->resize(820, 570);
        QCOMPARE(rectInContent(w, name), table.value(name).rect);
    }

    void sizeLimitsAndSegments()
    {
        WinMain* w = opened();
        // A size below the minimum is clamped: the content stops at 820 x 560, 10 points less high
        // than the design's 570. The list therefore loses 10 of its 156 points, and the name
        // panel, locked only to the bottom vertically, rises from 259 to 249.
        w->resize(400, 300);
        QCOMPARE(w->content()->size(), QSize(820, 560));
        // At the smallest size the list is 780 x 146, and the name panel stands 10 points higher.
        QCOMPARE(w->ListBoxFich->size(), QSize(780, 146));
        QCOMPARE(rectInContent(w, QStringLiteral("GroupBoxNom")), QRect(20, 249, 566, 120));
        QCOMPARE(w->maximumSize(), QSize(32000, 32000));
        // The tool buttons' segments leave a margin; the switches' segments keep their width.
        QCOMPARE(w->SegButtListExt->segmentWidth(), 24);
        QCOMPARE(w->SegButtCalend->segmentWidth(), 24);
        QCOMPARE(w->SegButtWinIcDoss->segmentWidth(), 124);
        QCOMPARE(w->SegButtWinFncts->segmentWidth(), 130);
        // Each pop-up arrow sits in its button's lower right corner.
        QCOMPARE(w->LabPopArwDelList->parentWidget(), w->PushButtDelList);
        QCOMPARE(w->LabPopArwDelList->geometry(), QRect(17, 9, 8, 12));
        QCOMPARE(w->LabPopArwResetReg->geometry(), QRect(17, 9, 8, 12));
    }

    // Uses the window without opening it, so what is checked is the layout as built. children()
    // lists widgets in creation order as changed by any raise or lower, so this pins both orders;
    // nameless widgets are skipped and CanvDrag, last, lies above all others.
    void creationAndStackingOrder()
    {
        WinMain* w = WinMain::get();
        QStringList order;
        for (QObject* child : w->content()->children()) {
            if (child->isWidgetType() && !child->objectName().isEmpty())
                order.append(child->objectName());
        }
        const QStringList expected{"ListBoxFich",         "GroupBoxNom",
                                   "GroupBoxExtCasse",    "GroupBoxExtMasq",
                                   "GroupBoxExtAdd",      "CheckBoxContDoss",
                                   "TextFieldNivSsDoss",  "PushButtTraiter",
                                   "ProgWheelTt",         "CheckBoxMajIcFinder",
                                   "StaticTextNivSsDoss", "CheckBoxEffTypeCreat",
                                   "CheckBoxAliasOrg",    "CheckBoxListSsDoss",
                                   "GroupBoxDateModif",   "PushButtPressPapList",
                                   "PushButtReordNoList", "GroupBoxVerrouill",
                                   "PushButtHash",        "PushButtInfo",
                                   "PushButtAddDoss",     "PushButtAddFich",
                                   "PushButtDelElt",      "SegButtWinIcDoss",
                                   "PushButtDebug",       "TextFieldTest",
                                   "PushButtDelList",     "PushButtResetReg",
                                   "SegButtWinClDoss",    "CheckBoxListInvis",
                                   "SegButtWinAlDoss",    "SegButtWinBtmod",
                                   "SegButtWinFncts",     "CanvDrag"};
        QCOMPARE(order, expected);
        QStringList inNom;
        for (QObject* child : w->GroupBoxNom->children()) {
            if (child->isWidgetType())
                inNom.append(child->objectName());
        }
        QCOMPARE(inNom.first(), QStringLiteral("CheckBoxEpureNom"));
        QCOMPARE(inNom.last(), QStringLiteral("UpDwnArrMtPSfix"));
        QCOMPARE(inNom.size(), 17);
        // Two such labels exist, at indices 0 and 1; index 2 gives null.
        QVERIFY(w->LabBlockUI(0));
        QVERIFY(w->LabBlockUI(1));
        QVERIFY(!w->LabBlockUI(2));
        QCOMPARE(w->LabBlockUI(0)->objectName(), QStringLiteral("LabBlockUI"));
    }

    // Ticking CheckBoxContDoss and refreshing the controls enables TextFieldNivSsDoss, which is
    // disabled in the idle window, so that it takes its place in the chain.
    void tabOrder()
    {
        WinMain* w = opened();
        w->CheckBoxContDoss->setChecked(true);
        w->EnableControls();
        QStringList order;
        QWidget* start = w->ListBoxFich;
        QWidget* it = start;
        // Walks the focus chain once round from the list, stopping at null or back at the start.
        // Only widgets a Tab can land on are kept. A radio button counts under its group's name,
        // and repeats in a row are folded, so each group appears once however many buttons it has.
        do {
            const bool reachable =
                (it->focusPolicy() & Qt::TabFocus) && it->isVisibleTo(w) && it->isEnabled();
            QString name = it->objectName();
            if (auto* group = qobject_cast<RadioGroup*>(it->parentWidget()))
                name = group->objectName();
            if (reachable && !name.isEmpty() && (order.isEmpty() || order.last() != name))
                order.append(name);
            it = it->nextInFocusChain();
        } while (it && it != start);

        const QStringList expected{
            "ListBoxFich", "PushButtHash", "PushButtInfo", "PushButtAddDoss", "PushButtAddFich",
            "PushButtDelElt", "PushButtDelList", "CheckBoxContDoss", "CheckBoxListSsDoss",
            "TextFieldNivSsDoss", "CheckBoxAliasOrg", "CheckBoxListInvis",
            // Name options, in their own order.
            "RadGrpCasseNom", "CheckBoxRemplTxt", "TextFieldRechTxt", "TextFieldRemplTxt", "CheckBoxPrefix",
            "TextFieldPrefix", "CheckBoxSuffix", "TextFieldSuffix", "CheckBoxEpureNom", "CheckBoxCasseSbl",
            "TextFieldAjPSfix", "TextFieldMtPSfix",
            // Date.
            "RadGrpModifDate", "TextFieldSec", "TextFieldDateH",
            // Extensions: adding, case, visibility.
            "RadGrpAjoutExt", "TextFieldAjoutExt", "RadGrpCasseExt", "RadGrpMasqueExt", "RadGrpVerrouil",
            "PushButtResetReg", "PushButtTraiter"};
        QCOMPARE(order, expected);
    }

    void textsFontsAndColours()
    {
        WinMain* w = opened();
        QCOMPARE(w->windowTitle(), QStringLiteral("Vorthanel"));
        QCOMPARE(w->ListBoxFich->font().pointSize(), 11);
        QCOMPARE(w->LabPopArwDelList->font().pointSize(), 8);
        QCOMPARE(w->LabPopArwDelList->text(), QStringLiteral("\u25BC"));
        QStringList headings;
        // Ten columns in all, of which 7 to 9 carry only their numbers.
        for (int c = 0; c < 10; ++c)
            headings.append(w->ListBoxFich->model()->headerData(c, Qt::Horizontal).toString());
        QCOMPARE(headings,
                 (QStringList{"No", "Chemin", "Verr", "Nouveau Nom", "Ext", "Modifié", "•", "7", "8", "9"}));
        // The three spare columns are never shown.
        QVERIFY(w->ListBoxFich->isColumnHidden(7) && w->ListBoxFich->isColumnHidden(9));
        // "No" keeps room for six digits beyond the designed 40 points.
        QVERIFY(w->ListBoxFich->columnWidth(0) >
                QFontMetrics(w->ListBoxFich->font()).horizontalAdvance(QStringLiteral("999999")));
        QCOMPARE(w->DefLargeColListFich, QStringLiteral("40,*,40,25%,60,140,20,0,0,0"));

        QCOMPARE(w->PushButtTraiter->text(), QStringLiteral("Traiter"));
        QCOMPARE(w->PushButtHash->text(), QStringLiteral("\u203B"));
        QCOMPARE(w->PushButtHash->toolTip(), Localisation::Btn_Hash_HT());
        QCOMPARE(w->SegButtListExt->segment()->text(), QStringLiteral("\u2630"));
        QCOMPARE(w->SegButtWinBtmod->segment()->text(), QStringLiteral("DirUdavi"));
        QCOMPARE(w->UpDwnArrSec->toolTip(), Localisation::UpDownArr_HT());
        QCOMPARE(w->GroupBoxExtAdd->title(), QStringLiteral("Extensions"));
        QCOMPARE(w->GroupBoxExtCasse->title(), QStringLiteral(" "));
        QCOMPARE(w->RadGrpAjoutExt->items(),
                 (QStringList{"Laisser", "Ajouter :", "Ajout auto", "Supprimer"}));
        QCOMPARE(w->RadGrpModifDate->items(), (QStringList{"Laisser", "Date et heure", "\u00B1"}));
        // Each of these four radio groups opens on its first item.
        for (RadioGroup* g : {w->RadGrpCasseNom, w->RadGrpAjoutExt, w->RadGrpModifDate, w->RadGrpVerrouil})
            QCOMPARE(g->SelectedIndex(), 0);

        // Fields stay black on white and the labels black, in every appearance.
        for (QLineEdit* f :
             {w->TextFieldPrefix, w->TextFieldSec, w->TextFieldAjoutExt, w->TextFieldNivSsDoss}) {
            QCOMPARE(f->palette().color(QPalette::Inactive, QPalette::Base), QColor(Qt::white));
            QCOMPARE(f->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
        }
        for (QLabel* l : {w->LabelPar, w->LabelMultip, w->StaticTextSec, w->StaticTextNivSsDoss})
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(w->LabelPar->textFormat(), Qt::PlainText);
        // An ordinary user's window keeps the standard background.
        QVERIFY(!w->autoFillBackground());

        // At opening the window is shown, while the progress wheel, the drag canvas, both test
        // controls and CheckBoxMajIcFinder stay hidden.
        QVERIFY(w->isVisible());
        QVERIFY(!w->ProgWheelTt->isVisible());
        QVERIFY(!w->CanvDrag->isVisible());
        QVERIFY(!w->PushButtDebug->isVisible());
        QVERIFY(!w->TextFieldTest->isVisible());
        QVERIFY(!w->CheckBoxMajIcFinder->isVisible());
        QVERIFY(!w->CheckBoxEffTypeCreat->isEnabled());
        QVERIFY(w->CheckBoxCasseSbl->isChecked());
        QVERIFY(w->CheckBoxAliasOrg->isChecked());
    }

    void firstRunOpening()
    {
        WinMain* w = opened();
        QVERIFY(w->isVisible());
        // Both flags are set by a successful opening; DrapMenu true is the idle state that
        // idleStateOfTheControls toggles.
        QVERIFY(Fncts::AinitProg);
        QVERIFY(Fncts::DrapMenu);
        QCOMPARE(App::get().NomFenetrFront, QStringLiteral("WinMain"));
        // An ordinary user's settings live under the appdata folder; administratorOpening checks
        // the machine folder instead.
        QCOMPARE(Fncts::DossierPref.path(), tree->path("appdata/" + kData));
        // The loader's defaults and the opening's fall-backs.
        QCOMPARE(w->TextFieldPrefix->text(), QStringLiteral("::-"));
        QCOMPARE(w->TextFieldSuffix->text(), QStringLiteral("-::"));
        QCOMPARE(w->TextFieldRechTxt->text(), QStringLiteral(":."));
        QCOMPARE(w->TextFieldRemplTxt->text(), QStringLiteral("_"));
        QCOMPARE(w->TextFieldAjoutExt->text(), QStringLiteral(".txt"));
        QCOMPARE(w->MemTextAjExt, QStringLiteral(".txt"));
        QCOMPARE(w->TextFieldMtPSfix->text(), QStringLiteral("+1"));
        QCOMPARE(w->TextFieldAjPSfix->text(), QStringLiteral("0"));
        QCOMPARE(w->TextFieldSec->text(), QStringLiteral("0"));
        QCOMPARE(w->TextFieldDateH->text(), QString());
        QCOMPARE(App::get().TabExtTypeCreat, defaultExtTable());
        // The warning of a first run, after the About window.
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        QVERIFY(fakes().dialogs.messages.first().message.startsWith(QStringLiteral("ATTENTION !")));
        QVERIFY(fakes().devCheck.messages.isEmpty());
        // Nothing is written before the window closes.
        QVERIFY(!tree->exists("appdata/" + kData + "/Vorthanel Prefs.txt"));
        // The options read for the engine.
        const Rename::Reglages r = w->readOptions();
        QCOMPARE(r.memPrefix.textForm(), QStringLiteral("::-"));
        QCOMPARE(r.mtPSfix, qint8(1));
        QCOMPARE(r.memTextAjExt, QStringLiteral(".txt"));
        QVERIFY(r.casseSbl);
    }

    void administratorOpening()
    {
        // Must come before opening, because the opening reads the administrator flag from the
        // registered folders.
        useFolders(true);
        WinMain* w = opened();
        QVERIFY(App::get().LaunchedAdmin);
        QVERIFY(w->autoFillBackground());
        QCOMPARE(w->palette().color(QPalette::Window), QColor(0xDD, 0x66, 0x66));
        QCOMPARE(Fncts::DossierPref.path(), tree->path("machine/" + kData));
        QVERIFY(fakes().dialogs.messages.first().message.startsWith(
            QStringLiteral("You launched the application in admin mode.")));
    }

    // The window opens within the main display's free area, its frame (offscreen: 2 points each side)
    // included, made smaller where it must, down to its minimum size, so that its title bar and its bottom
    // row ("Traiter" and the tool switches) can be reached; bounds that fit are kept.
    void boundsFitTheScreen_data()
    {
        // Each row gives the display, its free area, the saved bounds (empty for none) and the
        // window geometry expected without frame. In the first row the 616-point height plus 2
        // points of frame above and below fills the 620 free points exactly. Under a 25-point top
        // bar the window starts at 25 + 2 = 27 and is 595 - 4 = 591 high.
        QTest::addColumn<QRect>("display");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("default bounds, 1024x620")
            << QRect(0, 0, 1024, 620) << QRect(0, 0, 1024, 620) << QByteArray() << QRect(20, 2, 860, 616);
        QTest::newRow("default bounds, 1024x620 under a top bar")
            << QRect(0, 0, 1024, 620) << QRect(0, 25, 1024, 595) << QByteArray() << QRect(20, 27, 860, 591);
        // The saved 610-point height fits the 690 free points, so only the position moves: the
        // frame's bottom at y + 610 + 2 must stay within 690, which gives y = 78.
        QTest::newRow("saved bounds over a bottom panel")
            << QRect(0, 0, 1280, 720) << QRect(0, 0, 1280, 690) << QByteArray("100,100,900,610")
            << QRect(100, 78, 900, 610);
        QTest::newRow("saved bounds that fit") << QRect(0, 0, 1920, 1080) << QRect(0, 25, 1920, 1055)
                                               << QByteArray("100,100,900,610") << QRect(100, 100, 900, 610);
        // The 550 free points are less than the 560 minimum, so the height stays at 560 and the
        // top goes to 70 + 2 = 72, keeping the title bar inside the free area.
        QTest::newRow("free area below the minimum: the title bar stays in it")
            << QRect(0, 0, 880, 620) << QRect(0, 70, 880, 550) << QByteArray() << QRect(18, 72, 860, 560);
    }
    void boundsFitTheScreen()
    {
        QFETCH(QRect, display);
        QFETCH(QRect, available);
        QFETCH(QByteArray, saved);
        QFETCH(QRect, expected);
        fakes().screens.list = {{display, available}};
        // Saved bounds are written as a settings line keyed "Fenetre WinMain", in x,y,width,height
        // order as the rows show.
        if (!saved.isEmpty())
            tree->file("appdata/" + kData + "/Vorthanel Prefs.txt", "Fenetre WinMain :@: " + saved + "\n");
        WinMain* w = opened();
        QVERIFY(w->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // QTRY_COMPARE, because the geometry may only be applied after the show reaches the window
        // system.
        QTRY_COMPARE(w->geometry(), expected);
        // Containment is checked only where the free area can hold the minimum height plus the 4
        // points of frame; the row below the minimum is checked for its geometry alone.
        if (available.height() >= w->minimumSizeHint().height() + 4) {
            QVERIFY(available.contains(w->frameGeometry()));
            for (QWidget* bottomRow :
                 std::initializer_list<QWidget*>{w->PushButtTraiter, w->SegButtWinClDoss}) {
                const QRect shown(bottomRow->mapToGlobal(QPoint(0, 0)), bottomRow->size());
                QVERIFY2(available.contains(shown), qPrintable(bottomRow->objectName()));
            }
        }
    }

    void screenTooSmallQuitsWithoutSaving()
    {
        // 879 points wide, one less than the 880 of the last bounds row, which opens; the opening
        // refuses the narrower display.
        fakes().screens.list = {{QRect(0, 0, 879, 620), QRect(0, 25, 879, 595)}};
        WinMain* w = WinMain::get();
        QCOMPARE(w->Event_Opening(), MainWindow::OpeningOutcome::ScreenTooSmall);
        QVERIFY(!w->isVisible());
        QVERIFY(App::get().DrapOkQuit);
        QTRY_COMPARE(exits, QList<int>{0});
        // Not even the program's folder is created when the opening gives up.
        QVERIFY(!tree->exists("appdata/" + kData));
    }

    void closeSavesSettingsThenQuits_data()
    {
        // MemButResReg 0 keeps the options at quitting and 1 resets them, so CheckBoxPrefix,
        // ticked before the close, is saved True or False.
        QTest::addColumn<int>("resetChoice");
        QTest::addColumn<QByteArray>("prefixLine");
        QTest::newRow("options kept") << 0 << QByteArray("Prefixer :@: True");
        QTest::newRow("options reset when quitting") << 1 << QByteArray("Prefixer :@: False");
    }
    void closeSavesSettingsThenQuits()
    {
        QFETCH(int, resetChoice);
        QFETCH(QByteArray, prefixLine);
        QStringList toolCalls;
        App::get().MngFenetr = [&toolCalls](const QString& name, bool show) {
            toolCalls.append(name + (show ? QStringLiteral(" shown") : QStringLiteral(" closed")));
        };
        WinMain* w = opened();
        w->CheckBoxPrefix->setChecked(true);
        w->SegButtWinBtmod->setSegmentSelected(true);
        w->MemButResReg = qint16(resetChoice);

        // close() returns false: the window refuses the close event itself, and the quit goes on
        // through the exit hook.
        QVERIFY(!w->close());

        // The open tool window is closed once through MngFenetr, yet the settings below still
        // record its switch as shown.
        QCOMPARE(toolCalls, QStringList{QStringLiteral("WinBtmod closed")});
        QVERIFY(App::get().DrapOkQuit);
        QVERIFY(!Fncts::DrapMenu);
        const QByteArray saved = settingsFile();
        QVERIFY(saved.contains(prefixLine + '\n'));
        QVERIFY(saved.contains("Aff F WinBtmod :@: True\n"));
        QVERIFY(saved.contains("Aff F WinClDoss :@: False\n"));
        QTRY_COMPARE(exits, QList<int>{0});
        QVERIFY(!w->isVisible());
    }

    void quitCommandGoesThroughTheTimer()
    {
        WinMain* w = opened();
        // With Quitting set, the close is handed to TimerQuit; nothing is saved and DrapOkQuit
        // stays false until the timer fires.
        App::get().Quitting = true;
        QVERIFY(!w->close());
        App::get().Quitting = false;
        QVERIFY(!App::get().DrapOkQuit);
        QVERIFY(w->TimerQuit->isActive());
        QVERIFY(!tree->exists("appdata/" + kData + "/Vorthanel Prefs.txt"));

        QTRY_COMPARE(exits, QList<int>{0});
        QVERIFY(App::get().DrapOkQuit);
        QVERIFY(!settingsFile().isEmpty());
    }

    void closeRefusedDuringAPass()
    {
        WinMain* w = opened();
        App::get().TraitEnCours = true;
        Fncts::DrapMenu = false;
        fakes().dialogs.messages.clear();
        // During a pass, closing asks first; the queued Cancel answers the dialog whose cancel
        // button is "Arrêter". That sets ArretUrg to stop the pass, but keeps the window and
        // neither saves nor quits.
        fakes().dialogs.answers.enqueue(Platform::DiagCancel);

        QVERIFY(!w->close());

        QVERIFY(w->isVisible());
        QVERIFY(Fncts::ArretUrg);
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        QCOMPARE(fakes().dialogs.messages.first().cancelCaption, QStringLiteral("Arrêter"));
        QVERIFY(!App::get().DrapOkQuit);
        QVERIFY(!w->TimerQuit->isActive());
        // Leaves timers a chance to run, to show that no delayed exit follows.
        QTest::qWait(30);
        QVERIFY(exits.isEmpty());
        QVERIFY(!tree->exists("appdata/" + kData + "/Vorthanel Prefs.txt"));
    }

    void escapeStopsAPass()
    {
        WinMain* w = opened();
        // Escape outside a pass does nothing; during one it sets ArretUrg and plays the Zoum sound
        // once.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!Fncts::ArretUrg);

        App::get().TraitEnCours = true;
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(Fncts::ArretUrg);
        QCOMPARE(fakes().sounds.played.count(Platform::Sound::Zoum), 1);
    }

    void idleStateOfTheControls()
    {
        WinMain* w = opened();
        QVERIFY(w->PushButtAddFich->isEnabled());
        QVERIFY(!w->TextFieldNivSsDoss->isEnabled());
        w->CheckBoxContDoss->setChecked(true);
        // EnableMenuBoutons recomputes the enabled state, which now opens the field of subfolder
        // levels and the invisible-items box.
        App::get().EnableMenuBoutons();
        QVERIFY(w->TextFieldNivSsDoss->isEnabled());
        QVERIFY(w->CheckBoxListInvis->isEnabled());

        // The hidden test button flips the idle flag and every window follows.
        w->PushButtDebug_Pressed();
        QVERIFY(!Fncts::DrapMenu);
        // In the busy state the process button becomes the stop button and stays enabled. The list
        // and the name group box stay enabled while the controls in them are disabled one by one.
        QCOMPARE(w->PushButtTraiter->text(), QStringLiteral("Arrêter"));
        QVERIFY(w->PushButtTraiter->isEnabled());
        for (QWidget* c : std::initializer_list<QWidget*>{
                 w->PushButtAddFich, w->PushButtResetReg, w->TextFieldNivSsDoss, w->RadGrpVerrouil,
                 w->UpDwnArrSec, w->SegButtWinFncts, w->TextFieldPrefix, w->CheckBoxContDoss})
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        QVERIFY(w->ListBoxFich->isEnabled());
        QVERIFY(w->GroupBoxNom->isEnabled());
        // A disabled pop-up arrow is drawn at alpha 63.
        QCOMPARE(w->LabPopArwResetReg->palette().color(QPalette::Disabled, QPalette::WindowText).alpha(), 63);

        w->PushButtDebug_Pressed();
        QVERIFY(Fncts::DrapMenu);
        QVERIFY(w->PushButtAddFich->isEnabled());
        QCOMPARE(w->PushButtTraiter->text(), QStringLiteral("Traiter"));
        QCOMPARE(w->LabPopArwResetReg->palette().color(QPalette::Active, QPalette::WindowText),
                 QColor(Qt::black));
        // CheckBoxMajIcFinder stays disabled even when the idle state returns.
        QVERIFY(!w->CheckBoxMajIcFinder->isEnabled());
    }

    void switchesReachTheShell()
    {
        QStringList calls;
        App::get().MngFenetr = [&calls](const QString& name, bool show) {
            calls.append(name + (show ? QStringLiteral(" shown") : QStringLiteral(" closed")));
        };
        WinMain* w = opened();
        // Each click toggles the segment, and each toggle is passed to MngFenetr with the tool
        // window's name.
        QTest::mouseClick(w->SegButtWinClDoss->segment(), Qt::LeftButton);
        QVERIFY(w->SegButtWinClDoss->segmentSelected());
        QTest::mouseClick(w->SegButtWinClDoss->segment(), Qt::LeftButton);
        QVERIFY(!w->SegButtWinClDoss->segmentSelected());
        QCOMPARE(calls, (QStringList{QStringLiteral("WinClDoss shown"), QStringLiteral("WinClDoss closed")}));
    }

    // A field opened by the user's own tick is meant at once: the click and the key right after reach it.
    void aFieldOpenedByATickTakesInputAtOnce()
    {
        WinMain* w = opened();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Waits up to 20 seconds until InputSettle no longer reports settling, so that the clicks
        // below come after the window has settled.
        QVERIFY(QTest::qWaitFor([] { return !Shell::InputSettle::get().settling(); }, 20000));
        QVERIFY(!w->TextFieldNivSsDoss->isEnabled());

        QTest::mouseClick(w->CheckBoxContDoss, Qt::LeftButton);
        QVERIFY(w->TextFieldNivSsDoss->isEnabled());
        QTest::mouseClick(w->TextFieldNivSsDoss, Qt::LeftButton);
        // The field held "10": End then 3 gives "103", which shows that both keys reached the
        // field the tick had just enabled.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);

        QCOMPARE(QApplication::focusWidget(), w->TextFieldNivSsDoss);
        QCOMPARE(w->TextFieldNivSsDoss->text(), QStringLiteral("103"));
    }
};

VORTHANEL_WIDGET_TEST_MAIN(WinMainTest)

#include "tst_winmain.moc"
