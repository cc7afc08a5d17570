// The game as one record, and the steps of its life: start-up, one frame,
// shutdown. main() and the tests drive the same functions.
//
// How a frame runs. main() reads raylib's input once into a FrameInput
// (ReadFrameInput, the only caller of raylib's input functions); every step
// below takes that record. UpdateFrame then, in order: takes the outcome of
// a save that finished since (where the system stores it later: the
// browser), toggles full screen on F11, recomputes the layout from the screen
// size, feeds the music, advances the timers (click effect, miner income,
// background animation, multiplier countdown, jumpscare), computes both list
// windows' limits, applies the presses that came before the frame's own
// (each where it was made, oldest first, on both of a press's roads:
// ApplyPress, then PressAsDrawn), applies the frame's own press on the
// update's road (ApplyPress: the dialog's rule, the sound toggle, then the
// routing chain of window buttons, tabs, close button and play area) and
// handles scrolling. DrawFrame draws, in order: background and HUD,
// jumpscare overlay, market, inventory, confirmation dialog, click effect;
// the frame's own press takes the drawing's road there: the buttons inside
// the market, the inventory and the dialog are tested while they are drawn,
// in that order (PressAsDrawn does the same without drawing). A save made
// between frames (SaveAsOfNow) takes a waiting press down both roads.
// While the window is minimized,
// RunMinimizedFrame runs the same update and draws nothing.
//
// Which folder may include which (each only from those before it; checked
// by tests/scripts/layers_test.sh, which reads this list):
//   platform/    what differs between systems; knows nothing of the game
//   draw/        the palette, text helpers and picture fitting; knows
//                nothing of the game
//   catalogue/   the records and the built-in tables
//   state/       GameState (the saved values) and FrameInput; plain data
//   persistence/ the save file, its hashes, the asset folder check
//   media/       the Media record and the asset loader: pictures,
//                animations, sounds, music
//   rules/       the Rules record: click effect, jumpscare, multiplier run,
//                autosave timer, the hooks, and every rule that changes the
//                game (rules/shop.h: buying, equipping, using, selecting)
//   ui/          the Ui record: list windows, background view, layout; the
//                screens (main screen, market, inventory, dialog, overlays,
//                and the blocking intro, loading and refusal screens)
//                and the press routing
//   main/        Game, which holds one of each, start-up, frame, shutdown
//
// Why these shapes.
// One input record per frame: raylib's input is read once, and every step
// takes the record. A test or a replay plays whole frames in a real window by
// filling it in, and no step can see a different mouse than another.
// Presses tested while drawn: the market's, the inventory's and the dialog's
// buttons act at the moment their row is drawn, as the game always has (a
// purchase shows in the rows drawn after it, in the same frame). What a press
// does is still one named function of rules/, so every verb can be tested
// without a window.
// Closures made at start-up: the save hook, the jumpscare closures and the
// badge getter bind references into Game, so BindGameClosures makes them all
// in main/ once the records they bind hold the loaded game; tests, the
// benchmarks and the screenshot tour use the same function with stand-ins.
// Blocking loops and the browser: the intro, the loading screen and the
// refusal screens each run a loop of their own, like the frame loop. In the
// browser those loops run unchanged under emscripten's ASYNCIFY, so one code
// path serves every platform.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "media/media.h"
#include "persistence/save.h"
#include "platform/platform.h"
#include "rules/rules.h"
#include "state/game_state.h"
#include "state/input.h"
#include "ui/ui.h"

// How far the game's timers have run against the clock (GetTime). A frame
// advances them by raylib's frame time: the frame before's length, which
// the browser's raylib measures at the end of that frame's drawing, before
// it hands the page back to the browser until the next frame. So after a
// frame the timers stand at the end of the frame before's drawing, and a
// save made between frames (a browser tab hidden or closed, perhaps after a
// long gap its browser kept it asleep) credits the time since then.
// A frame that draws nothing (the window minimized) takes its time from the
// clock instead, and so do the two drawn frames after it: raylib measures a
// frame from the end of the last one it drew, which would count the
// minimized stretch again.
struct FrameClock {
    bool playing = false;   // the frame loop has begun
    double drawnAt = 0.0;   // when the latest frame's drawing ended
    double timersAt = 0.0;  // where the timers stand
    double updatedAt = 0.0;  // when the latest frame's update ran
    int clockFrames = 0;     // drawn frames still to take their time from the clock
};

// Presses taken from raylib for a save made between frames (a tab that
// goes, or is asked to hand the game over), each where it was made: the
// next frame applies them, after the press raylib shows.
struct HeldPresses {
    int count = 0;
    std::array<Vector2, kMaxEarlierPresses> at{};
};

struct Game {
    GameState state;
    Rules rules;
    Ui ui;
    Media media;
    SavePlace savePlace;  // where the save is kept
    SaveStatus save;      // whether the latest save failed
    SaveGuard saveGuard;  // the lock on the save's folder
    FrameClock clock;
    HeldPresses held;     // presses the next frame applies first
    // A song arrived after start-up that is not the shipped one: the frame
    // loop ends, and the game with the corruption screen (GameGoesOn).
    bool songAltered = false;

    Game() = default;
    Game(const Game&) = delete;  // the closures hold references into it
    Game& operator=(const Game&) = delete;
};

inline constexpr const char* kWindowTitle = "Tappaloo v2";
inline constexpr unsigned int kWindowFlags =
    FLAG_WINDOW_RESIZABLE | FLAG_MSAA_4X_HINT | FLAG_WINDOW_ALWAYS_RUN;

// Where pictures are read from and the save is kept (see platform::FindLocations).
void UseLocations(Game& game, const platform::Locations& where);

// This frame's input, read from raylib: with the presses held for it, when
// given, and every press raylib holds back, each where it was made.
FrameInput ReadFrameInput(HeldPresses* held = nullptr);
// Whether the window is minimized (raylib says so): nothing is drawn then.
bool WindowMinimized();
// A frame's input where no frame is drawn (minimized): the window's events
// taken first, as the end of a drawn frame takes them.
FrameInput ReadInputWithoutDrawing(HeldPresses* held = nullptr);
// Between two frames: the presses the next frame will take, each where it
// was made, if any has come since the last frame read its input (those
// raylib held back are taken into held, for the next frame).
std::optional<FrameInput> ReadWaitingPress(HeldPresses& held);

// Opens the game window with its fixed settings (the benchmarks may pass
// other window flags to compare). False when no window could be opened: the
// game then says why on standard error and stops with status 1.
bool OpenGameWindow(unsigned int flags = kWindowFlags);

// Start-up after the window is open.
enum class Startup { Play, Refused };
// mark, when given, is called after each phase (used by the start-up benchmark).
using StartupMark = void (*)(const char* phase);
// On Refused the window is closed and the game ends with status 1.
Startup StartGame(Game& game, StartupMark mark = nullptr);

// What a test, a benchmark or the screenshot tour puts in place of the
// game's own save and scare; an empty function there does nothing.
struct StandIns {
    std::optional<std::function<void()>> save = std::nullopt;   // SaveCurrentGame
    std::optional<std::function<void()>> scare = std::nullopt;  // TriggerJumpscare
};
// Makes the game's closures, bound to its records: the save hook, the two
// jumpscare closures and the badge getter. The one place they are made.
void BindGameClosures(Game& game, const StandIns& standIns = {});
// Every record back to a new game's start (the closures are bound afresh
// after it).
void ResetRecords(Game& game);
// Starts decoding every picture start-up loads on a worker thread; call it
// before opening the window, whose opening it overlaps.
void PrefetchStartupPictures(Game& game);
// Finds the equipped background row from currentBackground.
void FindEquippedBackground(Game& game);

// The frame's update steps, then its drawing (BeginDrawing to EndDrawing).
void UpdateFrame(Game& game, const FrameInput& in);
void DrawFrame(Game& game, const FrameInput& in);
// Draws the scene without BeginDrawing/EndDrawing (for tests that read pixels).
void DrawScene(Game& game, const FrameInput& in);
void RunFrame(Game& game, const FrameInput& in);

// While the window is minimized, how often a frame runs: raylib's music
// stream holds about 0.35 s of the song (two buffers, each refilled by the
// music step once played), and a frame must come before both have played.
// Measured (the window test of the minimized frames, with the song on a
// sound output that plays in real time): a frame every 0.3 s kept it fed,
// every 0.5 s lost 0.15 s of the song a frame. A frame every 0.1 s leaves
// more than three times the margin, for a busy machine's late wake-ups.
inline constexpr double kMinimizedFrameSeconds = 0.1;
// One frame with the window minimized: every update step in its order (the
// music fed, the timers, the miner's income and its save, the multiplier's
// countdown), its time from the clock, nothing drawn; then a sleep, not a
// spin, until the next is due.
void RunMinimizedFrame(Game& game);
// Whether the frame loop goes on as far as the game itself is concerned
// (the window's close and the system's stop are the loop's own tests).
bool GameGoesOn(const Game& game);

// The save a browser tab makes as it is hidden, closed or frozen: the game as
// of this moment, the working miner's income and the multiplier's countdown
// run on copies for the seconds the timers have not run yet (a hidden tab's
// frames may be a minute apart), the running game itself unchanged (its next
// frames credit the same time). Goes through the save hook's place, lock and
// status. waiting, when given, is a press the page has received that no
// frame has taken yet (a click just before a reload): the save holds what the
// next frame makes of it (a click on the play area counts, by the frame's own
// routing), and the next frame still takes it, so it counts once.
void SaveAsOfNow(Game& game, double secondsNotRun, const FrameInput* waiting = nullptr);
// The seconds the timers have not run yet, as of now (0 before the loop).
double SecondsNotRun(const Game& game);

// Saves once more and releases every picture and sound. After an altered
// song, the corruption screen comes first. The program's exit status: 1
// after an altered song, otherwise 0.
int ShutdownGame(Game& game);
