// What is drawn over the main screen while a rule's timer runs: the
// jumpscare's veil and picture, and the click effect's sprite.
#pragma once

#include <vector>

#include "media/media.h"
#include "rules/rules.h"
#include "state/game_state.h"
#include "state/input.h"

void DrawJumpscare(const JumpscareRun& run, const Media& media, const FrameInput& in);
void DrawClickEffect(const GameState& state, const ClickEffectRun& effect,
                     const std::vector<Texture>& effectPictures);
