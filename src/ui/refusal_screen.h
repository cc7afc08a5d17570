// The refusal screens: red, with what stops the game and what mends it, shown
// in the open window before the game ends with status 1.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "raylib.h"

struct Refusal {
    std::string title;   // white, large
    std::string advice;  // yellow, broken into lines that fit the window
};

// The save file has been altered or damaged.
Refusal SaveCorruptedRefusal();
// The asset folder has been altered: re-downloading mends it; the save is fine.
Refusal AssetsAlteredRefusal();
// There is no asset folder.
Refusal AssetsMissingRefusal();
// The save exists but cannot be read: why, in plain Turkish.
Refusal SaveUnreadableRefusal(const std::string& path, platform::ReadProblem problem);
// Another copy of the game is playing on the same save.
Refusal AlreadyOpenRefusal();

// Where each line of the advice goes on a screen of this width.
struct PlacedLine {
    std::string text;
    Vector2 at;
};
std::vector<PlacedLine> PlaceAdvice(const Refusal& refusal, float screenWidth);

// One frame of the screen, drawn into the current target.
void DrawRefusal(const Refusal& refusal, float screenWidth);
// Shows it for five seconds or until the window is asked to close (Escape or
// the close button). The game's own name: it shows every refusal screen.
void ShowRefusal(const Refusal& refusal);
// What the corruption screen says was altered; each has its own advice (the
// save may be deleted, the pictures never).
enum class Corruption { Save, Assets };
// The corruption screen, shown as ShowRefusal shows the others.
void ShowCorruptionScreen(Corruption what);
