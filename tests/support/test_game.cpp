#include "support/test_game.h"

#include "raylib.h"
#include "rules/jumpscare.h"
#include "ui/layout.h"

TestGame::TestGame() {
    game.state = NewGameState();
    BindStandIns();
    const FrameInput in = Input();
    game.ui.layout = ComputeLayout(in.screenWidth, in.screenHeight);
}

void TestGame::BindStandIns() {
    BindGameClosures(game, {.save = [this] { ++saves; },
                            .scare =
                                [this] {
                                    ++scares;
                                    StartJumpscare(game.rules.jumpscare, game.media);
                                }});
}

FrameInput InputOfSize(float width, float height, float dt) {
    FrameInput in;
    in.screenWidth = width;
    in.screenHeight = height;
    in.frameTime = dt;
    in.mouse = {-100, -100};
    return in;
}

FrameInput Input(float dt) {
    if (!IsWindowReady())
        return InputOfSize(FrameInput{}.screenWidth, FrameInput{}.screenHeight, dt);
    return InputOfSize(float(GetScreenWidth()), float(GetScreenHeight()), dt);
}

FrameInput PressAt(float x, float y, float dt) {
    FrameInput in = Input(dt);
    in.mouse = {x, y};
    in.leftPressed = in.leftDown = true;
    return in;
}

std::vector<NamedRefusal> EveryRefusal() {
    return {
        {"save", SaveCorruptedRefusal()},
        {"assets", AssetsAlteredRefusal()},
        {"missing", AssetsMissingRefusal()},
        {"unreadable",
         SaveUnreadableRefusal("data/save_data.txt", platform::ReadProblem::NotAFile)},
        {"second-copy", AlreadyOpenRefusal()},
    };
}

FrameInput ReleaseAt(float x, float y, float dt) {
    FrameInput in = Input(dt);
    in.mouse = {x, y};
    in.leftReleased = true;
    return in;
}
