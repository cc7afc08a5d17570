// Miners: income every frame, the carried fraction, the periodic save.
#pragma once

#include "rules/rules.h"
#include "state/game_state.h"

inline constexpr float kAutosaveInterval = 5.0f;

void UpdateMinerIncome(GameState& state, Rules& rules, float dt);
// The working miner's income for dt seconds, its fraction carried (the first
// half of UpdateMinerIncome, without the periodic save).
void CreditMinerIncome(GameState& state, float dt);
// Makes miner i the working one; the old one's fraction is dropped. Nothing
// happens when it is working already.
void SelectMiner(GameState& state, const Hooks& hooks, int i);
