// The main screen: fitted background, window buttons, sound toggle, score
// and the running multiplier's badge.
#pragma once

#include "state/input.h"
#include "state/state.h"

void UpdateSoundToggle(RuntimeState& rt, const FrameInput& in);
void UpdateBackgroundAnimation(RuntimeState& rt, float dt);
// Binds GetMultiplierBadge: one look on disk per factor and run.
void BindBadgeClosure(RuntimeState& rt);
void DrawBackground(const RuntimeState& rt, const FrameInput& in);
void DrawHud(const GameState& state, RuntimeState& rt, const FrameInput& in);
