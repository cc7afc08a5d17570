// The real binary under the X server: start-up, clean exit, and the refusals.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "draw/palette.h"
#include "support/driver.h"
#include "persistence/save.h"

using palette::kGreen;
using palette::kRed;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

TEST(GameBinary, StartsPlaysAndQuitsOnEscape) {
    Folder f;
    GameProcess g = LaunchGame(f.dir);
    ASSERT_TRUE(WaitUntilPlaying(g));
    Click(g, 640, 400);
    GameState s;
    ASSERT_TRUE(QuitAndReadSave(g, s));
    EXPECT_EQ(s.score, 1);
    EXPECT_EQ(s.currentBackground, "default.png");
    EXPECT_EQ(s.currentMusic, "background.mp3");
    const std::string out = ReadFile(f.dir + "/stdout.txt");
    EXPECT_NE(out.find("Images klasor boyutu: "), std::string::npos) << out;
    EXPECT_NE(out.find("Beklenen boyut: "), std::string::npos) << out;
}

TEST(GameBinary, RefusesAMissingImagesFolder) {
    Folder f(false);
    GameProcess g = LaunchGame(f.dir);
    // Shown in the window too: a player who started it from the menu sees why.
    EXPECT_EQ(EscapeRefusal(g), 1);
    EXPECT_EQ(ReadFile(f.dir + "/stderr.txt").find("HATA: images klasorü bulunamadi!\n") ==
                  std::string::npos,
              false)
        << ReadFile(f.dir + "/stderr.txt");
    EXPECT_EQ(ReadFile(f.dir + "/stdout.txt").find("Images klasor"), std::string::npos);
}

TEST(GameBinary, RefusesAnAlteredImagesFolder) {
    Folder f;
    {
        std::ofstream extra(f.dir + "/images/extra.png", std::ios::binary);
        extra << std::string(100000, 'x');
    }
    const auto start = Clock::now();
    GameProcess g = LaunchGame(f.dir);
    ASSERT_TRUE(WaitForWindow(g));
    ASSERT_TRUE(WaitForPixel(g, 20, 20, kRed, 10));
    ASSERT_TRUE(WaitForExit(g, 20));
    EXPECT_EQ(g.exitStatus, 1);
    EXPECT_GT(Since(start), 4.5);  // the screen stays five seconds
    const std::string out = ReadFile(f.dir + "/stdout.txt");
    EXPECT_NE(out.find("Images klasor boyutu: "), std::string::npos) << out;
    EXPECT_NE(out.find("Beklenen boyut: "), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(f.dir + "/data/save_data.txt"));

    // Escape ends the screen at once, still with status 1.
    GameProcess h = LaunchGame(f.dir);
    ASSERT_TRUE(WaitForWindow(h));
    ASSERT_TRUE(WaitForPixel(h, 20, 20, kRed, 10));
    const auto pressed = Clock::now();
    PressKey(h, "Escape");
    ASSERT_TRUE(WaitForExit(h, 10));
    EXPECT_EQ(h.exitStatus, 1);
    EXPECT_LT(Since(pressed), 2.0);
}

TEST(GameBinary, RefusesATamperedSaveAndLeavesItAlone) {
    const struct {
        const char* name;
        std::function<std::string(const std::string& bytes)> damage;
    } cases[] = {
        {"one byte changed",
         [](const std::string& b) {
             std::string t = b;
             t[0] ^= 0x01;
             return t;
         }},
        {"working miner not owned",
         [](const std::string&) {
             GameState s = NewGameState();
             s.activeMinerIndex = 3;  // hashes recomputed, but miner 3 is not owned
             return EncodeSave(s);
         }},
    };
    for (const auto& c : cases) {
        Folder f;
        GameState s = NewGameState();
        s.score = 4242;
        WriteSaveState(f.dir, s);
        const std::string bad = c.damage(ReadFile(f.dir + "/data/save_data.txt"));
        {
            std::ofstream out(f.dir + "/data/save_data.txt", std::ios::binary | std::ios::trunc);
            out << bad;
        }
        GameProcess g = LaunchGame(f.dir);
        ASSERT_EQ(EscapeRefusal(g), 1) << c.name;
        EXPECT_EQ(ReadFile(f.dir + "/data/save_data.txt"), bad) << c.name;
    }
}

// A picture cut short by less than the size check's tolerance passes the
// size check, but cannot be decoded: the assets' refusal, naming the file.
TEST(GameBinary, RefusesAPictureThatCannotBeDecoded) {
    Folder f;
    const std::string path = f.dir + "/images/market.png";
    std::string bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 8000u);
    bytes.resize(bytes.size() - 4000);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    GameProcess g = LaunchGame(f.dir);
    ASSERT_EQ(EscapeRefusal(g, 30), 1);
    const std::string err = ReadFile(f.dir + "/stderr.txt");
    EXPECT_NE(err.find("HATA: resim cozulemedi: images/market.png\n"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(f.dir + "/data/save_data.txt"));
}

// A correctly hashed save naming a path as its background and its song: the
// first background row is drawn, no song plays, and no file but the game's
// own is opened for it.
TEST(GameBinary, ASavedNameIsNeverAPath) {
    Folder plain;
    GameProcess p = LaunchGame(plain.dir);
    ASSERT_TRUE(WaitUntilPlaying(p));
    const Color shown = PixelAt(p, 640, 600);
    EXPECT_EQ(Quit(p), 0);

    Folder f;
    GameState s = NewGameState();
    s.currentBackground = "../../../etc/passwd";
    s.currentMusic = "../../../etc/passwd";
    WriteSaveState(f.dir, s);
    const std::string trace = f.dir + "/opened.txt";
    GameProcess g = LaunchGame(f.dir, {.command = {"strace", "-f", "-qq", "-e", "trace=%file",
                                                  "-o", trace, TAPPALOO_BINARY}});
    ASSERT_TRUE(WaitUntilPlaying(g));
    EXPECT_TRUE(WaitForPixel(g, 640, 600, shown, 10)) << "the first background row";
    Click(g, 640, 400);
    GameState after;
    ASSERT_TRUE(QuitAndReadSave(g, after));
    EXPECT_EQ(after.score, 1);
    const std::string opened = ReadFile(trace);
    ASSERT_NE(opened.find("images/market.png"), std::string::npos) << "strace saw the game's files";
    // (The system's libraries read /etc/passwd for the user's home; the
    // game's own name would come with the folder in front.)
    EXPECT_EQ(opened.find("../etc/passwd"), std::string::npos);
}

TEST(GameBinary, StartsWithoutItsIconWithinTheTolerance) {
    Folder f;
    fs::remove(f.dir + "/images/Logo.png");  // smaller than the tolerance
    GameProcess g = LaunchGame(f.dir);
    ASSERT_TRUE(WaitUntilPlaying(g));
    EXPECT_EQ(Quit(g), 0);
}

TEST(GameBinary, CloseDuringLoadingStillSavesAndExitsCleanly) {
    Folder f;
    GameProcess g = LaunchGame(f.dir);
    ASSERT_TRUE(WaitForWindow(g));
    ASSERT_TRUE(WaitForPixel(g, 260, 551, kGreen, 20));  // the loading bar
    GameState s;
    ASSERT_TRUE(QuitAndReadSave(g, s));
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.currentBackground, "default.png");
}
