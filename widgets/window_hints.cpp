#include "widgets/window_hints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>
#include <windows.h>
#endif

#ifdef TARVOLIN_HAVE_XCB
#include <QList>
#include <xcb/xcb.h>
#endif

namespace tarvolin {

#ifdef TARVOLIN_HAVE_XCB
namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    // The 0 lets the server create an atom it does not know yet. A failed request gives a null
    // reply and so XCB_ATOM_NONE; the reply is ours to free.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<quint16>(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

} // namespace
#endif

void keepOffTaskbar(QWidget* window)
{
#ifdef TARVOLIN_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    // winId() creates the native window if there is none yet, so the property can be set before
    // the first show.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    if (state == XCB_ATOM_NONE)
        return;

    // Before the window is mapped its state is ours to write. The toolkit merges what is already
    // there with its own states when it maps the window, so this one survives the show.
    QList<xcb_atom_t> states;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes and each atom takes 4, so 8 bytes are 2 atoms.
        states = QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    for (const char* name : { "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER" }) {
        const xcb_atom_t atom = internAtom(connection, name);
        if (atom != XCB_ATOM_NONE && !states.contains(atom))
            states.append(atom);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
        static_cast<quint32>(states.size()), states.constData());
    // XCB buffers requests; this sends the change now.
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

Qt::WindowFlags editorWindowFlags()
{
#ifdef Q_OS_WIN
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
#else
    return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint;
#endif
}

#ifdef Q_OS_WIN
namespace {

// Wine's X driver hands a size its X window manager chose to the window as a move
// (SetWindowPos, in WM_WINDOWPOSCHANGING), whose default handling keeps it to the window's
// minimum (WM_GETMINMAXINFO, which the toolkit answers); but it does not pass that corrected size
// back to X while it handles the window manager's event, so the X window stays smaller than the
// window it shows, which is cut off. A move of our own after that event, changing nothing,
// makes the driver give the X window the window's size again. On Windows itself no drag asks
// for less than the minimum, so this never moves a window there.
class MinimumSizeHold final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit MinimumSizeHold(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_WINDOWPOSCHANGING || m_pending
            || msg->hwnd != reinterpret_cast<HWND>(m_window->internalWinId()))
            return false;
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(msg->lParam);
        if (pos->flags & SWP_NOSIZE)
            return false;
        MINMAXINFO limits {};
        SendMessageW(msg->hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        if (pos->cx >= limits.ptMinTrackSize.x && pos->cy >= limits.ptMinTrackSize.y)
            return false;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            if (const auto hwnd = reinterpret_cast<HWND>(m_window->internalWinId()))
                SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                    SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        });
        return false;
    }

private:
    QWidget* m_window;
    bool m_pending = false;
};

} // namespace
#endif

void holdMinimumSize(QWidget* window)
{
#ifdef Q_OS_WIN
    new MinimumSizeHold(window);
#else
    Q_UNUSED(window); // the toolkit gives X11 window managers the minimum in the size hints
#endif
}

} // namespace tarvolin
