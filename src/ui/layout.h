// The screen's rectangles, recomputed every frame from the window size. Every
// button is drawn from and tested against the same rectangle here.
#pragma once

#include <iterator>

#include "raylib.h"

// The tabs of the market and of the inventory, in their order on screen.
// Every table of tabs is counted from this list: a new tab added here (and
// in the enum) is then asked for by the compiler wherever a tab is handled.
enum class Tab { Backgrounds, Songs, Multipliers, Miners, ClickEffects };
inline constexpr Tab kTabs[] = {Tab::Backgrounds, Tab::Songs, Tab::Multipliers, Tab::Miners,
                                Tab::ClickEffects};
inline constexpr int kTabCount = static_cast<int>(std::size(kTabs));
inline int TabNumber(Tab tab) {
    return static_cast<int>(tab);
}

struct Layout {
    float width = 0.0f;
    float height = 0.0f;
    // The band at the top (the window buttons, the badge, the score) where a
    // press counts for nothing: the play area lies below it. The browser's
    // page keeps its own controls inside it.
    float topBand = 0.0f;
    Rectangle soundButtonRect;
    Rectangle marketButtonRect;
    Rectangle inventoryButtonRect;
    Vector2 marketPictureAt;     // where the button pictures are drawn inside
    Vector2 inventoryPictureAt;  // their rectangles
    Rectangle closeButtonRect;
    Rectangle tabRect[kTabCount];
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
bool InPlayArea(const Layout& layout, Vector2 point);

// What a frame drew before its open window, for the window's opaque panel:
// it needs painting only over these, as the cleared screen is black
// everywhere else under it (the background is left out there).
struct Underlay {
    bool everything = false;
    int count = 0;
    Rectangle rects[12];
};
void AddUnder(Underlay& underlay, Rectangle r);

// A list window's limits for this frame.
struct ScrollView {
    int rows = 0;
    int maxScroll = 0;
    Rectangle scrollThumb = {60.0f, 220.0f, 20.0f, 0.0f};
};
