// The intro: the intro picture covering the screen for a moment of start-up.
#pragma once

#include "raylib.h"

// Draws frames until the time is up or the window is asked to close.
void ShowIntro(Texture picture, float seconds);
