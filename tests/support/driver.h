// Drives the real tappaloo binary: starts it in a folder of its own, finds
// its window on the X server, clicks and types through XTest, reads pixels
// off the screen, and reads its save file with the game's own decoder.
// Every wait polls for something observable, with a deadline.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "raylib.h"  // Color
#include "state/game_state.h"
#include "support/files.h"

struct GameProcess {
    std::string dir;  // working directory: images/ and data/
    pid_t pid = -1;
    int exitStatus = -1;
    unsigned long window = 0;
};

// A game's working folder of the test's own, with a copy of the shipped
// images/, removed when the test is done with it.
struct Folder : TempFolder {
    explicit Folder(bool withImages = true);
};
// How to start the game, beyond its working folder.
struct Launch {
    bool unprivileged = false;  // as a user that is not root (when the tests run as root)
    bool unsetDisplay = false;  // no DISPLAY at all
    std::string display;        // DISPLAY to use instead of the tests' own
    long fileSizeLimit = -1;    // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored
    std::string logs;           // folder for stdout.txt and stderr.txt (default: dir)
    std::string binary;         // the game to run (default: the one built here)
    std::vector<std::pair<std::string, std::string>> env;  // more variables to set
    std::vector<std::string> command;  // run this instead, e.g. {"wine", "tappaloo.exe"}
};
GameProcess LaunchGame(const std::string& dir, const Launch& launch = {});
// The user and group an unprivileged launch runs as (made when none exists);
// give it a folder with ChownTree.
bool UnprivilegedUser(uid_t& uid, gid_t& gid);
void ChownTree(const std::string& dir);
// Waits for the game's window to be mapped.
bool WaitForWindow(GameProcess& game, double seconds = 20);
// Waits until the process has exited; the status is kept in exitStatus.
bool WaitForExit(GameProcess& game, double seconds = 20);
void KillGame(GameProcess& game);
// Presses Escape and waits for the game to end: its exit status, or -1 when
// it is still running after the given time.
int Quit(GameProcess& game, double seconds = 20);
// Quits, then reads the save (at savePath, or in the game's folder): false
// unless the game ended with status 0 and its save loads.
bool QuitAndReadSave(GameProcess& game, GameState& s, const std::string& savePath = "",
                     double seconds = 20);
// A refusal screen seen (its red), then ended as a player ends it, with
// Escape: the game's exit status, or -1 when the screen never showed or the
// game is still running after the given time. The screen's own five seconds
// are proved once (game_test.cpp); every other refusal is ended so.
int EscapeRefusal(GameProcess& game, double seconds = 20);

Color PixelAt(const GameProcess& game, int x, int y);
bool WaitForPixel(const GameProcess& game, int x, int y, Color want, double seconds = 20,
                  int tolerance = 3);
// Waits for any condition, polling every 20 ms. Every wait of the driver
// comes here, and its seconds are those of a quiet machine: they are
// stretched by WaitPace().
bool WaitUntil(const std::function<bool()>& ready, double seconds);
// How much longer than on a quiet machine a wait may take here: the slowest
// start of the game seen so far (WaitUntilPlaying, window to main screen)
// against a quiet machine's, from 1 to 6, never lowered; 6 until a game has
// started. A busy machine waits longer; a quiet one as before.
double WaitPace();

void Click(const GameProcess& game, int x, int y);
void Click(const GameProcess& game, Vector2 at);  // a point of support/buttons.h
// A press and its release sent together, as a touchpad tap or `xdotool click`
// does; several taps go out in one burst.
void QuickClick(const GameProcess& game, int x, int y, int times = 1);
// Moves the pointer and goes on at once, as a hand does right after a burst.
void MovePointer(const GameProcess& game, int x, int y);
void PressKey(const GameProcess& game, const char* keysym);
void Wheel(const GameProcess& game, int x, int y, int notches);  // + up, - down
void ResizeGameWindow(const GameProcess& game, int width, int height);

// The save file decoded with the game's own loader; false when missing or refused.
bool ReadSave(const GameProcess& game, GameState& out);
bool ReadSaveAt(const std::string& path, GameState& out);
std::string SaveBytes(const GameProcess& game);
void WriteSaveState(const std::string& dir, const GameState& s);

// The main screen is up once the sound toggle shows (frame loop running).
bool WaitForMainScreen(const GameProcess& game, double seconds = 30);
// Both: the window is mapped and the main screen is up.
bool WaitUntilPlaying(GameProcess& game);
// Whether the main screen says under the score that saving failed.
bool NoticeShown(const GameProcess& game);

// A display number no one uses right now: neither an X socket nor a lock file.
int UnusedDisplayNumber();
// An X server of the test's own (Xvfb, 1600 x 900) on a number it picks itself, with
// openbox as its window manager when asked; both stopped when it goes. For
// what would disturb the shared display: full screen, a server that dies.
struct PrivateDisplay {
    std::string name;  // ":N"; empty when the server did not start
    pid_t server = -1;
    pid_t manager = -1;
    explicit PrivateDisplay(bool windowManager = false);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    void KillServer();
    // Runs a shell command (xdotool, say) against this display; its output.
    std::string Run(const std::string& command) const;
};
