// The preferences window over the real main window: opening, Ok and its corrections, the checksum choice by
// the modifier keys, the list font previews and Cancel, the font list rebuilt off the GUI thread, and the
// font list file at quit and at the next start.

#include "AppCommands.h"
#include "DataFolders.h"
#include "FileListView.h"
#include "FontRebuild.h"
#include "FontTables.h"
#include "Localisation.h"
#include "PrefsRules.h"
#include "SharedPool.h"
#include "ShellTestSupport.h"
#include "SoundVolume.h"
#include "StartUp.h"
#include "TempTree.h"
#include "WidgetTestMain.h"
#include "WinPrefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>

using TestSupport::fakes;

namespace {

// Relative paths inside the temporary tree, under the appdata folder that init hands to the
// program.
const QByteArray kData("appdata/fr.Halvetry.Vorthanel Datas/");
const QByteArray kFontList = kData + "FontsList Prefs.txt";
const QByteArray kSettings = kData + "Vorthanel Prefs.txt";

// Mono has equal widths everywhere; every other font, System included, is proportional.
class FakeFonts final : public Fncts::FontSource
{
public:
    // Records whether the family list was read on the shared pool;
    // aWindowOpenedDuringARebuildWaitsForItsEnd checks this flag.
    QStringList families() const override
    {
        if (TestSupport::onSharedPool())
            measuredOnSharedPool = true;
        return installed;
    }
    // Mono measures 10 per character, so every text of a given length has the same width. The
    // other families add (code % 7) + 5 per character, so widths vary by character.
    qreal width(const QString& family, const QString& text, int) const override
    {
        if (family == QStringLiteral("Mono"))
            return text.size() * 10.0;
        qreal w = 0;
        for (const QChar c : text)
            w += c.unicode() % 7 + 5;
        return w;
    }
    QStringList installed{QStringLiteral("Prop"), QStringLiteral("Mono")};
    // Atomic because families() may run on a worker thread while the test reads the flag on the
    // GUI thread.
    mutable std::atomic<bool> measuredOnSharedPool{false};
};

FakeFonts& fonts()
{
    // A function-local static, so the source handed to Fncts in initTestCase stays valid for the
    // whole run.
    static FakeFonts f;
    return f;
}

// The settings that the window shows in a check box, the size and height pop-ups or the slider.
enum class Shown { FermCalClic, HighCpu, AutoUpdt, Size, Height, Volume };
constexpr Shown kAllShown[] = {Shown::FermCalClic, Shown::HighCpu, Shown::AutoUpdt,
                               Shown::Size,        Shown::Height,  Shown::Volume};

// Two values of each, told apart from every other setting's.
int valueOf(Shown s, bool set)
{
    switch (s) {
    case Shown::Size:
        return set ? 5 : 0;
    case Shown::Height:
        return set ? 3 : 0;
    case Shown::Volume:
        return set ? 35 : 80;
    default:
        return set ? 1 : 0;
    }
}

// Reads the App field behind each shown setting. The -1 after the switch is reached only for a
// value outside the enum.
int stored(Shown s)
{
    App& app = App::get();
    switch (s) {
    case Shown::FermCalClic:
        return app.FermCalClic;
    case Shown::HighCpu:
        return app.KeptAppSettings.AppNapHighCpu;
    case Shown::AutoUpdt:
        return app.AutoCheckUpdt;
    case Shown::Size:
        return app.IndLstBxFont[1];
    case Shown::Height:
        return app.IndLstBxFont[2];
    case Shown::Volume:
        return app.KeptAppSettings.VolumeSonore;
    }
    return -1;
}

void store(Shown s, int value)
{
    App& app = App::get();
    switch (s) {
    case Shown::FermCalClic:
        app.FermCalClic = value;
        break;
    case Shown::HighCpu:
        app.KeptAppSettings.AppNapHighCpu = value;
        break;
    case Shown::AutoUpdt:
        app.AutoCheckUpdt = value;
        break;
    case Shown::Size:
        app.IndLstBxFont[1] = value;
        break;
    case Shown::Height:
        app.IndLstBxFont[2] = value;
        break;
    case Shown::Volume:
        // The volume goes through DefVolSon with true, and the App keeps the value that call
        // returns.
        app.KeptAppSettings.VolumeSonore = Settings::soundVolume().DefVolSon(qint16(value), true);
        break;
    }
}

// Reads each setting back from its control: check boxes as 0 or 1, pop-ups as the row index, the
// slider as its value.
int shownIn(const WinPrefs* w, Shown s)
{
    switch (s) {
    case Shown::FermCalClic:
        return w->CheckBoxFermCalClic->isChecked();
    case Shown::HighCpu:
        return w->CheckBoxHighCpu->isChecked();
    case Shown::AutoUpdt:
        return w->CheckBoxAutoUpdt->isChecked();
    case Shown::Size:
        return w->PopupLstBxFontTaille->currentIndex();
    case Shown::Height:
        return w->PopupLstBxFontHaut->currentIndex();
    case Shown::Volume:
        return w->SliderVol->value();
    }
    return -1;
}

void showIn(WinPrefs* w, Shown s, int value)
{
    switch (s) {
    case Shown::FermCalClic:
        w->CheckBoxFermCalClic->setChecked(value);
        break;
    case Shown::HighCpu:
        w->CheckBoxHighCpu->setChecked(value);
        break;
    case Shown::AutoUpdt:
        w->CheckBoxAutoUpdt->setChecked(value);
        break;
    case Shown::Size:
        w->PopupLstBxFontTaille->setCurrentIndex(value);
        break;
    case Shown::Height:
        w->PopupLstBxFontHaut->setCurrentIndex(value);
        break;
    case Shown::Volume:
        w->SliderVol->setValue(value);
        break;
    }
}

} // namespace

class TstWinPrefs : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TempTree> tree;
    // A member so that the pointer given to Platform::setDataFolders stays valid until cleanup
    // clears it.
    Platform::DataFolders folders;
    // Exit codes recorded by the ExitApplication hook set in init. quit() waits on this list
    // instead of letting the process end.
    QList<int> exits;

    // Runs the program's opening and checks that it left a main window with both flags set.
    void start()
    {
        Shell::App_Event_Opening();
        QVERIFY(WinMain::instanceIfExists() && Fncts::AinitProg && Fncts::DrapMenu);
        // What the start itself asked or sounded is not this window's.
        fakes().dialogs.messages.clear();
        fakes().sounds.beeps = 0;
    }
    void quit()
    {
        exits.clear();
        Shell::requestQuit();
        // The quit is complete once the hook has been called exactly once, with code 0.
        QTRY_COMPARE(exits, QList<int>{0});
    }
    // A new run of the program on the same data folder.
    void restart()
    {
        // The main window goes and the font table is cleared, so the next start must read the
        // table back from the font list file in the same tree.
        delete WinMain::instanceIfExists();
        ShellTests::resetProgramState();
        Fncts::TabFontNoms.clear();
        start();
    }
    WinPrefs* openPrefs()
    {
        auto* w = new WinPrefs;
        // Closing a window deletes it, so the QPointer in the tests becomes null once the window
        // has gone.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }
    FileListView* list() const { return WinMain::instanceIfExists()->ListBoxFich; }
    void useFontTable()
    {
        // With the command row placed above the table in the font pop-up, table index i is pop-up
        // row i + 1: System is row 1, Mono row 2 and Prop row 3.
        Fncts::TabFontNoms = {Fncts::MarkProportional + "System", Fncts::MarkAllEqual + "Mono",
                              Fncts::MarkProportional + "Prop"};
    }

private Q_SLOTS:
    void initTestCase() { Fncts::setFontSource(&fonts()); }
    void init()
    {
        // Each test gets a fresh temporary tree with its own folders for application data,
        // preferences and machine data, and then a full start.
        ShellTests::resetProgramState();
        Fncts::TabFontNoms.clear();
        tree = std::make_unique<TestSupport::TempTree>();
        folders.applicationData = Platform::FileItem(tree->folder("appdata"));
        folders.preferences = Platform::FileItem(tree->folder("prefs"));
        folders.machineData = Platform::FileItem(tree->folder("machine"));
        Platform::setDataFolders(&folders);
        App::get().ExitApplication = [this](int code) { exits.append(code); };
        start();
    }
    void cleanup()
    {
        // Prefs windows still open are deleted before the main window, so none outlives the window
        // whose list it previews.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<WinPrefs*>(w))
                delete w;
        }
        delete WinMain::instanceIfExists();
        Platform::setDataFolders(nullptr);
    }

    void preferencesCommandOpensTheWindow()
    {
        ShellTests::enableCommands(true);
        bool seen = false;
        // ApplePrefs_Action returns only after the window is gone, so the check and the cancel are
        // queued to run while the window is open.
        QTimer::singleShot(0, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* p = qobject_cast<WinPrefs*>(w); p && p->isVisible()) {
                    // The window counts as seen only if the menu flag was cleared and the title is
                    // the localised one.
                    seen = !Fncts::DrapMenu && p->windowTitle() == Localisation::WinPref_Title();
                    p->PushButtAnnuler->click();
                }
            }
        });
        QVERIFY(Shell::AppCommands::ApplePrefs_Action());
        QVERIFY(seen);
        QVERIFY(Fncts::DrapMenu);
        QCOMPARE(fakes().sounds.beeps, 0);
    }

    void openingShowsTheStoredValues()
    {
        App& app = App::get();
        // An empty find list shows an empty field, and a one-entry replacement list shows its
        // single entry.
        app.CarFindWeb = {};
        app.CarReplWeb = {QStringLiteral("x")};
        Settings::soundVolume().DefVolSon(35, true);
        WinMain::instanceIfExists()->setGeometry(100, 200, 860, 640);
        WinPrefs* w = openPrefs();
        QCOMPARE(w->EdFieldFind->toPlainText(), QString());
        QCOMPARE(w->EdFieldRepl->toPlainText(), QStringLiteral("x"));
        // The window's x is 100 + (860 - 540) / 2 = 260, following openingLeft.
        QCOMPARE(w->geometry().topLeft(), QPoint(260, 230));
        QCOMPARE(w->SliderVol->value(), 35);
        QCOMPARE(w->SliderVol->toolTip(), QStringLiteral("35"));
        // The tooltip follows the slider, but moving it stores nothing: the stored volume stays
        // 35, and Cancel keeps it.
        w->SliderVol->setValue(0);
        QCOMPARE(w->SliderVol->toolTip(), QStringLiteral("0"));
        QCOMPARE(Settings::soundVolume().DefVolSon(-1, false), qint16(35));
        w->PushButtAnnuler->click();
        QCOMPARE(Settings::soundVolume().DefVolSon(-1, false), qint16(35));
    }

    // The close box, Esc and Ctrl+W, through the real window, are Annuler: nothing is stored, the list
    // shows its stored font again, and the window goes.
    void closeBoxEscAndCtrlWAreAnnuler_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("close box") << QStringLiteral("close box");
        QTest::newRow("Esc") << QStringLiteral("Esc");
        QTest::newRow("Ctrl+W") << QStringLiteral("Ctrl+W");
        QTest::newRow("Esc in a text field") << QStringLiteral("Esc in a field");
        QTest::newRow("Ctrl+W in a text field") << QStringLiteral("Ctrl+W in a field");
    }
    void closeBoxEscAndCtrlWAreAnnuler()
    {
        QFETCH(QString, way);
        App& app = App::get();
        const QStringList storedFind = app.CarFindWeb;
        // The stored font is Mono, table index 1. The list shows it again after the cancel, even
        // though Prop, row 3, is previewed first.
        useFontTable();
        app.IndLstBxFont = {1, 0, 0};
        app.FermCalClic = false;
        QPointer<WinPrefs> w = openPrefs();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The window is told the list's current state (Mono, size row 0, no extra height) before
        // the previews change it.
        w->UpdtFontListBox(QStringLiteral("Mono"), 0, 0);
        w->PopupLstBxFontNom->setCurrentIndex(3);
        // The pop-up change is applied to the main window's list at once, as a preview.
        QCOMPARE(list()->font().family(), QStringLiteral("Prop"));
        w->CheckBoxFermCalClic->setChecked(true);
        w->EdFieldFind->setPlainText(QStringLiteral("a:b"));
        QWidget* target = w;
        if (way.endsWith(QLatin1String("field"))) {
            w->EdFieldFind->setFocus();
            target = w->EdFieldFind;
        }
        if (way == QLatin1String("close box"))
            QVERIFY(w->windowHandle()->close());
        else if (way.startsWith(QLatin1String("Esc")))
            QTest::keyClick(target, Qt::Key_Escape);
        else
            QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier);
        // The window deletes itself on close, so the wait is for the QPointer to become null.
        QTRY_VERIFY(!w);
        QCOMPARE(list()->font().family(), QStringLiteral("Mono"));
        QVERIFY(!app.FermCalClic);
        QCOMPARE(app.CarFindWeb, storedFind);
        QCOMPARE(app.IndLstBxFont, (std::array<int, 3>{1, 0, 0}));
        QVERIFY(Fncts::DrapMenu);
        QCOMPARE(fakes().sounds.beeps, 0);
    }

    // On a small screen the window opens, frame included, within the free area, its buttons on the screen:
    // where the designed height does not fit, the web characters' field gives up what is missing.
    void opensWithinASmallScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<int>("height");
        // Expected window heights. On the 620 screen the designed height, 615, fits.
        QTest::newRow("1024x620") << QRect(0, 0, 1024, 620) << 615;
        QTest::newRow("1024x620 over a bottom panel") << QRect(0, 0, 1024, 596) << 592;
        QTest::newRow("1024x600 under a top panel") << QRect(0, 24, 1024, 576) << 572;
    }
    void opensWithinASmallScreen()
    {
        QFETCH(QRect, available);
        QFETCH(int, height);
        // The screen reaches down to the bottom of the available area: for example 600 high for
        // the last row, whose area starts at 24.
        fakes().screens.list = {{QRect(QPoint(0, 0), QSize(1024, available.bottom() + 1)), available}};
        WinMain::instanceIfExists()->setGeometry(20, available.top() + 26, 860, 560);
        WinPrefs* w = openPrefs();
        const QRect frame = w->windowHandle()->frameGeometry();
        // On failure the message gives the frame's position and size.
        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                           .arg(frame.x())
                                                           .arg(frame.y())
                                                           .arg(frame.width())
                                                           .arg(frame.height())));
        QCOMPARE(w->height(), height);
        QCOMPARE(w->width(), 540);
        for (QWidget* button :
             std::initializer_list<QWidget*>{w->PushButtReglDef, w->PushButtAnnuler, w->PushButtOk}) {
            const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
            QVERIFY2(available.contains(shown), qPrintable(QStringLiteral("%1 %2,%3 %4x%5 in %6,%7")
                                                               .arg(button->objectName())
                                                               .arg(shown.x())
                                                               .arg(shown.y())
                                                               .arg(shown.width())
                                                               .arg(shown.height())
                                                               .arg(w->geometry().x())
                                                               .arg(w->geometry().y())));
            // Each button's bottom sits 20 pixels above the window's bottom.
            QCOMPARE(w->height() - button->geometry().bottom() - 1, 20);
        }
        // The web characters' field loses exactly the height that the window lost: for example 592
        // gives 103 - 23 = 80.
        QCOMPARE(w->EdFieldCaractWeb->height(), 103 - (615 - height));
        // The shrunken web group still ends above the first check box, so the two do not overlap.
        QVERIFY(w->GrBoxCarWeb->geometry().bottom() < w->CheckBoxFermCalClic->y());
        w->PushButtAnnuler->click();
    }

    // Tab goes through the controls as they read, top to bottom and left to right, and nothing else takes a
    // stop; Maj+Tab goes back the same way. Each stop shows its focus.
    void tabFollowsTheReadingOrder_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::newRow("Tab") << false;
        QTest::newRow("Maj+Tab") << true;
    }
    void tabFollowsTheReadingOrder()
    {
        QFETCH(bool, backwards);
        QPointer<WinPrefs> w = openPrefs();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The stops in reading order. Tab starts from EdFieldFind, where the focus opens.
        QStringList expected{"EdFieldFind",         "EdFieldRepl",       "EdFieldCaractWeb",
                             "CheckBoxFermCalClic", "CheckBoxHighCpu",   "CheckBoxAutoUpdt",
                             "PopMenuHash",         "PopupLstBxFontNom", "PopupLstBxFontTaille",
                             "PopupLstBxFontHaut",  "SliderVol",         "PushButtReglDef",
                             "PushButtAnnuler",     "PushButtOk"};
        QCOMPARE(QApplication::focusWidget(), w->EdFieldFind);
        if (backwards)
            std::reverse(expected.begin() + 1, expected.end());
        // A text area counts as framed when its Dark and WindowText palette colours both equal
        // Highlight.
        const auto framedInHighlight = [](const QPlainTextEdit* area) {
            const QPalette p = area->palette();
            return p.color(QPalette::Dark) == p.color(QPalette::Highlight) &&
                   p.color(QPalette::WindowText) == p.color(QPalette::Highlight);
        };
        QStringList stops;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            stops.append(focused->objectName());
            // A text area's box shows the focus, and only while the area has it.
            for (const QPlainTextEdit* area : {w->EdFieldFind, w->EdFieldRepl, w->EdFieldCaractWeb})
                QCOMPARE(framedInHighlight(area), area == focused);
            // Each key is sent to whichever widget has the focus, with a 20 ms delay so the focus
            // change settles first.
            QTest::keyClick(focused, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier, 20);
        }
        QCOMPARE(stops, expected);
        // After one stop per control the focus is back on EdFieldFind, so the cycle has no other
        // stops.
        QCOMPARE(QApplication::focusWidget(), w->EdFieldFind);
        w->PushButtAnnuler->click();
    }

    void okWarnsThenStoresTheCorrectedLists()
    {
        App& app = App::get();
        const QStringList storedFind = app.CarFindWeb;
        QPointer<WinPrefs> w = openPrefs();
        // "a::b" gives two find entries, and the three replacements are cut to two, so Ok is
        // expected to warn.
        w->EdFieldFind->setPlainText(QStringLiteral("a::b"));
        w->EdFieldRepl->setPlainText(QStringLiteral("x:y:z"));
        w->PushButtOk->click();
        // The first Ok only corrects and warns: the window stays open and nothing is stored.
        QVERIFY(w && w->isVisible());
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        // The dialog shows the text's CR as a line break.
        QCOMPARE(fakes().dialogs.messages.first().message, Prefs::webListsWarning().replace(u'\r', u'\n'));
        // The fields now show the corrected lists, which the next Ok takes as they are.
        QCOMPARE(w->EdFieldFind->toPlainText(), QStringLiteral("a:b"));
        QCOMPARE(w->EdFieldRepl->toPlainText(), QStringLiteral("x:y"));
        QCOMPARE(app.CarFindWeb, storedFind);

        w->PushButtOk->click();
        QTRY_VERIFY(!w);
        QCOMPARE(app.CarFindWeb, (QStringList{"a", "b"}));
        QCOMPARE(app.CarReplWeb, (QStringList{"x", "y"}));
        // The second Ok stores without a second warning.
        QCOMPARE(fakes().dialogs.messages.size(), 1);
    }

    void defaultsThenCancelKeepOnlyTheVolume()
    {
        App& app = App::get();
        app.CarFindWeb = {QStringLiteral("a")};
        app.CarReplWeb = {QStringLiteral("b")};
        app.FermCalClic = true;
        Settings::soundVolume().DefVolSon(35, true);
        WinPrefs* w = openPrefs();
        // The defaults reset the slider to 80 and the replacement field to the defaults of
        // Settings::AppSettings.
        w->PushButtReglDef->click();
        QCOMPARE(w->SliderVol->value(), 80);
        QCOMPARE(w->EdFieldRepl->toPlainText(), Settings::AppSettings().CarReplWeb.join(u':'));
        // Cancel keeps the stored lists and the calendar check box. Unlike a slider move, the
        // volume from the defaults is already stored and applied, at 80, and Cancel leaves it so.
        w->PushButtAnnuler->click();
        QCOMPARE(app.CarFindWeb, QStringList{"a"});
        QVERIFY(app.FermCalClic);
        QCOMPARE(Settings::soundVolume().DefVolSon(-1, false), qint16(80));
        QCOMPARE(app.KeptAppSettings.VolumeSonore, qint16(80));
        QCOMPARE(fakes().sounds.volume, 80);
    }

    void checksumChoice_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("command");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("answer");
        // 1 means a dialog with no cancel caption, and 2 means one that has one.
        QTest::addColumn<int>("dialogButtons"); // 0 no dialog
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("special");

        // Stored: normal SHA-256, special MD5.
        QTest::newRow("no key: normal type") << false << false << false << "SHA1" << 0 << 0 << "SHA1"
                                             << "MD5";
        QTest::newRow("Option alone: normal type") << true << false << false << "SHA1" << 0 << 0 << "SHA1"
                                                   << "MD5";
        QTest::newRow("Command alone: normal type") << false << true << false << "SHA1" << 0 << 0 << "SHA1"
                                                    << "MD5";
        QTest::newRow("Option and Command, confirmed")
            << true << true << false << "SHA1" << 1 << 2 << "SHA-256"
            << "SHA1";
        QTest::newRow("Option and Command, cancelled")
            << true << true << false << "SHA1" << 2 << 2 << "SHA-256"
            << "MD5";
        // Shift together with Option and Command does not change the outcome: CRC32 is confirmed
        // as the special type.
        QTest::newRow("Option and Command with Shift")
            << true << true << true << "CRC32" << 1 << 2 << "SHA-256"
            << "CRC32";
        // Choosing the type that is already special only gives a one-button dialog.
        QTest::newRow("the special type again: told only")
            << true << true << false << "MD5" << 1 << 1 << "SHA-256"
            << "MD5";
    }
    void checksumChoice()
    {
        QFETCH(bool, option);
        QFETCH(bool, command);
        QFETCH(bool, shift);
        QFETCH(QString, row);
        QFETCH(int, answer);
        QFETCH(int, dialogButtons);
        QFETCH(QString, normal);
        QFETCH(QString, special);
        Settings::AppSettings& kept = App::get().KeptAppSettings;
        kept.TnrmCryptHash = QStringLiteral("SHA-256");
        kept.TspcCryptHash = QStringLiteral("MD5");
        WinPrefs* w = openPrefs();
        QCOMPARE(w->PopMenuHash->currentText(), QStringLiteral("SHA-256"));

        // The modifiers are held only around the selection, so the later Ok click is read with no
        // keys held.
        fakes().modifiers.held = Platform::Modifiers{command, option, false, shift};
        // The answer is queued before the selection because the dialog is shown inside
        // setCurrentText.
        fakes().dialogs.answers.enqueue(Platform::DiagBoxResult(answer));
        w->PopMenuHash->setCurrentText(row);
        fakes().modifiers.held = {};

        QCOMPARE(fakes().dialogs.messages.size(), dialogButtons ? 1 : 0);
        if (dialogButtons)
            QCOMPARE(fakes().dialogs.messages.first().cancelCaption.isEmpty(), dialogButtons == 1);
        // The special type is set at once; the pop-up shows the normal type again.
        QCOMPARE(kept.TspcCryptHash, special);
        QCOMPARE(w->PopMenuHash->currentText(), normal);
        // The normal type is stored only by Ok, while the special type was stored at the
        // selection.
        QCOMPARE(kept.TnrmCryptHash, QStringLiteral("SHA-256"));
        w->PushButtOk->click();
        QCOMPARE(kept.TnrmCryptHash, normal);
        QCOMPARE(kept.TspcCryptHash, special);
    }

    // One setting set apart from the others: the opening shows it in its own control only, and Ok takes
    // that control back into that setting only.
    void eachControlShowsAndStoresItsSetting_data()
    {
        QTest::addColumn<int>("setting");
        QTest::newRow("close the calendar on a click") << int(Shown::FermCalClic);
        QTest::newRow("high energy mode") << int(Shown::HighCpu);
        QTest::newRow("automatic update check") << int(Shown::AutoUpdt);
        QTest::newRow("list font size") << int(Shown::Size);
        QTest::newRow("list row height") << int(Shown::Height);
        QTest::newRow("sound volume") << int(Shown::Volume);
    }
    void eachControlShowsAndStoresItsSetting()
    {
        QFETCH(int, setting);
        // First pass: each setting is stored with only the chosen one set, so a control that
        // showed another setting's value would fail.
        const auto chosen = Shown(setting);
        for (const Shown s : kAllShown)
            store(s, valueOf(s, s == chosen));
        WinPrefs* w = openPrefs();
        for (const Shown s : kAllShown)
            QCOMPARE(shownIn(w, s), valueOf(s, s == chosen));
        w->PushButtAnnuler->click();

        // Second pass: everything is stored unset, only the chosen control is set, and Ok must
        // store that one setting and leave the rest unset.
        for (const Shown s : kAllShown)
            store(s, valueOf(s, false));
        w = openPrefs();
        showIn(w, chosen, valueOf(chosen, true));
        w->PushButtOk->click();
        for (const Shown s : kAllShown)
            QCOMPARE(stored(s), valueOf(s, s == chosen));
        // The volume is also checked through DefVolSon, so the sound setting follows the App
        // field.
        QCOMPARE(Settings::soundVolume().DefVolSon(-1, false),
                 valueOf(Shown::Volume, chosen == Shown::Volume));
    }

    void okWithoutChoiceKeepsTheStoredType_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("a listed type") << "SHA3-512";
        // A lower-case name that no row shows is still kept by Ok, which does not replace it with
        // the pop-up's row.
        QTest::newRow("a type no row shows") << "sha-256";
    }
    void okWithoutChoiceKeepsTheStoredType()
    {
        QFETCH(QString, stored);
        App::get().KeptAppSettings.TnrmCryptHash = stored;
        openPrefs()->PushButtOk->click();
        QCOMPARE(App::get().KeptAppSettings.TnrmCryptHash, stored);
    }

    void cancelRestoresTheListFont_data()
    {
        QTest::addColumn<int>("fontRow");
        QTest::addColumn<int>("sizeRow");
        QTest::addColumn<int>("heightRow");
        QTest::newRow("another font") << 3 << 0 << 0;
        QTest::newRow("another size") << 2 << 7 << 0;
        QTest::newRow("another increment") << 2 << 0 << 4;
    }
    void cancelRestoresTheListFont()
    {
        QFETCH(int, fontRow);
        QFETCH(int, sizeRow);
        QFETCH(int, heightRow);
        // The list's own font, as the start left it.
        const QFont standard = list()->font();
        useFontTable();
        // The stored font is Mono at table index 1, with the standard size and no extra height.
        App::get().IndLstBxFont = {1, 0, 0}; // Mono, standard size, no extra height
        WinPrefs* w = openPrefs();
        w->UpdtFontListBox(QStringLiteral("Mono"), 0, 0);
        w->PopupLstBxFontNom->setCurrentIndex(fontRow);
        w->PopupLstBxFontTaille->setCurrentIndex(sizeRow);
        w->PopupLstBxFontHaut->setCurrentIndex(heightRow);
        // The list previews the family named by the pop-up's text without its one-character mark.
        QCOMPARE(list()->font().family(), w->PopupLstBxFontNom->currentText().mid(1));
        QCOMPARE(list()->rowHeightIncrement(), heightRow);
        // Row 0 keeps the list's own size; any other row sets the point size read from that row of
        // TabFontTailles.
        if (sizeRow)
            QCOMPARE(list()->font().pointSize(), Fncts::TabFontTailles.at(sizeRow).toInt());

        // Cancel puts back the stored font, the size the list had before and no extra height, and
        // stores nothing new.
        w->PushButtAnnuler->click();
        QCOMPARE(list()->font().family(), QStringLiteral("Mono"));
        QCOMPARE(list()->font().pointSize(), standard.pointSize());
        QCOMPARE(list()->rowHeightIncrement(), 0);
        QCOMPARE(App::get().IndLstBxFont, (std::array<int, 3>{1, 0, 0}));
    }

    // Picking System at the standard size with no extra height gives the list back the exact font
    // it had at the start, not a font of the System family.
    void systemAtTheStandardSizeIsTheListsOwnFont()
    {
        const QFont own = list()->font();
        useFontTable();
        App::get().IndLstBxFont = {1, 7, 2};
        WinPrefs* w = openPrefs();
        w->UpdtFontListBox(QStringLiteral("Mono"), 12, 2);
        // Row 1 is table index 0, System. The stored index 1 at size 7 and height 2 is changed to
        // it.
        w->PopupLstBxFontNom->setCurrentIndex(1);
        w->PopupLstBxFontTaille->setCurrentIndex(0);
        w->PopupLstBxFontHaut->setCurrentIndex(0);
        w->PushButtOk->click();
        QCOMPARE(list()->font(), own);
        QCOMPARE(list()->rowHeightIncrement(), 0);
    }

    void refreshFindsTheStoredFontAgain_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("entry");
        QTest::newRow("still installed") << "Prop" << QString(Fncts::MarkProportional + "Prop");
        QTest::newRow("no longer installed") << "Gone" << QString(Fncts::MarkProportional + "System");
    }
    void refreshFindsTheStoredFontAgain()
    {
        QFETCH(QString, stored);
        QFETCH(QString, entry);
        // The stored font carries MarkDigits, so after the rebuild its entry shows whether it was
        // measured again.
        Fncts::TabFontNoms = {Fncts::MarkProportional + "System", Fncts::MarkDigits + stored};
        // The stored font is the second entry, index 1, at size row 3.
        App::get().IndLstBxFont = {1, 3, 0};
        WinPrefs* w = openPrefs();
        w->PopupLstBxFontHaut->setCurrentIndex(5); // a preview dropped by the refresh
        // Row 0 is the rebuild command. Choosing it starts a rebuild and drops the height preview
        // to 0.
        w->PopupLstBxFontNom->setCurrentIndex(0);
        // Never left on the command row, whether the measuring has ended yet or not.
        QVERIFY(w->PopupLstBxFontNom->currentIndex() > 0);
        QCOMPARE(list()->rowHeightIncrement(), 0);
        // The pop-up is disabled while the rebuild runs. It is enabled again once the rebuild has
        // ended.
        QTRY_VERIFY(w->PopupLstBxFontNom->isEnabled());

        const int index = App::get().IndLstBxFont[0];
        // A font still installed is found again, now marked proportional. A font that is gone
        // falls back to System, the first entry.
        QCOMPARE(Fncts::TabFontNoms.value(index), entry);
        QCOMPARE(Fncts::TabFontNoms.first(), Fncts::MarkProportional + "System");
        QVERIFY(Fncts::TabFontNoms.contains(Fncts::MarkAllEqual + "Mono"));
        QCOMPARE(w->PopupLstBxFontNom->count(), Fncts::TabFontNoms.size() + 1);
        // Pop-up row index + 1 is the stored font's new place, the size row 3 stays, and the
        // height stays 0.
        QCOMPARE(w->PopupLstBxFontNom->currentIndex(), index + 1);
        QCOMPARE(w->PopupLstBxFontTaille->currentIndex(), 3);
        QCOMPARE(w->PopupLstBxFontHaut->currentIndex(), 0);
        QCOMPARE(list()->rowHeightIncrement(), 0);
        // The rebuilt list outlives Cancel.
        w->PushButtAnnuler->click();
        // The table rebuilt during this window stays after Cancel, and the stored index still
        // points at the same entry.
        QCOMPARE(Fncts::TabFontNoms.value(App::get().IndLstBxFont[0]), entry);
    }

    void aWindowOpenedDuringARebuildWaitsForItsEnd()
    {
        // Prop starts at table index 1, which the stored index points to.
        Fncts::TabFontNoms = {Fncts::MarkProportional + "System", Fncts::MarkProportional + "Prop",
                              Fncts::MarkAllEqual + "Mono"};
        App::get().IndLstBxFont = {1, 0, 0};
        WinPrefs* first = openPrefs();
        // Choosing the command row in the first window starts a rebuild, and closing that window
        // does not stop it.
        first->PopupLstBxFontNom->setCurrentIndex(0);
        QVERIFY(Prefs::fontListRebuilding());
        first->PushButtAnnuler->click();

        // Rows of the table that the rebuild is replacing cannot be chosen.
        WinPrefs* w = openPrefs();
        // The second window opens while the rebuild runs, so its font pop-up starts disabled.
        QVERIFY(!w->PopupLstBxFontNom->isEnabled());
        QTRY_VERIFY(!Prefs::fontListRebuilding());
        // Measured on a thread that no paint of the window waits for.
        QVERIFY(!fonts().measuredOnSharedPool);
        QVERIFY(w->PopupLstBxFontNom->isEnabled());
        // Prop is selected again once the rebuild ends. The rebuilt table has Prop at index 2, and
        // Ok stores that new index.
        QCOMPARE(w->PopupLstBxFontNom->currentText(), Fncts::MarkProportional + "Prop");
        w->PushButtOk->click();
        QCOMPARE(Fncts::TabFontNoms.value(App::get().IndLstBxFont[0]), Fncts::MarkProportional + "Prop");
        QCOMPARE(Fncts::TabFontNoms.value(2), Fncts::MarkProportional + "Prop");
    }

    void storedFontPastSixteenBitIndexes()
    {
        // Writes a font list with System followed by F1 to F40000, so F39999 sits at table index
        // 39999, past the 16-bit signed range.
        QByteArray fontList = QString(Fncts::MarkProportional + "System\n").toUtf8();
        for (int i = 1; i <= 40000; ++i)
            fontList += QString(Fncts::MarkProportional + QStringLiteral("F%1\n").arg(i)).toUtf8();
        // The quit comes before the files are written, so the files that the quit itself saves do
        // not overwrite the test's own.
        quit();
        tree->file(kFontList, fontList);
        // Only the stored list font line is replaced: F39999, size 12, increment +2.
        static const QRegularExpression line(QStringLiteral("ListBoxes Police Taille Haut :@: [^\r\n]*"));
        tree->file(kSettings,
                   QString::fromUtf8(tree->read(kSettings))
                       .replace(line, QStringLiteral("ListBoxes Police Taille Haut :@: F39999\t12\t+2"))
                       .toUtf8());
        restart();
        // After the restart the stored font is found at index 39999, size 12 at size row 7 and the
        // increment at 2, and the list uses them.
        QCOMPARE(App::get().IndLstBxFont, (std::array<int, 3>{39999, 7, 2}));
        QCOMPARE(list()->font().family(), QStringLiteral("F39999"));
        QCOMPARE(list()->font().pointSize(), 12);

        WinPrefs* w = openPrefs();
        // The pop-up shows the stored font at row 40000, its table index + 1, and row 40001 is
        // F40000.
        QCOMPARE(w->PopupLstBxFontNom->currentIndex(), 40000);
        w->PopupLstBxFontNom->setCurrentIndex(40001);
        w->PushButtOk->click();
        quit();
        // The quit writes the new font name into the settings, so the index past 16 bits is both
        // read and saved.
        QVERIFY(tree->read(kSettings).contains("ListBoxes Police Taille Haut :@: F40000\t12\t+2"));
    }

    void fontListWrittenAtTheFirstQuitOnly()
    {
        // A fresh data folder has no font list file until the first quit writes it.
        QVERIFY(!tree->exists(kFontList));
        quit();
        QCOMPARE(tree->read(kFontList), QString(Fncts::MarkProportional + "System\n").toUtf8());

        // The file's date is set back. An unchanged date after a second run shows that a later
        // quit leaves an existing file unwritten.
        const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6));
        tree->setModified(kFontList, old);
        restart();
        quit();
        QCOMPARE(tree->modified(kFontList), old);
    }

    void rebuiltFontChosenSurvivesQuitAndStart()
    {
        WinPrefs* w = openPrefs();
        // The command row starts a rebuild, and the test waits for the pop-up to be enabled before
        // choosing from the rebuilt rows.
        w->PopupLstBxFontNom->setCurrentIndex(0);
        QTRY_VERIFY(w->PopupLstBxFontNom->isEnabled());
        w->PopupLstBxFontNom->setCurrentText(Fncts::MarkAllEqual + "Mono");
        w->PushButtOk->click();
        quit();

        restart();
        // The next start reads the stored index and the table back from the files, and both still
        // point at Mono.
        QCOMPARE(Fncts::TabFontNoms.value(App::get().IndLstBxFont[0]), Fncts::MarkAllEqual + "Mono");
        QCOMPARE(list()->font().family(), QStringLiteral("Mono"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Closing the windows or deleting the main window must not end the application between tests.
    QApplication::setQuitOnLastWindowClosed(false);
    TestSupport::initTestEnvironment();
    // The shell is installed once for the whole run, before any test's start uses it.
    Shell::installShell();
    TstWinPrefs tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_winprefs.moc"
