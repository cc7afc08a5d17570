// Timed multipliers: using a unit, confirming a replacement, the countdown.
#pragma once

#include "state/state.h"

// A use of one unit of row i (offered only while its count is above 0).
void RequestMultiplierUse(GameState& state, RuntimeState& rt, int i);
// "EVET" in the dialog: replace the running multiplier with the pending row.
void ConfirmMultiplierReplacement(GameState& state, RuntimeState& rt);
// "HAYIR" in the dialog.
void DeclineMultiplierReplacement(RuntimeState& rt);
void UpdateMultiplierCountdown(GameState& state, RuntimeState& rt, float dt);
// After a successful load: resume with the saved whole seconds.
void RestoreMultiplier(const GameState& state, RuntimeState& rt);
// Whole seconds left, rounded up.
int CeilSeconds(float countdown);
