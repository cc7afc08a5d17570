// Timed multipliers: using a unit, confirming a replacement, the countdown.
#pragma once

#include "rules/rules.h"
#include "state/game_state.h"

// A use of one unit of row i; nothing while none is left.
void RequestMultiplierUse(GameState& state, MultiplierRun& run, const Hooks& hooks, int i);
// "EVET" in the dialog: replace the running multiplier with the pending row.
void ConfirmMultiplierReplacement(GameState& state, MultiplierRun& run, const Hooks& hooks);
// "HAYIR" in the dialog.
void DeclineMultiplierReplacement(MultiplierRun& run);
// Whether the dialog is asking about a pending row.
bool DialogShown(const GameState& state, const MultiplierRun& run);
void UpdateMultiplierCountdown(GameState& state, MultiplierRun& run, float dt);
// After a successful load: resume with the saved whole seconds.
void RestoreMultiplier(const GameState& state, MultiplierRun& run);
// Whole seconds left, rounded up.
int CeilSeconds(double countdown);
