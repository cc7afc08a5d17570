// Clicking: the counted click and the click effect sprite.
#pragma once

#include <vector>

#include "raylib.h"
#include "rules/rules.h"
#include "state/game_state.h"

// One counted click at the mouse position. effectPictures holds the click
// effects' pictures: the sprite starts only when the active one has loaded.
void CountClick(GameState& state, Rules& rules, const std::vector<Texture>& effectPictures,
                Vector2 mouse);
// The active click effect's picture, or null when none is active or it did
// not load (the sprite is then neither started nor drawn).
const Texture* ActiveEffectPicture(const GameState& state,
                                   const std::vector<Texture>& effectPictures);
void UpdateClickEffectTimer(ClickEffectRun& effect, float dt);
