// Miners: income every frame, the carried fraction, the periodic save.
#pragma once

#include "state/state.h"

inline constexpr float kAutosaveInterval = 5.0f;

void UpdateMinerIncome(GameState& state, RuntimeState& rt, float dt);
// Makes miner i the working one; the old one's fraction is dropped.
void SelectMiner(GameState& state, RuntimeState& rt, int i);
