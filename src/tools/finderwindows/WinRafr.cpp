#include "WinRafr.h"

#include "BlockLabel.h"
#include "BundleScripts.h"
#include "Dialogs.h"
#include "FnctsState.h"
#include "FrameUi.h"
#include "Localisation.h"
#include "ProgramThreads.h"
#include "ProgressWheel.h"
#include "WindowUtilities.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

QPointer<WinRafr> theWinRafr;

constexpr int kEndPeriodMs = 100;
constexpr int kDialogWaitMs = 1000;

} // namespace

void WinRafr::showModal(QWidget* parent)
{
    WinRafr window(parent);
    theWinRafr = &window;
    window.exec();
}

WinRafr* WinRafr::instanceIfExists()
{
    return theWinRafr;
}

WinRafr::WinRafr(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WinRafr"));
    // A title bar without any button: the window closes itself.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Vorthanel"));
    setModal(true);
    setFixedSize(440, 64);

    StaticTextRF = new QLabel(Localisation::StTextRafraichFinder(), this);
    StaticTextRF->setObjectName(QStringLiteral("StaticTextRF"));
    StaticTextRF->setTextFormat(Qt::PlainText);
    StaticTextRF->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StaticTextRF->setGeometry(20, 14, 370, 20);
    ProgWheelRF = new ProgressWheel(this);
    ProgWheelRF->setGeometry(404, 14, 16, 16);

    TimerFinRafraich = new QTimer(this);
    TimerFinRafraich->setSingleShot(true);
    TimerFinRafraich->setInterval(kEndPeriodMs);
    connect(TimerFinRafraich, &QTimer::timeout, this, &WinRafr::TimerFinRafraich_Action);

    // The activation takes part in the dialog blocking; the window writes no front-window name.
    Fncts::AttachBlockUi(this);
}

WinRafr::~WinRafr()
{
    // The worker hands its answer to this window: it ends before the window goes.
    worker_.waitForFinished();
}

void WinRafr::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!opened_) {
        opened_ = true;
        Event_Opening();
    }
}

void WinRafr::keyPressEvent(QKeyEvent* event)
{
    // Esc would reject the dialog: the refresh cannot be stopped.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WinRafr::Event_Opening()
{
    Fncts::DecPosCtrl(this);
    worker_ = Platform::startJob([this] { ThreadRafraichFinder_Run(); });
}

void WinRafr::ThreadRafraichFinder_Run()
{
    QThread::msleep(10);
    // The script's wrapper turns a runner that breaks down into a text, so an answer always comes.
    const QString answer = Fncts::MajIconesFenetres({});
    // Handed over on the interface thread, which alone touches the timer.
    QMetaObject::invokeMethod(
        this,
        [this, answer] {
            TampTextThr = answer;
            TimerFinRafraich->start();
        },
        Qt::QueuedConnection);
}

void WinRafr::TimerFinRafraich_Action()
{
    if (Fncts::DrapDiagBox) {
        TimerFinRafraich->setInterval(kDialogWaitMs);
        TimerFinRafraich->start();
        return;
    }
    if (!TampTextThr.isEmpty())
        Fncts::MyDialogBox(Localisation::Txt_FenetresNonMaj(), TampTextThr, Localisation::Btn_Ok(), QString(),
                           QString(), Fncts::IconNote, nullptr, true);
    if (TimerFinRafraich->interval() != kEndPeriodMs)
        TimerFinRafraich->setInterval(kEndPeriodMs);
    TimerFinRafraich->stop();
    Fncts::WAcrashWinClose(this);
    done(QDialog::Accepted);
}
