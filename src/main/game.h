// The game as one record, and the steps of its life: start-up, one frame,
// shutdown. main() and the tests drive the same functions.
#pragma once

#include "state/input.h"
#include "state/state.h"

struct Game {
    GameState state;
    RuntimeState rt;

    Game() = default;
    Game(const Game&) = delete;  // the closures hold references into it
    Game& operator=(const Game&) = delete;
};

inline constexpr const char* kWindowTitle = "Tappaloo v2";
inline constexpr unsigned int kWindowFlags =
    FLAG_WINDOW_RESIZABLE | FLAG_MSAA_4X_HINT | FLAG_WINDOW_ALWAYS_RUN;

// Opens the game window with its fixed settings (the benchmarks may pass
// other window flags to compare).
void OpenGameWindow(unsigned int flags = kWindowFlags);

// Start-up after the window is open. Returns -1 when the frame loop may
// start, otherwise the exit status (1 after a refusal; the window is closed).
// mark, when given, is called after each phase (used by the start-up benchmark).
using StartupMark = void (*)(const char* phase);
int StartGame(Game& game, StartupMark mark = nullptr);

// Binds the closures to a game's state (save hook, jumpscares, badges).
void BindGameClosures(Game& game);
// Loads the pictures and sounds that start-up loads before the backgrounds.
void LoadFixedMedia(Game& game);
// Finds the equipped background row from currentBackground.
void FindEquippedBackground(Game& game);

// The frame's update steps, then its drawing (BeginDrawing to EndDrawing).
void UpdateFrame(Game& game, const FrameInput& in);
void DrawFrame(Game& game, const FrameInput& in);
// Draws the scene without BeginDrawing/EndDrawing (for tests that read pixels).
void DrawScene(Game& game, const FrameInput& in);
void RunFrame(Game& game, const FrameInput& in);

// Saves once more and releases every picture and sound.
void ShutdownGame(Game& game);
void ReleaseMedia(Game& game);
