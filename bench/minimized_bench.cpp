// The game's cost while its window is minimized, against the same game shown,
// in the same run: the game's own frame loop (drawn frames, and while raylib
// says the window is minimized the frames that draw nothing and sleep), a
// miner working and the default song playing, in the game's window on an X
// server of the run's own with openbox, which minimizes and restores it as a
// desktop does. Each phase's processor time (every thread of the process: the
// software renderer's, the audio thread) is given per minute; and whether the
// song played on without a gap while minimized (its position against the
// clock). Goal: minimized, at most 5% of one core (3 CPU-seconds a minute),
// with no gap. Phases alternate, shown then minimized; medians of the rounds.
//   minimized_bench [seconds a phase, 10 by default] [rounds, 3 by default]
//     run from the repository root (the game's images/).
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "main/game.h"
#include "media/assets.h"
#include "media/music.h"
#include "platform/platform.h"
#include "support/driver.h"
#include "support/test_game.h"
#include "timing.h"

namespace {

double ProcessorSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The game's loop for a while: its processor seconds per minute, and how far
// the song fell behind the clock (seconds; a gap shows as a lag).
struct Phase {
    double perMinute = 0.0;
    double lag = 0.0;
    int frames = 0;
};
Phase Play(Game& game, double seconds) {
    const Music& song = game.media.music.stream;
    const double length = GetMusicTimeLength(song);
    const double cpu0 = ProcessorSeconds(), t0 = GetTime();
    const double played0 = GetMusicTimePlayed(song);
    Phase p;
    while (GetTime() - t0 < seconds) {
        if (WindowMinimized()) {
            RunMinimizedFrame(game);
        } else {
            RunFrame(game, ReadFrameInput());
        }
        ++p.frames;
    }
    const double wall = GetTime() - t0;
    p.perMinute = (ProcessorSeconds() - cpu0) / wall * 60.0;
    // The song loops (30 s or more; a phase is shorter): read past its end.
    double played = GetMusicTimePlayed(song) - played0;
    if (played < 0.0) played += length;
    p.lag = wall - played;
    return p;
}

// Until the window is in the state asked for (the window manager answers in
// its own time), drawing as the loop would.
bool Await(Game& game, bool minimized) {
    const double until = GetTime() + 10.0;
    while (GetTime() < until) {
        if (WindowMinimized() == minimized) return true;
        if (WindowMinimized()) RunMinimizedFrame(game); else RunFrame(game, ReadFrameInput());
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(2.0, std::atof(argv[1])) : 10.0;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    PrivateDisplay display(true);
    if (display.name.empty()) {
        std::fprintf(stderr, "minimized_bench: no X server with openbox could be started\n");
        return 1;
    }
    setenv("DISPLAY", display.name.c_str(), 1);
    platform::ShareOneHeap();
    SetTraceLogLevel(LOG_ERROR);
    if (!OpenGameWindow()) return 1;
    InitAudioDevice();
    static TestGame test;  // saves counted, not written
    Game& game = test.game;
    LoadFixedMedia(game.media);
    PreloadBackgrounds(game.state.shopItems, game.media.backgrounds, game.media.backgroundAnimations,
                       nullptr, game.media.prefetch);
    FindEquippedBackground(game);
    game.state.miners[11].owned = true;  // a miner working: its income and its 5-second saves
    game.state.activeMinerIndex = 11;
    StartDefaultMusic(game.media.music, game.media.folder);
    Play(game, 2.0);  // settled

    std::vector<double> shown, minimized, lags;
    int minimizedFrames = 0;
    for (int round = 0; round < rounds; ++round) {
        if (!Await(game, false)) return 1;
        shown.push_back(Play(game, seconds).perMinute);
        MinimizeWindow();
        if (!Await(game, true)) {
            std::fprintf(stderr, "minimized_bench: the window manager did not minimize the window (minimized %d, focused %d)\n",
                         IsWindowMinimized(), IsWindowFocused());
            return 1;
        }
        const Phase p = Play(game, seconds);
        minimized.push_back(p.perMinute);
        lags.push_back(p.lag);
        minimizedFrames += p.frames;
        RestoreWindow();
    }
    const double worstLag = *std::max_element(lags.begin(), lags.end());
    const double m = timing::Median(minimized), s = timing::Median(shown);
    std::printf("minimized: %.2f CPU-seconds a minute (%.1f%% of one core; rounds", m, m / 60.0 * 100.0);
    for (double v : minimized) std::printf(" %.2f", v);
    std::printf("), %.1f frames a second\n", minimizedFrames / (seconds * rounds));
    std::printf("shown: %.2f CPU-seconds a minute (rounds", s);
    for (double v : shown) std::printf(" %.2f", v);
    std::printf("): minimized costs %.3f of shown\n", m / s);
    std::printf("the song while minimized: at most %.3f s behind the clock (rounds", worstLag);
    for (double v : lags) std::printf(" %.3f", v);
    std::printf(")\n");
    const bool met = m <= 3.0 && worstLag < 0.1;
    std::printf("goal: minimized at most 3 CPU-seconds a minute (5%% of one core) with the song never "
                "behind: %.2f a minute, %.3f s behind, %s\n",
                m, worstLag, met ? "meets the goal" : "SHORT of the goal");
    StopMusic(game.media.music);
    CloseAudioDevice();
    ReleaseMedia(game.media);
    CloseWindow();
    return 0;
}
