/*
 * Spends multiplier units and runs the clock of the active one. The exact time is the countdown in
 * MultiplierRun; GameState carries a copy rounded up to whole seconds, from which
 * RestoreMultiplier sets the countdown again. A request either takes effect at once or waits in
 * pendingIndex until it is confirmed or declined, and no unit is spent while it waits.
 */
#include "rules/multipliers.h"

#include <cmath>
#include <limits>

int CeilSeconds(double countdown) {
    const double seconds = std::ceil(countdown);
    // A float holds far more seconds than an int; saturate rather than overflow.
    if (!(seconds < static_cast<double>(std::numeric_limits<int>::max()))) {
        // NaN lands here too, since it fails the comparison; casting it to int would be undefined.
        return std::numeric_limits<int>::max();
    }
    if (seconds < static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(seconds);
}

void RequestMultiplierUse(GameState& state, MultiplierRun& run, const Hooks& hooks, int i) {
    MultiplierItem& row = state.multipliers[i];
    if (row.count < 1) return;  // nothing left to use
    // The same factor stacks: 30 seconds left plus a 60 second unit make 90. A different factor
    // would replace the running one, so it waits for the player's answer.
    if (run.countdown > 0.0 && row.factor != state.activeMultiplier) {
        run.confirmOpen = true;
        run.pendingIndex = i;
        return;
    }
    row.count -= 1;
    run.countdown += static_cast<double>(row.durationSeconds);
    state.activeMultiplier = row.factor;
    state.multiplierSecondsLeft = CeilSeconds(run.countdown);
    SaveNow(hooks);
}

void ConfirmMultiplierReplacement(GameState& state, MultiplierRun& run, const Hooks& hooks) {
    const int i = run.pendingIndex;
    if (i >= 0 && i < static_cast<int>(state.multipliers.size()) &&
        state.multipliers[i].count > 0) {
        MultiplierItem& row = state.multipliers[i];
        row.count -= 1;
        // Assigned, not added: the old multiplier's remaining time is lost.
        run.countdown = static_cast<double>(row.durationSeconds);
        state.activeMultiplier = row.factor;
        state.multiplierSecondsLeft = CeilSeconds(run.countdown);
        SaveNow(hooks);
    }
    DeclineMultiplierReplacement(run);
}

void DeclineMultiplierReplacement(MultiplierRun& run) {
    run.confirmOpen = false;
    run.pendingIndex = -1;
}

bool DialogShown(const GameState& state, const MultiplierRun& run) {
    return run.confirmOpen && run.pendingIndex >= 0 &&
           run.pendingIndex < static_cast<int>(state.multipliers.size());
}

void UpdateMultiplierCountdown(GameState& state, MultiplierRun& run, float dt) {
    if (run.countdown > 0.0) {
        run.countdown -= static_cast<double>(dt);
        if (run.countdown <= 0.0) {
            run.countdown = 0.0;
            state.activeMultiplier = 1;
        }
        // Rounded up, so 0.2 seconds left still gives 1, and 0 appears only when the time is over.
        state.multiplierSecondsLeft = CeilSeconds(run.countdown);
    } else {
        state.multiplierSecondsLeft = 0;
        state.activeMultiplier = 1;
    }
}

void RestoreMultiplier(const GameState& state, MultiplierRun& run) {
    run.countdown = static_cast<double>(state.multiplierSecondsLeft);
}
