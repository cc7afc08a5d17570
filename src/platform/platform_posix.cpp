// Linux and other POSIX systems.
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"

namespace platform {

namespace {

std::string Reason(int err) {
    return std::strerror(err);
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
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

ReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return ReadResult::Missing;
        error = Reason(err);
        return ReadResult::Failed;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Reason(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fdatasync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = Reason(err);
    }
#ifdef __EMSCRIPTEN__
    // In a browser the folder lives in memory: write it through to the
    // browser's storage (IndexedDB), which keeps whole files only.
    if (ok) EM_ASM(FS.syncfs(false, function(err){}););
#endif
    return ok;
}

bool CanRunWorkers() {
#ifdef __EMSCRIPTEN__
    return false;  // built without threads
#else
    return true;
#endif
}

void ShareOneHeap() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
}

void ReleaseFreedMemoryOver(size_t bytes) {
#ifdef __GLIBC__
    if (mallinfo2().fordblks > bytes) malloc_trim(0);
#else
    (void)bytes;
#endif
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
