// The windows' keyboard order walked with Tab and Shift+Tab through the real windows: every stop is a
// control the person sees and can use, in reading order by the controls' places in the window, or in the
// order a window's design fixes, and a radio group is entered on its selected item; and where a window parks
// the keys on its focus canvas, the canvas takes them from the program alone, Tab goes on from its place, and
// a click there leaves them where they were.

#include "App.h"
#include "ExtTable.h"
#include "FnctsState.h"
#include "RadioGroup.h"
#include "ShellHooks.h"
#include "WidgetTestMain.h"
#include "WinAlDoss.h"
#include "WinBtmod.h"
#include "WinCalend.h"
#include "WinClDoss.h"
#include "WinExt.h"
#include "WinFncts.h"
#include "WinIcDoss.h"
#include "WinPrefs.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <QWindow>

#include <functional>
#include <memory>

using TestSupport::fakes;

namespace {

// What open() hands back for one window: the window, its focus canvas if it has one, each control
// under the name the test rows use, and the way to close that window again.
struct Opened
{
    // Stays null when open() does not know the window's name, which the test's first check then
    // reports.
    QWidget* window = nullptr;
    QWidget* canvas = nullptr; // where the window parks the keys; none for a window without one
    // nameOf and controlNamed search this list in order and stop at the first match, so if a name
    // is listed twice only its first control is ever found.
    QList<std::pair<QString, QWidget*>> controls;
    // Called from the test's scope guard, so every row closes its window even when a check fails.
    std::function<void()> close;
};

// The name of the control that holds w: a radio group's items and a calendar's day table are their
// control.
QString nameOf(const Opened& o, QWidget* w)
{
    // A focus on an item inside RadGrpAlias is not the group itself, but the group is its
    // ancestor, so the item is named "RadGrpAlias".
    for (const auto& [name, control] : o.controls) {
        if (control == w || control->isAncestorOf(w))
            return name;
    }
    // A focus outside every listed control is named by its class and object name, so a walk that
    // strays shows up plainly in the compare; no focus at all gives "none".
    return w ? QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName()
             : QStringLiteral("none");
}

// Returns the first control with exactly that name, or null when no listed control has it.
QWidget* controlNamed(const Opened& o, const QString& name)
{
    for (const auto& [n, control] : o.controls) {
        if (n == name)
            return control;
    }
    return nullptr;
}

// Its place in the window's coordinates.
QRect placeOf(const Opened& o, const QString& name)
{
    // Callers pass only names taken from a row's stops, and open() lists every one of them for
    // that row's window.
    const QWidget* control = controlNamed(o, name);
    // mapTo gives the control's top-left corner in window coordinates even when it is nested
    // inside other widgets; the size comes from the control itself.
    return QRect(control->mapTo(o.window, QPoint(0, 0)), control->size());
}

// Reading order: on the same line (the two overlap vertically) left to right, else top to bottom.
bool readsAfter(const QRect& before, const QRect& after)
{
    // The edges are inclusive, since QRect::bottom is top plus height minus one. With before at
    // top 10 and height 20 (bottom 29), an after at top 25 is on the same line and is compared by
    // left; an after at top 30 is not, and it reads after because 30 > 10.
    const bool sameLine = after.top() <= before.bottom() && before.top() <= after.bottom();
    // Two controls on one line with equal lefts fail the check. Off the same line, equal tops
    // cannot occur, because such rects would overlap.
    return sameLine ? after.left() > before.left() : after.top() > before.top();
}

// Kept at file scope so that the close lambda, which captures nothing, can reach the calendar,
// cancel it and destroy it.
std::unique_ptr<WinCalend> picker;
// Given to WinExt::openOn, and reset to fresh values each time that window is opened; both live at
// file scope, so they outlast open().
ExtTable extTable;
ExtWindow::WinExtPrefs extPrefs;

// Shows the named window in a fixed state and lists its controls. A name that starts with
// WinAlDoss carries the mode after the class name. An unknown name gives back an Opened whose
// window is null.
Opened open(const QString& window)
{
    Opened o;
    // After plugIn, the window is shown through the shell's toolWindows hook under its class name,
    // and then fetched with instanceIfExists.
    if (window == QLatin1String("WinClDoss")) {
        WinClDoss::plugIn();
        Shell::hooks().toolWindows.value(window).show();
        WinClDoss* w = WinClDoss::instanceIfExists();
        o = Opened{w,
                   w->CanvFocus,
                   {{"PushButtClDoss", w->PushButtClDoss},
                    {"PushButtAdd", w->PushButtAdd},
                    {"PushButtSupp", w->PushButtSupp},
                    {"ListboxNoms", w->ListboxNoms},
                    {"CheckBoxConfSuppElts", w->CheckBoxConfSuppElts},
                    {"PushButtNettoyer", w->PushButtNettoyer}},
                   [w] { w->close(); }};
    } else if (window.startsWith(QLatin1String("WinAlDoss"))) {
        Shell::plugInAliasList();
        Shell::hooks().toolWindows.value(QStringLiteral("WinAlDoss")).show();
        WinAlDoss* w = WinAlDoss::instanceIfExists();
        // "WinAlDoss restoring" selects item 1, and any other WinAlDoss name selects item 0. Both
        // check boxes are listed so that either one can be named, while each of the two rows
        // expects only one of them among its stops.
        w->RadGrpAlias->setSelectedIndex(window.endsWith(QLatin1String("restoring")) ? 1 : 0);
        o = Opened{w,
                   w->CanvFocus,
                   {{"PushButtAlDoss", w->PushButtAlDoss},
                    {"RadGrpAlias", w->RadGrpAlias},
                    {"CheckBoxVrifExtLnk", w->CheckBoxVrifExtLnk},
                    {"CheckBoxConfAlias", w->CheckBoxConfAlias},
                    {"PushButtTraitAlias", w->PushButtTraitAlias}},
                   [w] { w->close(); }};
    } else if (window == QLatin1String("WinFncts")) {
        WinFncts::showWindow();
        WinFncts* w = WinFncts::instanceIfExists();
        o = Opened{w,
                   w->CanvFocus,
                   {{"PushButtSuppAtLnk", w->PushButtSuppAtLnk},
                    {"CheckBoxConfSuppLienPj", w->CheckBoxConfSuppLienPj}},
                   [w] { w->close(); }};
    } else if (window == QLatin1String("WinBtmod")) {
        WinBtmod::plugIn();
        Shell::hooks().toolWindows.value(window).show();
        WinBtmod* w = WinBtmod::instanceIfExists();
        o = Opened{w,
                   w->CanvFocus,
                   {{"PushButtBmFich", w->PushButtBmFich},
                    {"PushButtBmDoss", w->PushButtBmDoss},
                    {"PopMenuUser", w->PopMenuUser},
                    {"PopMenuGroup", w->PopMenuGroup},
                    {"PushButtPasUGrwx", w->PushButtPasUGrwx},
                    {"CheckBoxInclElts", w->CheckBoxInclElts},
                    {"CheckBoxDeVerr", w->CheckBoxDeVerr},
                    {"CheckBoxUseSudo", w->CheckBoxUseSudo},
                    {"CheckBoxEffACL", w->CheckBoxEffACL},
                    {"CheckBoxEffXattrs", w->CheckBoxEffXattrs},
                    {"CheckBoxPressPap", w->CheckBoxPressPap},
                    {"PushButtTrait", w->PushButtTrait}},
                   [w] { w->close(); }};
        // The nine boxes ChBoxRd0 to ChBoxXc2 come from three accessor calls for each index from 0
        // to 2. They are appended after the other controls; their place in this list does not
        // matter, because lookups go by name.
        for (int c = 0; c < 3; ++c) {
            const QString n = QString::number(c);
            o.controls.append({"ChBoxRd" + n, w->ChBoxRd(c)});
            o.controls.append({"ChBoxWr" + n, w->ChBoxWr(c)});
            o.controls.append({"ChBoxXc" + n, w->ChBoxXc(c)});
        }
    } else if (window == QLatin1String("WinIcDoss")) {
        // This window gets no canvas, so the test stops after its order and placement checks.
        // Every selection is made before Show.
        WinIcDoss* w = WinIcDoss::get();
        // Items other than the first chosen, both pop-ups, the slider and its box enabled, and the icon
        // size's items made again by a move of the slider.
        w->RadGrpPosTxt->setSelectedIndex(2);
        w->RadGrpApIcon->setSelectedIndex(1);
        w->RadGrpTaillTxt->setSelectedIndex(1);
        w->RadGrpRang->setSelectedIndex(1);
        w->RadGrpTaillicon->setSelectedIndex(1);
        w->SliderTaillicon->setValue(64);
        w->Show();
        o = Opened{w,
                   nullptr,
                   {{"RadGrpBarOutilsF", w->RadGrpBarOutilsF},
                    {"RadGrpPosTxt", w->RadGrpPosTxt},
                    {"RadGrpAffInfoF", w->RadGrpAffInfoF},
                    {"RadGrpApIcon", w->RadGrpApIcon},
                    {"RadGrpTaillTxt", w->RadGrpTaillTxt},
                    {"PopupTaillTxt", w->PopupTaillTxt},
                    {"RadGrpRang", w->RadGrpRang},
                    {"PopupRang", w->PopupRang},
                    {"RadGrpTaillicon", w->RadGrpTaillicon},
                    {"SliderTaillicon", w->SliderTaillicon},
                    {"CheckBoxTicIgQDoss", w->CheckBoxTicIgQDoss}},
                   [w] { w->close(); }};
    } else if (window == QLatin1String("WinPrefs")) {
        // A new WinPrefs is made for each run, and its controls are found by object name. With
        // WA_DeleteOnClose set, closing the window queues its deletion, which the test's guard
        // flushes.
        auto* w = new WinPrefs;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        o.window = w;
        for (const char* name :
             {"EdFieldFind", "EdFieldRepl", "EdFieldCaractWeb", "CheckBoxFermCalClic", "CheckBoxHighCpu",
              "CheckBoxAutoUpdt", "PopMenuHash", "PopupLstBxFontNom", "PopupLstBxFontTaille",
              "PopupLstBxFontHaut", "SliderVol", "PushButtReglDef", "PushButtAnnuler", "PushButtOk"})
            o.controls.append({name, w->findChild<QWidget*>(QLatin1String(name))});
        o.close = [w] { w->PushButtAnnuler->click(); };
    } else if (window == QLatin1String("WinExt")) {
        // Opened on a fresh table and fresh prefs, and closed through PushButtAnnuler_Pressed
        // rather than a click. It has no canvas.
        WinExt* w = WinExt::get();
        extTable = ExtTable();
        extPrefs = ExtWindow::WinExtPrefs();
        w->openOn(extTable, extPrefs);
        o = Opened{w,
                   nullptr,
                   {{"ListBoxTabExt", w->ListBoxTabExt},
                    {"PushButtValFerme", w->PushButtValFerme},
                    {"PushButtAnnuler", w->PushButtAnnuler},
                    {"PushButtAddExt", w->PushButtAddExt},
                    {"PushButtDelExt", w->PushButtDelExt},
                    {"PushButtDefTab", w->PushButtDefTab}},
                   [w] { w->PushButtAnnuler_Pressed(); }};
    } else if (window == QLatin1String("WinCalend")) {
        // A new calendar is made for each run, owned by picker, and shown before Setup. Its close
        // lambda calls Annuler and then resets picker, which destroys the window.
        picker = std::make_unique<WinCalend>();
        WinCalend* w = picker.get();
        w->show();
        // A fixed date and time are passed, so the calendar holds the same content in every run.
        w->Setup(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)), false, 0, 500, 300);
        // The three entries of TextFieldHrMnSc are listed as Hour, Minute and Second. Because the
        // whole calendar widget is listed as DateTimePickT, a focus anywhere inside it is named
        // DateTimePickT.
        o = Opened{w,
                   nullptr,
                   {{"PopupMonth", w->PopupMonth},
                    {"PopupYear", w->PopupYear},
                    {"Hour", w->TextFieldHrMnSc[0]},
                    {"Minute", w->TextFieldHrMnSc[1]},
                    {"Second", w->TextFieldHrMnSc[2]},
                    {"PushBtnDateCour", w->PushBtnDateCour},
                    {"PushBtnAnnul", w->PushBtnAnnul},
                    {"PushBtnDateDef", w->PushBtnDateDef},
                    {"PushBtnValid", w->PushBtnValid},
                    {"DateTimePickT", w->calendar}},
                   [] {
                       picker->Annuler();
                       picker.reset();
                   }};
    }
    // For an unknown name, o is still default-constructed here.
    return o;
}

} // namespace

// Opens each window named in the table, walks its keyboard order both ways, checks where each stop
// sits, and, for windows with a canvas, checks how keys parked there behave.
class TestTabOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each row: it clears the fakes and sets the Fncts flags and the kept settings, so
    // each window opens from the same state whichever row ran before it.
    void init()
    {
        fakes().reset();
        Fncts::DrapMenu = true;
        Fncts::AinitProg = true;
        App::get().KeptAppSettings = Settings::AppSettings{};
    }

    void tabFollowsTheWindowsOrder_data()
    {
        QTest::addColumn<QString>("window");
        // The stops from the window's first control on, once round.
        QTest::addColumn<QStringList>("stops");
        // Whether the stops follow the reading order of their places; else the design fixes the order.
        QTest::addColumn<bool>("reading");
        // The stop that Tab reaches from the keys parked on the focus canvas.
        QTest::addColumn<QString>("fromCanvas");

        // Tab from the canvas is expected on CheckBoxConfSuppElts, which is the fifth stop here
        // rather than the first.
        QTest::newRow("Nettoyer dossiers")
            << "WinClDoss" << QStringList{"PushButtClDoss", "PushButtAdd",          "PushButtSupp",
                                          "ListboxNoms",    "CheckBoxConfSuppElts", "PushButtNettoyer"}
            << true << "CheckBoxConfSuppElts";
        // The memorising row leaves out CheckBoxConfAlias, and the restoring row leaves out
        // CheckBoxVrifExtLnk, although open() lists both, so Tab must pass over the one the mode
        // leaves out.
        QTest::newRow("Mém/Rest Alias, memorising")
            << "WinAlDoss memorising"
            << QStringList{"PushButtAlDoss", "RadGrpAlias", "CheckBoxVrifExtLnk", "PushButtTraitAlias"}
            << true << "RadGrpAlias";
        QTest::newRow("Mém/Rest Alias, restoring")
            << "WinAlDoss restoring"
            << QStringList{"PushButtAlDoss", "RadGrpAlias", "CheckBoxConfAlias", "PushButtTraitAlias"} << true
            << "RadGrpAlias";
        QTest::newRow("Autres fonctions")
            << "WinFncts" << QStringList{"PushButtSuppAtLnk", "CheckBoxConfSuppLienPj"} << true
            << "PushButtSuppAtLnk";
        // Twenty-one stops, so each walk may take up to 42 presses before it gives up.
        QTest::newRow("DirUdavi") << "WinBtmod"
                                  << QStringList{"PushButtBmFich",    "PushButtBmDoss",   "PopMenuUser",
                                                 "PopMenuGroup",      "ChBoxRd0",         "ChBoxWr0",
                                                 "ChBoxXc0",          "ChBoxRd1",         "ChBoxWr1",
                                                 "ChBoxXc1",          "ChBoxRd2",         "ChBoxWr2",
                                                 "ChBoxXc2",          "PushButtPasUGrwx", "CheckBoxInclElts",
                                                 "CheckBoxDeVerr",    "CheckBoxUseSudo",  "CheckBoxEffACL",
                                                 "CheckBoxEffXattrs", "CheckBoxPressPap", "PushButtTrait"}
                                  << true << "PopMenuUser";
        // Each group followed by the controls beside it, the slider before the box above it.
        QTest::newRow("Icônes fenêtres")
            << "WinIcDoss"
            << QStringList{"RadGrpBarOutilsF", "RadGrpPosTxt",    "RadGrpAffInfoF",    "RadGrpApIcon",
                           "RadGrpTaillTxt",   "PopupTaillTxt",   "RadGrpRang",        "PopupRang",
                           "RadGrpTaillicon",  "SliderTaillicon", "CheckBoxTicIgQDoss"}
            << false << QString();
        QTest::newRow("Préférences")
            << "WinPrefs" << QStringList{"EdFieldFind",         "EdFieldRepl",       "EdFieldCaractWeb",
                                         "CheckBoxFermCalClic", "CheckBoxHighCpu",   "CheckBoxAutoUpdt",
                                         "PopMenuHash",         "PopupLstBxFontNom", "PopupLstBxFontTaille",
                                         "PopupLstBxFontHaut",  "SliderVol",         "PushButtReglDef",
                                         "PushButtAnnuler",     "PushButtOk"}
            << true << QString();
        // Rows with reading false skip only the readsAfter check; the visibility and in-window
        // checks still apply.
        QTest::newRow("Extensions") << "WinExt"
                                    << QStringList{"ListBoxTabExt",  "PushButtValFerme", "PushButtAnnuler",
                                                   "PushButtAddExt", "PushButtDelExt",   "PushButtDefTab"}
                                    << false << QString();
        QTest::newRow("Choisir une date")
            << "WinCalend" << QStringList{"PopupMonth",   "PopupYear",       "Hour",         "Minute",
                                          "Second",       "PushBtnDateCour", "PushBtnAnnul", "PushBtnDateDef",
                                          "PushBtnValid", "DateTimePickT"}
            << false << QString();
    }
    void tabFollowsTheWindowsOrder()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, stops);
        QFETCH(bool, reading);
        QFETCH(QString, fromCanvas);
        // An unknown window name leaves o.window null, and the check just below fails at once.
        const Opened o = open(window);
        QVERIFY(o.window && o.window->isVisible());
        const auto closing = qScopeGuard([&o] {
            o.close();
            // Flushing deferred deletes lets windows deleted later, such as WinPrefs through
            // WA_DeleteOnClose, go away before the next row opens its own.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        // Keys sent to the window handle reach the focus widget only once the window is active, so
        // the test waits for that.
        o.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(o.window));
        QWindow* keyboard = o.window->windowHandle();

        // From the last stop, Tab goes round once, and from the first Shift+Tab goes round the other way. A
        // radio group's items are one stop, which the keys enter on the selected item.
        const auto walk = [&](const QString& from, Qt::Key key) {
            // Puts the focus on from, then presses key until the focus is back on from or until
            // twice the number of stops have been pressed. The names met are recorded, with
            // repeats in a row counted once, so two focus targets inside one listed control make a
            // single stop.
            QWidget* start = controlNamed(o, from);
            // The focus starts on the selected item, because that is the item the keys enter a
            // group on.
            if (const auto* group = qobject_cast<RadioGroup*>(start))
                start = group->item(group->SelectedIndex());
            start->setFocus(Qt::TabFocusReason);
            QStringList walked;
            for (qsizetype presses = 0;
                 presses < 2 * stops.size() && (walked.isEmpty() || walked.last() != from); ++presses) {
                QTest::keyClick(keyboard, key);
                QWidget* focus = QApplication::focusWidget();
                QString name = nameOf(o, focus);
                // An item that is not checked gets a suffix added to the group's name, so a walk
                // that lands on it fails the compare.
                if (const auto* item = qobject_cast<QRadioButton*>(focus); item && !item->isChecked())
                    name += QStringLiteral(" on an item not selected");
                if (walked.isEmpty() || walked.last() != name)
                    walked.append(name);
            }
            return walked;
        };
        // Starting from the last stop, one full round of Tab ends back on it. With the six stops
        // of WinClDoss, six presses give exactly the list from PushButtClDoss to PushButtNettoyer.
        QCOMPARE(walk(stops.last(), Qt::Key_Tab), stops);
        // Backtab from the first stop reaches the last stop first and ends back on the first,
        // which is the stops list read backwards.
        QStringList back(stops.crbegin(), stops.crend());
        QCOMPARE(walk(stops.first(), Qt::Key_Backtab), back);

        for (qsizetype i = 0; i < stops.size(); ++i) {
            // Every stop must be visible, must have a non-empty rect, and must lie wholly inside
            // the window's own rect.
            const QRect place = placeOf(o, stops.at(i));
            QVERIFY2(controlNamed(o, stops.at(i))->isVisible() && !place.isEmpty() &&
                         o.window->rect().contains(place),
                     qPrintable(stops.at(i)));
            // For reading rows, each stop must read after the one before it; a failure prints both
            // names with an arrow between them.
            if (reading && i > 0)
                QVERIFY2(readsAfter(placeOf(o, stops.at(i - 1)), place),
                         qPrintable(stops.at(i - 1) + " → " + stops.at(i)));
        }

        // Windows without a canvas end here.
        if (!o.canvas)
            return;
        QWidget* first = controlNamed(o, stops.first());
        first->setFocus(Qt::TabFocusReason);
        // Clicking the canvas while the first stop holds the focus must leave the focus where it
        // was.
        QTest::mouseClick(o.canvas, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), first);
        // The program itself can give the focus to the canvas, and the canvas takes it.
        o.canvas->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), o.canvas);
        // From the canvas, Tab goes on from the canvas's place to the row's fromCanvas stop.
        QTest::keyClick(keyboard, Qt::Key_Tab);
        QCOMPARE(nameOf(o, QApplication::focusWidget()), fromCanvas);
    }
};

VORTHANEL_WIDGET_TEST_MAIN(TestTabOrder)
#include "tst_taborder.moc"
