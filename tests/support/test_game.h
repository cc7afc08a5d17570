// A game for the tests, the benchmarks and the screenshot tour, and the
// frame inputs they play it with.
#pragma once

#include <vector>

#include "main/game.h"
#include "state/input.h"
#include "ui/refusal_screen.h"

inline constexpr float kFrameTime = 1.0f / 60.0f;

// A game at a new game's start whose save hook counts instead of writing and
// whose scare hook counts, then starts the scare as the game's own does.
struct TestGame {
    Game game;
    int saves = 0;
    int scares = 0;
    TestGame();
    // Binds the counting hooks again: after StartGame, which binds the game's own.
    void BindStandIns();
    GameState& s() { return game.state; }
};

// A frame's input at the given size with the mouse away from everything.
FrameInput InputOfSize(float width, float height, float dt = kFrameTime);
// The same at the window's current size (the game's first size with no window).
FrameInput Input(float dt = kFrameTime);
// The left button pressed at a point, and released there.
FrameInput PressAt(float x, float y, float dt = kFrameTime);
inline FrameInput PressAt(Vector2 at, float dt = kFrameTime) {
    return PressAt(at.x, at.y, dt);
}
FrameInput ReleaseAt(float x, float y, float dt = kFrameTime);

// Every refusal screen the game can show, by a name for pictures and traces
// (the unreadable save with its longest reason).
struct NamedRefusal {
    const char* name;
    Refusal refusal;
};
std::vector<NamedRefusal> EveryRefusal();
