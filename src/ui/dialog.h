// The question asked before a multiplier of another factor replaces the
// running one.
#pragma once

#include "rules/rules.h"
#include "state/game_state.h"
#include "state/input.h"
#include "ui/layout.h"

// Draws the dialog when it is shown and handles "EVET" and "HAYIR".
void DrawConfirmDialog(GameState& state, MultiplierRun& run, const Hooks& hooks,
                       const Layout& layout, const FrameInput& in);
