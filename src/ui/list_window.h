// What the market and the inventory share: the panel with its tabs, close
// button and scrollbar, the scroll limits and the scrolling input.
#pragma once

#include "state/input.h"
#include "ui/layout.h"

inline constexpr int kMarketRowHeight = 75;
inline constexpr int kInventoryRowHeight = 60;

// Row count, maxScroll and thumb for this frame; clamps scroll into range.
ScrollView ComputeScrollView(int rows, int rowHeight, const Rectangle& listArea, int& scroll);

// Thumb grab and wheel for an open window, and the drag while it is held.
void HandleScrollInput(bool open, int& scroll, bool& dragging, const ScrollView& view,
                       const Rectangle& listArea, const FrameInput& in);

// Panel, close button, title, tabs and scrollbar. The caller then draws the
// rows between BeginListScissor and EndScissorMode.
void DrawListWindowFrame(const char* title, Vector2 titlePosition, Color titleColor,
                         int selectedTab, const Layout& layout, const ScrollView& view);
void BeginListScissor(const Rectangle& listArea);

// Whether a row at rowY of the given height shows in the list area.
bool RowVisible(float rowY, int rowHeight, const Rectangle& listArea);
