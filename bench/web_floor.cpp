// The browser's floor for the start-up benchmark (bench/web_bench.mjs): the
// work the game's start-up must do in a browser, and nothing else. The same
// page and packed pictures; the game's window flags; the audio device with
// the default song playing and the scare sounds loaded; the intro picture
// shown for its 0.1 s; every start-up picture decoded on the page's thread by
// the game's decoder, uploaded and kept; 49 loading frames, each presented
// (the first, then one after each 48th of the pictures); then the main
// screen's sound-toggle green, which the benchmark watches for.
#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "main/game.h"
#include "media/assets.h"
#include "raylib.h"

namespace {

constexpr int kLoadingSteps = 48;

void DrawLoadingFrame(Texture intro, float progress) {
    BeginDrawing();
    ClearBackground(BLACK);
    const float w = float(GetScreenWidth()), h = float(GetScreenHeight());
    if (intro.id != 0) {
        DrawTexturePro(intro, Rectangle{0, 0, float(intro.width), float(intro.height)},
                       Rectangle{0, 0, w, h}, Vector2{0, 0}, 0, WHITE);
    }
    DrawRectangleRec(Rectangle{w * 0.2f, h * 0.75f, w * 0.6f * progress, 22}, Color{0, 228, 48, 255});
    EndDrawing();
}

}  // namespace

int main() {
    SetConfigFlags(kWindowFlags);
    InitWindow(1280, 720, "Tappaloo v2");
    InitAudioDevice();
    const std::string song = AssetPath("images", kDefaultMusic);
    Music music = LoadMusicStream(song.c_str());
    PlayMusicStream(music);
    std::vector<Sound> scares;
    for (const std::string& file : BuildJumpscareSoundFiles()) {
        scares.push_back(LoadAssetSound(AssetPath("images", file)));
    }

    const Texture intro = LoadAssetTexture(AssetPath("images", kIntroPicture));
    const double introEnd = GetTime() + 0.1;
    while (GetTime() < introEnd) DrawLoadingFrame(intro, 0.0f);

    const std::vector<DecodedPicture> wanted = StartupPictures();
    std::vector<Texture> stills;
    std::vector<AnimatedResource> animations;
    DrawLoadingFrame(intro, 0.0f);
    std::size_t next = 0;
    for (int step = 1; step <= kLoadingSteps; step++) {
        const std::size_t until = wanted.size() * std::size_t(step) / kLoadingSteps;
        for (; next < until; next++) {
            DecodedPicture picture = DecodePicture("images", wanted[next].fileName, wanted[next].animated);
            stills.emplace_back();
            animations.emplace_back();
            UploadPicture(picture, stills.back(), animations.back());
        }
        UpdateMusicStream(music);
        DrawLoadingFrame(intro, float(step) / kLoadingSteps);
    }

    while (!WindowShouldClose()) {
        UpdateMusicStream(music);
        BeginDrawing();
        ClearBackground(Color{0, 117, 44, 255});
        EndDrawing();
    }
    for (const Sound& s : scares) UnloadSound(s);
    UnloadMusicStream(music);
    CloseAudioDevice();
    CloseWindow();
    return 0;
}
