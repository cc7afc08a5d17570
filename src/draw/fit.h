// Where a picture goes on the screen, three ways: covering it (what
// overflows is cut off), contained in it (bars where the proportions
// differ), or at a given width, centred. Each keeps the picture's
// proportions.
#pragma once

#include "raylib.h"

struct Fit {
    Rectangle dest;  // on the screen
    float scale;     // screen pixels per picture pixel
};

Fit CoverScreen(Texture picture, float screenWidth, float screenHeight);
Fit ContainInScreen(Texture picture, float screenWidth, float screenHeight);
Fit AtWidthCentred(Texture picture, float width, float screenWidth, float screenHeight);

// The whole picture drawn into dest.
void DrawPicture(Texture picture, Rectangle dest, Color tint);
