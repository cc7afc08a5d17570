// Linux and other POSIX desktops. Their files are in posix_files.cpp, shared
// with the browser build.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <X11/Xlib.h>
#define TAPPALOO_X11 1
#endif

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"
#include "platform/posix_files.h"

namespace platform {

namespace {

std::string Reason(int err) {
    return std::strerror(err);
}

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int) {
    stopRequested = 1;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    const passwd* pw = getpwuid(getuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

}  // namespace

Locations FindLocations() {
    namespace fs = std::filesystem;
    Locations where;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return where;
    const fs::path dir = exe.parent_path();
    const fs::path images = dir.parent_path() / "share" / "games" / "tappaloo" / "images";
    const bool inPrefix = dir.filename() == "games" || dir.filename() == "bin";
    if (!inPrefix || !fs::is_directory(images, ec)) return where;
    where.installed = true;
    where.images = images.string();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    if (xdg != nullptr && xdg[0] == '/') {
        where.saves = std::string(xdg) + "/tappaloo";
    } else {
        const std::string home = HomeFolder();
        // No home folder: no place to save (saving then fails and says so).
        where.saves = home.empty() ? "" : home + "/.local/share/tappaloo";
    }
    return where;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& error, SaveKind) {
    return ReplaceLocalFile(path, bytes, error);
}

LockResult LockForThisProcess(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = path + ": " + Reason(errno);
        return LockResult::Failed;
    }
    // Held until the process ends, however it ends: the system releases it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return LockResult::Busy;
        error = path + ": " + Reason(err);
        return LockResult::Failed;
    }
    return LockResult::Taken;
}

bool CanRunWorkers() {
    return true;
}

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &action, nullptr);
}

bool StopRequested() {
    return stopRequested != 0;
}

#ifdef TAPPALOO_X11
namespace {
void (*displayLost)() = nullptr;

// Xlib calls this when the connection to the X server breaks, and ends the
// process when it returns: the game's last save comes first.
extern "C" int OnXConnectionLost(Display*) {
    std::fputs("HATA: ekran baglantisi koptu; oyun kaydedilip kapatiliyor\n", stderr);
    std::fflush(stderr);
    if (displayLost != nullptr) displayLost();
    std::_Exit(1);
}
}  // namespace

void OnDisplayLost(void (*lastSave)()) {
    displayLost = lastSave;
    XSetIOErrorHandler(OnXConnectionLost);
}

bool WindowShown(void* window) {
    // A connection of the game's own, beside the window library's: the
    // window's map state, which a window manager takes away while the
    // window is minimized (or on another workspace: no one sees it either).
    static Display* display = XOpenDisplay(nullptr);
    XWindowAttributes a;
    if (display == nullptr || window == nullptr ||
        !XGetWindowAttributes(display, reinterpret_cast<Window>(window), &a)) {
        return true;
    }
    return a.map_state == IsViewable;
}
#else
void OnDisplayLost(void (*)()) {}

bool WindowShown(void*) {
    return true;
}
#endif

std::string WindowFailureReason() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
        return "ekran yok: DISPLAY tanimli degil";
    }
    if (display != nullptr && *display != '\0') {
        return std::string("X sunucusuna baglanilamadi (DISPLAY=") + display + ")";
    }
    return "ekrana baglanilamadi";
}

}  // namespace platform
