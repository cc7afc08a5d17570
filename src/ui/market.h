// The market ("PAZAR"): five tabs of the catalogue with prices and buy buttons.
#pragma once

#include "state/input.h"
#include "state/state.h"

int MarketRowCount(const GameState& state, int tab);
// Scroll limits for this frame (whether or not the market is open).
void UpdateMarketLimits(const GameState& state, RuntimeState& rt);
// Draws the open market and handles its buy buttons.
void DrawMarket(GameState& state, RuntimeState& rt, const FrameInput& in);
