// The inventory ("ENVANTER"): owned things, equipped, used or selected.
#pragma once

#include "rules/rules.h"
#include "state/game_state.h"
#include "state/input.h"
#include "ui/ui.h"

int InventoryRowCount(const GameState& state, int tab);
void UpdateInventoryLimits(const GameState& state, Ui& ui);
// Equips shop row i as the background (and closes the inventory).
void EquipBackground(GameState& state, Ui& ui, const Hooks& hooks, int i);
// Draws the open inventory and handles its rows and buttons.
void DrawInventory(GameState& state, Ui& ui, Rules& rules, const Underlay& under,
                   const FrameInput& in);
