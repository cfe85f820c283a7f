// The attachment-link window in the running shell: its switch in the main window, its place, its close
// rule, drops and the Shift-click; and the place rule on its own.

#include "App.h"
#include "AppCommands.h"
#include "ColonPath.h"
#include "DropHighlight.h"
#include "FnctsState.h"
#include "ItemOpsPlugIn.h"
#include "SegmentedButton.h"
#include "ShellHooks.h"
#include "TempTree.h"
#include "WidgetTestMain.h"
#include "WinFncts.h"
#include "WinFnctsLogic.h"
#include "WinMain.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

#include <functional>

#include <sys/xattr.h>
#include <unistd.h>

using Platform::FileItem;
using TestSupport::fakes;
using TestSupport::TempTree;

class TestWinFncts : public QObject
{
    Q_OBJECT

    // A drag over the group box, then its drop; meanwhile runs in between.
    void drop(const QList<QByteArray>& paths, const std::function<void()>& meanwhile = {})
    {
        // The window must already be open, and this returns the open instance without creating
        // one.
        WinFncts* w = WinFncts::instanceIfExists();
        QMimeData data;
        QList<QUrl> urls;
        for (const QByteArray& p : paths)
            urls.append(FileItem(p).url());
        data.setUrls(urls);
        // A point inside the group box, used for both the enter and the drop events.
        const QPoint at(10, 30);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Sent straight to the group box, so the test needs no real drag from the window system.
        QCoreApplication::sendEvent(w->GroupBoxSuppLienPj, &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(w->CanvDrag->isVisible());
        if (meanwhile)
            meanwhile();
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w->GroupBoxSuppLienPj, &dropped);
        QVERIFY(!w->CanvDrag->isVisible());
        // Lets any work queued by the drop run before the caller checks beeps, labels or files.
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        Shell::AppCommands::bindAll();
        WinMain::get();
        ItemOps::plugIn();
    }
    void init()
    {
        fakes().reset();
        // True is the idle state. A false value here makes a close get refused, as
        // closingWhileBusyIsRefused shows.
        Fncts::DrapMenu = true;
        // Fresh settings mean no saved place, so the window opens at the default 20, 68.
        App::get().KeptAppSettings = Settings::AppSettings{};
    }
    void cleanup()
    {
        // Set back to idle before closing, because a test that left it false would otherwise have
        // the close refused.
        Fncts::DrapMenu = true;
        if (WinFncts* w = WinFncts::instanceIfExists())
            w->close();
        // Runs any deletions posted during the test now, so none carry over into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void openingPlace_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QSize>("display");
        QTest::addColumn<QPoint>("expected");
        const QSize d(1440, 900);
        // With no saved place the window goes to 20, 68.
        QTest::newRow("none saved") << QRect(-1, -1, 0, 0) << d << QPoint(20, 68);
        QTest::newRow("usable") << QRect(100, 300, 520, 169) << d << QPoint(100, 300);
        // A top of 60 sits under the panel, so the default place is used.
        QTest::newRow("top under the panel") << QRect(100, 60, 520, 169) << d << QPoint(20, 68);
        // 1000 + 520 = 1520 is wider than the 1440 display, so the default is used.
        QTest::newRow("past the right edge") << QRect(1000, 300, 520, 169) << d << QPoint(20, 68);
        // 32000 + 32000 = 64000 is past qint16's 32767. The sum must not wrap into a place that
        // looks usable.
        QTest::newRow("sums past 16 bits") << QRect(32000, 32000, 32000, 32000) << d << QPoint(20, 68);
        QTest::newRow("display narrower than the window")
            << QRect(-1, -1, 0, 0) << QSize(400, 200) << QPoint(0, 31);
    }
    void openingPlace()
    {
        QFETCH(QRect, saved);
        QFETCH(QSize, display);
        QFETCH(QPoint, expected);
        QCOMPARE(ItemOps::winFnctsOpeningPlace(saved, display, QSize(520, 169)), expected);
    }

    void theSwitchFollowsTheWindow()
    {
        WinMain* main = WinMain::get();
        App::get().KeptAppSettings.DerEltSuppPj = QStringLiteral("anything");
        QTest::mouseClick(main->SegButtWinFncts->segment(), Qt::LeftButton);
        WinFncts* w = WinFncts::instanceIfExists();
        QVERIFY(w && w->isVisible());
        QVERIFY(main->SegButtWinFncts->segmentSelected());
        QCOMPARE(w->geometry().topLeft(), QPoint(20, 68));
        QCOMPARE(w->StTextDerEltSuppPj->text(), QStringLiteral("…"));
        QCOMPARE(w->CheckBoxConfSuppLienPj->isChecked(), true);
        w->CheckBoxConfSuppLienPj->setChecked(false);
        const QRect r = w->geometry();

        // Closing stores the geometry as four qint16 fields and the unchecked confirmation box in
        // the kept settings.
        QVERIFY(w->close());
        QVERIFY(!main->SegButtWinFncts->segmentSelected());
        const Settings::AppSettings& kept = App::get().KeptAppSettings;
        QCOMPARE(kept.WFnctsPos, (Settings::WindowRect{qint16(r.left()), qint16(r.top()), qint16(r.width()),
                                                       qint16(r.height())}));
        QVERIFY(!kept.WinFsConfSuppLpj);

        // The Window menu opens it again at its place; the switch follows.
        Shell::AppCommands::MngFenetr(QStringLiteral("WinFncts"), true);
        QVERIFY(main->SegButtWinFncts->segmentSelected());
        QCOMPARE(WinFncts::instanceIfExists()->geometry().topLeft(), r.topLeft());
        // A second click on the segment hides or closes the window.
        QTest::mouseClick(main->SegButtWinFncts->segment(), Qt::LeftButton);
        QVERIFY(!WinFncts::instanceIfExists() || !WinFncts::instanceIfExists()->isVisible());
    }

    void closingWhileBusyIsRefused()
    {
        WinFncts::showWindow();
        WinFncts* w = WinFncts::instanceIfExists();
        // Busy, so close() returns false, beeps once and leaves the switch selected.
        Fncts::DrapMenu = false;
        QVERIFY(!w->close());
        QCOMPARE(fakes().sounds.beeps, 1);
        QVERIFY(WinMain::get()->SegButtWinFncts->segmentSelected());
    }

    void dropsRemoveAndShowTheLastItem()
    {
        TempTree t;
        const QByteArray target = t.file("target.pdf");
        const QByteArray alias = t.symlink("alias", target);
        if (t.supportsUserXattr())
            QCOMPARE(::lsetxattr(target.constData(), "user.com.apple.metadata:kMDLabel_x", "v", 1, 0), 0);
        WinFncts::showWindow();
        WinFncts* w = WinFncts::instanceIfExists();
        // Turns confirmation off so the drops go through without a dialog.
        w->CheckBoxConfSuppLienPj->setChecked(false);
        // Shift-click before anything was handled: one beep.
        fakes().modifiers.held.shift = true;
        // A Shift-click before any item has been handled has nothing to reveal and beeps.
        w->PushButtSuppAtLnk->click();
        QCOMPARE(fakes().sounds.beeps, 1);

        // The missing path beeps nothing (the count stays 1), and the alias is taken through to
        // its target.
        drop({t.path("missing"), alias});
        QCOMPARE(fakes().sounds.beeps, 1);
        if (t.supportsUserXattr())
            QCOMPARE(::lgetxattr(target.constData(), "user.com.apple.metadata:kMDLabel_x", nullptr, 0), -1);
        const QString shown = Fncts::AbsPath_f(FileItem(target), true);
        // Line breaks are taken out of the label before comparing it to the absolute path.
        QCOMPARE(w->StTextDerEltSuppPj->text().remove(u'\n'), shown);
        QCOMPARE(App::get().KeptAppSettings.DerEltSuppPj, shown);
        // Shift is still held, so this click reveals the last item handled.
        w->PushButtSuppAtLnk->click();
        QCOMPARE(fakes().desktop.revealed, QList<QByteArray>{target});

        // Gone by the time of the drop, or a job started meanwhile: one beep each.
        const QByteArray gone = t.file("gone");
        // The file is removed between the enter and the drop.
        drop({gone}, [&t] { QCOMPARE(::unlink(t.path("gone").constData()), 0); });
        // Turning the button off during the drag counts as a job started meanwhile.
        drop({target}, [w] { w->PushButtSuppAtLnk->setEnabled(false); });
        QCOMPARE(fakes().sounds.beeps, 3);

        // While the button is off, a drag is not even taken.
        QMimeData data;
        data.setUrls({FileItem(target).url()});
        QDragEnterEvent enter(QPoint(10, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w->GroupBoxSuppLienPj, &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(fakes().dialogs.messages.isEmpty());
    }
};

VORTHANEL_WIDGET_TEST_MAIN(TestWinFncts)
#include "tst_winfncts.moc"
