// The intro picture and the loading screen shown while start-up works.
#pragma once

#include <string>

#include "raylib.h"

void ShowIntro(Texture texture, float seconds);
// The percentage shown above the bar: progress x 100, halves away from zero.
int LoadingPercent(float progress);

// The loading screen's unchanging backdrop (the intro picture covering the
// screen, faded, under a dark veil). The first loading frame draws it and
// keeps a copy of the pixels it gave; the frames after it copy them back in
// one quad, until the picture or the screen size changes.
struct LoadingBackdrop {
    Texture copy{};
    Texture picture{};
    int width = 0;
    int height = 0;
};
// Draws the backdrop into the frame being drawn (on a cleared screen): the
// kept copy when it is current, else straight, keeping a copy.
void DrawBackdropOnce(LoadingBackdrop& backdrop, Texture picture);
void UnloadBackdrop(LoadingBackdrop& backdrop);
// Draws one complete frame of the loading screen.
void DrawLoadingScreen(LoadingBackdrop& backdrop, Texture picture, const std::string& label,
                       float progress);
// The same frame with a backdrop of its own (for a single frame).
void DrawLoadingScreen(Texture picture, const std::string& label, float progress);
