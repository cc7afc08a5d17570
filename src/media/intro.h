// The intro picture and the loading screen shown while start-up works.
#pragma once

#include <string>

#include "raylib.h"

void ShowIntro(Texture texture, float seconds);
// Draws one complete frame of the loading screen.
void DrawLoadingScreen(Texture texture, const std::string& label, float progress);
