// The question asked before a multiplier of another factor replaces the
// running one.
#pragma once

#include "state/input.h"
#include "state/state.h"

bool DialogShown(const GameState& state, const RuntimeState& rt);
// Draws the dialog when it is shown and handles "EVET" and "HAYIR".
void DrawConfirmDialog(GameState& state, RuntimeState& rt, const FrameInput& in);
