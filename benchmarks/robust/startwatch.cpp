// Starts a program under the current X display and reports how long it took
// until its first top-level window was mapped and until that window was first
// painted with content (more than two colours), and the program's peak
// resident memory one second later. The same measure for any program, Qt or
// not, so the trainer can be set beside the programs a teacher would pick.
// Under a window manager the program's window sits in a frame the manager
// draws; only the program's own window is looked at, so a title bar does not
// count as painted content.
//
//   startwatch TIMEOUT_SECONDS COMMAND [ARGUMENTS...]
// prints:  map_ms=... paint_ms=... hwm_kb=... rss_kb=...
//
// Built by scripts/benchmark with: g++ -O2 startwatch.cpp -lxcb -lxcb-damage

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

long statusField(pid_t pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0)
            return std::atol(line.c_str() + n + 1);
    return -1;
}

// More than two colours on the screen where the window lies. Read from the
// root window: programs often draw into a child window. Every pixel is looked
// at, so a small label on a plain window counts as much as a full screen.
bool hasContent(xcb_connection_t *c, xcb_window_t root, xcb_window_t w)
{
    auto *geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!geo)
        return false;
    const int width = geo->width;
    const int height = geo->height;
    std::free(geo);
    auto *at = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr);
    if (!at)
        return false;
    const int x = at->dst_x;
    const int y = at->dst_y;
    std::free(at);
    auto *img = xcb_get_image_reply(c,
                                    xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(x), int16_t(y),
                                                  uint16_t(width), uint16_t(height), ~0u),
                                    nullptr);
    if (!img)
        return false;
    const int len = xcb_get_image_data_length(img);
    const uint32_t *px = reinterpret_cast<const uint32_t *>(xcb_get_image_data(img));
    uint32_t first = px[0] & 0xffffffu;
    uint32_t second = first;
    bool content = false;
    for (int i = 1; i < len / 4 && !content; ++i) {
        const uint32_t colour = px[i] & 0xffffffu;
        if (colour == first || colour == second)
            continue;
        if (second == first)
            second = colour;
        else
            content = true;
    }
    std::free(img);
    return content;
}

// The window top is or holds: a window manager's frame holds the program's
// window, which it took from the root (a reparent the root's listeners hear).
xcb_window_t programWindow(xcb_connection_t *c, xcb_window_t root, xcb_window_t top,
                           const std::set<xcb_window_t> &reparented)
{
    for (xcb_window_t w : reparented) {
        xcb_window_t up = w;
        for (int depth = 0; depth < 8 && up != root && up != XCB_NONE; ++depth) {
            auto *tree = xcb_query_tree_reply(c, xcb_query_tree(c, up), nullptr);
            if (!tree)
                break;
            up = tree->parent;
            std::free(tree);
            if (up == top)
                return w;
        }
    }
    return top;
}

void stop(pid_t pid)
{
    // The program runs in a process group of its own, with whatever helpers it started.
    kill(-pid, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        usleep(50000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startwatch TIMEOUT_SECONDS COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    const double timeoutMs = std::atof(argv[1]) * 1000.0;
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "startwatch: no X display\n");
        return 2;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;

    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const xcb_query_extension_reply_t *damageExt = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damageExt || !damageExt->present) {
        std::fprintf(stderr, "startwatch: the X server has no DAMAGE extension\n");
        return 2;
    }
    const uint8_t damageNotify = damageExt->first_event + XCB_DAMAGE_NOTIFY;

    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    // Drawing anywhere on the screen, child windows included, damages the root.
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    // A round trip, so the server has the mask before the program starts.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    const Clock::time_point t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        execvp(argv[2], argv + 2);
        std::perror("startwatch: exec");
        _exit(127);
    }
    setpgid(pid, pid);

    std::set<xcb_window_t> reparented;
    xcb_window_t target = XCB_NONE;
    double mapMs = -1;
    double paintMs = -1;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (paintMs < 0 && msSince(t0) < timeoutMs) {
        xcb_generic_event_t *ev = xcb_poll_for_event(c);
        if (!ev) {
            if (xcb_connection_has_error(c))
                break;
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                std::fprintf(stderr, "startwatch: %s ended before it was painted\n", argv[2]);
                return 1;
            }
            poll(&fd, 1, 20);
            continue;
        }
        const uint8_t type = ev->response_type & 0x7f;
        if (type == XCB_REPARENT_NOTIFY) {
            auto *moved = reinterpret_cast<xcb_reparent_notify_event_t *>(ev);
            if (moved->parent != root)
                reparented.insert(moved->window);
        } else if (type == XCB_MAP_NOTIFY && target == XCB_NONE) {
            auto *map = reinterpret_cast<xcb_map_notify_event_t *>(ev);
            auto *geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, map->window), nullptr);
            // The first top-level window of some size, not a 1x1 helper; full-screen
            // programs map theirs as override-redirect.
            if (geo && geo->width >= 100 && geo->height >= 100) {
                target = programWindow(c, root, map->window, reparented);
                mapMs = msSince(t0);
                if (hasContent(c, root, target))
                    paintMs = msSince(t0);
            }
            std::free(geo);
        } else if (type == damageNotify) {
            // Asks for the next notice before looking, so a window painted
            // once, while this notice is being looked at, is not missed.
            xcb_damage_subtract(c, damage, XCB_NONE, XCB_NONE);
            xcb_flush(c);
            if (target != XCB_NONE && hasContent(c, root, target))
                paintMs = msSince(t0);
        }
        std::free(ev);
    }
    if (paintMs < 0) {
        std::fprintf(stderr, "startwatch: %s was not painted within %s s\n", argv[2], argv[1]);
        stop(pid);
        return 1;
    }
    // The main screen stays up for a second: whatever it loads at once is counted.
    usleep(1000000);
    const long hwm = statusField(pid, "VmHWM:");
    const long rss = statusField(pid, "VmRSS:");
    std::printf("map_ms=%.1f paint_ms=%.1f hwm_kb=%ld rss_kb=%ld\n", mapMs, paintMs, hwm, rss);
    stop(pid);
    xcb_disconnect(c);
    return 0;
}
