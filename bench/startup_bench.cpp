// Start-up time from process start to the first frame of the loop, with the
// images/ folder of the working directory, and the peak resident memory.
//
//   startup_bench [runs]     runs the measurement in fresh processes (default 5)
//                            and prints medians; run it from the repository root
//                            under a display (scripts/bench does both).
//   startup_bench --once     one measurement in this process
//   startup_bench --floor    the floor in this process: a plain raylib window
//                            with the game's flags (so with raylib's depth
//                            buffer, which the game's window goes without), the
//                            audio device and the scare sounds, 0.1 s of
//                            frames, 49 frames that only clear and present, and
//                            every start-up picture decoded and uploaded once
//                            on one thread and kept. The runs of the first form
//                            alternate the game and the floor and print the
//                            ratios of time (goal: at most 1.0) and of peak
//                            resident memory (goal: at most 0.9).
//   --no-msaa (with either)  opens the window without the 4x multisampling hint,
//                            to show what the software renderer spends on it
//                            (printed for comparison, not against the goals)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "main/game.h"
#include "media/assets.h"
#include "platform/platform.h"
#include "timing.h"
#include "ui/loading_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point processStart = Clock::now();
Clock::time_point lastMark = processStart;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void Mark(const char* phase) {
    const Clock::time_point now = Clock::now();
    std::printf("phase %s = %.4f\n", phase, Seconds(lastMark, now));
    lastMark = now;
}

int Once(bool msaa) {
    SetTraceLogLevel(LOG_ERROR);
    static Game game;
    PrefetchStartupPictures(game);
    OpenGameWindow(msaa ? kWindowFlags : kWindowFlags & ~FLAG_MSAA_4X_HINT);
    Mark("window");
    if (StartGame(game, Mark) == Startup::Refused) return 1;
    RunFrame(game, ReadFrameInput());
    Mark("first frame");
    const double total = Seconds(processStart, Clock::now());
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("total = %.4f\n", total);
    std::printf("peak_rss_mb = %.1f\n", static_cast<double>(ru.ru_maxrss) / 1024.0);

    // Where the loading screen's time goes: its frames alone, and the
    // backgrounds decoded without it.
    Texture intro = LoadTexture("images/intro.png");
    LoadingBackdrop backdrop;
    auto t0 = Clock::now();
    for (int i = 1; i <= 48; ++i) DrawLoadingScreen(backdrop, intro, "Yukleniyor...", i / 48.0f);
    std::printf("phase 48 loading frames alone (60 fps) = %.4f\n", Seconds(t0, Clock::now()));
    SetTargetFPS(0);
    t0 = Clock::now();
    for (int i = 1; i <= 48; ++i) DrawLoadingScreen(backdrop, intro, "Yukleniyor...", i / 48.0f);
    std::printf("phase 48 loading frames alone (uncapped) = %.4f\n", Seconds(t0, Clock::now()));
    UnloadBackdrop(backdrop);
    UnloadTexture(intro);
    std::vector<Texture> textures;
    std::vector<AnimatedResource> animations;
    t0 = Clock::now();
    PicturePrefetch none;  // every picture decoded when loaded
    PreloadBackgrounds(game.state.shopItems, textures, animations, nullptr, none);
    std::printf("phase backgrounds without loading frames = %.4f\n", Seconds(t0, Clock::now()));
    for (const Texture& t : textures) UnloadTextureIfLoaded(t);
    for (const AnimatedResource& a : animations) UnloadAnimation(a);
    ShutdownGame(game);
    return 0;
}

int Floor(bool msaa) {
    SetTraceLogLevel(LOG_ERROR);
    // A plain raylib window with the game's flags, as any raylib program opens it.
    SetConfigFlags(msaa ? kWindowFlags : kWindowFlags & ~FLAG_MSAA_4X_HINT);
    InitWindow(1280, 720, kWindowTitle);
    SetTargetFPS(60);
    Mark("window");
    InitAudioDevice();
    std::vector<Sound> sounds;
    for (const std::string& f : BuildJumpscareSoundFiles()) {
        sounds.push_back(LoadAssetSound(AssetPath("images", f)));
    }
    Mark("audio device and scare sounds");
    const double end = GetTime() + 0.1;
    while (GetTime() < end) {
        BeginDrawing();
        ClearBackground(BLACK);
        EndDrawing();
    }
    for (int i = 0; i < 49; ++i) {
        BeginDrawing();
        ClearBackground(BLACK);
        EndDrawing();
    }
    Mark("0.1 s and 49 bare frames");
    const std::vector<DecodedPicture> pictures = StartupPictures();
    std::vector<Texture> textures(pictures.size());
    std::vector<AnimatedResource> animations(pictures.size());
    PicturePrefetch none;  // one thread: each picture decoded when loaded
    for (size_t i = 0; i < pictures.size(); ++i) {
        LoadPicture(none, pictures[i].fileName, pictures[i].animated, textures[i], animations[i]);
    }
    Mark("every start-up picture decoded and uploaded");
    std::printf("total = %.4f\n", Seconds(processStart, Clock::now()));
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("peak_rss_mb = %.1f\n", static_cast<double>(ru.ru_maxrss) / 1024.0);
    for (const Texture& t : textures) UnloadTextureIfLoaded(t);
    for (const AnimatedResource& a : animations) UnloadAnimation(a);
    for (const Sound& sound : sounds) UnloadSound(sound);
    CloseAudioDevice();
    CloseWindow();
    return 0;
}

using timing::Median;
using timing::Verdict;

}  // namespace

int main(int argc, char** argv) {
    platform::ShareOneHeap();  // as the game does, for the game and its floor alike
    bool once = false, floor = false, msaa = true;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--once") == 0) {
            once = true;
        } else if (std::strcmp(argv[i], "--floor") == 0) {
            floor = true;
        } else if (std::strcmp(argv[i], "--no-msaa") == 0) {
            msaa = false;
        } else {
            runs = std::max(1, std::atoi(argv[i]));
        }
    }
    if (once) return Once(msaa);
    if (floor) return Floor(msaa);
    std::map<std::string, std::vector<double>> values;
    std::vector<std::string> order;
    for (int r = 0; r < 2 * runs; ++r) {
        char exe[4096] = {0};
        if (readlink("/proc/self/exe", exe, sizeof exe - 1) < 0) return 1;
        const bool floorRun = r % 2 == 1;  // alternated, so both see the same machine
        const std::string cmd = std::string("'") + exe + (floorRun ? "' --floor" : "' --once") +
                                (msaa ? "" : " --no-msaa");
        FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
        if (!p) return 1;
        char line[512];
        while (std::fgets(line, sizeof line, p)) {
            std::string s(line);
            const size_t eq = s.rfind(" = ");
            if (eq == std::string::npos) continue;
            const std::string key = (floorRun ? "floor: " : "") + s.substr(0, eq);
            if (!values.count(key)) order.push_back(key);
            values[key].push_back(std::atof(s.c_str() + eq + 3));
        }
        if (pclose(p) != 0) {
            std::fprintf(stderr, "startup_bench: run %d failed\n", r);
            return 1;
        }
    }
    std::printf("start-up (%s), median of %d runs, seconds:\n",
                msaa ? "game window, 4x multisampling hint" : "window without multisampling", runs);
    for (const std::string& k : order) {
        std::printf("  %-55s %9.3f\n", k.c_str(), Median(values[k]));
    }
    const double game = Median(values["total"]), floorTotal = Median(values["floor: total"]);
    const double gameMemory = Median(values["peak_rss_mb"]),
                 floorMemory = Median(values["floor: peak_rss_mb"]);
    const double time = game / floorTotal, memory = gameMemory / floorMemory;
    if (msaa) {
        std::printf(
            "goal: start-up at most 1.00 times the floor (4x multisampling): game %.3f s, "
            "floor %.3f s, ratio %.2f, %s\n",
            game, floorTotal, time, Verdict(time, 1.0));
        std::printf(
            "goal: peak memory at most 0.90 times the floor's (4x multisampling): game %.1f MB, "
            "floor %.1f MB, ratio %.2f, %s\n",
            gameMemory, floorMemory, memory, Verdict(memory, 0.9));
    } else {  // the game never opens such a window: shown beside the goals, not held to them
        std::printf(
            "compare: start-up against the floor (no multisampling): game %.3f s, floor %.3f s, "
            "ratio %.2f\n",
            game, floorTotal, time);
        std::printf(
            "compare: peak memory against the floor's (no multisampling): game %.1f MB, "
            "floor %.1f MB, ratio %.2f\n",
            gameMemory, floorMemory, memory);
    }
    return 0;
}
