// Cost of a whole frame (update and draw, frame rate uncapped) with the
// market open on the background tab, and with the inventory open on it, at
// 1280 x 720, against a bare raylib loop that draws only the same background
// texture, in the same run.
//   frame_bench [frames] [--no-msaa]
//     frames: 300 of each by default; run from the repository root.
//     --no-msaa opens the window without the game's 4x multisampling hint, to
//     show how much of a frame the software renderer spends on multisampling.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "main/game.h"
#include "media/assets.h"
#include "platform/platform.h"
#include "support/test_game.h"
#include "timing.h"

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
    game.state.score = 5000;
    for (size_t i = 1; i < 31; i += 2) game.state.shopItems[i].owned = true;  // inventory rows

    FrameInput in = InputOfSize(1280, 720);
    in.mouse = {600, 400};
    const Texture bg = game.media.backgrounds[0];
    const float s = std::min(720.0f / bg.height, 1280.0f / bg.width);

    std::vector<double> marketFrames, inventoryFrames, bareFrames;
    auto windowFrames = [&](bool market, std::vector<double>& out) {
        game.ui.market.open = market;
        game.ui.inventory.open = !market;
        for (int i = 0; i < frames / 3; ++i) {
            auto t0 = timing::Clock::now();
            RunFrame(game, in);
            out.push_back(timing::Seconds(t0, timing::Clock::now()));
        }
    };
    for (int round = 0; round < 3; ++round) {  // interleaved, so all see the same machine
        windowFrames(true, marketFrames);
        windowFrames(false, inventoryFrames);
        for (int i = 0; i < frames / 3; ++i) {
            auto t0 = timing::Clock::now();
            BeginDrawing();
            ClearBackground(BLACK);
            DrawTexturePro(bg, Rectangle{0, 0, float(bg.width), float(bg.height)},
                           Rectangle{(1280 - s * bg.width) / 2, (720 - s * bg.height) / 2,
                                     s * bg.width, s * bg.height},
                           Vector2{0, 0}, 0.0f, WHITE);
            EndDrawing();
            bareFrames.push_back(timing::Seconds(t0, timing::Clock::now()));
        }
    }
    const double m = timing::Median(marketFrames), v = timing::Median(inventoryFrames),
                 b = timing::Median(bareFrames);
    std::printf(
        "%s, medians: bare background %.2f ms; market %.2f ms, ratio %.2f; "
        "inventory %.2f ms, ratio %.2f\n",
        msaa ? "game window (4x multisampling hint)" : "window without multisampling", b * 1e3,
        m * 1e3, m / b, v * 1e3, v / b);
    ReleaseMedia(game.media);
    CloseWindow();
    return 0;
}
