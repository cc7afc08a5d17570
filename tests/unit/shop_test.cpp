// The shop's verbs without a window: what each purchase takes and gives,
// when it saves, and which of them can start the score-100 jumpscare.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "rules/jumpscare.h"
#include "rules/miners.h"
#include "rules/multipliers.h"
#include "rules/shop.h"

namespace {

// Hooks that count saves and scares; the scare check is the game's own.
struct Counted {
    GameState state = NewGameState();
    int saves = 0;
    int scares = 0;
    Hooks hooks;
    // The hooks capture `this`, so a Counted has to stay where it was built: a copy's hooks would
    // still count into, and read the state of, the original.
    Counted() {
        hooks.SaveCurrentGame = [this] { ++saves; };
        hooks.TriggerJumpscare = [this] { ++scares; };
        // The check is handed these same hooks, so a scare it decides on comes back through
        // TriggerJumpscare above and is counted in `scares`.
        hooks.CheckJumpscareTriggers = [this](int64_t before) {
            CheckJumpscare(state, hooks, before);
        };
    }
};

}  // namespace

TEST(Shop, EveryKindOfPurchase) {
    // Rows are looked up by file name, so the cases don't depend on where these two stand in the
    // list.
    const int song = FindShopItem(NewGameState().shopItems, "bg.mp3");      // 1700 KZ
    const int picture = FindShopItem(NewGameState().shopItems, "ap2.png");  // 200 KZ
    struct Case {
        const char* name;
        std::function<bool(GameState&, const Hooks&)> buy;
        int64_t score;
        bool bought;
        int64_t scoreAfter;
        int scares;
        // Checked after a refused purchase too, so it must describe the state expected in either
        // outcome; "too dear" asks that the row is still not owned.
        std::function<bool(const GameState&)> gained;
    };
    // Starting scores are the price plus the wanted remainder. Song and picture both land on 100
    // (1800 - 1700 and 300 - 200), yet only the song is expected to scare; the miner also lands on
    // 100 without a scare. The last two cases stand on either side of one price: 1999 is refused
    // and keeps its score, 2000 is accepted and leaves 0.
    const Case cases[] = {
        {"background", [&](GameState& s, const Hooks& h) { return BuyBackground(s, h, picture); },
         1000, true, 800, 0, [&](const GameState& s) { return s.shopItems[picture].owned; }},
        {"background to 100 scares no one",
         [&](GameState& s, const Hooks& h) { return BuyBackground(s, h, picture); }, 300, true, 100,
         0, [&](const GameState& s) { return s.shopItems[picture].owned; }},
        {"song to 100 scares", [&](GameState& s, const Hooks& h) { return BuySong(s, h, song); },
         1800, true, 100, 1, [&](const GameState& s) { return s.shopItems[song].owned; }},
        {"multiplier to 100 scares",
         [](GameState& s, const Hooks& h) { return BuyMultiplier(s, h, 0); }, 500, true, 100, 1,
         [](const GameState& s) { return s.multipliers[0].count == 1; }},
        {"miner sets it working", [](GameState& s, const Hooks& h) { return BuyMiner(s, h, 1); },
         5100, true, 100, 0,
         [](const GameState& s) { return s.miners[1].owned && s.activeMinerIndex == 1; }},
        {"click effect makes it active",
         [](GameState& s, const Hooks& h) { return BuyClickEffect(s, h, 0); }, 200000, true, 0, 0,
         [](const GameState& s) {
             return s.clickEffects[0].owned && s.activeClickEffectIndex == 0;
         }},
        {"too dear", [](GameState& s, const Hooks& h) { return BuyMiner(s, h, 0); }, 1999, false,
         1999, 0, [](const GameState& s) { return !s.miners[0].owned; }},
        {"the price exactly", [](GameState& s, const Hooks& h) { return BuyMiner(s, h, 0); }, 2000,
         true, 0, 0, [](const GameState& s) { return s.miners[0].owned; }},
    };
    for (const Case& c : cases) {
        // A new player and new counters for each case, so no purchase or save carries over to the
        // next.
        Counted t;
        t.state.score = c.score;
        EXPECT_EQ(c.buy(t.state, t.hooks), c.bought) << c.name;
        EXPECT_EQ(t.state.score, c.scoreAfter) << c.name;
        // A purchase saves exactly once and a refusal not at all.
        EXPECT_EQ(t.saves, c.bought ? 1 : 0) << c.name;
        EXPECT_EQ(t.scares, c.scares) << c.name;
        EXPECT_TRUE(c.gained(t.state)) << c.name;
    }
}

TEST(Shop, OwnedRowsAreNotBoughtAgainButMultipliersAre) {
    Counted t;
    t.state.score = 100000;
    // Stops the test on failure, because the refusal below only means something once the row is
    // owned.
    ASSERT_TRUE(BuyBackground(t.state, t.hooks, 1));
    EXPECT_FALSE(BuyBackground(t.state, t.hooks, 1));
    ASSERT_TRUE(BuyMultiplier(t.state, t.hooks, 2));
    EXPECT_TRUE(BuyMultiplier(t.state, t.hooks, 2));
    EXPECT_EQ(t.state.multipliers[2].count, 2);
    // Set directly to the largest int, where one more increment would be signed overflow.
    t.state.multipliers[3].count = std::numeric_limits<int>::max();
    EXPECT_TRUE(BuyMultiplier(t.state, t.hooks, 3));  // the count stays at its limit
    EXPECT_EQ(t.state.multipliers[3].count, std::numeric_limits<int>::max());
}

TEST(Shop, EquipUseAndSelect) {
    Counted t;
    EquipBackground(t.state, t.hooks, 5);
    // The state keeps the file name of the equipped row, not its index; the same goes for the song
    // below.
    EXPECT_EQ(t.state.currentBackground, t.state.shopItems[5].fileName);
    SelectSong(t.state, t.hooks, 33);
    EXPECT_EQ(t.state.currentMusic, t.state.shopItems[33].fileName);
    EXPECT_EQ(t.saves, 2);

    // Written straight into the state, so the save count is still 2 when SelectMiner runs.
    t.state.activeMinerIndex = 2;
    t.state.minerAccumulator = 0.5f;
    SelectMiner(t.state, t.hooks, 2);  // already working: its fraction stays, no save
    EXPECT_EQ(t.state.minerAccumulator, 0.5f);
    // Changing to another miner drops the 0.5 gathered under the old one.
    SelectMiner(t.state, t.hooks, 4);
    EXPECT_EQ(t.state.activeMinerIndex, 4);
    EXPECT_EQ(t.state.minerAccumulator, 0.0f);
    SelectClickEffect(t.state, t.hooks, 1);
    // Choosing the active effect again adds no save: the count goes from 2 to 4, one for miner 4
    // and one for effect 1.
    SelectClickEffect(t.state, t.hooks, 1);
    EXPECT_EQ(t.state.activeClickEffectIndex, 1);
    EXPECT_EQ(t.saves, 4);

    MultiplierRun run;
    RequestMultiplierUse(t.state, run, t.hooks, 0);  // none left: nothing
    EXPECT_EQ(run.countdown, 0.0f);
    t.state.multipliers[0].count = 1;
    RequestMultiplierUse(t.state, run, t.hooks, 0);
    EXPECT_EQ(t.state.multipliers[0].count, 0);
    // Row 0 is the doubling multiplier: the state holds the factor 2, not the row's index, while
    // the time left is kept in `run`.
    EXPECT_EQ(t.state.activeMultiplier, 2);
    EXPECT_EQ(run.countdown, 120.0f);
    // Only the use that took a multiplier saved; the request with none left added nothing to the
    // 4.
    EXPECT_EQ(t.saves, 5);
}
