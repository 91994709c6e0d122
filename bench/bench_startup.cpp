// Start-up and peak memory: the launcher with 0, 1,000 and 32,767 stored configurations against
// the bare window, started in turns as a user starts them, timed from outside: from the spawn to
// the window mapped on the X server, drawn (the DAMAGE extension reports its first drawing, as it
// does to a compositor) and answering a window manager's ping (_NET_WM_PING), which the program
// handles in its event loop once everything before it is done. The peak memory is
// the child's VmHWM (its own pages, not those it shared with this process before exec), read
// from its /proc file at that moment. TARVOLIN_BENCH_BASELINE_PROGRAM names another build of the
// launcher to start in the same turns.

#include "bench_util.h"
#include "store/config_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

using namespace tarvolin;
using namespace tarvolin::bench;

namespace {

struct Run {
    double ms = 0;
    double peakMiB = 0;
};

class Display {
public:
    Display()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            qFatal("the benchmark needs an X server (DISPLAY)");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const xcb_query_extension_reply_t* damage
            = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            qFatal("the benchmark needs the X server's DAMAGE extension");
        m_damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(
            m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));
        // Map notifications of top-level windows, and the answers to pings, which Qt sends to
        // the root window for those selecting its structure's notifications or redirection.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_protocols = atom("WM_PROTOCOLS");
        m_ping = atom("_NET_WM_PING");
        m_pid = atom("_NET_WM_PID");
        xcb_flush(m_connection);
    }
    ~Display() { xcb_disconnect(m_connection); }

    // Waits until a top-level window of pid is mapped, drawn and answers a ping.
    bool waitAnswering(pid_t pid)
    {
        xcb_window_t shown = XCB_NONE;
        xcb_window_t pinged = XCB_NONE;
        for (;;) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
                nextEvent(pid), &std::free);
            if (!event)
                return false;
            const uint8_t type = event->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from its creation, so that no drawing after its mapping is missed.
                const auto* create = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
                xcb_damage_create(m_connection, xcb_generate_id(m_connection), create->window,
                    XCB_DAMAGE_REPORT_LEVEL_DELTA_RECTANGLES);
                xcb_flush(m_connection);
            } else if (type == XCB_MAP_NOTIFY && shown == XCB_NONE) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
                if (windowPid(map->window) == uint32_t(pid))
                    shown = map->window;
            } else if (type == m_damageNotify && shown != XCB_NONE && pinged == XCB_NONE) {
                const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
                if (damage->drawable == shown) {
                    pinged = shown;
                    ping(pinged);
                }
            } else if (type == XCB_CLIENT_MESSAGE && pinged != XCB_NONE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event.get());
                if (message->type == m_protocols && message->data.data32[0] == m_ping
                    && message->data.data32[2] == pinged)
                    return true;
            }
        }
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    uint32_t windowPid(xcb_window_t window)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection,
            xcb_get_property(m_connection, 0, window, m_pid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        uint32_t pid = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return pid;
    }

    void ping(xcb_window_t window)
    {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_protocols;
        message.data.data32[0] = m_ping;
        message.data.data32[1] = XCB_CURRENT_TIME;
        message.data.data32[2] = window;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
            reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
    }

    // The next event, or none when the child ended first or gave no sign for 60 s.
    xcb_generic_event_t* nextEvent(pid_t pid)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
                return event;
            if (xcb_connection_has_error(m_connection) || waited.elapsed() > 60000)
                return nullptr;
            if (::waitpid(pid, nullptr, WNOHANG) == pid)
                return nullptr;
            pollfd fd { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
            ::poll(&fd, 1, 10);
        }
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_protocols = XCB_NONE;
    xcb_atom_t m_ping = XCB_NONE;
    xcb_atom_t m_pid = XCB_NONE;
    uint8_t m_damageNotify = 0;
};

double peakMiB(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

Run startOnce(Display& display, const QString& program, const QString& configHome)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(configHome).constData(), 1);
        const QByteArray path = QFile::encodeName(program);
        ::execl(path.constData(), path.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (!display.waitAnswering(pid))
        qFatal("%s showed no window that answers", qPrintable(program));
    Run run;
    run.ms = timer.nsecsElapsed() / 1e6;
    run.peakMiB = peakMiB(pid);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Display display;
    const QString folder = QCoreApplication::applicationDirPath();
    const QString bare = folder + QStringLiteral("/bench_bare_window");
    QList<std::pair<QString, QString>> launchers { { QStringLiteral("Start-up"),
        QDir::cleanPath(folder + QStringLiteral("/../tarvolin")) } };
    const QString baseline = qEnvironmentVariable("TARVOLIN_BENCH_BASELINE_PROGRAM");
    if (!baseline.isEmpty())
        launchers.append({ QStringLiteral("  baseline"), baseline });
    QTemporaryDir dir;
    const int quotedByHand = -1;
    for (int count : { 0, 1000, int(kMaxConfigs), quotedByHand }) {
        const QString home = dir.path() + QStringLiteral("/home%1").arg(count);
        QDir().mkpath(home + QStringLiteral("/Tarvolin"));
        const QString store = home + QStringLiteral("/Tarvolin/Tarvolin.conf");
        if (count == quotedByHand)
            writeHandQuotedStore(store, kMaxConfigs);
        else
            writeSampleStore(store, count);
        startOnce(display, bare, home); // warm the caches for all
        for (const auto& launcher : launchers)
            startOnce(display, launcher.second, home);
        Sample base, baseMem;
        QList<Sample> times(launchers.size()), memory(launchers.size());
        for (int r = 0; r < runs(); ++r) {
            const Run b = startOnce(display, bare, home);
            base.values.append(b.ms);
            baseMem.values.append(b.peakMiB);
            for (qsizetype l = 0; l < launchers.size(); ++l) {
                const Run a = startOnce(display, launchers.at(l).second, home);
                times[l].values.append(a.ms);
                memory[l].values.append(a.peakMiB);
            }
        }
        for (qsizetype l = 0; l < launchers.size(); ++l) {
            const QString what = launchers.at(l).first;
            printFigure(count == quotedByHand
                    ? QStringLiteral("%1, %2 quoted by hand").arg(what).arg(kMaxConfigs)
                    : QStringLiteral("%1, %2 configurations").arg(what).arg(count),
                times.at(l), QStringLiteral("bare window"), base, "ms");
        }
        for (qsizetype l = 0; l < launchers.size() && count == kMaxConfigs; ++l)
            printFigure(QStringLiteral("%1 peak memory, %2")
                            .arg(l == 0 ? QStringLiteral("Start-up") : launchers.at(l).first)
                            .arg(count),
                memory.at(l), QStringLiteral("bare window"), baseMem, "MiB");
    }
    return 0;
}
