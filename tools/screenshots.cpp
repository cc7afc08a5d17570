// tappaloo-screenshots: plays a scripted tour of the game in a real window
// and saves a picture of every screen under screenshots/ (run it from the
// repository root; scripts/screenshots does that under a virtual display).
// It works on a copy of nothing: the save file is left alone because the
// tour never binds the save hook.
#include <filesystem>
#include <string>
#include <utility>

#include "main/game.h"
#include "ui/refusal_screen.h"
#include "rlgl.h"

namespace {

FrameInput In(float dt = 1.0f / 60.0f) {
    FrameInput in;
    in.screenWidth = float(GetScreenWidth());
    in.screenHeight = float(GetScreenHeight());
    in.frameTime = dt;
    in.mouse = {-10, -10};
    return in;
}

FrameInput Press(float x, float y) {
    FrameInput in = In();
    in.mouse = {x, y};
    in.leftPressed = in.leftDown = true;
    return in;
}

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

}  // namespace

int main() {
    std::filesystem::create_directories("screenshots");
    static Game game;
    OpenGameWindow();
    if (StartGame(game) == Startup::Refused) return 1;
    BindGameClosures(game, {.save = std::function<void()>{}});  // the tour changes nothing on disk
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

    Shoot(game, In(), "main");
    Shoot(game, Press(640, 500), "click-effect");
    const char* tabs[] = {"backgrounds", "songs", "multipliers", "miners", "effects"};
    Shoot(game, Press(100, 60), "market-backgrounds");
    for (int k = 1; k < 5; ++k) {
        Shoot(game, Press(60 + 130 * k + 10, 160), std::string("market-") + tabs[k]);
    }
    Shoot(game, Press(300, 60), "inventory-backgrounds");
    for (int k = 1; k < 5; ++k) {
        Shoot(game, Press(60 + 130 * k + 10, 160), std::string("inventory-") + tabs[k]);
    }
    // Use a 2x, then ask for a 3x: the dialog.
    Shoot(game, Press(60 + 130 * 2 + 10, 160), "inventory-multipliers");
    Shoot(game, Press(1135, 247), "multiplier-running");
    Shoot(game, Press(1135, 307), "dialog");
    Shoot(game, Press(970, 410), "dialog-declined");
    Shoot(game, Press(1260, 160), "main-with-badge");
    SetRandomSeed(7);  // the same scare picture on every run
    game.rules.hooks.TriggerJumpscare();
    Shoot(game, In(), "jumpscare");
    for (int i = 0; i < 70; ++i) Shoot(game, In(0.02f), "after-jumpscare");
    game.ui.background.equippedIndex = 27;
    game.ui.background.equippedAnimated = true;
    Shoot(game, In(), "animated-background");
    // The refusal screens, at the window's first size and at 800 x 600.
    const struct {
        const char* name;
        Refusal refusal;
    } refusals[] = {
        {"refusal-save", SaveCorruptedRefusal()},
        {"refusal-assets", AssetsAlteredRefusal()},
        {"refusal-missing", AssetsMissingRefusal()},
        {"refusal-unreadable",
         SaveUnreadableRefusal("data/save_data.txt", platform::ReadProblem::NoPermission)},
        {"refusal-second-copy", AlreadyOpenRefusal()},
    };
    for (const auto& r : refusals) {
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
            RenderTexture2D target = LoadRenderTexture(w, h);
            BeginTextureMode(target);
            DrawRefusal(r.refusal, float(w));
            EndTextureMode();
            Image shot = LoadImageFromTexture(target.texture);
            ImageFlipVertical(&shot);
            ExportImage(shot, TextFormat("screenshots/%s-%d.png", r.name, w));
            UnloadImage(shot);
            UnloadRenderTexture(target);
        }
    }
    ShutdownGame(game);
    return 0;
}
