// The market ("PAZAR"): five tabs of the catalogue with prices and buy buttons.
#pragma once

#include <string>

#include "rules/rules.h"
#include "state/game_state.h"
#include "state/input.h"
#include "ui/ui.h"

int MarketRowCount(const GameState& state, int tab);
// Scroll limits for this frame (whether or not the market is open).
void UpdateMarketLimits(const GameState& state, Ui& ui);
// A miner's row text, in the market and the inventory: "name - N tik/sn".
std::string MinerRowText(const MinerItem& miner);
// Draws the open market and handles its buy buttons.
void DrawMarket(GameState& state, Ui& ui, Rules& rules, const Underlay& under,
                const FrameInput& in);
