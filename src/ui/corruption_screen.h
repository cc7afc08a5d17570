// The refusal screens: red, with what stops the game and what mends it, shown
// in the open window before the game ends with status 1.
#pragma once

#include <string>

// Shows a refusal for five seconds or until the window is asked to close
// (Escape or the close button).
void ShowRefusalScreen(const std::string& title, const std::string& advice);

// The asset folder or the save file has been altered.
void ShowCorruptionScreen();
// Another copy of the game is playing on the same save.
void ShowAlreadyOpenScreen();
