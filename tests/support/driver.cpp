// X11 has a Font of its own; keep it out of raylib's way.
#define Font XFont
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#undef Font

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include "draw/palette.h"
#include "support/driver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "persistence/save.h"
#include "support/x11.h"

using palette::kDarkGreen;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

Display* Dpy() {
    return TestDisplay();
}

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void ScreenPoint(const GameProcess& g, int x, int y, int& sx, int& sy) {
    Window child;
    XTranslateCoordinates(Dpy(), g.window, DefaultRootWindow(Dpy()), x, y, &sx, &sy, &child);
}

// Moves the pointer and gives the game time to see it before a press.
void MoveTo(const GameProcess& g, int x, int y) {
    MovePointer(g, x, y);
    Sleep(40);
}

}  // namespace

namespace {

constexpr double kQuietStartSeconds = 5.0;  // a start, window to main screen, on a quiet machine
constexpr double kMostPace = 6.0;
double pace = 0.0;  // 0 until a game has started

void StartTook(double seconds) {
    pace = std::clamp(std::max(pace, seconds / kQuietStartSeconds), 1.0, kMostPace);
}

}  // namespace

double WaitPace() { return pace > 0.0 ? pace : kMostPace; }

bool WaitUntil(const std::function<bool()>& ready, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds * WaitPace());
    while (Clock::now() < deadline) {
        if (ready()) return true;
        Sleep(20);
    }
    return ready();
}

Folder::Folder(bool withImages) : TempFolder("game") {
    if (withImages) {
        fs::copy(std::string(TAPPALOO_SOURCE_DIR) + "/images", dir + "/images",
                 fs::copy_options::recursive);
    }
}

bool UnprivilegedUser(uid_t& uid, gid_t& gid) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const char* name : {"nobody", "tappaloo-test"}) {
            if (const passwd* pw = getpwnam(name)) {
                uid = pw->pw_uid;
                gid = pw->pw_gid;
                return true;
            }
        }
        if (std::system("useradd -M -s /usr/sbin/nologin tappaloo-test >/dev/null 2>&1") != 0)
            break;
    }
    return false;
}

void ChownTree(const std::string& dir) {
    uid_t uid = 0;
    gid_t gid = 0;
    if (geteuid() != 0 || !UnprivilegedUser(uid, gid)) return;
    if (chown(dir.c_str(), uid, gid) != 0) return;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (lchown(e.path().c_str(), uid, gid) != 0) return;
    }
}

GameProcess LaunchGame(const std::string& dir, const Launch& launch) {
    GameProcess g;
    g.dir = dir;
    const std::string logs = launch.logs.empty() ? dir : launch.logs;
    uid_t uid = 0;
    gid_t gid = 0;
    const bool drop = launch.unprivileged && geteuid() == 0 && UnprivilegedUser(uid, gid);
    // The X server's cookie, where the unprivileged user can read it.
    std::string cookie;
    if (drop && std::getenv("XAUTHORITY") != nullptr) {
        cookie = logs + "/xauthority";
        std::error_code ec;
        fs::copy_file(std::getenv("XAUTHORITY"), cookie, fs::copy_options::overwrite_existing, ec);
        if (chown(cookie.c_str(), uid, gid) != 0) cookie.clear();
    }
    // The binary and the audio set-up, where the unprivileged user can read them
    // whatever folder the build lies in.
    // TAPPALOO_GAME_BINARY: another build of the game (one against raylib
    // without the game's patches) played by the same tests.
    const char* other = std::getenv("TAPPALOO_GAME_BINARY");
    std::string binary = !launch.binary.empty() ? launch.binary
                         : (other != nullptr && *other != '\0') ? other
                                                                 : TAPPALOO_BINARY;
    std::string alsa = std::getenv("ALSA_CONFIG_PATH") ? std::getenv("ALSA_CONFIG_PATH") : "";
    if (drop) {
        std::error_code ec;
        fs::copy_file(binary, logs + "/tappaloo", fs::copy_options::overwrite_existing, ec);
        if (!ec) binary = logs + "/tappaloo";
        if (!alsa.empty()) {
            fs::copy_file(alsa, logs + "/asound.conf", fs::copy_options::overwrite_existing, ec);
            if (!ec) alsa = logs + "/asound.conf";
        }
    }
    g.pid = fork();
    if (g.pid == 0) {
        if (!alsa.empty()) setenv("ALSA_CONFIG_PATH", alsa.c_str(), 1);
        const int out = open((logs + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open((logs + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        for (const auto& [name, value] : launch.env) setenv(name.c_str(), value.c_str(), 1);
        if (launch.unsetDisplay) unsetenv("DISPLAY");
        if (!launch.display.empty()) setenv("DISPLAY", launch.display.c_str(), 1);
        if (launch.fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(launch.fileSizeLimit),
                               static_cast<rlim_t>(launch.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
            signal(SIGXFSZ, SIG_IGN);  // writes past the limit then fail with EFBIG
        }
        if (drop) {
            if (!cookie.empty()) setenv("XAUTHORITY", cookie.c_str(), 1);
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(126);
        }
        if (chdir(dir.c_str()) != 0) _exit(127);
        if (!launch.command.empty()) {
            std::vector<char*> argv;
            for (const std::string& arg : launch.command)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return g;
}

bool WaitForWindow(GameProcess& g, double seconds) {
    return WaitUntil(
        [&g] {
            g.window = FindWindowByTitle("Tappaloo v2");
            return g.window != 0;
        },
        seconds);
}

bool WaitForExit(GameProcess& g, double seconds) {
    if (g.pid <= 0) return true;
    return WaitUntil(
        [&g] {
            int status = 0;
            if (waitpid(g.pid, &status, WNOHANG) != g.pid) return false;
            g.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            g.pid = -1;
            return true;
        },
        seconds);
}

void KillGame(GameProcess& g) {
    if (g.pid > 0) {
        kill(g.pid, SIGKILL);
        waitpid(g.pid, nullptr, 0);
        g.pid = -1;
    }
}

int Quit(GameProcess& g, double seconds) {
    PressKey(g, "Escape");
    return WaitForExit(g, seconds) ? g.exitStatus : -1;
}

bool QuitAndReadSave(GameProcess& g, GameState& s, const std::string& savePath, double seconds) {
    if (Quit(g, seconds) != 0) return false;
    return savePath.empty() ? ReadSave(g, s) : ReadSaveAt(savePath, s);
}

Color PixelAt(const GameProcess& g, int x, int y) {
    const std::vector<Color> pixel = ReadWindowPixels(g.window, x, y, 1, 1);
    return pixel.empty() ? Color{0, 0, 0, 0} : pixel[0];
}

bool WaitForPixel(const GameProcess& g, int x, int y, Color want, double seconds, int tol) {
    return WaitUntil(
        [&] {
            const Color c = PixelAt(g, x, y);
            return std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol &&
                   std::abs(c.b - want.b) <= tol;
        },
        seconds);
}

void Click(const GameProcess& g, int x, int y) {
    MoveTo(g, x, y);
    XTestFakeButtonEvent(Dpy(), 1, True, CurrentTime);
    XFlush(Dpy());
    Sleep(100);
    XTestFakeButtonEvent(Dpy(), 1, False, CurrentTime);
    XFlush(Dpy());
    Sleep(60);
}

void Click(const GameProcess& g, Vector2 at) {
    Click(g, static_cast<int>(at.x), static_cast<int>(at.y));
}

void MovePointer(const GameProcess& g, int x, int y) {
    int sx = 0, sy = 0;
    ScreenPoint(g, x, y, sx, sy);
    XTestFakeMotionEvent(Dpy(), -1, sx, sy, CurrentTime);
    XFlush(Dpy());
}

void QuickClick(const GameProcess& g, int x, int y, int times) {
    MoveTo(g, x, y);
    for (int i = 0; i < times; ++i) {
        XTestFakeButtonEvent(Dpy(), 1, True, CurrentTime);
        XTestFakeButtonEvent(Dpy(), 1, False, CurrentTime);
    }
    XFlush(Dpy());
}

void PressKey(const GameProcess& g, const char* keysym) {
    MoveTo(g, 640, 400);
    const KeyCode code = XKeysymToKeycode(Dpy(), XStringToKeysym(keysym));
    XTestFakeKeyEvent(Dpy(), code, True, CurrentTime);
    XFlush(Dpy());
    Sleep(100);
    XTestFakeKeyEvent(Dpy(), code, False, CurrentTime);
    XFlush(Dpy());
}

int EscapeRefusal(GameProcess& g, double seconds) {
    if (!WaitForWindow(g, seconds) || !WaitForPixel(g, 20, 20, palette::kRed, seconds)) return -1;
    PressKey(g, "Escape");
    return WaitForExit(g, seconds) ? g.exitStatus : -1;
}

void Wheel(const GameProcess& g, int x, int y, int notches) {
    MoveTo(g, x, y);
    const unsigned int button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(Dpy(), button, True, CurrentTime);
        XTestFakeButtonEvent(Dpy(), button, False, CurrentTime);
        XFlush(Dpy());
        Sleep(60);
    }
}

void ResizeGameWindow(const GameProcess& g, int width, int height) {
    XResizeWindow(Dpy(), g.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(Dpy());
}

std::string SaveBytes(const GameProcess& g) {
    return ReadFile(g.dir + "/data/save_data.txt");
}

bool ReadSaveAt(const std::string& path, GameState& s) {
    if (!fs::exists(path)) return false;
    s = NewGameState();
    return DecodeSave(ReadFile(path), s);
}

bool ReadSave(const GameProcess& g, GameState& s) {
    return ReadSaveAt(g.dir + "/data/save_data.txt", s);
}

void WriteSaveState(const std::string& dir, const GameState& s) {
    fs::create_directories(dir + "/data");
    std::ofstream f(dir + "/data/save_data.txt", std::ios::binary);
    f << EncodeSave(s);
}

bool WaitForMainScreen(const GameProcess& g, double seconds) {
    // The sound toggle's dark green at the bottom left (window height 720).
    return WaitForPixel(g, 24, 720 - 24, kDarkGreen, seconds);
}

bool WaitUntilPlaying(GameProcess& g) {
    const auto from = Clock::now();
    if (!WaitForWindow(g) || !WaitForMainScreen(g)) return false;
    StartTook(std::chrono::duration<double>(Clock::now() - from).count());
    return true;
}

namespace {

// The X server's socket and lock file for display n.
std::string DisplayFile(const char* format, int n) {
    char path[64];
    std::snprintf(path, sizeof path, format, n);
    return path;
}

}  // namespace

int UnusedDisplayNumber() {
    // Above the numbers X servers that pick their own (-displayfd, the
    // suite's other entries) take, which count up from 0, and from a place
    // of this process's own, so that entries side by side do not look at
    // the same numbers first.
    const int start = 5000 + static_cast<int>(getpid() % 20000);
    for (int i = 0; i < 20000; ++i) {
        const int n = 5000 + (start - 5000 + i) % 20000;
        if (!fs::exists(DisplayFile("/tmp/.X11-unix/X%d", n)) &&
            !fs::exists(DisplayFile("/tmp/.X%d-lock", n))) {
            return n;
        }
    }
    return -1;
}

namespace {

// A program started with its output thrown away, on the display named (if
// any), with the descriptor fd3 (if any) as its descriptor 3.
pid_t Spawn(const std::vector<std::string>& args, const std::string& display, int fd3 = -1) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        if (fd3 >= 0) dup2(fd3, 3);
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

}  // namespace

PrivateDisplay::PrivateDisplay(bool windowManager) {
    // Xvfb picks a free number itself and writes it to the pipe once it
    // listens there (-displayfd): no other program can take the number
    // between a look and the start, as entries side by side did.
    int number[2];
    if (pipe(number) != 0) return;
    // -noreset: a server resets when its last client leaves and drops a
    // client that connects meanwhile, as a game restarted on it would.
    server = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1600x900x24", "-nolisten", "tcp",
                    "-noreset"},
                   "", number[1]);
    close(number[1]);
    std::string text;
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (server > 0 && text.find('\n') == std::string::npos && Clock::now() < until) {
        pollfd ready{number[0], POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[16];
        const ssize_t got = read(number[0], buffer, sizeof buffer);
        if (got <= 0) break;  // the server ended without a number
        text.append(buffer, static_cast<size_t>(got));
    }
    close(number[0]);
    if (text.find('\n') != std::string::npos) {
        name = std::string(":").append(text, 0, text.find('\n'));
    } else {
        Stop(server);
        return;
    }
    if (windowManager) {
        manager = Spawn({"openbox"}, name);
        // Up once it has claimed the screen's window manager selection.
        WaitUntil(
            [this] {
                return Run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") !=
                       std::string::npos;
            },
            10);
    }
}

PrivateDisplay::~PrivateDisplay() {
    Stop(manager);
    Stop(server);
}

void PrivateDisplay::KillServer() {
    if (server > 0) kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    server = -1;
}

std::string PrivateDisplay::Run(const std::string& command) const {
    std::string out;
    FILE* p = popen(("DISPLAY=" + name + " " + command + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    pclose(p);
    return out;
}

bool NoticeShown(const GameProcess& g) {
    for (int y = 112; y <= 118; y += 2) {
        const Color c = PixelAt(g, 1280 - 300 + 1, y);
        if (!(c.r > 130 && c.g < 60 && c.r > c.b + 50)) return false;
    }
    return true;
}
