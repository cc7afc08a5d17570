// The market ("PAZAR"): five tabs of the catalogue with prices and buy buttons.
#pragma once

#include "rules/rules.h"
#include "state/game_state.h"
#include "state/input.h"
#include "ui/ui.h"

// Scroll limits for this frame (whether or not the market is open).
void UpdateMarketLimits(const GameState& state, Ui& ui);
// Draws the open market; a press on a buy button calls that kind's rule.
void DrawMarket(GameState& state, Ui& ui, Rules& rules, const Underlay& underlay,
                const FrameInput& in);
// What DrawMarket does with a press, without drawing: a press that came
// before the frame's own is applied so, where it was made.
void PressMarket(GameState& state, Ui& ui, Rules& rules, const FrameInput& in);
