// Cost of one update step (everything before drawing) with a miner working,
// a multiplier running, a jumpscare showing and a click every tenth of a
// second; saving and drawing excluded. Google Benchmark, with repetitions and
// their median:
//   update_bench [--benchmark_repetitions=N ...]
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchmark_main.h"
#include "main/game.h"
#include "rules/jumpscare.h"
#include "support/test_game.h"

namespace {

void UpdateStep(benchmark::State& state) {
    static TestGame test;  // saving is measured on its own
    Game& game = test.game;
    game.state = NewGameState();
    game.media.jumpscareResources = BuildJumpscareResources();
    game.media.jumpscareAnimations.assign(7, AnimatedResource{});
    game.media.jumpscareTextures.assign(7, Texture{});
    for (auto& a : game.media.jumpscareAnimations) a.frames.assign(16, Texture{});
    game.state.miners[3].owned = true;
    game.state.activeMinerIndex = 3;

    FrameInput in = Input();
    in.mouse = {640, 400};
    int i = 0;
    for (auto _ : state) {
        if (game.rules.multiplier.countdown <= 0.0f) {
            game.rules.multiplier.countdown = 3600.0f;
            game.state.activeMultiplier = 3;
        }
        if (!game.rules.jumpscare.active) StartJumpscare(game.rules.jumpscare, game.media);
        in.leftPressed = (i++ % 6) == 0;
        UpdateFrame(game, in);
    }
}
BENCHMARK(UpdateStep)->Name("update step");

}  // namespace

int main(int argc, char** argv) {
    SetTraceLogLevel(LOG_WARNING);
    return RunBenchmarks(argc, argv);
}
