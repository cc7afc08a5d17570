/*
 * Turns the working miner's rate into whole points and keeps the rest in minerAccumulator for the
 * next call. UpdateMinerIncome adds the periodic save, whose timer advances only while the index
 * names a miner. SelectMiner clears the fraction, so it does not pass to the next miner.
 */
#include "rules/miners.h"

void CreditMinerIncome(GameState& state, float dt) {
    const int i = state.activeMinerIndex;
    if (i < 0 || i >= static_cast<int>(state.miners.size())) return;
    state.minerAccumulator += state.miners[i].pointsPerSecond * dt;
    // The cast drops the fraction: 0.75 carried plus 0.5 earned gives 1.25, so 1 point is credited
    // and 0.25 stays.
    const int whole = static_cast<int>(state.minerAccumulator);
    if (whole > 0) {
        state.score = AddSaturating(state.score, static_cast<int64_t>(whole));
        state.minerAccumulator -= static_cast<float>(whole);
    }
}

void UpdateMinerIncome(GameState& state, Rules& rules, float dt) {
    const int i = state.activeMinerIndex;
    if (i < 0 || i >= static_cast<int>(state.miners.size())) return;
    CreditMinerIncome(state, dt);
    rules.autosaveTimer += dt;
    if (rules.autosaveTimer >= kAutosaveInterval) {
        rules.autosaveTimer = 0.0f;
        SaveNow(rules.hooks);
    }
}

void SelectMiner(GameState& state, const Hooks& hooks, int i) {
    if (state.activeMinerIndex == i) return;  // already working: its fraction stays
    state.activeMinerIndex = i;
    state.minerAccumulator = 0.0f;
    SaveNow(hooks);
}
