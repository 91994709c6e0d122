/*
 * Asks the window manager, on X11, to leave a window out of the taskbar and the pager.
 * keepOffTaskbar reads the window's state list, adds the two states where missing and writes the
 * whole list back. On other platforms, or built without XCB, it does nothing.
 */
#include "widgets/window_hints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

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

} // namespace tarvolin
