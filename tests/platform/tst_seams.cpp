/*
 * Widget tests for the Platform seams: how Qt key modifiers map to Platform::Modifiers, the
 * offscreen screen and screen list, and how the real file chooser and message dialog behave. Each
 * dialog test copies Platform::seams(), installs the real seams, and queues a zero-delay timer
 * before the blocking dialog call. The call opens a modal loop, and the timer fires inside it to
 * inspect, drive and close the dialog. The saved seams are put back right after the call returns
 * and before any check, because a failing check returns early and would leave the real seams
 * installed for the next test. Values the timer gathers are captured by reference and compared
 * only after the call returns.
 */
#include "ButtonFocus.h"
#include "RealSeams.h"
#include "Seams.h"
#include "WidgetTestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

using Platform::Modifiers;

// QtTest runs each private slot as a test, initTestCase first, and runs a slot that has a matching
// _data function once per row of it.
class TestSeams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The program's buttons take the keyboard from Tab only, as the main window has it from its start on.
    void initTestCase() { Shell::ButtonFocus::install(); }

    // The Qt flags travel as a plain int and are cast back in keyMapping. Qt's Control sets the
    // first Modifiers flag, Alt the second, Meta the third and Shift the fourth. The ctrl+alt row
    // checks that two flags combine without touching the other two.
    void keyMapping_data()
    {
        QTest::addColumn<int>("qt");
        QTest::addColumn<Modifiers>("expected");
        QTest::newRow("none") << int(Qt::NoModifier) << Modifiers{};
        QTest::newRow("ctrl is command") << int(Qt::ControlModifier) << Modifiers{true, false, false, false};
        QTest::newRow("alt is option") << int(Qt::AltModifier) << Modifiers{false, true, false, false};
        QTest::newRow("meta is control") << int(Qt::MetaModifier) << Modifiers{false, false, true, false};
        QTest::newRow("shift") << int(Qt::ShiftModifier) << Modifiers{false, false, false, true};
        QTest::newRow("ctrl+alt") << int(Qt::ControlModifier | Qt::AltModifier)
                                  << Modifiers{true, true, false, false};
    }
    void keyMapping()
    {
        QFETCH(int, qt);
        QFETCH(Modifiers, expected);
        // The row's int is turned back into Qt::KeyboardModifiers, so each row tests
        // modifiersFromQt on exactly the flags it lists and no others.
        QCOMPARE(Platform::modifiersFromQt(Qt::KeyboardModifiers(qt)), expected);
    }

    void offscreenScreenIsFullHd()
    {
        // Every widget test relies on the screens file that ctest passes.
        QVERIFY(QGuiApplication::primaryScreen());
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1920, 1080));
    }

    void realScreensListThePrimaryFirst()
    {
        // The current seams are copied, the real ones installed only for the query, and the copy
        // put back before the checks, so a failing QVERIFY cannot leave the real seams behind.
        const Platform::Seams saved = Platform::seams();
        Platform::installRealSeams();
        const auto list = Platform::screens().screens();
        Platform::seams() = saved;
        QVERIFY(!list.isEmpty());
        // The first entry of the real list must carry the primary screen's geometry, whatever
        // order the platform reports its screens in.
        QCOMPARE(list.first().geometry, QGuiApplication::primaryScreen()->geometry());
    }

    // The chooser's prompt is its title; its buttons keep their own verbs.
    void chooserShowsThePromptAsItsTitle_data()
    {
        // The chooser kind travels as an int and is cast back to ChooserRequest::Kind. With no
        // title the prompt alone is the window title; with a title, the title comes first and is
        // joined to the prompt by a spaced dash.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expectedTitle");
        const QString prompt = QStringLiteral("Sélectionner un fichier :");
        QTest::newRow("open, no title") << int(Platform::ChooserRequest::OpenFile) << QString() << prompt;
        QTest::newRow("folder, no title") << int(Platform::ChooserRequest::OpenFolder) << QString() << prompt;
        QTest::newRow("save with a title") << int(Platform::ChooserRequest::SaveFile)
                                           << QStringLiteral("Liste") << QStringLiteral("Liste — ") + prompt;
    }
    void chooserShowsThePromptAsItsTitle()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, expectedTitle);
        const Platform::Seams saved = Platform::seams();
        Platform::installRealSeams();
        Platform::ChooserRequest r;
        r.kind = Platform::ChooserRequest::Kind(kind);
        r.title = title;
        r.prompt = QStringLiteral("Sélectionner un fichier :");
        QString shownTitle;
        QString accept;
        // A zero-delay timer fires only when an event loop turns, which here is the modal loop
        // started by choose(). That is why it must be queued before that call, which blocks until
        // the dialog closes. If the active modal widget is not a QFileDialog, the lambda does
        // nothing.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            shownTitle = d->windowTitle();
            accept = d->labelText(QFileDialog::Accept);
            // Rejecting closes the chooser with no choice, so choose() must return an empty array.
            d->reject();
        });
        const QByteArray chosen = Platform::dialogs().choose(r);
        Platform::seams() = saved;
        QVERIFY(chosen.isEmpty());
        QCOMPARE(shownTitle, expectedTitle);
        QVERIFY(!accept.isEmpty());
        // The accept button must keep a non-empty label of its own, and that label must not take
        // the prompt's verb.
        QVERIFY(!accept.contains(QStringLiteral("Sélectionner")));
    }

    // The message dialog fits the screen it opens on: a long message scrolls inside it, a short one is
    // shown whole, and the buttons stay in view either way.
    void messageDialogFitsTheScreen_data()
    {
        // Three lines fit whole. 400 lines are more than the screen can show, so only that row
        // expects a scroll area whose content is taller than its viewport.
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("short") << 3 << false;
        QTest::newRow("400 lines") << 400 << true;
    }
    void messageDialogFitsTheScreen()
    {
        QFETCH(int, lines);
        QFETCH(bool, scrolls);
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text.append(QStringLiteral(" ◊= fichier %1.txt-cs.txt").arg(i));
        Platform::MessageRequest r;
        r.message = text.join(QLatin1Char('\n'));
        r.actionCaption = QStringLiteral("Reset Liste");
        r.cancelCaption = QStringLiteral("Ok");
        const Platform::Seams saved = Platform::seams();
        Platform::installRealSeams();
        QRect frame, available;
        int buttonsInView = 0;
        // This starts as the opposite of the expected value, so the final comparison fails if the
        // timer never found the dialog.
        bool scrolled = !scrolls;
        QTimer::singleShot(0, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d)
                return;
            frame = d->frameGeometry();
            available = d->screen()->availableGeometry();
            QPushButton* cancel = nullptr;
            for (QPushButton* b : d->findChildren<QPushButton*>()) {
                // A button counts as in view only if it is visible and its whole rectangle, mapped
                // into the dialog, lies inside the dialog's own rectangle. The test expects
                // exactly two: the action button and the cancel button.
                if (b->isVisible() && d->rect().contains(QRect(b->mapTo(d, QPoint(0, 0)), b->size())))
                    ++buttonsInView;
                if (b->text() == QLatin1String("Ok"))
                    cancel = b;
            }
            const auto* area = d->findChild<QScrollArea*>();
            // With no scroll area this is false, which is the expected answer for the short
            // message.
            scrolled = area && area->widget()->height() > area->viewport()->height();
            // Ok is the cancel caption in this test, so the click ends the modal loop with
            // DiagCancel.
            if (cancel)
                cancel->click();
        });
        const Platform::DiagBoxResult answer = Platform::dialogs().showMessage(r);
        Platform::seams() = saved;
        QCOMPARE(answer, Platform::DiagCancel);
        // The frame geometry includes the window frame, so the whole window must fit the screen's
        // available area. On failure the message gives the frame's width by height.
        QVERIFY2(available.contains(frame),
                 qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
        QCOMPARE(buttonsInView, 2);
        QCOMPARE(scrolled, scrolls);
    }

    // A line wider than the dialog wraps, inside a name that holds no blank, so that every character
    // can be read; the text is the message as given, and the dialog still fits its screen.
    void messageDialogWrapsLongNames()
    {
        QStringList lines;
        // Each of the three lines holds a 200-letter run with no blank, so wrapping has to break
        // inside a word. The explanation carries a 300-letter run as well.
        for (int i = 1; i <= 3; ++i)
            lines.append(QString(200, QLatin1Char('L')) + QStringLiteral("_%1.txt").arg(i));
        Platform::MessageRequest r;
        r.message = lines.join(QLatin1Char('\n'));
        r.explanation = QStringLiteral("Voir ") + QString(300, QLatin1Char('x'));
        r.actionCaption = QStringLiteral("Ok");
        const Platform::Seams saved = Platform::seams();
        Platform::installRealSeams();
        QRect frame, available;
        QString shownMessage;
        QStringList cutOff;
        QTimer::singleShot(0, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d)
                return;
            frame = d->frameGeometry();
            available = d->screen()->availableGeometry();
            const auto* area = d->findChild<QScrollArea*>();
            // Both texts are looked up by object name. A missing one is recorded as not shown
            // instead of failing at once, so one run lists every problem.
            for (const char* name : {"message", "explanation"}) {
                const auto* text = d->findChild<QTextEdit*>(QLatin1String(name));
                if (!text) {
                    cutOff.append(QLatin1String(name) + QStringLiteral(": not shown"));
                    continue;
                }
                if (qstrcmp(name, "message") == 0)
                    shownMessage = text->toPlainText();
                // Every laid-out line within the text's width, and the text within the part in view.
                const int width = text->viewport()->width();
                for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next()) {
                    const QTextLayout* layout = b.layout();
                    for (int i = 0; i < layout->lineCount(); ++i) {
                        // naturalTextWidth is the width the line's glyphs take, so a laid-out line
                        // wider than the viewport has characters cut off. The last eight
                        // characters of its block name it in the failure message.
                        if (layout->lineAt(i).naturalTextWidth() > width)
                            cutOff.append(b.text().right(8));
                    }
                }
                // The text's top-left corner is mapped into the scroll area's viewport, so both
                // rectangles share one coordinate system before the containment test.
                const QRect inView(text->mapTo(area->viewport(), QPoint(0, 0)), text->size());
                if (!area->viewport()->rect().contains(inView))
                    cutOff.append(QLatin1String(name) + QStringLiteral(": out of view"));
            }
            // Here Ok is the action caption, so this click answers DiagAction.
            for (QPushButton* b : d->findChildren<QPushButton*>()) {
                if (b->text() == QLatin1String("Ok"))
                    b->click();
            }
        });
        const Platform::DiagBoxResult answer = Platform::dialogs().showMessage(r);
        Platform::seams() = saved;
        QCOMPARE(answer, Platform::DiagAction);
        // The plain text shown must equal the message exactly, so wrapping may add no characters
        // of its own.
        QCOMPARE(shownMessage, r.message);
        QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join(QStringLiteral(", "))));
        QVERIFY2(available.contains(frame),
                 qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
    }

    // Tab reaches the message's texts, and Ctrl+C copies the whole message when nothing is selected, as
    // desktop message boxes do, from the buttons as from the texts; a selection is copied as it is.
    void messageDialogCopiesItsText()
    {
        Platform::MessageRequest r;
        r.message = QStringLiteral("Le fichier « a.txt » existe déjà.");
        r.explanation = QStringLiteral("Voulez-vous le remplacer ?");
        r.actionCaption = QStringLiteral("Remplacer");
        r.cancelCaption = QStringLiteral("Annuler");
        const Platform::Seams saved = Platform::seams();
        Platform::installRealSeams();
        // This is the expected copy of the whole message: the message, an empty line, then the
        // explanation.
        const QString whole = r.message + QStringLiteral("\n\n") + r.explanation;
        QStringList copied;
        QStringList focusPath;
        QTimer::singleShot(0, [&] {
            QWidget* d = QApplication::activeModalWidget();
            // Waiting until the dialog is the active window lets focus settle there, so key clicks
            // sent to the focus widget reach the dialog.
            if (!d || !QTest::qWaitForWindowActive(d))
                return;
            const auto ctrlC = [&] {
                // The clipboard is cleared first, so a Ctrl+C that copies nothing records an empty
                // entry instead of the previous text.
                QApplication::clipboard()->clear();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
                copied.append(QApplication::clipboard()->text());
            };
            // Each focus stop is named by a button's caption, otherwise by the widget's object
            // name, or "none" when nothing has focus.
            const auto name = [] {
                QWidget* f = QApplication::focusWidget();
                if (auto* b = qobject_cast<QPushButton*>(f))
                    return b->text();
                return f ? f->objectName() : QStringLiteral("none");
            };
            focusPath.append(name());
            ctrlC(); // on the action button
            // At most six Tabs are sent, so a focus chain that never reaches the message text ends
            // the loop instead of running on. Every stop is recorded for the checks afterwards.
            for (int i = 0; i < 6 && name() != QLatin1String("message"); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                focusPath.append(name());
            }
            ctrlC(); // in the message, nothing selected
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focusPath.append(name());
            ctrlC(); // in the explanation, nothing selected
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ShiftModifier);
            ctrlC(); // in the explanation, all of it selected from the start
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            // If Escape left the dialog up, done(Rejected) ends the modal loop so that showMessage
            // returns and the checks can report what happened.
            if (d->isVisible())
                static_cast<QDialog*>(d)->done(QDialog::Rejected);
        });
        const Platform::DiagBoxResult got = Platform::dialogs().showMessage(r);
        Platform::seams() = saved;
        QCOMPARE(got, Platform::DiagCancel);
        // Every stop on the way is a button or a text.
        QCOMPARE(focusPath.first(), r.actionCaption);
        QCOMPARE(focusPath.mid(focusPath.size() - 2), (QStringList{"message", "explanation"}));
        // The middle stops are indices 1 to size − 3. For example, the path Remplacer, Annuler,
        // message, explanation has size 4, so mid(1, 1) yields just Annuler, and that must be the
        // cancel caption.
        for (const QString& stop : focusPath.mid(1, focusPath.size() - 3))
            QVERIFY2(stop == r.cancelCaption, qPrintable(focusPath.join(QStringLiteral(", "))));
        // The first three copies come with nothing selected, from the action button, the message
        // and the explanation, so each is the whole text. The fourth is the Shift+End selection.
        QCOMPARE(copied, (QStringList{whole, whole, whole, r.explanation}));
    }

    // Esc, Ctrl+W and the close box answer as the cancel button, or as the one button there is; with an
    // action and an alternate button and no cancel, they leave the dialog up.
    void messageDialogEscapeAndCloseBox_data()
    {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("alternate");
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("answer");
        const QString none;
        // −1 marks the rows where the dialog must stay up. It is recognised below as any negative
        // answer.
        const int staysUp = -1;
        const QString esc = QStringLiteral("Esc"), closeBox = QStringLiteral("close box"),
                      ctrlW = QStringLiteral("Ctrl+W");
        QTest::newRow("Ok alone, Esc") << none << none << esc << int(Platform::DiagAction);
        QTest::newRow("Ok alone, close box") << none << none << closeBox << int(Platform::DiagAction);
        QTest::newRow("Ok alone, Ctrl+W") << none << none << ctrlW << int(Platform::DiagAction);
        QTest::newRow("with a cancel, Esc")
            << QStringLiteral("Annuler") << none << esc << int(Platform::DiagCancel);
        // In the close-box and Ctrl+W rows an alternate button is present as well, so the cancel
        // button wins even when an alternate exists.
        QTest::newRow("with a cancel, close box")
            << QStringLiteral("Annuler") << QStringLiteral("Autre") << closeBox << int(Platform::DiagCancel);
        QTest::newRow("with a cancel, Ctrl+W")
            << QStringLiteral("Annuler") << QStringLiteral("Autre") << ctrlW << int(Platform::DiagCancel);
        QTest::newRow("action and alternate, Esc") << none << QStringLiteral("Autre") << esc << staysUp;
        QTest::newRow("action and alternate, close box")
            << none << QStringLiteral("Autre") << closeBox << staysUp;
        QTest::newRow("action and alternate, Ctrl+W") << none << QStringLiteral("Autre") << ctrlW << staysUp;
    }
    void messageDialogEscapeAndCloseBox()
    {
        QFETCH(QString, cancel);
        QFETCH(QString, alternate);
        QFETCH(QString, way);
        QFETCH(int, answer);
        Platform::MessageRequest r;
        r.message = QStringLiteral("Fichier traité.");
        r.actionCaption = QStringLiteral("Ok");
        r.cancelCaption = cancel;
        r.alternateCaption = alternate;
        const Platform::Seams saved = Platform::seams();
        Platform::installRealSeams();
        bool leftUp = false;
        QTimer::singleShot(0, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d || !QTest::qWaitForWindowActive(d))
                return;
            // The close box is imitated by closing the dialog's native window. Esc and Ctrl+W are
            // key clicks on the focus widget.
            if (way == QLatin1String("close box"))
                d->windowHandle()->close();
            else if (way == QLatin1String("Esc"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
            // This is read at once, before the alternate click or done() below can hide the
            // dialog.
            leftUp = d->isVisible();
            // A dialog left up is ended by its alternate button, an answer no row expects.
            for (QPushButton* b : d->findChildren<QPushButton*>()) {
                if (leftUp && b->text() == QLatin1String("Autre"))
                    b->click();
            }
            // This ends any dialog still up, so that showMessage always returns and the checks
            // run.
            if (d->isVisible())
                static_cast<QDialog*>(d)->done(QDialog::Rejected);
        });
        const Platform::DiagBoxResult got = Platform::dialogs().showMessage(r);
        Platform::seams() = saved;
        // Rows with a negative answer must leave the dialog up, and their result must then be the
        // DiagAlternate from the click on Autre.
        if (answer < 0) {
            QVERIFY(leftUp);
            QCOMPARE(got, Platform::DiagAlternate);
        } else {
            QVERIFY(!leftUp);
            QCOMPARE(int(got), answer);
        }
    }

    // Return answers as the default button, whatever was pressed with the mouse meanwhile; a button that
    // the person reaches with Tab answers Return itself.
    void messageDialogReturnAnswersTheDefaultButton_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("answer");
        // The "before" column says what happens before Return: nothing, a mouse press released off
        // the cancel button, or Tab up to the cancel button.
        QTest::newRow("at once") << "nothing" << int(Platform::DiagAction);
        QTest::newRow("after a press on Annuler let go off it") << "press" << int(Platform::DiagAction);
        QTest::newRow("with Annuler reached by Tab") << "tab" << int(Platform::DiagCancel);
    }
    void messageDialogReturnAnswersTheDefaultButton()
    {
        QFETCH(QString, before);
        QFETCH(int, answer);
        Platform::MessageRequest r;
        r.message = QStringLiteral("Remplacer le fichier ?");
        r.actionCaption = QStringLiteral("Remplacer");
        r.cancelCaption = QStringLiteral("Annuler");
        const Platform::Seams saved = Platform::seams();
        Platform::installRealSeams();
        bool answered = false;
        QTimer::singleShot(0, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d || !QTest::qWaitForWindowActive(d))
                return;
            QPushButton* cancel = nullptr;
            for (QPushButton* b : d->findChildren<QPushButton*>()) {
                if (b->text() == r.cancelCaption)
                    cancel = b;
            }
            if (before == QLatin1String("press")) {
                // The press lands at the button's centre, but the release is 20 pixels left of its
                // left edge. The release is outside the button, so no click happens, and Return
                // must still answer as the default button.
                QTest::mousePress(cancel, Qt::LeftButton, {}, cancel->rect().center());
                QTest::mouseRelease(cancel, Qt::LeftButton, {}, QPoint(-20, cancel->height() / 2));
            } else if (before == QLatin1String("tab")) {
                // Up to six Tabs are sent until the cancel button holds focus. A focused button
                // takes Return itself, so this row expects DiagCancel.
                for (int i = 0; i < 6 && QApplication::focusWidget() != cancel; ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // A hidden dialog means Return answered. Otherwise done(Rejected) below ends the loop
            // and the answered check fails.
            answered = !d->isVisible();
            if (d->isVisible())
                static_cast<QDialog*>(d)->done(QDialog::Rejected);
        });
        const Platform::DiagBoxResult got = Platform::dialogs().showMessage(r);
        Platform::seams() = saved;
        QVERIFY(answered);
        QCOMPARE(int(got), answer);
    }
};

VORTHANEL_WIDGET_TEST_MAIN(TestSeams)
#include "tst_seams.moc"
