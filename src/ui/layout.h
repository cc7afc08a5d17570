// The screen's rectangles, recomputed every frame from the window size.
#pragma once

#include "raylib.h"

struct Layout {
    float width = 0.0f;
    float height = 0.0f;
    Rectangle soundButtonRect;
    Rectangle marketButtonRect;
    Rectangle inventoryButtonRect;
    Rectangle closeButtonRect;
    Rectangle tabRect[5];
    Rectangle windowPanel;
    Rectangle listArea;
    Rectangle scrollTrack;
};

Layout ComputeLayout(float width, float height);

// Whether a point counts as a press on the play area (below the top band).
bool InPlayArea(Vector2 point);

// A list window's limits for this frame.
struct ScrollView {
    int rows = 0;
    int maxScroll = 0;
    Rectangle scrollThumb = {60.0f, 220.0f, 20.0f, 0.0f};
};
