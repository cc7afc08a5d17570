// The game rules, played as whole update steps with scripted input.
#include <gtest/gtest.h>

#include "main/game.h"
#include "rules/click.h"
#include "rules/jumpscare.h"
#include "rules/multipliers.h"
#include "state/input.h"

namespace {

// A game at its defaults whose closures count instead of touching the disk.
struct Play {
    Game game;
    int saves = 0;
    int scares = 0;
    Play() {
        game.state = NewGameState();
        BindGameClosures(game);
        game.rt.SaveCurrentGame = [this] { ++saves; };
        game.rt.jumpscareResources = BuildJumpscareResources();
        game.rt.TriggerJumpscare = [this] {
            ++scares;
            StartJumpscare(game.rt);
        };
    }
    GameState& s() { return game.state; }
    RuntimeState& rt() { return game.rt; }

    void Frame(float dt, FrameInput in = {}) {
        in.frameTime = dt;
        UpdateFrame(game, in);
    }
    void Press(float x, float y, float dt = 1.0f / 60) {
        FrameInput in;
        in.mouse = {x, y};
        in.leftPressed = in.leftDown = true;
        Frame(dt, in);
    }
    void Click(float dt = 1.0f / 60) { Press(640, 400, dt); }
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
        p.rt().marketOpen = c.marketOpen;
        p.rt().inventoryOpen = c.inventoryOpen;
        p.rt().marketTab = p.rt().inventoryTab = 3;
        p.Press(c.x, c.y);
        EXPECT_EQ(p.s().score, c.score) << c.name;
        EXPECT_EQ(p.rt().marketOpen, c.marketAfter) << c.name;
        EXPECT_EQ(p.rt().inventoryOpen, c.inventoryAfter) << c.name;
        EXPECT_EQ(p.rt().soundEnabled, c.soundAfter) << c.name;
        EXPECT_EQ(p.saves, c.score > 0 ? 1 : 0) << c.name;
    }
}

TEST(PressRouting, TabsAndWindowButtons) {
    Play p;
    p.Press(100, 60);  // open the market
    EXPECT_EQ(p.rt().marketTab, 0);
    p.Press(60 + 130 * 3 + 5, 160);
    EXPECT_EQ(p.rt().marketTab, 3);
    p.Press(300, 60);  // the inventory opens on its first tab
    EXPECT_TRUE(p.rt().inventoryOpen);
    EXPECT_FALSE(p.rt().marketOpen);
    EXPECT_EQ(p.rt().inventoryTab, 0);
    p.Press(60 + 130 * 4 + 119, 189);
    EXPECT_EQ(p.rt().inventoryTab, 4);
    p.Press(1279, 194);  // close: tabs stay as they were
    EXPECT_FALSE(p.rt().inventoryOpen);
    EXPECT_EQ(p.rt().inventoryTab, 4);
    EXPECT_EQ(p.rt().marketTab, 3);
    // Holding the button counts one click.
    FrameInput held;
    held.mouse = {640, 400};
    held.leftDown = true;
    p.Frame(0.016f, held);
    EXPECT_EQ(p.s().score, 0);
}

TEST(CountedClick, ScoreMultiplierAndCounter) {
    Play p;
    p.Click();
    EXPECT_EQ(p.s().score, 1);
    p.rt().multiplierCountdown = 10;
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
            p.rt().multiplierCountdown = 60;
            p.s().activeMultiplier = c.factor;
        }
        p.Click();
        EXPECT_EQ(p.scares, c.scares) << c.name;
        EXPECT_EQ(p.s().clickCounter, c.counterAfter) << c.name;
        EXPECT_EQ(p.rt().jumpscareActive, c.scares > 0) << c.name;
        EXPECT_EQ(p.saves, 1) << c.name;
    }
}

TEST(CountedClick, EffectTimerStartsOnlyWithAUsableEffect) {
    Play p;
    p.rt().clickEffectTextures = {Texture{0, 1, 1, 1, 7}, Texture{5, 64, 64, 1, 7}};
    p.Click();
    EXPECT_EQ(p.rt().clickEffectTimer, 0.0f);  // none selected
    p.s().activeClickEffectIndex = 0;
    p.Click();
    EXPECT_EQ(p.rt().clickEffectTimer, 0.0f);  // picture failed to load
    p.s().activeClickEffectIndex = 1;
    p.Press(300, 500);
    EXPECT_FLOAT_EQ(p.rt().clickEffectTimer, 0.3f);
    EXPECT_EQ(p.rt().clickEffectPosition.x, 300);
    p.Frame(0.2f);
    EXPECT_NEAR(p.rt().clickEffectTimer, 0.1f, 1e-6);
    p.Frame(0.2f);
    EXPECT_EQ(p.rt().clickEffectTimer, 0.0f);
    EXPECT_EQ(p.s().score, 3);
}

TEST(Multipliers, UseStackConfirmAndExpire) {
    Play p;
    p.s().multipliers[0].count = 2;  // 2 dk 2x
    p.s().multipliers[1].count = 1;  // 5 dk 2x
    p.s().multipliers[5].count = 1;  // 2 dk 3x
    RequestMultiplierUse(p.s(), p.rt(), 0);
    EXPECT_EQ(p.s().multiplierSecondsLeft, 120);
    EXPECT_EQ(p.s().activeMultiplier, 2);
    for (int i = 0; i < 60; ++i) p.Frame(1.0f / 60);
    EXPECT_EQ(p.s().multiplierSecondsLeft, 119);

    // Same factor stacks, from any row.
    RequestMultiplierUse(p.s(), p.rt(), 1);
    EXPECT_EQ(p.s().multipliers[1].count, 0);
    EXPECT_EQ(p.s().multiplierSecondsLeft, 419);
    // Another factor waits for an answer and consumes nothing.
    RequestMultiplierUse(p.s(), p.rt(), 5);
    EXPECT_TRUE(p.rt().confirmOpen);
    EXPECT_EQ(p.rt().pendingMultiplierIndex, 5);
    EXPECT_EQ(p.s().multipliers[5].count, 1);
    EXPECT_EQ(p.s().activeMultiplier, 2);
    EXPECT_EQ(p.saves, 2);

    ConfirmMultiplierReplacement(p.s(), p.rt());
    EXPECT_FALSE(p.rt().confirmOpen);
    EXPECT_EQ(p.rt().pendingMultiplierIndex, -1);
    EXPECT_EQ(p.s().activeMultiplier, 3);
    EXPECT_EQ(p.s().multiplierSecondsLeft, 120);  // replaced, not added
    EXPECT_EQ(p.s().multipliers[5].count, 0);
    EXPECT_EQ(p.s().multipliers[0].count, 1);
    EXPECT_EQ(p.saves, 3);

    // A pending row without units, or out of range, only closes the dialog.
    for (int pending : {5, -1, 15}) {
        p.rt().confirmOpen = true;
        p.rt().pendingMultiplierIndex = pending;
        ConfirmMultiplierReplacement(p.s(), p.rt());
        EXPECT_FALSE(p.rt().confirmOpen);
        EXPECT_EQ(p.s().activeMultiplier, 3);
    }
    EXPECT_EQ(p.saves, 3);

    // A click in the frame the multiplier runs out earns 1.
    p.rt().multiplierCountdown = 0.01f;
    const int64_t before = p.s().score;
    p.Click(0.02f);
    EXPECT_EQ(p.s().score, before + 1);
    EXPECT_EQ(p.s().activeMultiplier, 1);
    EXPECT_EQ(p.s().multiplierSecondsLeft, 0);
}

TEST(Multipliers, ExpiredWhileAskingStillAppliesYes) {
    Play p;
    p.s().multipliers[5].count = 1;
    p.rt().multiplierCountdown = 0.5f;
    p.s().activeMultiplier = 2;
    RequestMultiplierUse(p.s(), p.rt(), 5);
    p.Frame(1.0f);
    EXPECT_EQ(p.s().activeMultiplier, 1);
    ConfirmMultiplierReplacement(p.s(), p.rt());
    EXPECT_EQ(p.s().activeMultiplier, 3);
    EXPECT_EQ(p.rt().multiplierCountdown, 120.0f);
}

TEST(Multipliers, RestoreAfterLoad) {
    Play p;
    p.rt().multiplierCountdown = 2.4f;
    p.Frame(0.0f);
    EXPECT_EQ(p.s().multiplierSecondsLeft, 3);  // rounded up when saved
    RestoreMultiplier(p.s(), p.rt());
    EXPECT_EQ(p.rt().multiplierCountdown, 3.0f);

    Play q;  // saved with 0 seconds and factor 3: factor 1 from the first frame
    q.s().activeMultiplier = 3;
    q.s().multiplierSecondsLeft = 0;
    RestoreMultiplier(q.s(), q.rt());
    q.Click();
    EXPECT_EQ(q.s().score, 1);
}

TEST(Miners, IncomeFractionAndPeriodicSave) {
    Play p;
    for (int i = 0; i < 600; ++i) p.Frame(0.1f);
    EXPECT_EQ(p.saves, 0);  // no miner, no timer save
    EXPECT_EQ(p.rt().autosaveTimer, 0.0f);

    p.s().miners[2].owned = true;  // 1 point per second
    p.s().activeMinerIndex = 2;
    p.Frame(2.5f);
    EXPECT_EQ(p.s().score, 2);
    EXPECT_FLOAT_EQ(p.s().minerAccumulator, 0.5f);
    EXPECT_EQ(p.saves, 0);
    p.Frame(2.5f);  // 5 seconds of play with a miner: one save
    EXPECT_EQ(p.saves, 1);
    EXPECT_EQ(p.rt().autosaveTimer, 0.0f);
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

TEST(Jumpscare, TimerAndAnimation) {
    Play p;
    SetRandomSeed(3);
    p.rt().jumpscareAnimations.assign(7, AnimatedResource{});
    p.rt().jumpscareAnimations[2].frames.assign(4, Texture{});
    p.rt().jumpscareAnimations[2].frameCount = 4;
    p.rt().TriggerJumpscare();
    ASSERT_TRUE(p.rt().jumpscareActive);
    EXPECT_GE(p.rt().jumpscareIndex, 0);
    EXPECT_LE(p.rt().jumpscareIndex, 6);
    p.rt().jumpscareIndex = 2;
    for (int i = 0; i < 5; ++i) p.Frame(0.1f);
    EXPECT_EQ(p.rt().jumpscareFrame, 1);  // 5 x 0.1: wraps after 4 frames
    p.Frame(0.3f);
    EXPECT_EQ(p.rt().jumpscareFrame, 2);  // a long frame advances one picture
    EXPECT_TRUE(p.rt().jumpscareActive);
    p.Frame(0.25f);
    EXPECT_FALSE(p.rt().jumpscareActive);
    EXPECT_EQ(p.rt().jumpscareFrame, 0);

    // Every picture gets picked.
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 700; ++i) {
        StartJumpscare(p.rt());
        seen[p.rt().jumpscareIndex]++;
    }
    for (int n : seen) EXPECT_GT(n, 50);
}
