// The keyboard's keeper on real windows, one test per road: the busy state closing the control that has
// the keys, and a tool's job parking them on its canvas. After the job each window's control has them
// back, unless the person put them elsewhere meanwhile.

#include "App.h"
#include "FnctsState.h"
#include "FocusKeeper.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using Shell::FocusKeeper;

namespace {

bool activate(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The busy state as the program enters and leaves it around a job.
void enableForBusy(bool busy)
{
    Fncts::DrapMenu = !busy;
    App::get().EnableMenuBoutons();
}

} // namespace

class FocusKeeperTest : public QObject
{
    Q_OBJECT

    // The main window: two fields, the first closed while the program is busy.
    std::unique_ptr<QWidget> main;
    QLineEdit* field = nullptr;
    QLineEdit* neighbour = nullptr;
    // A tool window: its button, closed while busy, and the canvas its jobs park the keys on.
    std::unique_ptr<QWidget> tool;
    QPushButton* button = nullptr;
    QWidget* canvas = nullptr;

private Q_SLOTS:
    void init()
    {
        FocusKeeper::install();
        Fncts::DrapMenu = true;
        main = std::make_unique<QWidget>();
        auto* mainLayout = new QVBoxLayout(main.get());
        field = new QLineEdit(main.get());
        neighbour = new QLineEdit(main.get());
        mainLayout->addWidget(field);
        mainLayout->addWidget(neighbour);
        tool = std::make_unique<QWidget>();
        auto* toolLayout = new QVBoxLayout(tool.get());
        button = new QPushButton(QStringLiteral("Nettoyer"), tool.get());
        canvas = new QWidget(tool.get());
        canvas->setFocusPolicy(Qt::StrongFocus);
        toolLayout->addWidget(button);
        toolLayout->addWidget(canvas);
        App::get().addEnableHook(main.get(), [this] { FocusKeeper::setOpen(field, Fncts::DrapMenu); });
        App::get().addEnableHook(tool.get(), [this] { FocusKeeper::setOpen(button, Fncts::DrapMenu); });
        tool->move(400, 0);
        for (QWidget* w : {main.get(), tool.get()}) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
    }
    void cleanup()
    {
        main.reset();
        tool.reset();
        Fncts::DrapMenu = false;
    }

    // The field with the keys closes while the program is busy; at the end it has them back, unless the
    // person clicked another field meanwhile.
    void aControlClosedByTheBusyStateGetsTheKeysBack_data()
    {
        QTest::addColumn<bool>("clickedElsewhere");
        QTest::newRow("nothing done meanwhile") << false;
        QTest::newRow("another field clicked meanwhile") << true;
    }
    void aControlClosedByTheBusyStateGetsTheKeysBack()
    {
        QFETCH(bool, clickedElsewhere);
        QVERIFY(activate(main.get()));
        field->setFocus();
        QCOMPARE(QApplication::focusWidget(), field);
        enableForBusy(true);
        QVERIFY(!field->isEnabled());
        QCOMPARE(QApplication::focusWidget(), main.get());
        if (clickedElsewhere) {
            QTest::mouseClick(neighbour, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), neighbour);
        }
        enableForBusy(false);
        QVERIFY(field->isEnabled());
        QCOMPARE(QApplication::focusWidget(), clickedElsewhere ? neighbour : field);
    }

    // A tool's job parks the keys of its window on the canvas, while the main window's field with its
    // own keys closes with the busy state: at the end each window's control has its keys back, whichever
    // window was active when the job began.
    void aToolsJobGivesTheKeysBackToItsControl_data()
    {
        QTest::addColumn<bool>("toolActive"); // else the main window is
        QTest::newRow("the tool's window active") << true;
        QTest::newRow("the main window active") << false;
    }
    void aToolsJobGivesTheKeysBackToItsControl()
    {
        QFETCH(bool, toolActive);
        QVERIFY(activate(tool.get()));
        button->setFocus();
        QVERIFY(activate(main.get()));
        field->setFocus();
        if (toolActive)
            QVERIFY(activate(tool.get()));
        QCOMPARE(tool->focusWidget(), button);
        QCOMPARE(main->focusWidget(), field);

        FocusKeeper::park(canvas);
        QCOMPARE(tool->focusWidget(), canvas);
        enableForBusy(true);
        QVERIFY(!button->isEnabled());
        QVERIFY(!field->isEnabled());
        enableForBusy(false);

        QCOMPARE(tool->focusWidget(), button);
        QCOMPARE(main->focusWidget(), field);
        QCOMPARE(QApplication::focusWidget(), toolActive ? static_cast<QWidget*>(button) : field);
    }
};

int runFocusKeeperTests(int argc, char** argv)
{
    FocusKeeperTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_focuskeeper.moc"
