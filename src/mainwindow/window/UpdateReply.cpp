/*
 * UpdateConnection sends one version request at a time. When the answer arrives, it stores it in
 * Fncts::TexteVerMaJ and arms the UpdateReplyTimer. The timer fires once after its period and runs
 * check. While check reports busy, the timer restarts at the retry period; otherwise it goes back
 * to the rest period and stays off until the next answer.
 */
#include "UpdateReply.h"

#include "App.h"
#include "FnctsState.h"
#include "Localisation.h"

namespace MainWindow {

UpdateReplyTimer::UpdateReplyTimer(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setInterval(kRestPeriodMs);
    connect(&timer_, &QTimer::timeout, this, &UpdateReplyTimer::fire);
    check = [] {
        return Fncts::VrfVerMaJ(App::Version(), Localisation::Txt_Ver_a_jour(), Localisation::Txt_Ver_Nouv(),
                                Localisation::Txt_Ver_MaJ_impo(), Localisation::Btn_Ok(),
                                Localisation::Btn_Historic(), Localisation::Btn_SiteWeb(),
                                Localisation::Btn_Fermer());
    };
}

void UpdateReplyTimer::arm()
{
    timer_.start();
}

void UpdateReplyTimer::fire()
{
    // With no check set, the attempt counts as done and the timer comes to rest.
    const bool busy = check ? check() : false;
    if (busy) {
        timer_.setInterval(kRetryPeriodMs);
        timer_.start();
    } else {
        timer_.stop();
        timer_.setInterval(kRestPeriodMs);
    }
}

UpdateConnection::UpdateConnection(UpdateReplyTimer* timer, QObject* parent) : QObject(parent), timer_(timer)
{}

void UpdateConnection::send()
{
    if (request_) {
        // The earlier request's signals are cut from this object before it is scheduled for
        // deletion, so a late answer from it stores nothing.
        request_->disconnect(this);
        request_->deleteLater();
    }
    request_ = new Fncts::VersionRequest(
        endpoint_ ? *endpoint_ : Fncts::VersionRequest::Endpoint::configured(), this);
    Fncts::VersionRequest* request = request_;
    // The request is captured by value so the handler can tell whether request_ still points at it
    // or at a newer one; only in the first case is request_ cleared.
    connect(request, &Fncts::VersionRequest::answered, this, [this, request](const QString& answer) {
        if (request_ == request)
            request_ = nullptr;
        request->deleteLater();
        store(answer);
    });
    request->start();
}

void UpdateConnection::store(const QString& answer)
{
    Fncts::TexteVerMaJ = answer;
    // The answer is stored before arming, so the check finds it when the timer fires.
    timer_->arm();
    Q_EMIT answerStored();
}

} // namespace MainWindow
