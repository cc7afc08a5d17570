// Whole games on the real binary: a player's clicks through the X server,
// the window watched through its pixels, the save file read back with the
// game's own decoder. Every wait is for something observable.
#include <gtest/gtest.h>

#include <filesystem>

#include "draw/palette.h"
#include "support/buttons.h"
#include "support/driver.h"

using palette::kDarkGreen;
using palette::kGreen;
using palette::kMaroon;

namespace fs = std::filesystem;

namespace {

// A running game on its main screen.
struct Session {
    GameProcess g;
    explicit Session(const std::string& dir, bool watchLoading = false) : g(LaunchGame(dir)) {
        EXPECT_TRUE(WaitForWindow(g));
        // The loading bar fills before the main screen appears.
        if (watchLoading) {
            EXPECT_TRUE(WaitForPixel(g, 260, 551, kGreen, 20));
        }
        EXPECT_TRUE(WaitForMainScreen(g));
    }
    ~Session() { KillGame(g); }
    // Clicks and waits until the save file has changed.
    bool ClickAndSave(int x, int y) {
        const std::string before = SaveBytes(g);
        Click(g, x, y);
        return WaitUntil([&] { return SaveBytes(g) != before; }, 5);
    }
    bool ClickAndSave(Vector2 at) { return ClickAndSave(int(at.x), int(at.y)); }
    GameState Saved() {
        GameState s;
        EXPECT_TRUE(ReadSave(g, s));
        return s;
    }
    int Quit() { return ::Quit(g); }
};

// The buttons at the default 1280 x 720, from the game's own layout.
const Buttons kAt;

bool IsYellowColumn(const GameProcess& g, int x) {
    for (int y = 55; y < 95; y += 2) {
        const Color c = PixelAt(g, x, y);
        if (c.r > 200 && c.g > 200 && c.b < 60) return true;
    }
    return false;
}

}  // namespace

TEST(Play, FirstStartClicksAndQuit) {
    Folder f;
    Session s(f.dir, /*watchLoading=*/true);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(s.ClickAndSave(640, 300 + 40 * i)) << i;
        EXPECT_EQ(s.Saved().score, i);
    }
    // The top band earns nothing.
    Click(s.g, 900, 60);
    Click(s.g, 640, 140);
    ASSERT_TRUE(s.ClickAndSave(640, 141));  // the first row of the play area counts
    EXPECT_EQ(s.Saved().score, 4);
    // The sound toggle toggles and earns.
    ASSERT_TRUE(s.ClickAndSave(60, 680));
    EXPECT_EQ(s.Saved().score, 5);
    EXPECT_TRUE(WaitForPixel(s.g, 24, 696, kMaroon, 5));
    ASSERT_EQ(s.Quit(), 0);
    const GameState saved = s.Saved();
    EXPECT_EQ(saved.score, 5);
    EXPECT_EQ(saved.clickCounter, 5);
    EXPECT_EQ(saved.currentBackground, "default.png");
    EXPECT_EQ(saved.currentMusic, "background.mp3");
    EXPECT_EQ(saved.activeMinerIndex, -1);
    EXPECT_EQ(saved.activeClickEffectIndex, -1);
}

TEST(Play, BuyEquipUseAndKeepEverythingAcrossARestart) {
    Folder f;
    GameState start = NewGameState();
    start.score = 1000000;
    WriteSaveState(f.dir, start);
    Session s(f.dir);

    // One item from each market tab.
    Click(s.g, kAt.Market());
    struct Buy {
        int tab, row, times;
    };
    for (const Buy b :
         {Buy{0, 0, 1}, Buy{1, 0, 1}, Buy{2, 0, 2}, Buy{2, 5, 1}, Buy{3, 0, 1}, Buy{4, 0, 1}}) {
        Click(s.g, kAt.Tab(b.tab));
        for (int i = 0; i < b.times; ++i) {
            ASSERT_TRUE(s.ClickAndSave(kAt.Buy(b.row))) << b.tab << " " << b.row;
        }
    }
    GameState bought = s.Saved();
    EXPECT_TRUE(bought.shopItems[1].owned);
    EXPECT_TRUE(bought.shopItems[32].owned);
    EXPECT_EQ(bought.multipliers[0].count, 2);
    EXPECT_EQ(bought.multipliers[5].count, 1);
    EXPECT_TRUE(bought.miners[0].owned);
    EXPECT_EQ(bought.activeMinerIndex, 0);
    EXPECT_TRUE(bought.clickEffects[0].owned);
    EXPECT_EQ(bought.activeClickEffectIndex, 0);
    // 100 + 1700 + 2 x 400 + 800 + 2000 + 200000, plus what the miner earned since.
    const int64_t spent = 100 + 1700 + 800 + 800 + 2000 + 200000;
    EXPECT_GE(bought.score, 1000000 - spent);
    EXPECT_LE(bought.score, 1000000 - spent + 5);

    // The inventory: equip the bought background (the window closes and the picture changes).
    const Color before = PixelAt(s.g, 640, 600);
    Click(s.g, kAt.Inventory());
    ASSERT_TRUE(s.ClickAndSave(kAt.Row(1)));
    EXPECT_EQ(s.Saved().currentBackground, "ap1.gif");
    EXPECT_TRUE(WaitUntil(
        [&] {
            const Color now = PixelAt(s.g, 640, 600);
            return now.r != before.r || now.g != before.g || now.b != before.b;
        },
        5));
    // Equip the bought song.
    Click(s.g, kAt.Inventory());
    Click(s.g, kAt.Tab(1));
    ASSERT_TRUE(s.ClickAndSave(kAt.Row(1)));
    EXPECT_EQ(s.Saved().currentMusic, "bg.mp3");

    // Multipliers: 2x runs, another 2x stacks, a 3x asks first.
    Click(s.g, kAt.Tab(2));
    ASSERT_TRUE(s.ClickAndSave(kAt.Use(0)));
    GameState used = s.Saved();
    EXPECT_EQ(used.activeMultiplier, 2);
    EXPECT_GE(used.multiplierSecondsLeft, 119);
    ASSERT_TRUE(s.ClickAndSave(kAt.Use(0)));
    used = s.Saved();
    EXPECT_EQ(used.multipliers[0].count, 0);
    EXPECT_GE(used.multiplierSecondsLeft, 238);
    // The 2x row is gone; the 3x row is now the first. It asks.
    Click(s.g, kAt.Use(0));
    ASSERT_TRUE(WaitForPixel(s.g, 805, 395, kDarkGreen, 5));  // "EVET"
    Click(s.g, kAt.No());                                     // "HAYIR"
    EXPECT_EQ(s.Saved().activeMultiplier, 2);
    EXPECT_EQ(s.Saved().multipliers[5].count, 1);
    Click(s.g, kAt.Use(0));
    ASSERT_TRUE(WaitForPixel(s.g, 805, 395, kDarkGreen, 5));
    ASSERT_TRUE(s.ClickAndSave(kAt.Yes()));  // "EVET"
    used = s.Saved();
    EXPECT_EQ(used.activeMultiplier, 3);
    EXPECT_LE(used.multiplierSecondsLeft, 120);
    EXPECT_EQ(used.multipliers[5].count, 0);

    // The miner earns on its own and the game saves every 5 seconds.
    Click(s.g, kAt.Close());
    const GameState a = s.Saved();
    const std::string bytes = SaveBytes(s.g);
    ASSERT_TRUE(WaitUntil([&] { return SaveBytes(s.g) != bytes; }, 8));
    const GameState b = s.Saved();
    EXPECT_GE(b.score, a.score + 1);

    // Everything saved comes back after a restart.
    ASSERT_EQ(s.Quit(), 0);
    const GameState atExit = s.Saved();
    Session again(f.dir);
    ASSERT_EQ(again.Quit(), 0);
    const GameState back = again.Saved();
    EXPECT_GE(back.score, atExit.score);
    EXPECT_EQ(back.currentBackground, "ap1.gif");
    EXPECT_EQ(back.currentMusic, "bg.mp3");
    EXPECT_EQ(back.activeMultiplier, 3);
    EXPECT_LE(back.multiplierSecondsLeft, atExit.multiplierSecondsLeft);
    EXPECT_GE(back.multiplierSecondsLeft, atExit.multiplierSecondsLeft - 15);
    EXPECT_EQ(back.clickCounter, atExit.clickCounter);
    EXPECT_EQ(back.activeMinerIndex, 0);
    EXPECT_EQ(back.activeClickEffectIndex, 0);
    for (size_t i = 0; i < back.shopItems.size(); ++i) {
        EXPECT_EQ(back.shopItems[i].owned, atExit.shopItems[i].owned) << i;
    }
    for (size_t i = 0; i < back.multipliers.size(); ++i) {
        EXPECT_EQ(back.multipliers[i].count, atExit.multipliers[i].count) << i;
    }
    for (size_t i = 0; i < back.miners.size(); ++i) {
        EXPECT_EQ(back.miners[i].owned, atExit.miners[i].owned) << i;
    }
}

TEST(Play, JumpscaresAndWhatCannotBeBought) {
    for (const int counter : {0, 999}) {
        Folder f;
        GameState start = NewGameState();
        start.score = counter == 0 ? 99 : 500;
        start.clickCounter = counter;
        WriteSaveState(f.dir, start);
        Session s(f.dir);
        const Color lit = PixelAt(s.g, 20, 400);
        ASSERT_TRUE(s.ClickAndSave(640, 400));
        // The veil darkens the screen to a quarter for a second.
        EXPECT_TRUE(WaitUntil(
            [&] {
                const Color c = PixelAt(s.g, 20, 400);
                return c.r < lit.r / 2 + 2 && c.g < lit.g / 2 + 2;
            },
            2))
            << counter;
        const GameState saved = s.Saved();
        EXPECT_EQ(saved.score, start.score + 1);
        EXPECT_EQ(saved.clickCounter, counter == 999 ? 0 : 1);
        // Back to normal after it.
        EXPECT_TRUE(WaitForPixel(s.g, 20, 400, lit, 4, 4));

        if (counter == 0) {  // 100 points: a background of 100 is affordable, 200 is not
            Click(s.g, kAt.Market());
            const std::string bytes = SaveBytes(s.g);
            Click(s.g, kAt.Buy(1));
            EXPECT_EQ(SaveBytes(s.g), bytes);
            ASSERT_TRUE(s.ClickAndSave(kAt.Buy(0)));
            EXPECT_EQ(s.Saved().score, 0);
            EXPECT_TRUE(s.Saved().shopItems[1].owned);
        }
        ASSERT_EQ(s.Quit(), 0);
    }
}

TEST(Play, ResizingMovesTheScore) {
    Folder f;
    Session s(f.dir);
    EXPECT_TRUE(IsYellowColumn(s.g, 985));
    ResizeGameWindow(s.g, 900, 600);
    EXPECT_TRUE(WaitUntil([&] { return IsYellowColumn(s.g, 605); }, 5));
    // The sound toggle follows the bottom edge.
    EXPECT_TRUE(WaitForPixel(s.g, 24, 600 - 24, kDarkGreen, 5));
    EXPECT_EQ(s.Quit(), 0);
}
