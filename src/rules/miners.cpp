#include "rules/miners.h"

void UpdateMinerIncome(GameState& state, RuntimeState& rt, float dt) {
    const int i = state.activeMinerIndex;
    if (i < 0 || i >= static_cast<int>(state.miners.size())) return;
    state.minerAccumulator += state.miners[i].pointsPerSecond * dt;
    const int whole = static_cast<int>(state.minerAccumulator);
    if (whole > 0) {
        state.score += whole;
        state.minerAccumulator -= static_cast<float>(whole);
    }
    rt.autosaveTimer += dt;
    if (rt.autosaveTimer >= kAutosaveInterval) {
        rt.autosaveTimer = 0.0f;
        SaveNow(rt);
    }
}

void SelectMiner(GameState& state, RuntimeState& rt, int i) {
    state.activeMinerIndex = i;
    state.minerAccumulator = 0.0f;
    SaveNow(rt);
}
