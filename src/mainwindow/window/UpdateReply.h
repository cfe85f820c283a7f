#pragma once
// The main window's update-check connection and reply timer: a request's answer (reply or failure, in the
// forms of UpdateCheck.h) is stored in Fncts::TexteVerMaJ and handed to the check routine by a single-shot
// timer that retries every second while the program is busy. Reading the answer and showing it is
// Fncts::VrfVerMaJ's business.

#include "UpdateCheck.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace MainWindow {

// TimerVerMaJ: at rest 1 ms and off; armed by an answer; 1000 ms between attempts while the check reports
// the program busy; back to 1 ms once the check has run.
class UpdateReplyTimer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRestPeriodMs = 1;
    static constexpr int kRetryPeriodMs = 1000;

    explicit UpdateReplyTimer(QObject* parent = nullptr);

    int period() const { return timer_.interval(); }
    bool isArmed() const { return timer_.isActive(); }
    // Single shot with the current period; a retry pending keeps its period.
    void arm();

    // One attempt of the check: true when the program was busy and it must be tried again. Defaults to
    // Fncts::VrfVerMaJ with the application's version and the localised texts.
    std::function<bool()> check;

    // TimerVerMaJ_Action.
    void fire();

private:
    QTimer timer_;
};

// URLCnctVerMaJ: one GET of the version file at a time, its answer stored for the reply timer.
class UpdateConnection : public QObject
{
    Q_OBJECT
public:
    UpdateConnection(UpdateReplyTimer* timer, QObject* parent = nullptr);

    // Where the requests go: the configured maker's address unless replaced (tests use the loopback).
    void setEndpoint(const Fncts::VersionRequest::Endpoint& endpoint) { endpoint_ = endpoint; }

    // Sends the request; the answer comes later through the event loop. A request still running is
    // dropped in favour of the new one.
    void send();

Q_SIGNALS:
    // Fncts::TexteVerMaJ holds a new answer and the reply timer is armed.
    void answerStored();

private:
    // URLCnctVerMaJ_ContentReceived and URLCnctVerMaJ_Error: the request gives both in their stored form.
    void store(const QString& answer);

    UpdateReplyTimer* timer_;
    std::optional<Fncts::VersionRequest::Endpoint> endpoint_;
    Fncts::VersionRequest* request_ = nullptr;
};

} // namespace MainWindow
