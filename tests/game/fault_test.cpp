// The real binary where things go wrong: a save that cannot be read, saves
// that fail, a working folder that disappears, quick clicks, polite stops
// and no display to open a window on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "draw/palette.h"
#include "persistence/save.h"
#include "support/buttons.h"
#include "support/driver.h"

using palette::kRed;

namespace fs = std::filesystem;

namespace {

// "Kayit yapilamadi!" under the score: the upright stroke of its K, red
// softened by the font's filtering, over the default background's purple.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

struct FileState {
    std::string bytes;
    fs::perms mode;
};
FileState StateOf(const std::string& path) {
    return {ReadFile(path), fs::status(path).permissions()};
}

}  // namespace

TEST(Faults, AnUnreadableSaveRefusesTheStartAndStaysAsItWas) {
    const struct {
        const char* what;
        std::function<void(const std::string& save)> spoil;
        const char* reason;
    } cases[] = {
        {"no permission to read it", [](const std::string& save) { chmod(save.c_str(), 0); },
         "Permission denied"},
        {"a folder of that name",
         [](const std::string& save) {
             fs::remove(save);
             fs::create_directories(save + "/inside");
         },
         "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        GameState s = NewGameState();
        s.score = 777;
        WriteSaveState(f.dir, s);
        const std::string save = f.dir + "/data/save_data.txt";
        ChownTree(f.dir);
        c.spoil(save);
        const bool folder = fs::is_directory(save);
        const FileState before = folder ? FileState{} : StateOf(save);
        GameProcess g = LaunchGame(f.dir, Launch{.unprivileged = true});
        // The player sees why in the window (the red refusal screen) before it
        // closes: the line on standard error is for who started it from a shell.
        ASSERT_EQ(EscapeRefusal(g), 1);
        const std::string err = ReadFile(f.dir + "/stderr.txt");
        EXPECT_NE(err.find("HATA: kayit dosyasi okunamadi: data/save_data.txt: " +
                           std::string(c.reason) + "\n"),
                  std::string::npos)
            << err;
        if (folder) {
            EXPECT_TRUE(fs::is_directory(save + "/inside"));
        } else {
            const FileState after = StateOf(save);
            EXPECT_EQ(after.bytes, before.bytes);
            EXPECT_EQ(after.mode, before.mode);
        }
        EXPECT_FALSE(fs::exists(save + ".tmp"));
    }
}

TEST(Faults, FailingSavesAreShownToldOnceAndRetried) {
    const struct {
        const char* what;
        std::function<void(const std::string& dir)> spoil;
        Launch launch;
        std::function<void(const std::string& dir)> mend;  // then the next save works
    } cases[] = {
        {"a read-only data folder",
         [](const std::string& dir) {
             fs::create_directories(dir + "/data");
             ChownTree(dir);
             chmod((dir + "/data").c_str(), 0555);
         },
         Launch{.unprivileged = true},
         [](const std::string& dir) { chmod((dir + "/data").c_str(), 0755); }},
        {"data is a plain file", [](const std::string& dir) { WriteFile(dir + "/data", "x"); },
         Launch{}, [](const std::string& dir) { fs::remove(dir + "/data"); }},
        // Under a save's 297 bytes, over the two lines the game writes to stderr.txt
        // (which the limit holds to as well).
        {"a full disk", [](const std::string&) {}, Launch{.fileSizeLimit = 260}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        c.spoil(f.dir);
        GameProcess g = LaunchGame(f.dir, c.launch);
        ASSERT_TRUE(WaitUntilPlaying(g));
        EXPECT_FALSE(NoticeShown(g));
        for (int i = 0; i < 3; ++i) Click(g, 640, 400);
        EXPECT_TRUE(WaitUntil([&g] { return NoticeShown(g); }, 10));
        const std::string err = ReadFile(f.dir + "/stderr.txt");
        EXPECT_EQ(Count(err, "Kayit yapilamadi: data/save_data.txt: "), 1) << err;
        if (c.mend) {
            c.mend(f.dir);
            Click(g, 640, 400);
            EXPECT_TRUE(WaitUntil([&g] { return !NoticeShown(g); }, 10));
            GameState saved;
            ASSERT_TRUE(QuitAndReadSave(g, saved));
            EXPECT_EQ(saved.score, 4);  // nothing played while failing was lost
        } else {
            EXPECT_EQ(Quit(g), 0);
            // The last save at exit failed too, and says so.
            const std::string all = ReadFile(f.dir + "/stderr.txt");
            EXPECT_EQ(Count(all, "Kayit yapilamadi"), 2) << all;
            EXPECT_FALSE(fs::exists(f.dir + "/data/save_data.txt"));
        }
    }
}

TEST(Faults, AWorkingFolderThatDisappearsSavesNowhere) {
    Folder f;
    const std::string play = f.dir + "/play";
    fs::create_directories(play);
    fs::rename(f.dir + "/images", play + "/images");
    const bool rootDataBefore = fs::exists("/data/save_data.txt");
    GameProcess g = LaunchGame(play, Launch{.logs = f.dir});
    ASSERT_TRUE(WaitUntilPlaying(g));
    fs::remove_all(play);
    Click(g, 640, 400);
    EXPECT_TRUE(WaitUntil([&g] { return NoticeShown(g); }, 10));
    EXPECT_EQ(Quit(g), 0);
    EXPECT_EQ(fs::exists("/data/save_data.txt"), rootDataBefore);
    EXPECT_NE(ReadFile(f.dir + "/stderr.txt").find("Kayit yapilamadi: data/save_data.txt: "),
              std::string::npos);
}

TEST(Faults, QuickClicksEachCountOnce) {
    Folder f;
    GameProcess g = LaunchGame(f.dir);
    ASSERT_TRUE(WaitUntilPlaying(g));
    for (int i = 0; i < 10; ++i) {
        QuickClick(g, 640, 400);
        WaitUntil([] { return false; }, 0.15);
    }
    GameState s;
    EXPECT_TRUE(WaitUntil([&] { return ReadSave(g, s) && s.score == 10; }, 10)) << s.score;
    // Three taps in one burst, with nothing between them: each still counts.
    QuickClick(g, 640, 400, 3);
    EXPECT_TRUE(WaitUntil([&] { return ReadSave(g, s) && s.score == 13; }, 10)) << s.score;
    ASSERT_TRUE(QuitAndReadSave(g, s));
    EXPECT_EQ(s.score, 13);
}

TEST(Faults, FastClicksWaitTheirTurnAndAllCount) {
    Folder f;
    GameProcess g = LaunchGame(f.dir);
    ASSERT_TRUE(WaitUntilPlaying(g));
    // Faster than the game counts them (one click takes a frame pressed and one
    // released: 30 a second at 60 frames a second): none is lost, the game
    // catches up.
    const struct {
        int clicks;
        int gapMs;
    } runs[] = {{100, 20}, {500, 5}};
    int64_t total = 0;
    GameState s;
    for (const auto& run : runs) {
        for (int i = 0; i < run.clicks; ++i) {
            QuickClick(g, 640, 400);
            std::this_thread::sleep_for(std::chrono::milliseconds(run.gapMs));
        }
        total += run.clicks;
        EXPECT_TRUE(WaitUntil([&] { return ReadSave(g, s) && s.score >= total; }, 60))
            << s.score << " of " << total;
        WaitUntil([] { return false; }, 0.5);  // nothing more arrives
        ASSERT_TRUE(ReadSave(g, s));
        EXPECT_EQ(s.score, total);
    }
    EXPECT_NE(Quit(g), -1);
}

TEST(Faults, ClicksThatWaitTheirTurnCountWhereTheyWereMade) {
    // A burst of taps on the play area (an auto-clicker's, faster than the
    // frames), then the pointer straight onto the market button while the
    // taps still wait for their frames: each is applied where it was made,
    // so all count and no window opens; or a tap on the market button at the
    // burst's end, which opens it once. Nothing more arrives: a last click,
    // awaited, is counted right after the burst's.
    const Buttons at;
    const Rectangle close = at.layout.closeButtonRect;
    const int cx = int(close.x) + 5, cy = int(close.y) + 5;  // an open window's red corner
    const int x = int(at.Play().x), y = int(at.Play().y);
    const int mx = int(at.Market().x), my = int(at.Market().y);
    const struct {
        const char* name;
        int clicks;
        int gapMs;
        bool endsOnMarket;
    } bursts[] = {
        {"10 taps at once, then the pointer on the market button", 10, 0, false},
        {"100 taps 5 ms apart, then the pointer on the market button", 100, 5, false},
        {"100 taps 5 ms apart, the last on the market button", 100, 5, true},
    };
    for (const auto& b : bursts) {
        SCOPED_TRACE(b.name);
        Folder f;
        GameProcess g = LaunchGame(f.dir);
        ASSERT_TRUE(WaitUntilPlaying(g));
        for (int i = 0; i < b.clicks; ++i) {
            QuickClick(g, x, y);
            if (b.gapMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(b.gapMs));
        }
        if (b.endsOnMarket) {
            QuickClick(g, mx, my);
        } else {
            MovePointer(g, mx, my);
        }
        GameState s;
        EXPECT_TRUE(WaitUntil([&] { return ReadSave(g, s) && s.score >= b.clicks; }, 20)) << s.score;
        if (b.endsOnMarket) {
            EXPECT_TRUE(WaitForPixel(g, cx, cy, kRed, 10, 20)) << "the market opened";
            ASSERT_TRUE(ReadSave(g, s));
            EXPECT_EQ(s.score, b.clicks);
        } else {
            Click(g, x, y);
            EXPECT_TRUE(WaitUntil([&] { return ReadSave(g, s) && s.score >= b.clicks + 1; }, 10));
            EXPECT_EQ(s.score, b.clicks + 1) << "every tap once, and the last click";
            EXPECT_FALSE(WaitForPixel(g, cx, cy, kRed, 0.3, 20)) << "no window opened";
            // A click on the market button, where the pointer now is, still opens it.
            Click(g, at.Market());
            EXPECT_TRUE(WaitForPixel(g, cx, cy, kRed, 10, 20));
        }
        EXPECT_NE(Quit(g), -1);
    }
}

TEST(Faults, APoliteStopEndsLikeAClose) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        Folder f;
        GameProcess g = LaunchGame(f.dir);
        ASSERT_TRUE(WaitUntilPlaying(g));
        for (int i = 0; i < 3; ++i) Click(g, 640, 400);
        // A miner's income since the last save would be lost without the last one;
        // here a score only the shutdown save writes: remove the file first.
        fs::remove(f.dir + "/data/save_data.txt");
        kill(g.pid, sig);
        ASSERT_TRUE(WaitForExit(g));
        EXPECT_EQ(g.exitStatus, 0);
        GameState s;
        ASSERT_TRUE(ReadSave(g, s));
        EXPECT_EQ(s.score, 3);
    }
}

TEST(Faults, NoDisplayStopsWithAWord) {
    // A number with neither a socket nor a lock file: no server is there.
    const std::string nowhere = std::string(":").append(std::to_string(UnusedDisplayNumber()));
    const struct {
        const char* what;
        Launch launch;
    } cases[] = {
        {"no DISPLAY", Launch{.unsetDisplay = true}},
        {"a display with no server", Launch{.display = nowhere}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        GameProcess g = LaunchGame(f.dir, c.launch);
        ASSERT_TRUE(WaitForExit(g));
        EXPECT_EQ(g.exitStatus, 1);  // not a crash
        const std::string err = ReadFile(f.dir + "/stderr.txt");
        EXPECT_EQ(err.rfind("HATA: oyun penceresi acilamadi: ", 0), 0u) << err;
        EXPECT_FALSE(fs::exists(f.dir + "/data"));
    }
}
