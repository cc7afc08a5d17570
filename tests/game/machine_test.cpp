// The real binary against what a player's machine does to it: two copies on
// one save, links and leftovers around the save, files that are not regular
// files, quick key taps, and a display that goes away.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "draw/palette.h"
#include "support/driver.h"
#include "support/x11.h"
#include "persistence/save.h"

namespace fs = std::filesystem;

namespace {

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Plays n clicks, closes the game and waits for it to end.
void ClickAndClose(GameProcess& g, int n) {
    for (int i = 0; i < n; ++i) Click(g, 640, 400);
    EXPECT_EQ(Quit(g), 0);
}

int RunTool(const std::string& path) {
    const std::string command = std::string(TAPPALOO_SAVE_TOOL) + " '" + path + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game's window on a private display, once its frame loop runs: a click
// then counts (the loading screen ignores them), and the save shows it. One
// click at a time, each given time to reach the save: a second click sent
// while the first is still on its way would count too, and a busy machine
// takes its time over frames.
std::string PlayingWindow(const PrivateDisplay& display, const GameProcess& g) {
    std::string window;
    if (!WaitUntil(
            [&] {
                window = display.Run("xdotool search --name 'Tappaloo v2'");
                return !window.empty();
            },
            40)) {
        return "";
    }
    window = window.substr(0, window.find('\n'));
    GameState s;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(60 * WaitPace());
    while (std::chrono::steady_clock::now() < deadline) {
        display.Run("xdotool mousemove --window " + window + " 640 400 click 1");
        if (WaitUntil([&] { return ReadSave(g, s) && s.score >= 1; }, 5)) return window;
    }
    return "";
}

}  // namespace

TEST(Machine, ASecondCopyOnTheSameSaveRefusesAndTheFirstKeepsEveryClick) {
    Folder f;
    GameProcess first = LaunchGame(f.dir);
    ASSERT_TRUE(WaitUntilPlaying(first));
    for (int i = 0; i < 5; ++i) Click(first, 640, 400);
    GameState s;
    ASSERT_TRUE(WaitUntil([&] { return ReadSave(first, s) && s.score == 5; }, 10));
    const std::string before = SaveBytes(first);

    const TempFolder logs("logs");
    GameProcess second = LaunchGame(f.dir, Launch{.logs = logs.dir});
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitForExit(second, 30));
    EXPECT_EQ(second.exitStatus, 1);
    // It showed its refusal for a few seconds first.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    const std::string err = ReadFile(logs.dir + "/stderr.txt");
    EXPECT_NE(err.find("HATA: oyun zaten acik: "), std::string::npos) << err;
    EXPECT_EQ(SaveBytes(first), before);

    ClickAndClose(first, 3);
    ASSERT_TRUE(ReadSave(first, s));
    EXPECT_EQ(s.score, 8);
    // The lock goes with the process: the next start plays.
    GameProcess again = LaunchGame(f.dir);
    ASSERT_TRUE(WaitUntilPlaying(again));
    ClickAndClose(again, 1);
    ASSERT_TRUE(ReadSave(again, s));
    EXPECT_EQ(s.score, 9);
}

// A copy that started without the lock (its data folder was not writable)
// takes it at its first save once it can; a copy that finds it taken by
// another by then stops saving and says so, and never writes over the other.
TEST(Machine, ALockThatComesLateKeepsOneGamePerSave) {
    for (const bool firstSavesFirst : {true, false}) {
        SCOPED_TRACE(firstSavesFirst ? "the first copy saves before the second starts"
                                     : "the second copy starts before the first saves again");
        Folder f;
        fs::create_directories(f.dir + "/data");
        ChownTree(f.dir);
        chmod((f.dir + "/data").c_str(), 0555);
        GameProcess a = LaunchGame(f.dir, Launch{.unprivileged = true});
        ASSERT_TRUE(WaitUntilPlaying(a));
        Click(a, 640, 400);  // its save fails
        EXPECT_TRUE(WaitUntil([&a] { return NoticeShown(a); }, 10));
        chmod((f.dir + "/data").c_str(), 0755);

        GameState s;
        if (firstSavesFirst) {
            Click(a, 640, 400);  // takes the lock, and saves both clicks
            ASSERT_TRUE(WaitUntil([&] { return ReadSave(a, s) && s.score == 2; }, 10));
        }
        const TempFolder logs("logs");
        ChownTree(logs.dir);
        // b on a display of its own, clicked there.
        PrivateDisplay display;
        ASSERT_FALSE(display.name.empty());
        GameProcess b = LaunchGame(
            f.dir, Launch{.unprivileged = true, .display = display.name, .logs = logs.dir});
        if (firstSavesFirst) {
            ASSERT_TRUE(WaitForExit(b, 30));  // refused: the game is open
            EXPECT_EQ(b.exitStatus, 1);
            ClickAndClose(a, 2);
            ASSERT_TRUE(ReadSave(a, s));
            EXPECT_EQ(s.score, 4);
            continue;
        }
        // b took the lock: its first click shows in the save.
        ASSERT_FALSE(PlayingWindow(display, b).empty()) << ReadFile(logs.dir + "/stderr.txt");
        ASSERT_TRUE(ReadSave(b, s));
        const int64_t start = s.score;
        auto clickB = [&display](int n) {
            for (int i = 0; i < n; ++i) {
                display.Run("xdotool click 1");
                Pause(100);
            }
        };
        clickB(2);
        ASSERT_TRUE(WaitUntil([&] { return ReadSave(b, s) && s.score == start + 2; }, 10));
        const std::string bSave = SaveBytes(b);
        for (int i = 0; i < 3; ++i) Click(a, 640, 400);  // a finds the lock taken
        const std::string told =
            "HATA: oyun zaten acik: data/tappaloo.lock baska bir Tappaloo kullaniyor; bu oyun "
            "artik kaydetmiyor";
        EXPECT_TRUE(WaitUntil(
            [&] { return ReadFile(f.dir + "/stderr.txt").find(told) != std::string::npos; }, 10))
            << ReadFile(f.dir + "/stderr.txt");
        EXPECT_TRUE(NoticeShown(a));
        EXPECT_EQ(Quit(a), 0);  // its last save too leaves b's alone
        EXPECT_EQ(SaveBytes(b), bSave);
        clickB(2);  // every click of b's is kept
        ASSERT_TRUE(WaitUntil([&] { return ReadSave(b, s) && s.score == start + 4; }, 10));
        kill(b.pid, SIGTERM);  // closed as a logout closes it: with its last save
        ASSERT_TRUE(WaitForExit(b, 30));
        EXPECT_EQ(b.exitStatus, 0);
        ASSERT_TRUE(ReadSave(b, s));
        EXPECT_EQ(s.score, start + 4);
    }
}

TEST(Machine, SavesWriteOnlyTheirOwnFiles) {
    const TempFolder outside("outside");
    const std::string victim = outside.dir + "/important.txt";
    const struct {
        const char* what;
        std::function<void(const std::string& data)> prepare;
    } cases[] = {
        {"a link at the old temporary name, aimed outside",
         [&](const std::string& data) { fs::create_symlink(victim, data + "/save_data.txt.tmp"); }},
        {"a leftover temporary folder",
         [](const std::string& data) { fs::create_directories(data + "/save_data.txt.tmp"); }},
        {"a leftover read-only temporary file",
         [](const std::string& data) {
             WriteFile(data + "/save_data.txt.tmp", "old");
             chmod((data + "/save_data.txt.tmp").c_str(), 0444);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(victim, "precious");
        Folder f;
        fs::create_directories(f.dir + "/data");
        c.prepare(f.dir + "/data");
        GameProcess g = LaunchGame(f.dir);
        ASSERT_TRUE(WaitUntilPlaying(g));
        ClickAndClose(g, 5);
        EXPECT_EQ(ReadFile(victim), "precious");
        EXPECT_FALSE(fs::is_symlink(f.dir + "/data/save_data.txt"));
        GameState s;
        ASSERT_TRUE(ReadSave(g, s));
        EXPECT_EQ(s.score, 5);
        EXPECT_EQ(ReadFile(f.dir + "/stderr.txt").find("Kayit yapilamadi"), std::string::npos);
        for (const auto& entry : fs::directory_iterator(f.dir + "/data")) {
            const std::string name = entry.path().filename();
            EXPECT_TRUE(name == "save_data.txt" || name == "save_data.txt.tmp" ||
                        name == "tappaloo.lock")
                << name;  // nothing new left behind
        }
    }
}

TEST(Machine, ALinkedSaveStaysALinkAndKeepsItsMode) {
    Folder f;
    const TempFolder synced("synced");
    GameState start = NewGameState();
    start.score = 7;
    WriteSaveState(synced.dir, start);  // synced/data/save_data.txt
    const std::string target = synced.dir + "/data/save_data.txt";
    chmod(target.c_str(), 0640);
    fs::create_directories(f.dir + "/data");
    fs::create_symlink(target, f.dir + "/data/save_data.txt");

    GameProcess g = LaunchGame(f.dir);
    ASSERT_TRUE(WaitUntilPlaying(g));
    ClickAndClose(g, 3);
    EXPECT_TRUE(fs::is_symlink(f.dir + "/data/save_data.txt"));
    GameState s;
    ASSERT_TRUE(ReadSaveAt(target, s));
    EXPECT_EQ(s.score, 10);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(Machine, FilesThatAreNotRegularFilesNeverHang) {
    {
        SCOPED_TRACE("a FIFO for a save: refused at once, left as it is");
        Folder f;
        fs::create_directories(f.dir + "/data");
        ASSERT_EQ(mkfifo((f.dir + "/data/save_data.txt").c_str(), 0644), 0);
        GameProcess g = LaunchGame(f.dir);
        ASSERT_TRUE(WaitForExit(g, 20));
        EXPECT_EQ(g.exitStatus, 1);
        EXPECT_NE(ReadFile(f.dir + "/stderr.txt").find("HATA: kayit dosyasi okunamadi"),
                  std::string::npos);
        EXPECT_TRUE(fs::is_fifo(f.dir + "/data/save_data.txt"));
        EXPECT_EQ(RunTool(f.dir + "/data/save_data.txt"), 2);
    }
    {
        SCOPED_TRACE("a 1 GiB save: refused unread");
        Folder f;
        fs::create_directories(f.dir + "/data");
        const std::string save = f.dir + "/data/save_data.txt";
        WriteFile(save, "");
        fs::resize_file(save, 1ull << 30);  // sparse: nothing written
        GameProcess g = LaunchGame(f.dir);
        ASSERT_TRUE(WaitForExit(g, 20));
        EXPECT_EQ(g.exitStatus, 1);
        EXPECT_EQ(fs::file_size(save), 1ull << 30);
        rusage children{};
        getrusage(RUSAGE_CHILDREN, &children);
        EXPECT_LT(children.ru_maxrss, 1024 * 1024);  // KiB: no game process ever held 1 GiB
        EXPECT_EQ(RunTool(save), 2);
    }
    {
        SCOPED_TRACE("a FIFO for a small picture: treated as missing, the game plays");
        Folder f;
        fs::remove(f.dir + "/images/Logo.png");  // 1466 bytes: within the size tolerance
        ASSERT_EQ(mkfifo((f.dir + "/images/Logo.png").c_str(), 0644), 0);
        GameProcess g = LaunchGame(f.dir);
        ASSERT_TRUE(WaitUntilPlaying(g));
        ClickAndClose(g, 1);
    }
    {
        SCOPED_TRACE("the save tool on a folder");
        Folder f;
        fs::create_directories(f.dir + "/data/save_data.txt");
        EXPECT_EQ(RunTool(f.dir + "/data/save_data.txt"), 2);
    }
}

TEST(Machine, QuickF11TapsEachToggleOnce) {
    PrivateDisplay display(true);
    ASSERT_FALSE(display.name.empty());
    Folder f;
    GameProcess g = LaunchGame(f.dir, Launch{.display = display.name});
    const std::string window = PlayingWindow(display, g);
    ASSERT_FALSE(window.empty());
    auto width = [&] {
        const std::string geometry = display.Run("xdotool getwindowgeometry " + window);
        const size_t at = geometry.find("Geometry: ");
        return at == std::string::npos ? 0 : std::atoi(geometry.c_str() + at + 10);
    };
    ASSERT_EQ(width(), 1280);
    // Taps of 15 ms, pressed and released well inside one frame.
    auto taps = [&](int n) {
        for (int i = 0; i < n; ++i) {
            display.Run("xdotool keydown F11");
            Pause(15);
            display.Run("xdotool keyup F11");
            Pause(15);
        }
    };
    // The game gives each toggle its frames, slowly on a busy machine: a width
    // counts once it has held for two seconds.
    auto settlesAt = [&](int want) {
        auto since = std::chrono::steady_clock::now();
        return WaitUntil(
            [&] {
                if (width() != want) since = std::chrono::steady_clock::now();
                return std::chrono::steady_clock::now() - since > std::chrono::seconds(2);
            },
            40);
    };
    taps(9);
    EXPECT_TRUE(settlesAt(1600)) << width();  // nine toggles: full screen
    taps(1);
    EXPECT_TRUE(settlesAt(1280)) << width();  // ten: windowed
    KillGame(g);
}

// Minimized under a window manager with a miner working: the game earns and
// saves as it did shown, and draws nothing; restored, it draws again, the
// same picture a game that drew all along shows (the score apart, which the
// miner moved on).
TEST(Machine, MinimizedItEarnsAndSavesAndRestoredItDraws) {
    PrivateDisplay display(true);
    ASSERT_FALSE(display.name.empty());
    Folder f;
    GameState planted = NewGameState();
    planted.miners[11].owned = true;  // the fastest miner: 50 KZ a second
    planted.activeMinerIndex = 11;
    const double perSecond = planted.miners[11].pointsPerSecond;
    WriteSaveState(f.dir, planted);
    GameProcess g = LaunchGame(f.dir, Launch{.display = display.name});
    std::string window;
    ASSERT_TRUE(WaitUntil([&] { return !(window = display.Run("xdotool search --name 'Tappaloo v2'")).empty(); }, 40));
    window = window.substr(0, window.find('\n'));
    const unsigned long id = std::stoul(window);
    auto pixels = [&] { return ReadWindowPixels(id, 0, 0, 1280, 720, display.name.c_str()); };
    auto mainScreen = [&] {
        const std::vector<Color> p = ReadWindowPixels(id, 24, 696, 1, 1, display.name.c_str());
        return !p.empty() && std::abs(p[0].g - palette::kDarkGreen.g) <= 3 && std::abs(p[0].r - palette::kDarkGreen.r) <= 3;
    };
    ASSERT_TRUE(WaitUntil(mainScreen, 60));
    // Each save as it lands, with when it was seen.
    GameState s;
    int64_t last = -1;
    auto nextSave = [&](double seconds) {
        const bool seen = WaitUntil([&] { return ReadSave(g, s) && s.score > last; }, seconds);
        last = s.score;
        return seen ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    };
    ASSERT_NE(nextSave(15), std::chrono::steady_clock::time_point{});  // the first 5-second save
    const auto firstAt = std::chrono::steady_clock::now();
    const int64_t first = s.score;
    // The picture shown, but for the score's corner, which the miner moves on.
    auto withoutScore = [](std::vector<Color> p) {
        for (int y = 0; y < 140 && !p.empty(); ++y) {
            for (int x = 860; x < 1280; ++x) p[static_cast<size_t>(y) * 1280 + x] = Color{};
        }
        return p;
    };
    const std::vector<Color> shown = withoutScore(pixels());
    ASSERT_FALSE(shown.empty());

    display.Run("xdotool windowminimize " + window);
    ASSERT_TRUE(WaitUntil([&] { return display.Run("xwininfo -id " + window).find("IsUnMapped") != std::string::npos; }, 10));
    // Two 5-second saves while minimized, each awaited as the save file changes.
    int savesWhileMinimized = 0;
    while (savesWhileMinimized < 2 && nextSave(15) != std::chrono::steady_clock::time_point{}) {
        ++savesWhileMinimized;
    }
    EXPECT_EQ(savesWhileMinimized, 2) << "the 5-second saves stopped while minimized";

    display.Run("xdotool windowmap " + window + " windowactivate " + window);
    ASSERT_TRUE(WaitUntil([&] { return display.Run("xwininfo -id " + window).find("IsViewable") != std::string::npos; }, 10));
    ASSERT_NE(nextSave(15), std::chrono::steady_clock::time_point{});
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - firstAt).count();
    EXPECT_NEAR(static_cast<double>(s.score - first), perSecond * elapsed, perSecond * 5.0)
        << "the income over " << elapsed << " s, two saves of them minimized";
    // Frames resume: the same picture as before minimizing, the score apart.
    auto same = [](const std::vector<Color>& a, const std::vector<Color>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Color)) == 0;
    };
    EXPECT_TRUE(WaitUntil([&] { return same(withoutScore(pixels()), shown); }, 10));
    // Stopped politely (its keys would go to the tests' own display): the
    // last save, status 0.
    kill(g.pid, SIGTERM);
    ASSERT_TRUE(WaitForExit(g, 30));
    EXPECT_EQ(g.exitStatus, 0);
}

TEST(Machine, LosingTheDisplayStillSaves) {
    PrivateDisplay display;
    ASSERT_FALSE(display.name.empty());
    Folder f;
    GameProcess g = LaunchGame(f.dir, Launch{.display = display.name});
    const std::string window = PlayingWindow(display, g);
    ASSERT_FALSE(window.empty());
    GameState s;
    ASSERT_TRUE(ReadSave(g, s));
    const int64_t before = s.score;
    for (int i = 0; i < 4; ++i) {
        display.Run("xdotool click 1");
        Pause(100);
    }
    ASSERT_TRUE(WaitUntil([&] { return ReadSave(g, s) && s.score == before + 4; }, 20)) << s.score;
    // Only the last save can write the file now.
    fs::remove(f.dir + "/data/save_data.txt");
    display.KillServer();
    ASSERT_TRUE(WaitForExit(g, 20));
    EXPECT_EQ(g.exitStatus, 1);
    ASSERT_TRUE(ReadSave(g, s));
    EXPECT_EQ(s.score, before + 4);
    EXPECT_NE(ReadFile(f.dir + "/stderr.txt").find("HATA: ekran baglantisi koptu"),
              std::string::npos);
}

// An X server resets when its last client leaves and drops a client that
// connects meanwhile. The tests' servers never reset: a game restarted at
// once on a display the test holds no connection to always opens its window.
TEST(Machine, AGameRestartedAtOnceAlwaysGetsItsWindow) {
    PrivateDisplay display;
    ASSERT_FALSE(display.name.empty());
    Folder f;
    const std::string lock = f.dir + "/data/tappaloo.lock";
    for (int start = 0; start < 20; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        fs::remove(lock);
        GameProcess g = LaunchGame(f.dir, Launch{.display = display.name});
        // The lock is taken once the window is open; a game whose window
        // could not open ends first, with status 1.
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(lock) || WaitForExit(g, 0); }, 60));
        EXPECT_GT(g.pid, 0) << "exit status " << g.exitStatus << ": "
                            << ReadFile(f.dir + "/stderr.txt");
        KillGame(g);  // its connection ends at once: the last client leaves
    }
}
