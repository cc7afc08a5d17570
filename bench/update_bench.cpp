// Cost of one update step (everything before drawing) with a miner working,
// a multiplier running and a jumpscare showing; saving and drawing excluded.
//   update_bench [rounds]    median over rounds of 10 000 steps each
#include <cstdio>
#include <cstdlib>

#include "main/game.h"
#include "rules/jumpscare.h"
#include "timing.h"

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    SetTraceLogLevel(LOG_WARNING);
    static Game game;
    game.state = NewGameState();
    BindGameClosures(game);
    game.rules.hooks.SaveCurrentGame = nullptr;  // saving is measured on its own
    game.media.jumpscareResources = BuildJumpscareResources();
    game.media.jumpscareAnimations.assign(7, AnimatedResource{});
    game.media.jumpscareTextures.assign(7, Texture{});
    for (auto& a : game.media.jumpscareAnimations) a.frames.assign(16, Texture{});
    game.state.miners[3].owned = true;
    game.state.activeMinerIndex = 3;

    FrameInput in;
    in.frameTime = 1.0f / 60.0f;
    in.mouse = {640, 400};
    const double perStep =
        timing::MedianSeconds(rounds,
                              [&] {
                                  for (int i = 0; i < 10000; ++i) {
                                      if (game.rules.multiplier.countdown <= 0.0f) {
                                          game.rules.multiplier.countdown = 3600.0f;
                                          game.state.activeMultiplier = 3;
                                      }
                                      if (!game.rules.jumpscare.active)
                                          StartJumpscare(game.rules.jumpscare, game.media);
                                      in.leftPressed =
                                          (i % 6) == 0;  // a click every tenth of a second
                                      UpdateFrame(game, in);
                                  }
                              }) /
        10000.0;
    std::printf("update step, median of %d rounds of 10000: %.0f ns\n", rounds, perStep * 1e9);
    return 0;
}
