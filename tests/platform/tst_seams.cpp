#include "RealSeams.h"
#include "Seams.h"
#include "WidgetTestMain.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

using Platform::Modifiers;

class TestSeams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        const Platform::Seams saved = Platform::seams();
        Platform::installRealSeams();
        const auto list = Platform::screens().screens();
        Platform::seams() = saved;
        QVERIFY(!list.isEmpty());
        QCOMPARE(list.first().geometry, QGuiApplication::primaryScreen()->geometry());
    }

    // The chooser's prompt is its title; its buttons keep their own verbs.
    void chooserShowsThePromptAsItsTitle_data()
    {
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
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            shownTitle = d->windowTitle();
            accept = d->labelText(QFileDialog::Accept);
            d->reject();
        });
        const QByteArray chosen = Platform::dialogs().choose(r);
        Platform::seams() = saved;
        QVERIFY(chosen.isEmpty());
        QCOMPARE(shownTitle, expectedTitle);
        QVERIFY(!accept.isEmpty());
        QVERIFY(!accept.contains(QStringLiteral("Sélectionner")));
    }
};

VORTHANEL_WIDGET_TEST_MAIN(TestSeams)
#include "tst_seams.moc"
