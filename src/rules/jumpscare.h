// Jumpscares: a scare picture over a darkened screen, with a sound, for one
// second, when the score becomes exactly 100 or on every 1000th click.
#pragma once

#include <cstdint>

#include "media/media.h"
#include "rules/rules.h"
#include "state/game_state.h"
#include "state/input.h"

inline constexpr float kJumpscareSeconds = 1.0f;
inline constexpr int64_t kJumpscareScore = 100;

// Starts (or restarts) a jumpscare with a random picture and sound.
void StartJumpscare(JumpscareRun& run, const Media& media);
// Starts one when the score has just become exactly 100.
void CheckJumpscare(const GameState& state, const Hooks& hooks, int64_t previousScore);
void UpdateJumpscare(JumpscareRun& run, const Media& media, float dt);
