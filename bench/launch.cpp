// Starts a program under X and measures it from outside, as a user sees it: the time from
// process start to its first frame on screen, optionally the time to the control window when a
// key is pressed at once, and its peak resident memory.
//
//   tarnik_launch <command…>            a program that quits by itself (the baseline)
//   tarnik_launch --tarnik <command…>   Tarnik: a key at the splash window, then a click on the
//                                       question mark; stopped once all three windows are up
//
// Prints one line: first_frame_ms=… [control_ms=… three_windows=yes|no] maxrss_kb=…
// Run it on an X server of its own (Xvfb), with no window manager and a black root window.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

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

} // namespace

int main(int argc, char *argv[])
{
    const bool tarnik = argc > 1 && std::strcmp(argv[1], "--tarnik") == 0;
    char *const *program = argv + (tarnik ? 2 : 1);
    if (!program[0]) {
        std::fprintf(stderr, "usage: tarnik_launch [--tarnik] <command…>\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "tarnik_launch: no X display\n");
        return 2;
    }
    constexpr long windowSized = 20000; // far fewer than any of the windows has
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
        XTestFakeMotionEvent(display, 0, (splash.left + splash.right) / 2,
                             (splash.top + splash.bottom) / 2, CurrentTime);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_space), True, CurrentTime);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_space), False, CurrentTime);
        XFlush(display);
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

    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::printf(" maxrss_kb=%ld\n", usage.ru_maxrss);
    XCloseDisplay(display);
    return 0;
}
