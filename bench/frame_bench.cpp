// Cost of a whole frame (update and draw, frame rate uncapped) with the
// market and with the inventory open on each of their tabs, at 1280 x 720,
// against a bare raylib loop that draws only the same background texture, in
// the same run. Goal: every window's frame at most 1.0 times the bare one.
//   frame_bench [frames] [--no-msaa]
//     frames: 300 of each by default; run from the repository root.
//     --no-msaa opens the window without the game's 4x multisampling hint, to
//     show how much of a frame the software renderer spends on multisampling;
//     its worst ratio is printed for comparison, not against the goal.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "main/game.h"
#include "media/assets.h"
#include "platform/platform.h"
#include "support/test_game.h"
#include "timing.h"
#include "ui/layout.h"

int main(int argc, char** argv) {
    platform::ShareOneHeap();  // as the game does, for the game and its floor alike
    int frames = 300;
    bool msaa = true;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--no-msaa") {
            msaa = false;
        } else {
            frames = std::max(10, std::atoi(argv[i]));
        }
    }
    SetTraceLogLevel(LOG_ERROR);
    OpenGameWindow(msaa ? kWindowFlags : kWindowFlags & ~FLAG_MSAA_4X_HINT);
    SetTargetFPS(0);
    static TestGame test;  // saving is measured on its own
    Game& game = test.game;
    LoadFixedMedia(game.media);
    PreloadBackgrounds(game.state.shopItems, game.media.backgrounds,
                       game.media.backgroundAnimations, nullptr, game.media.prefetch);
    FindEquippedBackground(game);
    // A player with something in every inventory tab.
    GameState& st = game.state;
    st.score = 5000;
    for (size_t i = 1; i < st.shopItems.size(); i += 2) st.shopItems[i].owned = true;
    st.multipliers[0].count = 2;
    st.multipliers[6].count = 1;
    st.multipliers[12].count = 3;
    st.miners[0].owned = st.miners[2].owned = true;
    st.clickEffects[0].owned = st.clickEffects[1].owned = true;

    FrameInput in = InputOfSize(1280, 720);
    in.mouse = {600, 400};
    const Texture bg = game.media.backgrounds[0];
    const float s = std::min(720.0f / bg.height, 1280.0f / bg.width);

    // Each case: the market or the inventory on one tab, or (window < 0) the bare frame.
    struct Case {
        int window;  // 0 market, 1 inventory, -1 bare
        Tab tab;
        std::vector<double> seconds;
    };
    std::vector<Case> cases{{-1, Tab::Backgrounds, {}}};
    for (int window : {0, 1}) {
        for (Tab tab : kTabs) cases.push_back({window, tab, {}});
    }
    const int perRound = std::max(10, frames / 3);
    for (int round = 0; round < 3; ++round) {  // interleaved, so all see the same machine
        for (Case& c : cases) {
            game.ui.market.open = c.window == 0;
            game.ui.inventory.open = c.window == 1;
            game.ui.market.tab = game.ui.inventory.tab = c.tab;
            game.ui.market.scroll = game.ui.inventory.scroll = 0;
            for (int i = 0; i < perRound; ++i) {
                auto t0 = timing::Clock::now();
                if (c.window >= 0) {
                    RunFrame(game, in);
                } else {
                    BeginDrawing();
                    ClearBackground(BLACK);
                    DrawTexturePro(bg, Rectangle{0, 0, float(bg.width), float(bg.height)},
                                   Rectangle{(1280 - s * bg.width) / 2, (720 - s * bg.height) / 2,
                                             s * bg.width, s * bg.height},
                                   Vector2{0, 0}, 0.0f, WHITE);
                    EndDrawing();
                }
                c.seconds.push_back(timing::Seconds(t0, timing::Clock::now()));
            }
        }
    }
    const char* tabNames[] = {"backgrounds", "songs", "multipliers", "miners", "click effects"};
    const double bare = timing::Median(cases[0].seconds);
    std::printf("%s, medians of %d frames: bare background %.2f ms\n",
                msaa ? "game window (4x multisampling hint)" : "window without multisampling",
                3 * perRound, bare * 1e3);
    double worst = 0.0;
    for (size_t k = 1; k < cases.size(); ++k) {
        const double m = timing::Median(cases[k].seconds);
        worst = std::max(worst, m / bare);
        std::printf("  %-9s %-14s %6.2f ms, ratio %.2f\n",
                    cases[k].window == 0 ? "market" : "inventory",
                    tabNames[TabNumber(cases[k].tab)], m * 1e3, m / bare);
    }
    if (msaa) {
        std::printf(
            "goal: every window's frame at most 1.00 times a bare background frame "
            "(4x multisampling): worst ratio %.2f, %s\n",
            worst, timing::Verdict(worst, 1.0));
    } else {  // the game never opens such a window: shown beside the goal, not held to it
        std::printf(
            "compare: every window's frame against a bare background frame "
            "(no multisampling): worst ratio %.2f\n",
            worst);
    }
    ReleaseMedia(game.media);
    CloseWindow();
    return 0;
}
