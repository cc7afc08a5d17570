// The main screen: fitted background, window buttons, sound toggle, score
// and the running multiplier's badge.
#pragma once

#include "state/input.h"
#include "state/state.h"

void UpdateSoundToggle(RuntimeState& rt, const FrameInput& in);
void UpdateBackgroundAnimation(RuntimeState& rt, float dt);
// Binds GetMultiplierBadge: one look on disk per factor and run.
void BindBadgeClosure(RuntimeState& rt);
// Draws the fitted background. Where an open window's opaque panel will be
// drawn over it (hidden), the background is left out: the frame looks the
// same and the software renderer fills a third of the pixels.
void DrawBackground(const RuntimeState& rt, const FrameInput& in,
                    const Rectangle* hidden = nullptr);
void DrawHud(const GameState& state, RuntimeState& rt, const FrameInput& in);
