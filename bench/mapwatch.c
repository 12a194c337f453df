/* Starts a program and prints how long it took until its first top-level window was mapped
 * (and, with --title, until a window with that exact title was mapped). The program is left
 * running; its pid is printed so that the caller can measure it and end it.
 *
 *   mapwatch [--title TEXT] [--timeout SECONDS] -- program [args...]
 *   prints: pid=N first_map_ms=X [title_map_ms=Y]
 */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static int title_is(Display* d, Window w, const char* want) {
    Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = NULL;
    int same = 0;
    if (XGetWindowProperty(d, w, net_name, 0, 1024, False, utf8, &type, &format, &n, &after,
                           &data) == Success &&
        data) {
        same = strcmp((const char*)data, want) == 0;
        XFree(data);
    }
    return same;
}

static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

int main(int argc, char** argv) {
    const char* title = NULL;
    double timeout_s = 30;
    int i = 1;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--title") == 0 && i + 1 < argc)
            title = argv[++i];
        else if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
            timeout_s = atof(argv[++i]);
        else if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
    }
    if (i >= argc) {
        fprintf(stderr, "usage: mapwatch [--title TEXT] [--timeout S] -- program [args]\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "mapwatch: cannot open display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        /* The program outlives us: it must not hold our caller's output open. */
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        setsid();
        execvp(argv[i], argv + i);
        _exit(127);
    }
    double first = -1, titled = -1;
    int fd = ConnectionNumber(d);
    while (now_ms() - start < timeout_s * 1000) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type != MapNotify || ev.xmap.override_redirect)
                continue;
            double t = now_ms() - start;
            if (first < 0)
                first = t;
            if (title && titled < 0 && title_is(d, ev.xmap.window, title))
                titled = t;
        }
        if (first >= 0 && (!title || titled >= 0))
            break;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "mapwatch: program exited early\n");
            return 1;
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv = {0, 5000};
        select(fd + 1, &fds, NULL, NULL, &tv);
    }
    printf("pid=%d first_map_ms=%.1f", (int)pid, first);
    if (title)
        printf(" title_map_ms=%.1f", titled);
    printf("\n");
    return first < 0 ? 1 : 0;
}
