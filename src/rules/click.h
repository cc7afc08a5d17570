// Clicking: the routing of each left press, the counted click, and the
// click effect sprite.
#pragma once

#include "state/input.h"
#include "state/state.h"

// Routes this frame's left press (if any) to one of the window buttons, tabs,
// close button or the play area.
void RoutePress(GameState& state, RuntimeState& rt, const FrameInput& in);
// One counted click at the mouse position.
void CountClick(GameState& state, RuntimeState& rt, Vector2 mouse);
void UpdateClickEffectTimer(RuntimeState& rt, float dt);
void DrawClickEffect(const GameState& state, const RuntimeState& rt);
