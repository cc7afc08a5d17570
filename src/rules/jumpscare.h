// Jumpscares: a scare picture over a darkened screen, with a sound, for one
// second, when the score becomes exactly 100 or on every 1000th click.
#pragma once

#include <cstdint>

#include "state/input.h"
#include "state/state.h"

inline constexpr float kJumpscareSeconds = 1.0f;
inline constexpr int64_t kJumpscareScore = 100;

// Starts (or restarts) a jumpscare with a random picture and sound.
void StartJumpscare(RuntimeState& rt);
// Starts one when the score has just become exactly 100.
void CheckJumpscare(const GameState& state, RuntimeState& rt, int64_t previousScore);
// Binds TriggerJumpscare and CheckJumpscareTriggers to the state.
void BindJumpscareClosures(GameState& state, RuntimeState& rt);
void UpdateJumpscare(RuntimeState& rt, float dt);
void DrawJumpscare(const RuntimeState& rt, const FrameInput& in);
