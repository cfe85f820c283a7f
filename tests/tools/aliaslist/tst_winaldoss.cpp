// The alias window as the user meets it: opened through the shell's hook, its design state and mode
// choice, what it keeps when it closes, and a memorise and a restore run from its start button with the
// dialogs answered by the fakes.

#include "App.h"
#include "ColonPath.h"
#include "FnctsState.h"
#include "Localisation.h"
#include "ProgressWheel.h"
#include "RadioGroup.h"
#include "ShellHooks.h"
#include "TempTree.h"
#include "WidgetTestMain.h"
#include "WinAlDoss.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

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
        QVERIFY(runJob(w));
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
};

VORTHANEL_WIDGET_TEST_MAIN(TestWinAlDoss)
#include "tst_winaldoss.moc"
