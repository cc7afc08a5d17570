// The inventory ("ENVANTER"): owned things, equipped, used or selected.
#pragma once

#include "state/input.h"
#include "state/state.h"

int InventoryRowCount(const GameState& state, int tab);
void UpdateInventoryLimits(const GameState& state, RuntimeState& rt);
// Equips shop row i as the background (and closes the inventory).
void EquipBackground(GameState& state, RuntimeState& rt, int i);
// Draws the open inventory and handles its rows and buttons.
void DrawInventory(GameState& state, RuntimeState& rt, const FrameInput& in);
