// The game rules, played as whole update steps with scripted input.
#include <gtest/gtest.h>

#include "main/game.h"
#include "rules/click.h"
#include "rules/jumpscare.h"
#include "rules/multipliers.h"
#include "state/input.h"
#include "support/files.h"
#include "support/test_game.h"

namespace {

// A game at its defaults, played frame by frame, with the scare pictures'
// list in place.
struct Play : TestGame {
    Play() { game.media.jumpscareResources = BuildJumpscareResources(); }

    void Frame(float dt, FrameInput in = Input()) {
        in.frameTime = dt;
        UpdateFrame(game, in);
    }
    void Press(float x, float y, float dt = kFrameTime) { Frame(dt, PressAt(x, y)); }
    void Click(float dt = kFrameTime) { Press(640, 400, dt); }
};

}  // namespace

TEST(PressRouting, WhatEachPressDoes) {
    const struct {
        const char* name;
        bool marketOpen, inventoryOpen;
        float x, y;
        int64_t score;
        bool marketAfter, inventoryAfter, soundAfter;
    } cases[] = {
        {"play area", false, false, 640, 400, 1, false, false, true},
        {"y 141 counts", false, false, 640, 141, 1, false, false, true},
        {"y 140 does not", false, false, 640, 140, 0, false, false, true},
        {"top band", false, false, 900, 20, 0, false, false, true},
        {"market button opens", false, false, 100, 60, 0, true, false, true},
        {"market button closes", true, false, 100, 60, 0, false, false, true},
        {"market button over the inventory", false, true, 100, 60, 0, true, false, true},
        {"inventory button", false, false, 300, 60, 0, false, true, true},
        {"no click with the market open", true, false, 640, 600, 0, true, false, true},
        {"no click with the inventory open", false, true, 10, 700, 0, false, true, true},
        {"close button", true, false, 1260, 160, 0, false, false, true},
        {"close button area with windows closed counts", false, false, 1260, 160, 1, false, false,
         true},
        {"sound toggle also clicks", false, false, 50, 680, 1, false, false, false},
        {"sound toggle with a window open only toggles", true, false, 50, 680, 0, true, false,
         false},
    };
    for (const auto& c : cases) {
        Play p;
        p.game.ui.market.open = c.marketOpen;
        p.game.ui.inventory.open = c.inventoryOpen;
        p.game.ui.market.tab = p.game.ui.inventory.tab = Tab::Miners;
        p.Press(c.x, c.y);
        EXPECT_EQ(p.s().score, c.score) << c.name;
        EXPECT_EQ(p.game.ui.market.open, c.marketAfter) << c.name;
        EXPECT_EQ(p.game.ui.inventory.open, c.inventoryAfter) << c.name;
        EXPECT_EQ(p.game.ui.soundEnabled, c.soundAfter) << c.name;
        EXPECT_EQ(p.saves, c.score > 0 ? 1 : 0) << c.name;
    }
}

TEST(PressRouting, TabsAndWindowButtons) {
    Play p;
    p.Press(100, 60);  // open the market
    EXPECT_EQ(p.game.ui.market.tab, Tab::Backgrounds);
    p.Press(60 + 130 * 3 + 5, 160);
    EXPECT_EQ(p.game.ui.market.tab, Tab::Miners);
    p.Press(300, 60);  // the inventory opens on its first tab
    EXPECT_TRUE(p.game.ui.inventory.open);
    EXPECT_FALSE(p.game.ui.market.open);
    EXPECT_EQ(p.game.ui.inventory.tab, Tab::Backgrounds);
    p.Press(60 + 130 * 4 + 119, 189);
    EXPECT_EQ(p.game.ui.inventory.tab, Tab::ClickEffects);
    p.Press(1279, 194);  // close: tabs stay as they were
    EXPECT_FALSE(p.game.ui.inventory.open);
    EXPECT_EQ(p.game.ui.inventory.tab, Tab::ClickEffects);
    EXPECT_EQ(p.game.ui.market.tab, Tab::Miners);
    // Holding the button counts one click.
    FrameInput held = Input();
    held.mouse = {640, 400};
    held.leftDown = true;
    p.Frame(0.016f, held);
    EXPECT_EQ(p.s().score, 0);
}

TEST(CountedClick, ScoreMultiplierAndCounter) {
    Play p;
    p.Click();
    EXPECT_EQ(p.s().score, 1);
    p.game.rules.multiplier.countdown = 10;
    p.s().activeMultiplier = 3;
    p.Click();
    EXPECT_EQ(p.s().score, 4);
    EXPECT_EQ(p.s().clickCounter, 2);
    EXPECT_EQ(p.saves, 2);
}

TEST(CountedClick, JumpscareTriggers) {
    const struct {
        const char* name;
        int64_t score;
        int factor;
        int counter;
        int scares;
        int counterAfter;
    } cases[] = {
        {"99 to 100", 99, 1, 0, 1, 1},
        {"100 to 101", 100, 1, 0, 0, 1},
        {"98 to 100 with factor 2", 98, 2, 0, 1, 1},
        {"99 to 101 with factor 2", 99, 2, 0, 0, 1},
        {"the 1000th click", 500, 1, 999, 1, 0},
        {"the 1000th click reaching 100 starts one", 99, 1, 999, 1, 0},
        {"the click after it", 500, 1, 0, 0, 1},
    };
    for (const auto& c : cases) {
        Play p;
        p.s().score = c.score;
        p.s().clickCounter = c.counter;
        if (c.factor > 1) {
            p.game.rules.multiplier.countdown = 60;
            p.s().activeMultiplier = c.factor;
        }
        p.Click();
        EXPECT_EQ(p.scares, c.scares) << c.name;
        EXPECT_EQ(p.s().clickCounter, c.counterAfter) << c.name;
        EXPECT_EQ(p.game.rules.jumpscare.active, c.scares > 0) << c.name;
        EXPECT_EQ(p.saves, 1) << c.name;
        // Clicks while the scare shows still count and save.
        const int64_t before = p.s().score;
        p.Click();
        EXPECT_EQ(p.s().score, before + c.factor) << c.name;
        EXPECT_EQ(p.saves, 2) << c.name;
    }
}

TEST(CountedClick, EffectTimerStartsOnlyWithAUsableEffect) {
    Play p;
    p.game.media.clickEffects = {Texture{0, 1, 1, 1, 7}, Texture{5, 64, 64, 1, 7}};
    p.Click();
    EXPECT_EQ(p.game.rules.clickEffect.timer, 0.0f);  // none selected
    p.s().activeClickEffectIndex = 0;
    p.Click();
    EXPECT_EQ(p.game.rules.clickEffect.timer, 0.0f);  // picture failed to load
    p.s().activeClickEffectIndex = 1;
    p.Press(300, 500);
    EXPECT_FLOAT_EQ(p.game.rules.clickEffect.timer, 0.3f);
    EXPECT_EQ(p.game.rules.clickEffect.position.x, 300);
    p.Frame(0.2f);
    EXPECT_NEAR(p.game.rules.clickEffect.timer, 0.1f, 1e-6);
    p.Frame(0.2f);
    EXPECT_EQ(p.game.rules.clickEffect.timer, 0.0f);
    EXPECT_EQ(p.s().score, 3);
}

TEST(Multipliers, UseStackConfirmAndExpire) {
    Play p;
    p.s().multipliers[0].count = 2;  // 2 dk 2x
    p.s().multipliers[1].count = 1;  // 5 dk 2x
    p.s().multipliers[5].count = 1;  // 2 dk 3x
    RequestMultiplierUse(p.s(), p.game.rules.multiplier, p.game.rules.hooks, 0);
    EXPECT_EQ(p.s().multiplierSecondsLeft, 120);
    EXPECT_EQ(p.s().activeMultiplier, 2);
    for (int i = 0; i < 60; ++i) p.Frame(1.0f / 60);
    EXPECT_EQ(p.s().multiplierSecondsLeft, 119);

    // Same factor stacks, from any row.
    RequestMultiplierUse(p.s(), p.game.rules.multiplier, p.game.rules.hooks, 1);
    EXPECT_EQ(p.s().multipliers[1].count, 0);
    EXPECT_EQ(p.s().multiplierSecondsLeft, 419);
    // Another factor waits for an answer and consumes nothing.
    RequestMultiplierUse(p.s(), p.game.rules.multiplier, p.game.rules.hooks, 5);
    EXPECT_TRUE(p.game.rules.multiplier.confirmOpen);
    EXPECT_EQ(p.game.rules.multiplier.pendingIndex, 5);
    EXPECT_EQ(p.s().multipliers[5].count, 1);
    EXPECT_EQ(p.s().activeMultiplier, 2);
    EXPECT_EQ(p.saves, 2);

    ConfirmMultiplierReplacement(p.s(), p.game.rules.multiplier, p.game.rules.hooks);
    EXPECT_FALSE(p.game.rules.multiplier.confirmOpen);
    EXPECT_EQ(p.game.rules.multiplier.pendingIndex, -1);
    EXPECT_EQ(p.s().activeMultiplier, 3);
    EXPECT_EQ(p.s().multiplierSecondsLeft, 120);  // replaced, not added
    EXPECT_EQ(p.s().multipliers[5].count, 0);
    EXPECT_EQ(p.s().multipliers[0].count, 1);
    EXPECT_EQ(p.saves, 3);

    // A pending row without units, or out of range, only closes the dialog.
    for (int pending : {5, -1, 15}) {
        p.game.rules.multiplier.confirmOpen = true;
        p.game.rules.multiplier.pendingIndex = pending;
        ConfirmMultiplierReplacement(p.s(), p.game.rules.multiplier, p.game.rules.hooks);
        EXPECT_FALSE(p.game.rules.multiplier.confirmOpen);
        EXPECT_EQ(p.s().activeMultiplier, 3);
    }
    EXPECT_EQ(p.saves, 3);

    // A click in the frame the multiplier runs out earns 1.
    p.game.rules.multiplier.countdown = 0.01f;
    const int64_t before = p.s().score;
    p.Click(0.02f);
    EXPECT_EQ(p.s().score, before + 1);
    EXPECT_EQ(p.s().activeMultiplier, 1);
    EXPECT_EQ(p.s().multiplierSecondsLeft, 0);
}

TEST(Multipliers, ExpiredWhileAskingStillAppliesYes) {
    Play p;
    p.s().multipliers[5].count = 1;
    p.game.rules.multiplier.countdown = 0.5f;
    p.s().activeMultiplier = 2;
    RequestMultiplierUse(p.s(), p.game.rules.multiplier, p.game.rules.hooks, 5);
    p.Frame(1.0f);
    EXPECT_EQ(p.s().activeMultiplier, 1);
    ConfirmMultiplierReplacement(p.s(), p.game.rules.multiplier, p.game.rules.hooks);
    EXPECT_EQ(p.s().activeMultiplier, 3);
    EXPECT_EQ(p.game.rules.multiplier.countdown, 120.0f);
}

TEST(Multipliers, RestoreAfterLoad) {
    Play p;
    p.game.rules.multiplier.countdown = 2.4f;
    p.Frame(0.0f);
    EXPECT_EQ(p.s().multiplierSecondsLeft, 3);  // rounded up when saved
    RestoreMultiplier(p.s(), p.game.rules.multiplier);
    EXPECT_EQ(p.game.rules.multiplier.countdown, 3.0f);

    Play q;  // saved with 0 seconds and factor 3: factor 1 from the first frame
    q.s().activeMultiplier = 3;
    q.s().multiplierSecondsLeft = 0;
    RestoreMultiplier(q.s(), q.game.rules.multiplier);
    q.Click();
    EXPECT_EQ(q.s().score, 1);
}

TEST(Multipliers, ALongStackCountsDownInRealTime) {
    // 200 hours of the hour-long multiplier, stepped at 60 frames a second:
    // it runs exactly as long as it says, at every hour along the way.
    GameState s = NewGameState();
    s.activeMultiplier = 2;
    s.multiplierSecondsLeft = 200 * 3600;
    MultiplierRun run;
    RestoreMultiplier(s, run);
    const float dt = 1.0f / 60.0f;
    long long frames = 0;
    while (run.countdown > 0.0) {
        UpdateMultiplierCountdown(s, run, dt);
        ++frames;
        if (frames % (3600 * 60) == 0 && run.countdown > 0.0) {
            const long long hoursLeft = 200 - frames / (3600 * 60);
            ASSERT_NEAR(s.multiplierSecondsLeft, hoursLeft * 3600, 1) << frames;
        }
        ASSERT_LT(frames, 200LL * 3600 * 60 + 600);  // it ends
    }
    EXPECT_NEAR(double(frames), 200.0 * 3600 * 60, 60.0);  // within a second
    EXPECT_EQ(s.activeMultiplier, 1);
    EXPECT_EQ(s.multiplierSecondsLeft, 0);
}

TEST(Miners, IncomeFractionAndPeriodicSave) {
    Play p;
    for (int i = 0; i < 600; ++i) p.Frame(0.1f);
    EXPECT_EQ(p.saves, 0);  // no miner, no timer save
    EXPECT_EQ(p.game.rules.autosaveTimer, 0.0f);

    p.s().miners[2].owned = true;  // 1 point per second
    p.s().activeMinerIndex = 2;
    p.Frame(2.5f);
    EXPECT_EQ(p.s().score, 2);
    EXPECT_FLOAT_EQ(p.s().minerAccumulator, 0.5f);
    EXPECT_EQ(p.saves, 0);
    p.Frame(2.5f);  // 5 seconds of play with a miner: one save
    EXPECT_EQ(p.saves, 1);
    EXPECT_EQ(p.game.rules.autosaveTimer, 0.0f);
    EXPECT_EQ(p.s().clickCounter, 0);

    Play slow;
    slow.s().miners[0].owned = true;  // 0.2 per second
    slow.s().activeMinerIndex = 0;
    for (int i = 0; i < 49; ++i) slow.Frame(0.1f);
    EXPECT_EQ(slow.s().score, 0);
    slow.Frame(0.1f);
    slow.Frame(0.1f);
    EXPECT_EQ(slow.s().score, 1);

    Play lift;  // income that reaches 100 starts no jumpscare
    lift.s().score = 95;
    lift.s().miners[11].owned = true;
    lift.s().activeMinerIndex = 11;
    lift.Frame(0.1f);
    EXPECT_EQ(lift.s().score, 100);
    EXPECT_EQ(lift.scares, 0);
}

// A browser tab that goes between two frames saves the game as of that
// moment: the miner's income since the last frame is in the save, and the
// running game is left for its next frame to credit the same time.
TEST(Miners, ASaveAsOfNowHoldsTheIncomeSinceTheLastFrame) {
    const TempFolder folder("as-of-now");
    Play p;
    p.game.savePlace = SavePlace{folder.dir + "/data", false};
    p.s().miners[11].owned = true;  // 50 points per second
    p.s().activeMinerIndex = 11;
    p.s().score = 10;
    SaveAsOfNow(p.game, 1.5);
    GameState saved = NewGameState();
    std::string bytes, error;
    ASSERT_EQ(platform::ReadWholeFile(SaveFilePath(p.game.savePlace), bytes, error, kMaxSaveBytes),
              platform::ReadResult::Ok);
    ASSERT_TRUE(DecodeSave(bytes, saved));
    EXPECT_EQ(saved.score, 85);
    EXPECT_EQ(p.s().score, 10);  // the running game is unchanged
    EXPECT_FALSE(p.game.save.failing);
    p.Frame(1.5f);
    EXPECT_EQ(p.s().score, 85);  // and its next frame comes to the same
}

// A press the page received just before the tab went, which no frame has
// taken yet: the save holds what the next frame makes of it, by the same
// routing; the running game is unchanged, and its next frame, taking the
// press, comes to the saved game.
TEST(Miners, ASaveAsOfNowHoldsAPressNoFrameHasTaken) {
    const struct {
        const char* name;
        bool marketOpen;
        float x, y;
        int64_t saved;
    } cases[] = {
        {"play area", false, 640, 400, 1},
        {"sound toggle also clicks", false, 50, 680, 1},
        {"market button", false, 100, 60, 0},
        {"market open", true, 640, 600, 0},
    };
    for (const auto& c : cases) {
        const TempFolder folder("waiting-press");
        Play p;
        p.game.savePlace = SavePlace{folder.dir + "/data", false};
        p.game.ui.market.open = c.marketOpen;
        const FrameInput waiting = PressAt(c.x, c.y);
        SaveAsOfNow(p.game, 0.0, &waiting);
        GameState saved = NewGameState();
        std::string bytes, error;
        ASSERT_EQ(platform::ReadWholeFile(SaveFilePath(p.game.savePlace), bytes, error,
                                          kMaxSaveBytes),
                  platform::ReadResult::Ok)
            << c.name;
        ASSERT_TRUE(DecodeSave(bytes, saved)) << c.name;
        EXPECT_EQ(saved.score, c.saved) << c.name;
        EXPECT_EQ(p.s().score, 0) << c.name;            // the running game is unchanged
        EXPECT_EQ(p.saves, 0) << c.name;                // no save through the game's hook
        EXPECT_EQ(p.game.ui.market.open, c.marketOpen) << c.name;
        EXPECT_TRUE(p.game.ui.soundEnabled) << c.name;
        p.Frame(kFrameTime, waiting);
        EXPECT_TRUE(SameSave(p.s(), saved)) << c.name;  // the next frame comes to the same
    }
}

TEST(Jumpscare, TimerAndAnimation) {
    Play p;
    SetRandomSeed(3);
    p.game.media.jumpscareAnimations.assign(7, AnimatedResource{});
    p.game.media.jumpscareAnimations[2].frames.assign(4, Texture{});
    p.game.rules.hooks.TriggerJumpscare();
    ASSERT_TRUE(p.game.rules.jumpscare.active);
    EXPECT_GE(p.game.rules.jumpscare.index, 0);
    EXPECT_LE(p.game.rules.jumpscare.index, 6);
    p.game.rules.jumpscare.index = 2;
    for (int i = 0; i < 5; ++i) p.Frame(0.1f);
    EXPECT_EQ(p.game.rules.jumpscare.frame, 1);  // 5 x 0.1: wraps after 4 frames
    p.Frame(0.3f);
    EXPECT_EQ(p.game.rules.jumpscare.frame, 2);  // a long frame advances one picture
    EXPECT_TRUE(p.game.rules.jumpscare.active);
    p.Frame(0.25f);
    EXPECT_FALSE(p.game.rules.jumpscare.active);
    EXPECT_EQ(p.game.rules.jumpscare.frame, 0);

    // Every picture gets picked.
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 700; ++i) {
        StartJumpscare(p.game.rules.jumpscare, p.game.media);
        seen[p.game.rules.jumpscare.index]++;
    }
    for (int n : seen) EXPECT_GT(n, 50);
}
