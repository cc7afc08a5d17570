// The inventory ("ENVANTER"): owned things, equipped, used or selected.
#pragma once

#include "rules/rules.h"
#include "state/game_state.h"
#include "state/input.h"
#include "ui/ui.h"

void UpdateInventoryLimits(const GameState& state, Ui& ui);
// Draws the open inventory; a press on a row or its button calls that tab's
// rule (equipping a background also shows it and closes the window).
void DrawInventory(GameState& state, Ui& ui, Rules& rules, const Underlay& underlay,
                   const FrameInput& in);
// What DrawInventory does with a press, without drawing: a press that came
// before the frame's own is applied so, where it was made.
void PressInventory(GameState& state, Ui& ui, Rules& rules, const FrameInput& in);
