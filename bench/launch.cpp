// Starts a program under X and measures it from outside, as a user sees it: the time from
// process start to its first frame on screen, optionally the time to the control window when a
// key is pressed at once, and its peak resident memory.
//
//   tarnik_launch <command…>            a program that quits by itself (the baseline)
//   tarnik_launch --tarnik <command…>   Tarnik: a key at the splash window, then a click on the
//                                       question mark; stopped once all three windows are up
//   tarnik_launch --handover[=timer] [--frames=<folder>] <command…>
//                                       Tarnik: the screen from a key at the splash window (or
//                                       from the splash timer) until the control window's picture
//                                       stays the same; each different frame is classified, and
//                                       with --frames written to the folder as a PPM picture
//
// Prints one line: first_frame_ms=… [control_ms=… three_windows=yes|no] maxrss_kb=…, or for a
// hand-over: first_frame_ms=… handover: blank_ms=… unpainted_ms=… partial_ms=…
// first_control_frame=… frames=kind@ms,… maxrss_kb=…
// Run it on an X server of its own (Xvfb), with no window manager and a black root window.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Box
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct Frame
{
    long lit = 0; // pixels that are not black, outside the box given
    Box box; // around every pixel that is not black
};

Frame look(Display *display, const Box &outside)
{
    const int width = DisplayWidth(display, 0);
    const int height = DisplayHeight(display, 0);
    XImage *image = XGetImage(display, DefaultRootWindow(display), 0, 0, unsigned(width),
                              unsigned(height), AllPlanes, ZPixmap);
    Frame frame;
    for (int y = 0; y < height; y += 2) {
        for (int x = 0; x < width; x += 2) {
            if ((XGetPixel(image, x, y) & 0xffffff) == 0)
                continue;
            frame.box.left = std::min(frame.box.left, x);
            frame.box.top = std::min(frame.box.top, y);
            frame.box.right = std::max(frame.box.right, x);
            frame.box.bottom = std::max(frame.box.bottom, y);
            if (!outside.contains(x, y))
                frame.lit += 4; // one sample stands for a square of four pixels
        }
    }
    XDestroyImage(image);
    return frame;
}

// Waits until at least `pixels` pixels outside `outside` are lit; the frame then, or none.
bool waitForFrame(Display *display, const Box &outside, long pixels, Frame &frame, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        frame = look(display, outside);
        if (frame.lit >= pixels)
            return true;
    }
    return false;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void click(Display *display, int x, int y)
{
    XTestFakeMotionEvent(display, 0, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

void pressSpace(Display *display, const Box &in)
{
    XTestFakeMotionEvent(display, 0, (in.left + in.right) / 2, (in.top + in.bottom) / 2,
                         CurrentTime);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_space), True, CurrentTime);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_space), False, CurrentTime);
    XFlush(display);
}

constexpr long windowSized = 20000; // far fewer than any of the windows has

struct Rect
{
    int x = 0, y = 0, width = 0, height = 0;

    bool contains(int px, int py) const
    {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    Rect united(const Rect &other) const
    {
        if (width <= 0 || height <= 0)
            return other;
        const int left = std::min(x, other.x), top = std::min(y, other.y);
        const int right = std::max(x + width, other.x + other.width);
        const int bottom = std::max(y + height, other.y + other.height);
        return {left, top, right - left, bottom - top};
    }
    Rect intersected(const Rect &other) const
    {
        const int left = std::max(x, other.x), top = std::max(y, other.y);
        const int right = std::min(x + width, other.x + other.width);
        const int bottom = std::min(y + height, other.y + other.height);
        return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }
    bool operator==(const Rect &) const = default;
};

struct TopLevel
{
    Window id = 0;
    Rect rect;
    bool mapped = false;
    bool operator==(const TopLevel &) const = default;
};

// What the screen showed at one moment inside `area`, and the program's windows then.
struct Shot
{
    double ms = 0;
    Rect area;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB, row by row
    std::vector<TopLevel> windows;

    std::uint32_t at(int x, int y) const
    {
        return area.contains(x, y) ? pixels[std::size_t((y - area.y) * area.width + x - area.x)]
                                   : 0;
    }
    bool mapped(Window id) const
    {
        return std::ranges::any_of(windows,
                                   [id](const TopLevel &w) { return w.id == id && w.mapped; });
    }
};

// A window can go between the query and the look at it; that is no error here.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

// The screen through shared memory and the top-level windows through the root window's
// events, so that each look costs one round trip to a server that is busy with the program.
class Watcher
{
public:
    explicit Watcher(Display *display)
        : m_display(display)
    {
        const Window root = DefaultRootWindow(display);
        XSelectInput(display, root, SubstructureNotifyMask);
        XSync(display, False);
        Window parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, root, &parent, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes attributes{};
                if (XGetWindowAttributes(display, children[i], &attributes))
                    place(children[i],
                          {attributes.x, attributes.y, attributes.width, attributes.height})
                        .mapped
                        = attributes.map_state == IsViewable;
            }
            XFree(children);
        }

        const int width = DisplayWidth(display, 0), height = DisplayHeight(display, 0);
        m_image = XShmCreateImage(display, DefaultVisual(display, 0),
                                  unsigned(DefaultDepth(display, 0)), ZPixmap, nullptr, &m_segment,
                                  unsigned(width), unsigned(height));
        if (!m_image)
            return;
        m_segment.shmid
            = shmget(IPC_PRIVATE, std::size_t(m_image->bytes_per_line) * height, IPC_CREAT | 0600);
        m_segment.shmaddr = m_image->data = static_cast<char *>(shmat(m_segment.shmid, nullptr, 0));
        m_segment.readOnly = False;
        XShmAttach(display, &m_segment);
        XSync(display, False);
        shmctl(m_segment.shmid, IPC_RMID, nullptr);
    }
    ~Watcher()
    {
        if (!m_image)
            return;
        XShmDetach(m_display, &m_segment);
        XDestroyImage(m_image);
        shmdt(m_segment.shmaddr);
    }
    Watcher(const Watcher &) = delete;
    Watcher &operator=(const Watcher &) = delete;

    bool works() const { return m_image && m_image->bits_per_pixel == 32; }

    // The screen now inside `area`, and the windows big enough to be one of the program's.
    Shot shoot(const Rect &area)
    {
        const unsigned long serial = NextRequest(m_display);
        XShmGetImage(m_display, DefaultRootWindow(m_display), m_image, 0, 0, AllPlanes);
        follow(serial);
        Shot shot;
        shot.area = area;
        shot.pixels.resize(std::size_t(area.width) * std::size_t(area.height));
        for (int y = 0; y < area.height; ++y) {
            const auto *row = reinterpret_cast<const std::uint32_t *>(
                m_image->data + std::ptrdiff_t(area.y + y) * m_image->bytes_per_line);
            for (int x = 0; x < area.width; ++x)
                shot.pixels[std::size_t(y * area.width + x)] = row[area.x + x] & 0xffffff;
        }
        for (const TopLevel &window : m_windows) {
            if (long(window.rect.width) * window.rect.height >= windowSized)
                shot.windows.push_back(window);
        }
        return shot;
    }

private:
    TopLevel &place(Window id, const Rect &rect)
    {
        auto found = std::ranges::find(m_windows, id, &TopLevel::id);
        if (found == m_windows.end())
            found = m_windows.insert(found, {id, rect, false});
        found->rect = rect;
        return *found;
    }

    // An event's serial is that of the last request the server had done when it happened, so
    // the events before `serial` describe the windows as the request that has it saw them.
    void follow(unsigned long serial)
    {
        while (XEventsQueued(m_display, QueuedAlready) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            m_pending.push_back(event);
        }
        const auto later = std::ranges::find_if(
            m_pending, [serial](const XEvent &event) { return event.xany.serial >= serial; });
        std::for_each(m_pending.begin(), later, [this](const XEvent &event) { apply(event); });
        m_pending.erase(m_pending.begin(), later);
    }

    void apply(const XEvent &event)
    {
        const auto find = [this](Window id) {
            return std::ranges::find(m_windows, id, &TopLevel::id);
        };
        switch (event.type) {
        case CreateNotify: {
            const XCreateWindowEvent &e = event.xcreatewindow;
            place(e.window, {e.x, e.y, e.width, e.height});
            break;
        }
        case ConfigureNotify: {
            const XConfigureEvent &e = event.xconfigure;
            place(e.window, {e.x, e.y, e.width, e.height});
            break;
        }
        case MapNotify:
            if (const auto window = find(event.xmap.window); window != m_windows.end())
                window->mapped = true;
            break;
        case UnmapNotify:
            if (const auto window = find(event.xunmap.window); window != m_windows.end())
                window->mapped = false;
            break;
        case DestroyNotify:
            if (const auto window = find(event.xdestroywindow.window); window != m_windows.end())
                m_windows.erase(window);
            break;
        default:
            break;
        }
    }

    Display *m_display;
    XShmSegmentInfo m_segment{};
    XImage *m_image = nullptr;
    std::vector<TopLevel> m_windows;
    std::vector<XEvent> m_pending;
};

// Looks at the screen every millisecond or so from now until the control window has been
// mapped and the picture has stayed the same for 300 ms; the different frames seen, in order.
std::optional<std::vector<Shot>> watchHandover(Display *display, Watcher &watcher, Rect area,
                                               bool pressKey, const Box &splash, double &worstLook)
{
    const Rect screen{0, 0, DisplayWidth(display, 0), DisplayHeight(display, 0)};
    std::vector<Shot> frames;
    const auto start = Clock::now();
    if (pressKey)
        pressSpace(display, splash);
    auto lastChange = start;
    double lastLook = 0;
    while (Clock::now() - start < std::chrono::seconds(10)) {
        Shot shot = watcher.shoot(area);
        shot.ms = msSince(start);
        worstLook = std::max(worstLook, shot.ms - lastLook);
        lastLook = shot.ms;
        Rect grown = area;
        for (const TopLevel &window : shot.windows)
            grown = grown.united(window.rect).intersected(screen);
        const bool same = !frames.empty() && frames.back().area == shot.area
            && frames.back().pixels == shot.pixels && frames.back().windows == shot.windows;
        if (!same) {
            frames.push_back(std::move(shot));
            lastChange = Clock::now();
        } else if (frames.size() > 1 && Clock::now() - lastChange > std::chrono::milliseconds(300)
                   && std::ranges::any_of(frames.back().windows, &TopLevel::mapped)) {
            return frames;
        }
        area = grown;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return std::nullopt;
}

// The kinds of frame a hand-over can show, as the user sees them.
const char *classify(const Shot &shot, const Shot &splash, const Shot &finished, Window control)
{
    const auto inside = [&shot](const Rect &rect, auto &&test) {
        long matching = 0;
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x = rect.x; x < rect.x + rect.width; ++x)
                matching += test(x, y, shot.at(x, y));
        }
        return double(matching) / double(std::max(1, rect.width * rect.height));
    };
    const auto lit = [](int, int, std::uint32_t pixel) {
        return pixel != 0;
    };
    const Rect controlRect = std::ranges::find(finished.windows, control, &TopLevel::id)->rect;
    const bool controlMapped = shot.mapped(control);
    if (controlMapped) {
        Rect changed;
        for (int y = controlRect.y; y < controlRect.y + controlRect.height; ++y) {
            for (int x = controlRect.x; x < controlRect.x + controlRect.width; ++x) {
                if (shot.at(x, y) != finished.at(x, y))
                    changed = changed.united({x, y, 1, 1});
            }
        }
        if (changed.width == 0)
            return "control";
        // The finished picture but for the focus frame of one field, drawn once the window
        // is active.
        if (changed.width * changed.height * 50 <= controlRect.width * controlRect.height)
            return "unfocused";
    }
    const bool splashShown
        = inside(splash.area,
                 [&splash](int x, int y, std::uint32_t pixel) { return pixel == splash.at(x, y); })
        == 1.0;
    const bool blackAround = std::ranges::all_of(shot.windows, [&](const TopLevel &window) {
        return inside(window.rect,
                      [&splash](int x, int y, std::uint32_t pixel) {
                          return pixel == 0 || splash.area.contains(x, y);
                      })
            == 1.0;
    });
    if (splashShown && blackAround)
        return "splash";
    if (controlMapped && inside(controlRect, lit) < 0.5)
        return "unpainted";
    if (std::ranges::none_of(shot.pixels, [](std::uint32_t pixel) { return pixel != 0; }))
        return "nothing";
    return "partial";
}

void writePicture(const std::string &path, const Shot &shot)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fprintf(file, "P6\n%d %d\n255\n", shot.area.width, shot.area.height);
    for (const std::uint32_t pixel : shot.pixels) {
        const unsigned char rgb[3]
            = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
               static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
}

// Prints how long each kind of frame stayed on screen and the order of the kinds; the finished
// control window is the last frame, and its window is the one then mapped that is not the splash.
void reportHandover(const std::vector<Shot> &frames, Window splashWindow, const char *folder)
{
    const Shot &finished = frames.back();
    Window control = 0;
    for (const TopLevel &window : finished.windows) {
        if (window.mapped && window.id != splashWindow)
            control = window.id;
    }
    if (!control) {
        std::printf(" handover: no_control_window");
        return;
    }
    double blank = 0, unpainted = 0, unfocused = 0, partial = 0;
    const char *firstControlFrame = "none";
    std::string sequence;
    const char *previous = nullptr;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const char *kind = classify(frames[i], frames.front(), finished, control);
        const double shown = i + 1 < frames.size() ? frames[i + 1].ms - frames[i].ms : 0;
        blank += std::strcmp(kind, "nothing") == 0 ? shown : 0;
        unpainted += std::strcmp(kind, "unpainted") == 0 ? shown : 0;
        unfocused += std::strcmp(kind, "unfocused") == 0 ? shown : 0;
        partial += std::strcmp(kind, "partial") == 0 ? shown : 0;
        if (std::strcmp(firstControlFrame, "none") == 0 && frames[i].mapped(control))
            firstControlFrame = kind;
        if (!previous || std::strcmp(previous, kind) != 0) {
            char step[64];
            std::snprintf(step, sizeof step, "%s%s@%.1f", sequence.empty() ? "" : ",", kind,
                          frames[i].ms);
            sequence += step;
        }
        previous = kind;
        if (folder) {
            char name[64];
            std::snprintf(name, sizeof name, "/handover-%02zu-%s.ppm", i, kind);
            writePicture(folder + std::string(name), frames[i]);
        }
    }
    std::printf(" handover: blank_ms=%.1f unpainted_ms=%.1f partial_ms=%.1f unfocused_ms=%.1f "
                "first_control_frame=%s frames=%zu sequence=%s",
                blank, unpainted, partial, unfocused, firstControlFrame, frames.size(),
                sequence.c_str());
}

} // namespace

int main(int argc, char *argv[])
{
    int first = 1;
    const auto option = [&](const char *name) {
        const std::size_t length = std::strlen(name);
        if (first < argc && std::strncmp(argv[first], name, length) == 0)
            return argv[first++] + length;
        return static_cast<char *>(nullptr);
    };
    const bool tarnik = option("--tarnik");
    const char *handover = option("--handover");
    const char *frameFolder = option("--frames=");
    char *const *program = argv + first;
    if (!program[0] || (handover && *handover && std::strcmp(handover, "=timer") != 0)) {
        std::fprintf(stderr,
                     "usage: tarnik_launch [--tarnik | --handover[=timer] "
                     "[--frames=<folder>]] <command…>\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "tarnik_launch: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    // Set up before the program starts, so that it sees each of the program's windows made.
    std::optional<Watcher> watcher;
    if (handover) {
        watcher.emplace(display);
        if (!watcher->works()) {
            std::fprintf(stderr, "tarnik_launch: no shared memory images on this display\n");
            return 2;
        }
    }
    Frame frame;
    if (look(display, {}).lit != 0) {
        std::fprintf(stderr, "tarnik_launch: the screen is not empty\n");
        return 2;
    }

    // A process group of its own, so that stopping it stops a wrapper such as strace and what
    // it runs alike.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawnp(&pid, program[0], nullptr, &attributes, program, environ) != 0) {
        std::perror("tarnik_launch");
        return 2;
    }
    if (!waitForFrame(display, {}, windowSized, frame, 20000)) {
        std::fprintf(stderr, "tarnik_launch: no window appeared\n");
        kill(-pid, SIGKILL);
        return 1;
    }
    std::printf("first_frame_ms=%.1f", msSince(start));

    if (tarnik) {
        // A key at once in the splash window brings up the control window beside where it was.
        const Box splash = frame.box;
        pressSpace(display, splash);
        if (!waitForFrame(display, splash, windowSized, frame, 20000)) {
            std::fprintf(stderr, "\ntarnik_launch: no control window appeared\n");
            kill(-pid, SIGKILL);
            return 1;
        }
        std::printf(" control_ms=%.1f", msSince(start));

        // The question mark: 39 × 52 at 439, 353 of the 500 × 425 content, below the menu bar.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const Box control = look(display, {}).box;
        click(display, control.left + 458, control.bottom - 425 + 379);
        const bool three = waitForFrame(display, control, windowSized, frame, 10000);
        std::printf(" three_windows=%s", three ? "yes" : "no");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(-pid, SIGTERM);
    }

    if (handover) {
        // The splash window's first second leaves time for its picture to settle.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const Shot before = watcher->shoot({});
        const auto splash = std::ranges::find(before.windows, true, &TopLevel::mapped);
        if (splash == before.windows.end()) {
            std::fprintf(stderr, "\ntarnik_launch: no splash window\n");
            kill(-pid, SIGKILL);
            return 1;
        }
        double worstLook = 0;
        const auto frames
            = watchHandover(display, *watcher, splash->rect, !*handover, frame.box, worstLook);
        if (!frames) {
            std::fprintf(stderr, "\ntarnik_launch: the hand-over did not settle\n");
            kill(-pid, SIGKILL);
            return 1;
        }
        reportHandover(*frames, splash->id, frameFolder);
        std::printf(" worst_look_ms=%.1f", worstLook);
        kill(-pid, SIGTERM);
    }

    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::printf(" maxrss_kb=%ld\n", usage.ru_maxrss);
    watcher.reset();
    XCloseDisplay(display);
    return 0;
}
