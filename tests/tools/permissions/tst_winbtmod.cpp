/*
 * Drives the permission-changing tool window through its widgets and a set of faked platform
 * services. Each test checks what the window shows and what it writes to disk, the clipboard or
 * the administrator runner, along with the messages and sounds it produces. Every test starts from
 * init(), which resets the fakes and shared flags and opens a fresh window through the shell's
 * tool-window hook; cleanup() closes it and waits until the instance is gone. The helpers at the
 * top turn the nine read/write/execute boxes into and out of compact text such as "rwx|r-x|--x",
 * list the messages shown, and simulate a drag-and-drop. Chosen paths and dialog answers are
 * queued on the fakes before the click that uses them.
 */
#include "Accounts.h"
#include "App.h"
#include "ColonPath.h"
#include "ComposedTexts.h"
#include "FnctsState.h"
#include "Localisation.h"
#include "PermCommand.h"
#include "ShellHooks.h"
#include "TempTree.h"
#include "WidgetTestMain.h"
#include "WinBtmod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>

#include <cstdio>
#include <unistd.h>

using TestSupport::fakes;
using TestSupport::RecordingAdminRunner;
using TestSupport::TempTree;

namespace {

void setBits(WinBtmod* w, const QString& text)
{
    const QStringList classes = text.split(QLatin1Char('|'));
    for (int c = 0; c < 3; ++c) {
        // The groups follow the order the mode is displayed in, so a 0751 file reads
        // "rwx|r-x|--x".
        QCheckBox* boxes[] = {w->ChBoxRd(c), w->ChBoxWr(c), w->ChBoxXc(c)};
        for (int b = 0; b < 3; ++b) {
            const QChar ch = classes.at(c).at(b);
            boxes[b]->setCheckState(ch == QLatin1Char('?')   ? Qt::PartiallyChecked
                                    : ch == QLatin1Char('-') ? Qt::Unchecked
                                                             : Qt::Checked);
        }
    }
}

QString bits(const WinBtmod* w)
{
    QStringList classes;
    for (int c = 0; c < 3; ++c) {
        QString s;
        const QCheckBox* boxes[] = {w->ChBoxRd(c), w->ChBoxWr(c), w->ChBoxXc(c)};
        for (int b = 0; b < 3; ++b) {
            const Qt::CheckState st = boxes[b]->checkState();
            s += st == Qt::PartiallyChecked ? QLatin1Char('?')
                 : st == Qt::Unchecked      ? QLatin1Char('-')
                                            : QLatin1Char("rwx"[b]);
        }
        classes.append(s);
    }
    return classes.join(QLatin1Char('|'));
}

// Keeps only the main text of each recorded dialog, in order, so comparisons ignore the
// explanations; tests read those from fakes() directly.
QStringList messages()
{
    QStringList list;
    for (const Platform::MessageRequest& r : fakes().dialogs.messages)
        list.append(r.message);
    return list;
}

// Returns whether the drag was accepted when it entered.
bool drop(QWidget* target, const QList<QUrl>& urls)
{
    // The mime data stays valid for both events because sendEvent delivers them synchronously.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A refused enter stands for Qt delivering no drop, so no drop event follows.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropEvent);
    return true;
}

} // namespace

// w points to the window opened by the latest open() and is not owned here; each test refreshes
// it, because closing destroys the instance.
class TestWinBtmod : public QObject
{
    Q_OBJECT
    WinBtmod* w = nullptr;

    void open()
    {
        // The window is created through the hook that plugIn() registers, the same way the shell
        // opens it, rather than being constructed directly.
        Shell::hooks().toolWindows.value(QStringLiteral("WinBtmod")).show();
        w = WinBtmod::instanceIfExists();
        QVERIFY(w);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // xattrProgram() returns an assignable reference; aMissingHelperIsNamed swaps it and
        // restores it.
        WinBtmod::plugIn();
        WinBtmod::xattrProgram() = QStringLiteral(VORTHANEL_XATTR_PROGRAM);
    }

    void init()
    {
        // The fakes are reset before the window opens, so beep, sound and message counts start at
        // zero. The remembered position and clipboard option are cleared so the window opens at
        // its default place, which opensWithNothingChosen expects at (20, 60).
        fakes().reset();
        // Without a runner, commands take the ordinary path until a test installs a
        // RecordingAdminRunner.
        Platform::setAdminRunner(nullptr);
        Fncts::DrapMenu = true;
        Fncts::AinitProg = true;
        Fncts::ArretUrg = false;
        App::get().TraitEnCours = false;
        App::get().KeptAppSettings.WDirUdaviPos = {};
        App::get().KeptAppSettings.WinBtPressPap = false;
        open();
    }

    void cleanup()
    {
        // The instance disappears only after events are processed, hence the polling QTRY_VERIFY.
        if (WinBtmod::instanceIfExists()) {
            Shell::hooks().toolWindows.value(QStringLiteral("WinBtmod")).close();
            QTRY_VERIFY(!WinBtmod::instanceIfExists());
        }
        // Each RecordingAdminRunner is a local of its test, so the pointer to it must not outlive
        // the test.
        Platform::setAdminRunner(nullptr);
        App::get().TraitEnCours = false;
        Fncts::ArretUrg = false;
    }

    void opensWithNothingChosen()
    {
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("DirUdavi"));
        QCOMPARE(w->geometry().topLeft(), QPoint(20, 60));
        QCOMPARE(w->size(), QSize(424, 420));
        QCOMPARE(w->StTextDossDirUdavi->text(), QStringLiteral("…"));
        // Both combo boxes start on the no-change row, and all nine boxes start partial, so a
        // fresh window asks for no change.
        QCOMPARE(w->PopMenuUser->currentText(), Perm::kNoChangeRow);
        QCOMPARE(w->PopMenuGroup->currentText(), Perm::kNoChangeRow);
        QCOMPARE(bits(w), QStringLiteral("???|???|???"));
        // root is found at a positive index, so at least one row comes before it.
        QVERIFY(w->PopMenuUser->findText(QStringLiteral("root")) > 0);
        QCOMPARE(w->PushButtTrait->text(), QStringLiteral("Traiter"));
    }

    void placeAndClipboardOptionOutliveTheWindow()
    {
        // Ticking the clipboard option renames the action button; the test then checks that this
        // label survives a reopen.
        w->CheckBoxPressPap->click();
        QCOMPARE(w->PushButtTrait->text(), QStringLiteral("Presse-papiers"));
        w->move(300, 200);
        const QPoint left = w->geometry().topLeft();
        // Closing stores the position and the clipboard option in KeptAppSettings, and the next
        // open() reads both back.
        w->close();
        QTRY_VERIFY(!WinBtmod::instanceIfExists());
        QVERIFY(App::get().KeptAppSettings.WinBtPressPap);
        open();
        QCOMPARE(w->geometry().topLeft(), left);
        QVERIFY(w->CheckBoxPressPap->isChecked());
        QCOMPARE(w->PushButtTrait->text(), QStringLiteral("Presse-papiers"));
    }

    void pressWithNoItem()
    {
        // With no item chosen, pressing beeps once and explains why, and the include box stays
        // disabled.
        w->PushButtTrait->click();
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(messages(), QStringList{Localisation::Txt_AucunEltSelect()});
        QVERIFY(!w->CheckBoxInclElts->isEnabled());
    }

    void choosingReadsOwnerGroupAndBits()
    {
        TempTree tree;
        const QByteArray f = tree.file("f", "x", 0751);
        // The second argument is false for a file; includeEnablesUnlock passes true for a folder.
        w->ActButtEltBm(Platform::FileItem(f), false);
        QCOMPARE(bits(w), QStringLiteral("rwx|r-x|--x"));
        // The temporary file belongs to the running process, so its owner and group are the
        // current user's.
        QCOMPARE(w->PopMenuUser->currentText(), Platform::userName(getuid()));
        QCOMPARE(w->PopMenuGroup->currentText(), Platform::groupName(getgid()));
        QVERIFY(!w->CheckBoxInclElts->isEnabled());
        // Nothing left to change once reset.
        w->PushButtPasUGrwx->click();
        w->PushButtTrait->click();
        QCOMPARE(messages(), QStringList{Localisation::Txt_AucuneOpEffect()});
        QCOMPARE(fakes().sounds.beeps, 0);
    }

    void droppingAFolderLink()
    {
        TempTree tree;
        tree.folder("real");
        const QByteArray link = tree.symlink("link", tree.path("real"));
        w->CheckBoxInclElts->setChecked(true);
        // The include box is ticked before the drop, so the box that depends on it becomes enabled
        // once a folder arrives.
        QVERIFY(drop(w->GroupBoxDirUdavi, {Platform::FileItem(link).url()}));
        // The link is resolved: the item becomes the real folder and is flagged as a folder.
        QCOMPARE(w->EltPerm.path(), tree.path("real"));
        QVERIFY(w->DpEltPermDoss);
        QVERIFY(w->CheckBoxInclElts->isEnabled());
        QVERIFY(w->CheckBoxDeVerr->isEnabled());
        // Two items at once are refused while dragging (Qt then delivers no drop); a link whose target is
        // missing is taken while dragging and refused at the drop, with a beep and the reason.
        const QList<QUrl> two{Platform::FileItem(link).url(), Platform::FileItem(tree.path("real")).url()};
        QVERIFY(!drop(w->GroupBoxDirUdavi, two));
        const QByteArray dangling = tree.symlink("dangling", tree.path("gone"));
        QVERIFY(drop(w->GroupBoxDirUdavi, {Platform::FileItem(dangling).url()}));
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(messages(), QStringList{Localisation::Txt_DropQueFichDoss()});
        // A refused drop keeps the item chosen earlier.
        QCOMPARE(w->EltPerm.path(), tree.path("real"));
    }

    void aChosenLinkIsTakenAsTheItemItLeadsTo_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("shown");
        QTest::newRow("file") << false << 0644 << "rw-|r--|r--";
        QTest::newRow("folder") << true << 0700 << "rwx|---|---";
    }
    void aChosenLinkIsTakenAsTheItemItLeadsTo()
    {
        QFETCH(bool, folder);
        QFETCH(int, mode);
        QFETCH(QString, shown);
        TempTree tree;
        // The target is created with the row's mode, and the link to it is what the dialog
        // returns.
        const QByteArray target = folder ? tree.folder("cible", mode) : tree.file("cible", "x", mode);
        fakes().dialogs.chosen.enqueue(tree.symlink("lien", target));
        (folder ? w->PushButtBmDoss : w->PushButtBmFich)->click();
        QCOMPARE(w->EltPerm.path(), target);
        QCOMPARE(w->DpEltPermDoss, folder);
        // The label may wrap the path across lines, so newlines are stripped before comparing.
        QCOMPARE(w->StTextDossDirUdavi->text().remove(QLatin1Char('\n')),
                 Fncts::AbsPath_f(Platform::FileItem(target), true));
        QCOMPARE(bits(w), shown);
        // The boxes filled from the item leave its mode as it is.
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        w->PushButtTrait->click();
        // The run finishes asynchronously, so the sound is polled for.
        QTRY_VERIFY(fakes().sounds.played.contains(Platform::Sound::Bop));
        QCOMPARE(tree.mode("cible"), mode);

        // A link that leads nowhere is refused, and the item stays.
        fakes().dialogs.chosen.enqueue(tree.symlink("perdu", tree.path("absent")));
        (folder ? w->PushButtBmDoss : w->PushButtBmFich)->click();
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(messages().last(), Localisation::Txt_DropQueFichDoss());
        QCOMPARE(w->EltPerm.path(), target);
    }

    void clipboardMode()
    {
        TempTree tree;
        // The apostrophe in the name exercises the shell quoting of the clipboard line.
        const QByteArray f = tree.file("l'été", "x", 0644);
        w->ActButtEltBm(Platform::FileItem(f), false);
        w->CheckBoxPressPap->click();
        w->CheckBoxUseSudo->click();
        w->PushButtPasUGrwx->click();
        // Only the user group is set after the reset, so the line holds only 'u=rw'. The '=' also
        // clears that group's execute bit, and the partial groups are left out.
        setBits(w, QStringLiteral("rw-|???|???"));
        w->PushButtTrait->click();
        QString quoted = QString::fromUtf8(f);
        // Inside single quotes, an apostrophe is written as '\'' (close the quote, an escaped
        // quote, reopen). The expected text is built the same way.
        quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
        QCOMPARE(fakes().desktop.clipboard, QStringLiteral("sudo 'chmod' '--' 'u=rw' '%1'").arg(quoted));
        QVERIFY(fakes().sounds.played.contains(Platform::Sound::Bop));
        QVERIFY(messages().isEmpty());
        // Clipboard mode only composes the line: no confirmation, no change on disk.
        QCOMPARE(tree.mode("l'été"), 0644);
    }

    void runAfterConfirmation_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept"); // else the command answers 0 and the file system keeps the mode
        QTest::addColumn<int>("mode");
        // Confirming with the boxes at rw-|---|--- takes 0777 to 0600, while cancelling leaves
        // 0777.
        QTest::newRow("Traiter") << int(Platform::DiagAction) << true << 0600;
        QTest::newRow("Annuler") << int(Platform::DiagCancel) << true << 0777;
        // With the administrator option, the recording runner reports success without touching the
        // file, so the window finds 0777 instead of 0600.
        QTest::newRow("Traiter, the mode not kept") << int(Platform::DiagAction) << false << 0777;
    }
    void runAfterConfirmation()
    {
        QFETCH(int, answer);
        QFETCH(bool, kept);
        QFETCH(int, mode);
        RecordingAdminRunner admin;
        Platform::setAdminRunner(&admin);
        TempTree tree;
        const QByteArray f = tree.file("a b", "x", 0777);
        w->ActButtEltBm(Platform::FileItem(f), false);
        w->PushButtPasUGrwx->click();
        setBits(w, QStringLiteral("rw-|---|---"));
        // The recording runner answers success and changes nothing.
        if (!kept)
            w->CheckBoxUseSudo->click();
        fakes().dialogs.answers.enqueue(Platform::DiagBoxResult(answer));
        w->PushButtTrait->click();
        // The run ends asynchronously; the mode is read only after it ends.
        QTRY_VERIFY(!w->running());
        QCOMPARE(tree.mode("a b"), mode);
        if (kept) {
            QCOMPARE(messages(), QStringList{Localisation::Txt_AlertTraitBtmod()});
            if (answer == Platform::DiagAction)
                QTRY_VERIFY(fakes().sounds.played.contains(Platform::Sound::Bop));
            QCOMPARE(fakes().sounds.beeps, 0);
            return;
        }
        // The failure names the mode asked for and the mode found.
        QTRY_COMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(messages(), (QStringList{Localisation::Txt_AlertTraitBtmod(), Localisation::Txt_PbBtmod()}));
        // Both modes are written as letters with the octal value: the asked 0600 gives "rw-------
        // (600)" and the found 0777 gives "rwxrwxrwx (777)".
        QCOMPARE(fakes().dialogs.messages.last().explanation,
                 Localisation::fill(Localisation::Txt_ModeNonGarde(),
                                    {QStringLiteral("rw------- (600)"), QStringLiteral("rwxrwxrwx (777)")}));
        QVERIFY(!fakes().sounds.played.contains(Platform::Sound::Bop));
        // A later run that fails otherwise names no mode: the finding was the earlier run's.
        admin.outcome.exitCode = 126;
        fakes().dialogs.answers.enqueue(Platform::DiagBoxResult(answer));
        w->PushButtTrait->click();
        QTRY_COMPARE(fakes().sounds.beeps, 2);
        QTRY_VERIFY(!w->running());
        QCOMPARE(fakes().dialogs.messages.last().message, Localisation::Txt_PbBtmod());
        QCOMPARE(fakes().dialogs.messages.last().explanation, QString());
    }

    void administratorRunStaysResponsiveAndReportsItsTimeOut()
    {
        RecordingAdminRunner admin;
        // Holding keeps the command pending, so the test can act while it runs.
        admin.hold = true;
        Platform::setAdminRunner(&admin);
        TempTree tree;
        const QByteArray f = tree.file("f", "x", 0644);
        w->ActButtEltBm(Platform::FileItem(f), false);
        w->PushButtPasUGrwx->click();
        setBits(w, QStringLiteral("rw-|???|???"));
        w->CheckBoxUseSudo->click();
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        w->PushButtTrait->click();
        QTRY_COMPARE(admin.pending.size(), 1);
        // The runner receives the argument list itself: no sudo word and no quoting, unlike the
        // clipboard line.
        QCOMPARE(admin.calls.first(), (QStringList{"chmod", "--", "u=rw", QString::fromUtf8(f)}));
        // The window answers meanwhile; it may not close nor start a second run.
        QVERIFY(w->running());
        w->close();
        QVERIFY(WinBtmod::instanceIfExists());
        w->PushButtTrait->click();
        QCOMPARE(admin.calls.size(), 1);
        // The refused close and the refused press leave two beeps between them, and the runner
        // still has only one call.
        QCOMPARE(fakes().sounds.beeps, 2);
        // Ending the pending call with a time-out adds the third beep and the failure message, and
        // frees the window.
        QVERIFY(admin.finishPending(RecordingAdminRunner::timedOut()));
        QCOMPARE(fakes().sounds.beeps, 3);
        QCOMPARE(messages().last(), Localisation::Txt_PbBtmod());
        QVERIFY(!w->running());
    }

    void whileAnotherJobRunsTheButtonAsksItToStop()
    {
        TempTree tree;
        const QByteArray f = tree.file("f", "x", 0644);
        w->ActButtEltBm(Platform::FileItem(f), false);
        setBits(w, QStringLiteral("rwx|rwx|rwx"));
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        // Marks another job as running, so the press turns into a stop request.
        App::get().TraitEnCours = true;
        w->PushButtTrait->click();
        // The stop request sets the shared flag and plays Zoum. The queued answer is never used,
        // so no confirmation was shown.
        QVERIFY(Fncts::ArretUrg);
        QVERIFY(fakes().sounds.played == QList<Platform::Sound>{Platform::Sound::Zoum});
        // Asked once: a second press adds nothing.
        w->PushButtTrait->click();
        QVERIFY(fakes().sounds.played == QList<Platform::Sound>{Platform::Sound::Zoum});
        QVERIFY(messages().isEmpty());
        QVERIFY(!w->running());
        // Nothing ran, so the file keeps 0644.
        QCOMPARE(tree.mode("f"), 0644);
    }

    void aNameThatIsNotUtf8IsRefused_data()
    {
        QTest::addColumn<bool>("clipboard");
        QTest::newRow("run") << false;
        QTest::newRow("clipboard") << true;
    }
    void aNameThatIsNotUtf8IsRefused()
    {
        QFETCH(bool, clipboard);
        TempTree tree;
        // The name is made of raw bytes that the test treats as not valid UTF-8.
        const QByteArray f = tree.file("caf\xe9", "x", 0644);
        w->ActButtEltBm(Platform::FileItem(f), false);
        // The raw bytes are kept as the item's path; the refusal happens only when pressing.
        QCOMPARE(w->EltPerm.path(), f);
        if (clipboard)
            w->CheckBoxPressPap->click();
        setBits(w, QStringLiteral("rwx|rwx|rwx"));
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        w->PushButtTrait->click();
        QCOMPARE(fakes().sounds.beeps, 1);
        // Both paths refuse before confirming: one beep, one failure message, no clipboard text
        // and no change on disk.
        QCOMPARE(messages(), QStringList{Localisation::Txt_PbBtmod()});
        QVERIFY(!w->running());
        QVERIFY(fakes().desktop.clipboard.isEmpty());
        QCOMPARE(tree.mode("caf\xe9"), 0644);
    }

    void theChosenFileSwappedForALinkIsLeftAlone_data()
    {
        QTest::addColumn<bool>("asAdmin");
        QTest::addColumn<bool>("betweenCommands"); // swapped while the first command runs, else before
        QTest::newRow("before the run") << false << false;
        QTest::newRow("before the run, as administrator") << true << false;
        QTest::newRow("between two commands, as administrator") << true << true;
    }
    void theChosenFileSwappedForALinkIsLeftAlone()
    {
        QFETCH(bool, asAdmin);
        QFETCH(bool, betweenCommands);
        RecordingAdminRunner admin;
        admin.hold = betweenCommands;
        Platform::setAdminRunner(&admin);
        TempTree tree;
        // The chosen file and a secret outside its folder are created with different modes, so a
        // change to the wrong one shows.
        const QByteArray chosen = tree.file("p/chosen.txt", "c", 0644);
        const QByteArray secret = tree.file("outside/secret.txt", "s", 0600);
        fakes().dialogs.chosen.enqueue(chosen);
        QTest::mouseClick(w->PushButtBmFich, Qt::LeftButton);
        QCOMPARE(bits(w), QStringLiteral("rw-|r--|r--"));
        // Ticking the access-list option adds a command that runs before the mode change, which
        // gives the between-commands row a gap to swap in.
        QTest::mouseClick(w->CheckBoxEffACL, Qt::LeftButton);
        if (asAdmin)
            QTest::mouseClick(w->CheckBoxUseSudo, Qt::LeftButton);
        // The chosen file is moved aside, and a relative link to the secret takes its name.
        const auto swap = [&] {
            QCOMPARE(::rename(chosen.constData(), tree.path("p/chosen.orig").constData()), 0);
            QVERIFY(!tree.symlink("p/chosen.txt", "../outside/secret.txt").isEmpty());
        };
        if (!betweenCommands)
            swap();
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        QTest::mouseClick(w->PushButtTrait, Qt::LeftButton);
        if (betweenCommands) {
            QTRY_COMPARE(admin.pending.size(), 1);
            swap();
            admin.hold = false;
            // Ends the held command with the runner's default outcome; with hold cleared, any
            // later command would not be held.
            QVERIFY(admin.finishPending(admin.outcome));
        }
        QTRY_VERIFY(!w->running());
        QTRY_COMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(messages().last(), Localisation::Txt_PbBtmod());
        QVERIFY(!fakes().sounds.played.contains(Platform::Sound::Bop));
        // Only the access-list command, on the chosen file, may have run before the swap.
        QCOMPARE(admin.calls.size(), betweenCommands ? 1 : 0);
        // Neither the secret nor the moved original has its mode changed.
        QCOMPARE(tree.mode("outside/secret.txt"), 0600);
        QCOMPARE(tree.mode("p/chosen.orig"), 0644);
    }

    void aFileChosenThroughAFolderLinkIsChangedAtItsRealPlace()
    {
        TempTree tree;
        const QByteArray real = tree.file("real/f", "x", 0644);
        tree.symlink("lien", tree.path("real"));
        // The chosen path goes through a folder link, yet the item becomes the file at its real
        // place.
        fakes().dialogs.chosen.enqueue(tree.path("lien/f"));
        QTest::mouseClick(w->PushButtBmFich, Qt::LeftButton);
        QCOMPARE(w->EltPerm.path(), real);
        QCOMPARE(w->StTextDossDirUdavi->text().remove(QLatin1Char('\n')),
                 Fncts::AbsPath_f(Platform::FileItem(real), true));
        setBits(w, QStringLiteral("rw-|---|---"));
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        QTest::mouseClick(w->PushButtTrait, Qt::LeftButton);
        QTRY_VERIFY(fakes().sounds.played.contains(Platform::Sound::Bop));
        QCOMPARE(fakes().sounds.beeps, 0);
        // rw-|---|--- gives 0600 on the real file.
        QCOMPARE(tree.mode("real/f"), 0600);
    }

    void aMissingHelperIsNamed_data()
    {
        QTest::addColumn<bool>("clipboard");
        QTest::newRow("run") << false;
        QTest::newRow("clipboard") << true;
    }
    void aMissingHelperIsNamed()
    {
        QFETCH(bool, clipboard);
        TempTree tree;
        // The helper path lies under a folder that does not exist, so the program cannot be found.
        const QString helper = QString::fromUtf8(tree.path("gone/vorthanel-clear-xattrs"));
        const QString kept = WinBtmod::xattrProgram();
        WinBtmod::xattrProgram() = helper;
        // The guard restores the shared program path even when a check fails and returns early.
        const auto restore = qScopeGuard([kept] { WinBtmod::xattrProgram() = kept; });
        const QByteArray f = tree.file("f", "x", 0644);
        fakes().dialogs.chosen.enqueue(f);
        QTest::mouseClick(w->PushButtBmFich, Qt::LeftButton);
        if (clipboard)
            QTest::mouseClick(w->CheckBoxPressPap, Qt::LeftButton);
        // Ticking the extended-attribute option shows its warning, the first of the two messages.
        QTest::mouseClick(w->CheckBoxEffXattrs, Qt::LeftButton);
        setBits(w, QStringLiteral("rwx|rwx|rwx"));
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        QTest::mouseClick(w->PushButtTrait, Qt::LeftButton);
        QTRY_VERIFY(!w->running());
        QCOMPARE(fakes().sounds.beeps, 1);
        QVERIFY(fakes().sounds.played.isEmpty());
        // No confirmation is asked for a run that cannot go; the message names the program.
        const QString named = Localisation::fill(Localisation::Txt_ProgIntrouvable(), {helper});
        // When running, the failure message carries the named program as its explanation; in
        // clipboard mode the named text is the message itself.
        QCOMPARE(messages(), (QStringList{Localisation::Txt_AlertXattrs(),
                                          clipboard ? named : Localisation::Txt_PbBtmod()}));
        QCOMPARE(fakes().dialogs.messages.last().explanation, clipboard ? QString() : named);
        QVERIFY(named.contains(helper));
        QVERIFY(fakes().desktop.clipboard.isEmpty());
        QCOMPARE(tree.mode("f"), 0644);
    }

    void xattrWarningAtEachTicking()
    {
        // Only ticking warns: three clicks tick, untick and tick, giving two warnings and leaving
        // the box checked.
        w->CheckBoxEffXattrs->click();
        w->CheckBoxEffXattrs->click();
        w->CheckBoxEffXattrs->click();
        QCOMPARE(messages(), (QStringList{Localisation::Txt_AlertXattrs(), Localisation::Txt_AlertXattrs()}));
        QVERIFY(w->CheckBoxEffXattrs->isChecked());
    }

    void includeEnablesUnlock()
    {
        TempTree tree;
        tree.folder("d");
        // true marks the item as a folder, which the include option needs.
        w->ActButtEltBm(Platform::FileItem(tree.path("d")), true);
        // The unlock box is enabled only while the include box is checked.
        QVERIFY(!w->CheckBoxDeVerr->isEnabled());
        w->CheckBoxInclElts->click();
        QVERIFY(w->CheckBoxDeVerr->isEnabled());
        w->CheckBoxDeVerr->click();
        w->CheckBoxInclElts->click();
        QVERIFY(!w->CheckBoxDeVerr->isEnabled());
        // Disabling the unlock box keeps its checked state.
        QVERIFY(w->CheckBoxDeVerr->isChecked());
    }
};

VORTHANEL_WIDGET_TEST_MAIN(TestWinBtmod)
#include "tst_winbtmod.moc"
