// What the market and the inventory share: the window record, the panel with
// its tabs, close button and scrollbar, the scroll limits and the scrolling
// input.
#pragma once

#include "state/input.h"
#include "ui/layout.h"

inline constexpr int kMarketRowHeight = 75;
inline constexpr int kInventoryRowHeight = 60;

// One list window's state: the market and the inventory each have one.
struct ListWindow {
    bool open = false;
    Tab tab = Tab::Backgrounds;
    int scroll = 0;         // list scroll offset in pixels
    bool dragging = false;  // the scrollbar thumb is held
    ScrollView view;        // this frame's limits
};

// Row count, maxScroll and thumb for this frame; clamps the scroll into range.
void UpdateScrollView(ListWindow& window, int rows, int rowHeight, const Layout& layout);

// Thumb grab and wheel for an open window, and the drag while it is held.
void HandleScrollInput(ListWindow& window, const Layout& layout, const FrameInput& in);

// Panel, close button, title, tabs and scrollbar. The caller then draws the
// rows between BeginListScissor and EndScissorMode. The opaque black panel is
// painted only where something was drawn under it (the rest is black already):
// the same pixels, a fraction of the filling for a software renderer.
void DrawListWindowFrame(const char* title, Vector2 titlePosition, Color titleColor,
                         const ListWindow& window, const Layout& layout, const Underlay& underlay);
void BeginListScissor(const Rectangle& listArea);

// Whether this frame's press lands on the part of a row's button that shows:
// inside both the button and the list area that clips it.
bool PressedOnRow(const FrameInput& in, const Rectangle& button, const Rectangle& listArea);

// Whether a row at rowY of the given height shows in the list area.
bool RowVisible(float rowY, int rowHeight, const Rectangle& listArea);
