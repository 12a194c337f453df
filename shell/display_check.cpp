#include "display_check.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace cuiling {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> split(const std::string& list, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : list + separator) {
        if (c != separator) {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    return parts;
}

// The platforms Qt will try, in its order: the command line's -platform, QT_QPA_PLATFORM, a
// Wayland session, then X11.
std::vector<std::string> platformsToTry(int argc, char* argv[]) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "-platform")
            return split(argv[i + 1], ';');
    const std::string chosen = environment("QT_QPA_PLATFORM");
    if (!chosen.empty())
        return split(chosen, ';');
    if (environment("XDG_SESSION_TYPE") == "wayland")
        return {"wayland", "xcb"};
    return {"xcb"};
}

// libxcb is what Qt's X11 plugin talks through, so it is there whenever that plugin is; it is
// opened at run time so the game needs no X11 headers to build.
bool x11Reachable() {
    const std::string display = environment("DISPLAY");
    if (display.empty())
        return false;
    void* library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
    bool reachable = false;
    if (connect && hasError && disconnect) {
        // A failed connection is still an object that must be handed back.
        void* connection = connect(display.c_str(), nullptr);
        reachable = connection && hasError(connection) == 0;
        if (connection)
            disconnect(connection);
    }
    dlclose(library);
    return reachable;
}

// A compositor listens on a socket named by WAYLAND_DISPLAY (default wayland-0), relative to
// XDG_RUNTIME_DIR unless it is an absolute path.
bool waylandReachable() {
    std::string name = environment("WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
    std::string path = name;
    if (name.front() != '/') {
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return false;
        path = runtime + '/' + name;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reachable =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return reachable;
}

bool reachable(const std::string& platform) {
    if (platform == "xcb")
        return x11Reachable();
    if (platform.starts_with("wayland"))
        return waylandReachable();
    // offscreen, minimal, vnc, eglfs and the like need no display server.
    return true;
}

} // namespace

std::string missingDisplayMessage(int argc, char* argv[]) {
    std::string tried;
    for (const std::string& platform : platformsToTry(argc, argv)) {
        if (reachable(platform))
            return {};
        const bool wayland = platform.starts_with("wayland");
        const std::string variable = wayland ? "WAYLAND_DISPLAY" : "DISPLAY";
        const std::string value = environment(variable.c_str());
        tried += (tried.empty() ? "" : ", ") + (value.empty()
                                                    ? variable + " is not set"
                                                    : variable + "=" + value + " cannot be opened");
    }
    return "cuiling: no graphical display (" + tried +
           "); start the game from a desktop session, or set DISPLAY (for example DISPLAY=:0) "
           "or WAYLAND_DISPLAY to a running one.";
}

} // namespace cuiling
