// SPDX-License-Identifier: GPL-3.0-or-later
// Starts one program on the X display and measures it:
//
//   startup_probe [--settle MS] [--idle S] -- PROGRAM [ARGS…]
//
// prints one line
//
//   map_ms=<exec to the first map of its top-level window> rss_kib=<VmRSS
//   once shown> idle_cpu_ms=<CPU time of all its threads over the idle span>
//
// and ends the program with SIGTERM. The map is seen as a MapNotify on the
// root window, which the X server sends when the window is mapped; with no
// window manager running that is the moment the window appears. The window
// must carry the program's pid in _NET_WM_PID (Qt sets it), so that windows
// of other clients are ignored.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "startup_probe: %s\n", message.c_str());
    std::exit(2);
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    if (!reply) die(std::string("cannot intern ") + name);
    return reply->atom;
}

// The window's _NET_WM_PID, if it has one.
std::optional<std::uint32_t> windowPid(xcb_connection_t* connection, xcb_window_t window,
                                       xcb_atom_t pidAtom) {
    auto cookie = xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
        return std::nullopt;
    std::uint32_t pid;
    std::memcpy(&pid, xcb_get_property_value(reply.get()), sizeof pid);
    return pid;
}

long residentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    die("no VmRSS for the program");
}

// CPU time of all the process's threads in nanoseconds, from the scheduler's
// per-thread run time (nanosecond resolution, unlike the clock ticks of
// /proc/<pid>/stat).
std::uint64_t cpuNanoseconds(pid_t pid) {
    std::uint64_t total = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        std::uint64_t running = 0;
        if (schedstat >> running) total += running;
    }
    if (error) die("cannot read " + tasks.string());
    return total;
}

void endProgram(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char* argv[]) {
    int settleMs = 1000;
    int idleSeconds = 10;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") { ++first; break; }
        if (arg == "--settle" && first + 1 < argc) settleMs = std::atoi(argv[++first]);
        else if (arg == "--idle" && first + 1 < argc) idleSeconds = std::atoi(argv[++first]);
        else die("usage: startup_probe [--settle MS] [--idle S] -- PROGRAM [ARGS...]");
    }
    if (first >= argc) die("no program given");

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) die("cannot open the display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    auto select = xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    if (auto* error = xcb_request_check(connection, select)) {
        std::free(error);
        die("cannot watch the root window");
    }
    const xcb_atom_t pidAtom = internAtom(connection, "_NET_WM_PID");

    const auto start = Clock::now();
    pid_t pid = 0;
    if (int rc = posix_spawn(&pid, argv[first], nullptr, nullptr, argv + first, environ); rc != 0)
        die(std::string("cannot start ") + argv[first] + ": " + std::strerror(rc));

    std::optional<Clock::time_point> mapped;
    const int fd = xcb_get_file_descriptor(connection);
    while (!mapped) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto at = Clock::now();
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect &&
                    windowPid(connection, map->window, pidAtom) == static_cast<std::uint32_t>(pid))
                    mapped = at;
            }
            std::free(event);
            if (mapped) break;
        }
        if (mapped) break;
        if (xcb_connection_has_error(connection)) die("lost the display");
        if (waitpid(pid, nullptr, WNOHANG) == pid) die(std::string(argv[first]) + " ended before its window appeared");
        if (Clock::now() - start > std::chrono::seconds(30)) {
            endProgram(pid);
            die("no window within 30 s");
        }
        pollfd watch{fd, POLLIN, 0};
        poll(&watch, 1, 100);
    }
    xcb_disconnect(connection);

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long rss = residentKib(pid);
    const std::uint64_t cpuBefore = cpuNanoseconds(pid);
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    const std::uint64_t cpuAfter = cpuNanoseconds(pid);
    const bool alive = waitpid(pid, nullptr, WNOHANG) == 0;
    endProgram(pid);
    if (!alive) die(std::string(argv[first]) + " ended while idle");

    const double mapMs = std::chrono::duration<double, std::milli>(*mapped - start).count();
    std::printf("map_ms=%.2f rss_kib=%ld idle_cpu_ms=%.2f\n", mapMs, rss,
                static_cast<double>(cpuAfter - cpuBefore) / 1e6);
    return 0;
}
