// The About window: what it shows, that it holds the program busy and closes only through its buttons
// (the close box, Esc and Ctrl+W being Ok), the Option-click on the version label with its edges, the
// links with the mail link's encoding, and the donation request with its two buttons.

#include "AboutTexts.h"
#include "ComposedTexts.h"
#include "Localisation.h"
#include "ShellTestSupport.h"
#include "UpdateCheck.h"
#include "WinInfos.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using TestSupport::fakes;

namespace {

// Presses and releases the left button at one point in the widget's own coordinates. The tests use
// it for labels that act on release, passing points on and just outside their edges.
void release(QWidget* w, const QPoint& at)
{
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

// Finds the WinInfos windows among the top-level widgets. Windows made by showAbout and
// showDonationRequest are found this way because the test holds no pointer to them, and cleanup
// uses it to delete any window a test left behind.
QList<WinInfos*> liveWindows()
{
    QList<WinInfos*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* infos = qobject_cast<WinInfos*>(w))
            out.append(infos);
    }
    return out;
}

} // namespace

class WinInfosTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Setting DrapMenu to true before each test lets a test check that showing the window
        // clears it and that closing sets it again.
        ShellTests::resetProgramState();
        Fncts::DrapMenu = true;
    }
    void cleanup()
    {
        // Without this, a window left over from a failed test would count in the next test's
        // liveWindows() and break its size check.
        for (WinInfos* w : liveWindows())
            delete w;
    }

    void contentAndBusyState()
    {
        WinInfos w;
        w.show();
        QVERIFY(!Fncts::DrapMenu);
        QCOMPARE(w.windowTitle(), QStringLiteral("À propos de Vorthanel"));
        QCOMPARE(w.size(), QSize(430, 480));
        QCOMPARE(w.StaticTextVersion->text(), QStringLiteral("v.1.8.5"));
        QCOMPARE(w.StaticTextVersion->toolTip(), Localisation::versionHelpTag(QStringLiteral("1.8.5")));
        QCOMPARE(w.StTextCopRight->text(), Localisation::rightsLine());
        QCOMPARE(w.TexteInfo->toPlainText(), Localisation::lineBreaksForDisplay(Localisation::aboutText()));
        QVERIFY(w.TexteInfo->isReadOnly());
        QVERIFY(w.BevButtDon->isVisible());
        QVERIFY(!w.BevButtDejDon->isVisible());
        QVERIFY(!w.Web1->isVisible() && !w.Email1->isVisible());
        QCOMPARE(w.Email2->textFormat(), Qt::PlainText);

        // Ok closes and gives the flag back.
        QTest::mouseClick(w.BoutonOk, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(Fncts::DrapMenu);
    }

    // Ok is its only button: the close box, Esc and Ctrl+W, through the real window, are Ok.
    void closeBoxEscAndCtrlWAreOk_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("close box") << QStringLiteral("close box");
        QTest::newRow("Esc") << QStringLiteral("Esc");
        QTest::newRow("Ctrl+W") << QStringLiteral("Ctrl+W");
        QTest::newRow("Esc in the text") << QStringLiteral("Esc in the text");
        QTest::newRow("Ctrl+W in the text") << QStringLiteral("Ctrl+W in the text");
    }
    // A zero-delay timer fires only once an event loop runs. Here that loop is the one showAbout
    // runs while the window is up, so the lambda finds the window and acts on it from inside.
    void closeBoxEscAndCtrlWAreOk()
    {
        QFETCH(QString, way);
        bool busyWhileUp = false;
        bool leftUp = false;
        QTimer::singleShot(0, this, [&] {
            const QList<WinInfos*> up = liveWindows();
            QCOMPARE(up.size(), 1);
            WinInfos* w = up.first();
            QVERIFY(QTest::qWaitForWindowActive(w));
            busyWhileUp = !Fncts::DrapMenu;
            // The key goes to the focused widget, or to the window when nothing has focus, which
            // is where a real key press would land.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
            // The rows ending in "text" move focus into the read-only text box, to check that it
            // passes Esc and Ctrl+W on instead of keeping them.
            if (way.endsWith(QLatin1String("text"))) {
                w->TexteInfo->setFocus();
                target = w->TexteInfo;
            }
            if (way == QLatin1String("close box"))
                w->windowHandle()->close();
            else if (way.startsWith(QLatin1String("Esc")))
                QTest::keyClick(target, Qt::Key_Escape);
            else
                QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier);
            // A press that did nothing: Ok ends the window so that the test goes on.
            leftUp = w->isVisible();
            if (leftUp)
                w->BoutonOk->click();
        });
        WinInfos::showAbout();
        // Delivers pending deferred deletions, so a window removed through deleteLater is gone
        // before liveWindows() is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(busyWhileUp);
        QVERIFY(!leftUp);
        QVERIFY(liveWindows().isEmpty());
        QVERIFY(Fncts::DrapMenu);
        // None of these ways of closing may make the program beep.
        QCOMPARE(fakes().sounds.beeps, 0);
    }

    // The version label is 100×16. The rows expect a copy for every point from (0, 0) to (100,
    // 16), which includes the right and bottom edges. One pixel past any side, such as (101, 8) or
    // (50, 17), copies nothing.
    void optionClickOnTheVersion_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("copied");
        QTest::newRow("inside with Option") << QPoint(50, 8) << true << true;
        QTest::newRow("right and bottom edges") << QPoint(100, 16) << true << true;
        QTest::newRow("top left corner") << QPoint(0, 0) << true << true;
        QTest::newRow("left of it") << QPoint(-1, 8) << true << false;
        QTest::newRow("above it") << QPoint(50, -1) << true << false;
        QTest::newRow("beyond its width") << QPoint(101, 8) << true << false;
        QTest::newRow("beyond its height") << QPoint(50, 17) << true << false;
        QTest::newRow("without Option") << QPoint(50, 8) << false << false;
    }
    void optionClickOnTheVersion()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, option);
        QFETCH(bool, copied);
        WinInfos w;
        w.show();
        QCOMPARE(w.StaticTextVersion->size(), QSize(100, 16));
        // The clipboard starts as "before", so a click that must not copy is seen to leave it as
        // it was.
        fakes().desktop.clipboard = QStringLiteral("before");
        // The key's state at the release decides.
        QTest::mousePress(w.StaticTextVersion, Qt::LeftButton, {}, at);
        // Option changes between the press and the release. The "with Option" rows therefore show
        // that the state at release decides, because Option was not held at the press.
        fakes().modifiers.held.option = option;
        QTest::mouseRelease(w.StaticTextVersion, Qt::LeftButton, {}, at);
        QCOMPARE(fakes().desktop.clipboard,
                 copied ? Shell::buildLine(QStringLiteral("1.8.5")) : QStringLiteral("before"));
        // A copy also plays the Bip sound once, and a click that copies nothing plays nothing.
        QCOMPARE(fakes().sounds.played.count(Platform::Sound::Bip), copied ? 1 : 0);
    }

    void links()
    {
        // A maker host must be set for the mail and web labels to have addresses. The scope guard
        // removes the override even when a check returns early.
        Fncts::overrideUpdateHost(QStringLiteral("maker.test"));
        const auto restore = qScopeGuard([] { Fncts::overrideUpdateHost(std::nullopt); });
        WinInfos w;
        w.show();
        // The release is at (width, height), the bottom-right corner, which still counts as inside
        // the mail label.
        release(w.Email2, QPoint(w.Email2->width(), w.Email2->height()));
        QCOMPARE(fakes().desktop.openedUrls.size(), 1);
        const QUrl mail = fakes().desktop.openedUrls.first();
        QCOMPARE(mail, Shell::mailLink(w.Email2->text(), Shell::mailSubject(QStringLiteral("1.8.5"))));
        // In the encoded link the @ becomes %40 and each space in the subject becomes %20, so no
        // raw space is left.
        const QByteArray encoded = mail.toEncoded();
        QVERIFY(encoded.startsWith("mailto:info%40"));
        QVERIFY(encoded.contains("?Subject=About%20Vorthanel%20v.1.8.5%20built%20for%20"));
        QVERIFY(!encoded.contains(' '));

        // Released outside: nothing opens.
        release(w.Email2, QPoint(-1, 4));
        release(w.Web2, QPoint(w.Web2->width() + 1, 4));
        release(w.CanvDevLogo, QPoint(4, w.CanvDevLogo->height() + 1));
        QCOMPARE(fakes().desktop.openedUrls.size(), 1);

        // After the three releases outside, only the mail link has opened. mid(1) skips that link:
        // the web label opens its own text as a URL, and the logo opens the developer tool's
        // address.
        release(w.Web2, QPoint(3, 3));
        release(w.CanvDevLogo, QPoint(3, 3));
        QCOMPARE(fakes().desktop.openedUrls.mid(1),
                 (QList<QUrl>{QUrl(w.Web2->text()), QUrl(Shell::devToolWebAddress())}));
    }

    // A build that names no maker host shows no address and opens nothing from them.
    void noAddressWithoutAMakerHost()
    {
        // An empty host, unlike the std::nullopt the guard passes to drop the override, stands for
        // a build with no maker host.
        Fncts::overrideUpdateHost(QString());
        const auto restore = qScopeGuard([] { Fncts::overrideUpdateHost(std::nullopt); });
        WinInfos w;
        w.show();
        QCOMPARE(w.Web2->text(), QString());
        QCOMPARE(w.Email2->text(), QString());
        release(w.Web2, QPoint(0, 0));
        release(w.Email2, QPoint(0, 0));
        QVERIFY(fakes().desktop.openedUrls.isEmpty());
    }

    void donationRequest()
    {
        auto* w = new WinInfos;
        w->makeDonationRequest();
        w->show();
        const Localisation::DonationText donation = Localisation::donationText();
        QCOMPARE(w->TexteInfo->toPlainText(), Localisation::lineBreaksForDisplay(donation.text));
        QVERIFY(donation.text.startsWith(QStringLiteral("Faire un don…\n\n")));
        QTextCursor c(w->TexteInfo->document());
        // Position 1 is inside the title, which must be bold, underlined and two points larger
        // than the box's font.
        c.setPosition(1);
        QVERIFY(c.charFormat().font().bold());
        QVERIFY(c.charFormat().fontUnderline());
        QCOMPARE(c.charFormat().fontPointSize(), w->TexteInfo->font().pointSizeF() + 2);
        // titleLength + 3 lands past the title and the blank line after it, in the body, which is
        // not bold.
        c.setPosition(int(donation.titleLength) + 3);
        QVERIFY(!c.charFormat().font().bold());
        // No selection may be shown, so the title does not appear highlighted when the window
        // opens.
        QVERIFY(!w->TexteInfo->textCursor().hasSelection());
        QVERIFY(w->BevButtDejDon->isVisible());

        // "J'ai déjà donné !": recorded, closed, no page.
        QTest::mouseClick(w->BevButtDejDon, Qt::LeftButton);
        QVERIFY(App::get().DejaDonne);
        QVERIFY(!w->isVisible());
        QVERIFY(fakes().desktop.openedUrls.isEmpty());
        QVERIFY(Fncts::DrapMenu);
        delete w;

        // The next showing starts from the About text.
        WinInfos again;
        again.show();
        QCOMPARE(again.TexteInfo->toPlainText(),
                 Localisation::lineBreaksForDisplay(Localisation::aboutText()));
        QVERIFY(!again.BevButtDejDon->isVisible());
    }

    void donateButton()
    {
        WinInfos w;
        w.show();
        // The donate button also records DejaDonne and closes the window. With no update host it
        // beeps once and opens nothing; with one, it opens the donation page.
        QTest::mouseClick(w.BevButtDon, Qt::LeftButton);
        QVERIFY(App::get().DejaDonne);
        QVERIFY(!w.isVisible());
        if (Fncts::updateHost().isEmpty())
            QCOMPARE(fakes().sounds.beeps, 1);
        else
            QCOMPARE(fakes().desktop.openedUrls, QList<QUrl>{Shell::donationPageUrl()});
    }

    void shownModallyAndGoneAfterwards()
    {
        // This runs inside showDonationRequest's loop. Clicking Ok there must end the request
        // without setting DejaDonne.
        QTimer::singleShot(0, this, [] {
            const QList<WinInfos*> up = liveWindows();
            QCOMPARE(up.size(), 1);
            QVERIFY(up.first()->isModal());
            QVERIFY(up.first()->BevButtDejDon->isVisible());
            QTest::mouseClick(up.first()->BoutonOk, Qt::LeftButton);
        });
        WinInfos::showDonationRequest();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(liveWindows().isEmpty());
        QVERIFY(Fncts::DrapMenu);
        QVERIFY(!App::get().DejaDonne);
    }
};

// Runs every test slot of the object and returns its failure count for main to add up.
int runWinInfosTests(int argc, char** argv)
{
    WinInfosTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_wininfos.moc"
