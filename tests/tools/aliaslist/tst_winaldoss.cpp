// The alias window as the user meets it: opened through the shell's hook, its design state and mode
// choice, what it keeps when it closes, a memorise and a restore run from its start button with the
// dialogs answered by the fakes, and a folder put in the chosen one's place.

#include "App.h"
#include "ColonPath.h"
#include "FnctsState.h"
#include "Localisation.h"
#include "ProgressWheel.h"
#include "RadioGroup.h"
#include "SharedPool.h"
#include "ShellHooks.h"
#include "TempTree.h"
#include "WidgetTestMain.h"
#include "WinAlDoss.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

#include <cstdio>
#include <unistd.h>

using Platform::FileItem;
using TestSupport::fakes;
using TestSupport::TempTree;

namespace {

FileItem canonical(const QByteArray& path)
{
    char* real = ::realpath(path.constData(), nullptr);
    const FileItem out{QByteArray(real)};
    std::free(real);
    return out;
}

WinAlDoss* openWindow()
{
    Shell::hooks().toolWindows.value(QStringLiteral("WinAlDoss")).show();
    return WinAlDoss::instanceIfExists();
}

void closeWindow()
{
    if (WinAlDoss* w = WinAlDoss::instanceIfExists())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool runJob(WinAlDoss* w)
{
    QSignalSpy finished(w, &WinAlDoss::jobFinished);
    w->PushButtTraitAlias->click();
    return finished.wait(10000);
}

// Whether a chooser with this name filter shows a file of that name.
bool filterShows(const QString& filter, const QString& name)
{
    if (filter.isEmpty())
        return true;
    const qsizetype open = filter.lastIndexOf(u'(');
    const QStringList patterns = filter.mid(open + 1).chopped(1).split(u' ', Qt::SkipEmptyParts);
    for (const QString& p : patterns) {
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(name).hasMatch())
            return true;
    }
    return false;
}

QByteArray linkText(const QByteArray& path)
{
    char buffer[4096];
    const ssize_t n = ::readlink(path.constData(), buffer, sizeof buffer);
    return n < 0 ? QByteArray() : QByteArray(buffer, n);
}

QStringList messages()
{
    QStringList out;
    for (const Platform::MessageRequest& r : fakes().dialogs.messages)
        out.append(r.message);
    return out;
}

} // namespace

class TestWinAlDoss : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        fakes().reset();
        Fncts::DrapMenu = true;
        Fncts::ArretUrg = false;
        App::get().KeptAppSettings = Settings::AppSettings();
        App::get().KeptAppSettings.WinAlVrifExtLnk = false;
        App::get().KeptAppSettings.WinAlConfAlias = false;
        Shell::plugInAliasList();
    }
    void cleanup() { closeWindow(); }

    void opensAsDesigned()
    {
        WinAlDoss* w = openWindow();
        QVERIFY(w && w->isVisible());
        QVERIFY(Shell::hooks().toolWindows.value(QStringLiteral("WinAlDoss")).isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Mém/Rest Alias"));
        // Never saved: the fallback place, recorded for the next opening.
        QCOMPARE(w->geometry(), QRect(20, 60, 520, 235));
        QCOMPARE(App::get().KeptAppSettings.WAlDossPos.Left, 20);
        QCOMPARE(App::get().KeptAppSettings.WAlDossPos.Top, 60);
        QCOMPARE(w->RadGrpAlias->SelectedIndex(), 0);
        QVERIFY(w->CheckBoxVrifExtLnk->isEnabled());
        QVERIFY(!w->CheckBoxConfAlias->isEnabled());
        QVERIFY(w->ProgWheelAlias->isHidden());
        QCOMPARE(w->PushButtTraitAlias->text(), QStringLiteral("Traiter"));
        QCOMPARE(w->StTextDossAlDoss->text(), QStringLiteral("…"));
        QVERIFY(!App::get().AliasEnCours());
    }

    void modeChoiceAndClosing()
    {
        App::get().KeptAppSettings.WAlDossPos = {300, 200, 520, 235};
        WinAlDoss* w = openWindow();
        QCOMPARE(w->geometry().topLeft(), QPoint(300, 200));
        w->CheckBoxVrifExtLnk->setChecked(true);
        w->RadGrpAlias->item(1)->click();
        QVERIFY(!w->CheckBoxVrifExtLnk->isEnabled());
        QVERIFY(w->CheckBoxVrifExtLnk->isChecked());
        QVERIFY(w->CheckBoxConfAlias->isEnabled());
        w->move(400, 300);
        const QPoint moved = w->geometry().topLeft();
        closeWindow();
        QVERIFY(!WinAlDoss::instanceIfExists());
        QVERIFY(App::get().KeptAppSettings.WinAlVrifExtLnk);
        QCOMPARE(App::get().KeptAppSettings.WAlDossPos.Left, moved.x());
        // A new window starts in memorise mode again, with the kept mark.
        w = openWindow();
        QCOMPARE(w->RadGrpAlias->SelectedIndex(), 0);
        QVERIFY(w->CheckBoxVrifExtLnk->isChecked() && w->CheckBoxVrifExtLnk->isEnabled());
    }

    void busyRefusesToClose()
    {
        WinAlDoss* w = openWindow();
        Fncts::DrapMenu = false;
        Shell::hooks().toolWindows.value(QStringLiteral("WinAlDoss")).close();
        QVERIFY(w->isVisible());
        QCOMPARE(fakes().sounds.beeps, 1);
        Fncts::DrapMenu = true;
    }

    void startWithoutFolder()
    {
        WinAlDoss::setDossTalias(FileItem("/nonexistent/folder"));
        WinAlDoss* w = openWindow();
        w->PushButtTraitAlias->click();
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(messages(), QStringList{Localisation::Txt_AucunDossSelect()});
        QVERIFY(!w->AliasEnCours);
    }

    void memoriseThenRestore()
    {
        TempTree t;
        t.file("Photos/f.txt");
        t.folder("Photos/Albums");
        t.symlink("Photos/al", t.path("Photos/f.txt"));
        t.symlink("Photos/Albums/gone", t.path("Photos/missing"));
        WinAlDoss::setDossTalias(FileItem(t.path("Photos")));
        WinAlDoss* w = openWindow();
        QCOMPARE(w->StTextDossAlDoss->text().remove(u'\n'),
                 Fncts::AbsPath_f(FileItem(t.path("Photos")), true));

        // Memorise: the broken link is reported, then the list is saved where the user chooses.
        fakes().dialogs.chosen.enqueue(t.path("Alias_List"));
        QVERIFY(runJob(w));
        const QString report = Localisation::Txt_PbAlias() + QLatin1Char('\n') + Localisation::Txt_VoirFaq();
        QCOMPARE(messages(), QStringList{report});
        QVERIFY(fakes().dialogs.messages.first().explanation.startsWith(QStringLiteral(" \u2022 #M2\t")));
        QCOMPARE(t.read("Alias_List"), QByteArray(":al\t:f.txt\n"));
        QCOMPARE(WinAlDoss::FichTalias(), FileItem(t.path("Alias_List")));
        QVERIFY(!w->AliasEnCours && Fncts::DrapMenu);
        QCOMPARE(w->PushButtTraitAlias->text(), QStringLiteral("Traiter"));

        // Restore, asking first: the link that now points elsewhere is made again.
        QFile::remove(QString::fromUtf8(t.path("Photos/al")));
        t.symlink("Photos/al", t.path("Photos/Albums"));
        fakes().dialogs.messages.clear();
        w->RadGrpAlias->item(1)->click();
        w->CheckBoxConfAlias->setChecked(true);
        fakes().dialogs.chosen.enqueue(t.path("Alias_List"));
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        {
            // On one core, the windows are painted while the job waits for the question's answer.
            TestSupport::OneThreadSharedPool oneCore;
            TestSupport::HangWatchdog watchdog("the alias list's question painted", 60);
            fakes().dialogs.whileUp = [w] {
                w->grab();
                TestSupport::paintAWindow();
            };
            QVERIFY(runJob(w));
            fakes().dialogs.whileUp = {};
        }
        // The question, then the report of the broken link that the list does not name.
        QCOMPARE(messages(), (QStringList{Localisation::Txt_SurCreAlias(), report}));
        QVERIFY(fakes().dialogs.messages.last().explanation.startsWith(QStringLiteral(" \u2022 #R3\t")));
        QCOMPARE(FileItem(t.path("Photos/al")).resolved(), canonical(t.path("Photos/f.txt")));
        QVERIFY(App::get().KeptAppSettings.WinAlConfAlias);
        // The list just saved, without an extension, is offered by the restore's chooser.
        QCOMPARE(fakes().dialogs.choosers.last().kind, Platform::ChooserRequest::OpenFile);
        QVERIFY(filterShows(fakes().dialogs.choosers.last().filter, QStringLiteral("Alias_List")));
    }

    // Control characters and NUL bytes of a damaged list reach neither the report nor the clipboard raw.
    void garbageListReportedWithSymbols()
    {
        TempTree t;
        t.file("Photos/f.txt");
        t.file("Garbage", QByteArray(":a\0b\x01\t:c\x7F\r\n", 11));
        WinAlDoss::setDossTalias(FileItem(t.path("Photos")));
        WinAlDoss* w = openWindow();
        w->RadGrpAlias->item(1)->click();
        fakes().dialogs.chosen.enqueue(t.path("Garbage"));
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        QVERIFY(runJob(w));
        const QString line = QStringLiteral(" \u2022 #R2\t:a\u2400b\u2401\t:c\u2421");
        QCOMPARE(fakes().dialogs.messages.last().explanation, line);
        QCOMPARE(fakes().desktop.clipboard, Localisation::Txt_VoirFaq() + u'\n' + line);
    }

    void failedSaveIsReported()
    {
        TempTree t;
        t.file("Photos/f.txt");
        t.symlink("Photos/al", t.path("Photos/f.txt"));
        WinAlDoss::setDossTalias(FileItem(t.path("Photos")));
        WinAlDoss* w = openWindow();
        // The folder chosen for the list is gone when it is written.
        fakes().dialogs.chosen.enqueue(t.path("Gone/Alias_List"));
        QVERIFY(runJob(w));
        QCOMPARE(messages(),
                 QStringList{QStringLiteral("Il y a eu un problème lors de l'enregistrement du fichier.")});
        QCOMPARE(fakes().dialogs.messages.first().icon, int(Platform::MessageRequest::Caution));
        QCOMPARE(fakes().sounds.beeps, 1);
        QVERIFY(!t.exists("Gone"));
        QVERIFY(!w->AliasEnCours && Fncts::DrapMenu);
    }

    void nothingToSave()
    {
        TempTree t;
        t.folder("Empty");
        WinAlDoss::setDossTalias(FileItem(t.path("Empty")));
        WinAlDoss* w = openWindow();
        QVERIFY(runJob(w));
        QCOMPARE(fakes().sounds.played, QList<Platform::Sound>{Platform::Sound::Bop});
        QCOMPARE(messages(), QStringList{Localisation::Txt_RienAenreg()});
        QVERIFY(fakes().dialogs.choosers.isEmpty());
    }

    void aFolderIsNeverReplacedBySaving()
    {
        TempTree t;
        t.file("Photos/f.txt");
        t.symlink("Photos/al", t.path("Photos/f.txt"));
        t.file("Taken/inside");
        WinAlDoss::setDossTalias(FileItem(t.path("Photos")));
        WinAlDoss* w = openWindow();
        // The folder is refused; the lines are offered again and saved at the second choice.
        fakes().dialogs.chosen.enqueue(t.path("Taken"));
        fakes().dialogs.chosen.enqueue(t.path("List.txt"));
        QVERIFY(runJob(w));
        QCOMPARE(messages(), QStringList{Localisation::Txt_Rempl_Imposs()});
        QVERIFY(t.exists("Taken/inside"));
        QCOMPARE(t.read("List.txt"), QByteArray(":al\t:f.txt\n"));
    }

    // The chosen folder is moved aside and an outside folder, or a link to one, put at its path before
    // "Traiter": its links are neither restored nor recorded, and the report names the path. However the
    // folder was chosen, its identity dates from the choice; one restored from the settings takes it when
    // the window first shows it.
    void aFolderPutInTheChosenOnesPlaceIsLeft_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("swap"); // what is put at the chosen path: nothing, a folder, a link
        QTest::addColumn<bool>("confirm");
        QTest::newRow("chosen with the chooser, left in place") << "chooser" << true << "none" << false;
        QTest::newRow("chosen with the chooser, memorise") << "chooser" << false << "folder" << false;
        QTest::newRow("chosen with the chooser, restore asking first")
            << "chooser" << true << "folder" << true;
        QTest::newRow("chosen with the chooser, a link put in its place during the list's chooser")
            << "chooser" << true << "link" << false;
        QTest::newRow("dropped, restore") << "drop" << true << "folder" << false;
        QTest::newRow("restored from the settings, left in place") << "restored" << true << "none" << false;
        QTest::newRow("restored from the settings, restore") << "restored" << true << "folder" << false;
        QTest::newRow("chosen, the window closed and opened again")
            << "reopened" << true << "folder" << false;
    }
    void aFolderPutInTheChosenOnesPlaceIsLeft()
    {
        QFETCH(QString, choice);
        QFETCH(bool, restore);
        QFETCH(QString, swap);
        QFETCH(bool, confirm);
        TempTree t;
        t.file("work/Photos/f.txt");
        t.file("work/Photos/g.txt");
        t.symlink("work/Photos/al", t.path("work/Photos/g.txt"));
        t.file("outside/O/f.txt");
        t.file("outside/O/g.txt");
        const QByteArray theirTarget = t.path("outside/O/g.txt");
        t.symlink("outside/O/al", theirTarget);
        t.file("List", ":al\t:f.txt\n");
        App::get().KeptAppSettings.WinAlConfAlias = confirm;
        const QString shown = Fncts::AbsPath_f(canonical(t.path("work/Photos")), true);
        if (choice == QLatin1String("restored"))
            App::get().KeptAppSettings.DossTalias = shown;

        WinAlDoss* w = openWindow();
        if (choice == QLatin1String("drop")) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(QString::fromUtf8(t.path("work/Photos")))});
            QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w->GroupBoxAlDoss, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w->GroupBoxAlDoss, &drop);
        } else if (choice != QLatin1String("restored")) {
            fakes().dialogs.chosen.enqueue(t.path("work/Photos"));
            QTest::mouseClick(w->PushButtAlDoss, Qt::LeftButton);
        }
        QCOMPARE(w->StTextDossAlDoss->text().remove(u'\n'), shown);
        if (choice == QLatin1String("reopened"))
            closeWindow();
        const QByteArray theirs = swap == QLatin1String("folder") ? "work/Photos" : "outside/O";
        bool swapped = false;
        const auto putInPlace = [&] {
            if (swapped || swap == QLatin1String("none"))
                return;
            swapped =
                ::rename(t.path("work/Photos").constData(), t.path("work/Photos.orig").constData()) == 0;
            if (swap == QLatin1String("folder"))
                swapped = swapped &&
                          ::rename(t.path("outside/O").constData(), t.path("work/Photos").constData()) == 0;
            else
                swapped = swapped &&
                          ::symlink(t.path("outside/O").constData(), t.path("work/Photos").constData()) == 0;
        };
        // A link is put in place while the list's chooser is up, past the start button's own check that
        // the path leads to a folder.
        if (swap == QLatin1String("link"))
            fakes().dialogs.whileUp = putInPlace;
        else
            putInPlace();
        if (choice == QLatin1String("reopened")) {
            w = openWindow();
            QCOMPARE(w->StTextDossAlDoss->text().remove(u'\n'), shown);
        }
        if (restore) {
            QTest::mouseClick(w->RadGrpAlias->item(1), Qt::LeftButton);
            w->CheckBoxConfAlias->setChecked(confirm);
            fakes().dialogs.chosen.enqueue(t.path("List"));
        }
        QSignalSpy finished(w, &WinAlDoss::jobFinished);
        QTest::mouseClick(w->PushButtTraitAlias, Qt::LeftButton);
        QVERIFY(finished.wait(10000));
        fakes().dialogs.whileUp = {};
        QCOMPARE(swapped, swap != QLatin1String("none"));

        if (swap == QLatin1String("none")) {
            QCOMPARE(FileItem(t.path("work/Photos/al")).resolved(), canonical(t.path("work/Photos/f.txt")));
            QVERIFY(messages().isEmpty());
            return;
        }
        QCOMPARE(linkText(t.path(theirs + "/al")), theirTarget);
        QCOMPARE(linkText(t.path("work/Photos.orig/al")), t.path("work/Photos/g.txt"));
        // The report, and for a memorise run nothing to save: no question was asked about either folder.
        const QString report = Localisation::Txt_PbAlias() + QLatin1Char('\n') + Localisation::Txt_VoirFaq();
        QStringList expected{report};
        if (!restore)
            expected.append(Localisation::Txt_RienAenreg());
        QCOMPARE(messages(), expected);
        // A link at the path is not a folder: its colon path has no trailing colon.
        const QString path = swap == QLatin1String("link") ? shown.chopped(1) : shown;
        QCOMPARE(fakes().dialogs.messages.first().explanation,
                 QStringLiteral(" \u2022 #%1\t").arg(restore ? "R1" : "M1") + path);
    }
};

VORTHANEL_WIDGET_TEST_MAIN(TestWinAlDoss)
#include "tst_winaldoss.moc"
