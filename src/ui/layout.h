// The screen's rectangles, recomputed every frame from the window size. Every
// button is drawn from and tested against the same rectangle here.
#pragma once

#include "raylib.h"

struct Layout {
    float width = 0.0f;
    float height = 0.0f;
    Rectangle soundButtonRect;
    Rectangle marketButtonRect;
    Rectangle inventoryButtonRect;
    Vector2 marketPictureAt;     // where the button pictures are drawn inside
    Vector2 inventoryPictureAt;  // their rectangles
    Rectangle closeButtonRect;
    Rectangle tabRect[5];
    Rectangle windowPanel;
    Rectangle listArea;
    Rectangle scrollTrack;
    // The use confirmation dialog's box and its two buttons.
    Rectangle dialogBox;
    Rectangle dialogYes;
    Rectangle dialogNo;
};

Layout ComputeLayout(float width, float height);

// The buttons and rows inside the list, for a row whose top is at rowY.
Rectangle MarketBuyButton(const Layout& layout, float rowY);
Rectangle InventoryRow(const Layout& layout, float rowY, bool withButton);
Rectangle InventoryButton(const Layout& layout, float rowY);

// Whether a point counts as a press on the play area (below the top band).
bool InPlayArea(Vector2 point);

// What a frame drew before its open window, for the window's opaque panel:
// it needs painting only over these, as the cleared screen is black
// everywhere else under it (the background is left out there).
struct Underlay {
    bool everything = false;
    int count = 0;
    Rectangle rects[12];
};
void AddUnder(Underlay& under, Rectangle r);

// A list window's limits for this frame.
struct ScrollView {
    int rows = 0;
    int maxScroll = 0;
    Rectangle scrollThumb = {60.0f, 220.0f, 20.0f, 0.0f};
};
