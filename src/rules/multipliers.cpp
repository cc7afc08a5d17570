#include "rules/multipliers.h"

#include <cmath>

int CeilSeconds(float countdown) {
    return static_cast<int>(std::ceil(static_cast<double>(countdown)));
}

void RequestMultiplierUse(GameState& state, RuntimeState& rt, int i) {
    MultiplierItem& row = state.multipliers[i];
    if (rt.multiplierCountdown > 0.0f && row.factor != state.activeMultiplier) {
        rt.confirmOpen = true;
        rt.pendingMultiplierIndex = i;
        return;
    }
    row.count -= 1;
    rt.multiplierCountdown += static_cast<float>(row.durationSeconds);
    state.activeMultiplier = row.factor;
    state.multiplierSecondsLeft = CeilSeconds(rt.multiplierCountdown);
    SaveNow(rt);
}

void ConfirmMultiplierReplacement(GameState& state, RuntimeState& rt) {
    const int i = rt.pendingMultiplierIndex;
    if (i >= 0 && i < static_cast<int>(state.multipliers.size()) &&
        state.multipliers[i].count > 0) {
        MultiplierItem& row = state.multipliers[i];
        row.count -= 1;
        rt.multiplierCountdown = static_cast<float>(row.durationSeconds);
        state.activeMultiplier = row.factor;
        state.multiplierSecondsLeft = CeilSeconds(rt.multiplierCountdown);
        SaveNow(rt);
    }
    DeclineMultiplierReplacement(rt);
}

void DeclineMultiplierReplacement(RuntimeState& rt) {
    rt.confirmOpen = false;
    rt.pendingMultiplierIndex = -1;
}

void UpdateMultiplierCountdown(GameState& state, RuntimeState& rt, float dt) {
    if (rt.multiplierCountdown > 0.0f) {
        rt.multiplierCountdown -= dt;
        if (rt.multiplierCountdown <= 0.0f) {
            rt.multiplierCountdown = 0.0f;
            state.activeMultiplier = 1;
        }
        state.multiplierSecondsLeft = CeilSeconds(rt.multiplierCountdown);
    } else {
        state.multiplierSecondsLeft = 0;
        state.activeMultiplier = 1;
    }
}

void RestoreMultiplier(const GameState& state, RuntimeState& rt) {
    rt.multiplierCountdown = static_cast<float>(state.multiplierSecondsLeft);
}
