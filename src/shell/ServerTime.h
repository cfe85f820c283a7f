#pragma once
// The X server's own time of a moment in the program: a request that reaches the server after everything
// the program drew before it, answered with the server's time of that request. Input judged against it is
// judged by the time it was pressed. Platforms whose input carries no server time have no source.

#include <QAbstractNativeEventFilter>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace Shell {

class ServerTimeSource
{
public:
    virtual ~ServerTimeSource() = default;
    // Answered later, without waiting here, in the order asked.
    virtual void request() = 0;
};

// The source of the X server the program shows on, or none off X11.
std::unique_ptr<ServerTimeSource> makeServerTimeSource(std::function<void(quint32)> answered);

// The server's answers among the events the program reads: the property notifies of the source's own
// window, with their time, taken from Qt. Every other event, another window's notify too, goes on.
class ServerTimeAnswers final : public QAbstractNativeEventFilter
{
public:
    ServerTimeAnswers(quint32 window, std::function<void(quint32)> answered)
        : window_(window), answered_(std::move(answered))
    {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    quint32 window_;
    std::function<void(quint32)> answered_;
};

} // namespace Shell
