#pragma once
// The refresh window shown at the end of a pass when the refresh option is ticked: a message and a
// spinning wheel while a worker runs the refresh script, then the windows it could not update, if any.
// It always closes by itself once the worker has answered; the user cannot stop it.

#include <QDialog>
#include <QFuture>

class ProgressWheel;
class QLabel;
class QTimer;

class WinRafr final : public QDialog
{
    Q_OBJECT
public:
    // Made anew and shown modally on parent; returns once it has closed.
    static void showModal(QWidget* parent);
    static WinRafr* instanceIfExists();

    explicit WinRafr(QWidget* parent = nullptr);
    ~WinRafr() override;

    QLabel* StaticTextRF = nullptr;
    ProgressWheel* ProgWheelRF = nullptr;
    QTimer* TimerFinRafraich = nullptr;
    // The script's answer, handed over by the worker.
    QString TampTextThr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Event_Opening();
    void ThreadRafraichFinder_Run();
    void TimerFinRafraich_Action();

    QFuture<void> worker_;
    bool opened_ = false;
};
