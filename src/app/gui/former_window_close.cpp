/*
 * Under XCB, an object owned by the window collects the native handles it has given up and catches
 * close requests sent to any of them. The widget filter fills the set on each handle change, and
 * the application-wide native filter reads it and posts a close. Without XCB the entry point does
 * nothing.
 */
#include "app/gui/former_window_close.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <set>

#ifdef ORVANIX_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace orvanix {

#ifdef ORVANIX_HAVE_XCB

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    // only_if_exists is 0, so the server creates the atom if needed; a failed reply gives
    // XCB_ATOM_NONE.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Records every native handle the window had and turns a WM_DELETE_WINDOW sent
// to a former one into a close of the window.
class FormerWindowClose : public QObject, public QAbstractNativeEventFilter {
public:
    FormerWindowClose(QWidget& window, xcb_connection_t* connection)
        : QObject(&window),
          window_(&window),
          protocols_(internAtom(connection, "WM_PROTOCOLS")),
          deleteWindow_(internAtom(connection, "WM_DELETE_WINDOW")) {
        // A handle made before construction counts as the current one; otherwise the first
        // WinIdChange sets it.
        if (window.testAttribute(Qt::WA_WState_Created)) current_ = window.winId();
        window.installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FormerWindowClose() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WinIdChange && window_) {
            // Zero means no handle yet, so nothing is recorded on the first change.
            if (current_ != 0) former_.insert(current_);
            current_ = window_->internalWinId();
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        // Until a handle has been replaced there is nothing to match, so every event passes
        // through.
        if (type != "xcb_generic_event_t" || former_.empty()) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The high bit marks an event sent by another client, such as the window manager, so it is
        // masked off.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->type != protocols_ || client->format != 32 ||
            client->data.data32[0] != deleteWindow_ || !former_.contains(client->window)) {
            return false;
        }
        // Closed from the event loop, as the close box of the current handle is.
        QTimer::singleShot(0, window_, [window = window_] {
            if (window) window->close();
        });
        // True drops the event, so Qt does not look for a window that no longer has this handle.
        return true;
    }

private:
    QPointer<QWidget> window_;
    xcb_atom_t protocols_;
    xcb_atom_t deleteWindow_;
    WId current_ = 0;
    std::set<WId> former_;
};

}  // namespace

void closeOnFormerWindowClose(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Not on X11, or no connection: nothing is watched.
    if (!x11 || !x11->connection()) return;
    new FormerWindowClose(window, x11->connection());
}

#else

void closeOnFormerWindowClose(QWidget&) {}

#endif

}  // namespace orvanix
