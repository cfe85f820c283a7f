#include "RealSeams.h"
#include "Seams.h"
#include "WidgetTestMain.h"

#include <QGuiApplication>
#include <QScreen>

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
};

VORTHANEL_WIDGET_TEST_MAIN(TestSeams)
#include "tst_seams.moc"
