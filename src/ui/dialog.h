// The question asked before a multiplier of another factor replaces the
// running one.
#pragma once

#include "rules/rules.h"
#include "state/game_state.h"
#include "state/input.h"
#include "ui/layout.h"

// Whether this frame's press belongs to the dialog alone: it is shown and the
// press lands inside its box. Nothing under the box then sees the press.
bool DialogTakesPress(const GameState& state, const MultiplierRun& run, const Layout& layout,
                      const FrameInput& in);

// Draws the dialog when it is shown and handles "EVET" and "HAYIR" (in holds
// a press only when the dialog takes it).
void DrawConfirmDialog(GameState& state, MultiplierRun& run, const Hooks& hooks,
                       const Layout& layout, const FrameInput& in);
// "EVET" and "HAYIR" pressed, as DrawConfirmDialog takes them, without
// drawing (a press that came before the frame's own).
void PressConfirmDialog(GameState& state, MultiplierRun& run, const Hooks& hooks,
                        const Layout& layout, const FrameInput& in);
