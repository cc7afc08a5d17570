/*
 * Builds a new player's state from the built-in catalogue and ties saving to it: the bound closure
 * hands the current fields to SaveGame, and SaveNow runs that closure.
 */
#include "state/state.h"

#include "persistence/save.h"

GameState NewGameState() {
    GameState s;
    s.shopItems = BuildShopItems();
    s.multipliers = BuildMultipliers();
    s.miners = BuildMiners();
    s.clickEffects = BuildClickEffects();
    return s;
}

void BindSaveCurrentGame(GameState& state, RuntimeState& rt) {
    // Captures state by reference, so the GameState must outlive rt's closure and stay at the same
    // address.
    rt.SaveCurrentGame = [&state]() {
        SaveGame(state.score, state.shopItems, state.currentBackground, state.currentMusic,
                 state.multipliers, state.multiplierSecondsLeft, state.clickCounter,
                 state.activeMultiplier, state.miners, state.activeMinerIndex,
                 state.minerAccumulator, state.clickEffects, state.activeClickEffectIndex);
    };
}

void SaveNow(RuntimeState& rt) {
    if (rt.SaveCurrentGame) rt.SaveCurrentGame();
}
