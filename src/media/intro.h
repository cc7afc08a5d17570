// The intro picture and the loading screen shown while start-up works.
#pragma once

#include <string>

#include "raylib.h"

void ShowIntro(Texture texture, float seconds);
// The percentage shown above the bar: progress x 100, halves away from zero.
int LoadingPercent(float progress);
// Draws one complete frame of the loading screen.
void DrawLoadingScreen(Texture texture, const std::string& label, float progress);
