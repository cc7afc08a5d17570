// tappaloo-screenshots: plays a scripted tour of the game in a real window
// and saves a picture of every screen under screenshots/ (run it from the
// repository root; scripts/screenshots does that under a virtual display).
// The save file is left alone: the tour's save hook only counts.
#include <filesystem>
#include <string>
#include <utility>

#include "main/game.h"
#include "rlgl.h"
#include "support/buttons.h"
#include "support/test_game.h"
#include "ui/refusal_screen.h"

namespace {

void Shoot(Game& g, const FrameInput& in, const std::string& name) {
    UpdateFrame(g, in);
    BeginDrawing();
    DrawScene(g, in);
    rlDrawRenderBatchActive();
    Image shot = LoadImageFromScreen();
    ExportImage(shot, ("screenshots/" + name + ".png").c_str());
    UnloadImage(shot);
    EndDrawing();
}

// A window of another size, drawn at it from the next frame.
void Resize(Game& g, int width, int height) {
    SetWindowPosition(0, 0);
    SetWindowSize(width, height);
    for (int i = 0; i < 200 && (GetScreenWidth() != width || GetScreenHeight() != height); ++i) {
        BeginDrawing();
        DrawScene(g, Input());
        EndDrawing();
        WaitTime(0.005);
    }
}

}  // namespace

int main() {
    std::filesystem::create_directories("screenshots");
    static TestGame tour;
    Game& game = tour.game;
    OpenGameWindow();
    if (StartGame(game) == Startup::Refused) return 1;
    tour.BindStandIns();  // the tour changes nothing on disk
    GameState& s = game.state;
    s.score = 1234567;
    for (int i = 1; i < 48; i += 2) s.shopItems[i].owned = true;
    s.multipliers[0].count = 2;
    s.multipliers[6].count = 1;
    s.multipliers[12].count = 3;
    s.miners[0].owned = s.miners[2].owned = true;
    s.activeMinerIndex = 2;
    s.clickEffects[0].owned = true;
    s.activeClickEffectIndex = 0;

    const Buttons at;  // where the game's layout puts each button at 1280 x 720
    Shoot(game, Input(), "main");
    Shoot(game, PressAt(640, 500), "click-effect");
    const char* tabs[] = {"backgrounds", "songs", "multipliers", "miners", "effects"};
    Shoot(game, PressAt(at.Market()), "market-backgrounds");
    for (int k = 1; k < 5; ++k) {
        Shoot(game, PressAt(at.Tab(k)), std::string("market-") + tabs[k]);
    }
    Shoot(game, PressAt(at.Inventory()), "inventory-backgrounds");
    for (int k = 1; k < 5; ++k) {
        Shoot(game, PressAt(at.Tab(k)), std::string("inventory-") + tabs[k]);
    }
    // Use a 2x, then ask for a 3x: the dialog.
    Shoot(game, PressAt(at.Tab(2)), "inventory-multipliers");
    Shoot(game, PressAt(at.Use(0)), "multiplier-running");
    Shoot(game, PressAt(at.Use(1)), "dialog");
    // The same question at 800 x 600, where one line would leave the window.
    Resize(game, 800, 600);
    Shoot(game, Input(), "dialog-800");
    Resize(game, 1280, 720);
    Shoot(game, PressAt(at.No()), "dialog-declined");
    Shoot(game, PressAt(at.Close()), "main-with-badge");
    SetRandomSeed(7);  // the same scare picture on every run
    game.rules.hooks.TriggerJumpscare();
    Shoot(game, Input(), "jumpscare");
    for (int i = 0; i < 70; ++i) Shoot(game, Input(0.02f), "after-jumpscare");
    game.ui.background.equippedIndex = 27;
    game.ui.background.equippedAnimated = true;
    Shoot(game, Input(), "animated-background");
    // The refusal screens, at the window's first size and at 800 x 600.
    for (const NamedRefusal& r : EveryRefusal()) {
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
            RenderTexture2D target = LoadRenderTexture(w, h);
            BeginTextureMode(target);
            DrawRefusal(r.refusal, float(w));
            EndTextureMode();
            Image shot = LoadImageFromTexture(target.texture);
            ImageFlipVertical(&shot);
            ExportImage(shot, TextFormat("screenshots/refusal-%s-%d.png", r.name, w));
            UnloadImage(shot);
            UnloadRenderTexture(target);
        }
    }
    ShutdownGame(game);
    return 0;
}
