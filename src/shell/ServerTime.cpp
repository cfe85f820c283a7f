/*
 * Reads the X server's time through a hidden input-only window. request appends zero bytes to that
 * window's WM_NAME, which changes nothing but makes the server send a PropertyNotify carrying its
 * time. ServerTimeAnswers, installed as a native event filter, catches that notify among Qt's
 * events and passes the time to the callback. makeServerTimeSource builds the source only on the
 * xcb platform with a live connection, and otherwise returns null.
 */
#include "ServerTime.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace Shell {

namespace {

// A zero-length change of a property of a window of our own: the server notifies it with its time and
// nothing else sees it. The notify comes through the event stream in order, so nothing here waits.
class X11ServerTime final : public ServerTimeSource
{
public:
    // window_ is declared before answers_, so it is created first and answers_ is given a real
    // window id.
    X11ServerTime(xcb_connection_t* connection, std::function<void(quint32)> answered)
        : connection_(connection), window_(makeWindow(connection)), answers_(window_, std::move(answered))
    {
        QCoreApplication::instance()->installNativeEventFilter(&answers_);
    }
    ~X11ServerTime() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(&answers_);
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }

    void request() override
    {
        // An append of length zero leaves the property unchanged but still produces a
        // PropertyNotify.
        xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            0, nullptr);
        // The flush sends the request now rather than leaving it in the client buffer.
        xcb_flush(connection_);
    }

private:
    static xcb_window_t makeWindow(xcb_connection_t* connection)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb_window_t window = xcb_generate_id(connection);
        // The values follow the mask bits in order: override-redirect set on, then the event mask
        // asking for property changes.
        const uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_flush(connection);
        return window;
    }

    xcb_connection_t* connection_;
    xcb_window_t window_;
    ServerTimeAnswers answers_;
};

} // namespace

bool ServerTimeAnswers::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The mask strips the high bit that XCB sets on events another client sent, so those count as
    // well.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->window != window_)
        return false;
    answered_(notify->time);
    // The notify is consumed here so that Qt does not handle it further.
    return true;
}

std::unique_ptr<ServerTimeSource> makeServerTimeSource(std::function<void(quint32)> answered)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    return std::make_unique<X11ServerTime>(x11->connection(), std::move(answered));
}

} // namespace Shell
