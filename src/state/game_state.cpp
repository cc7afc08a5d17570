/*
 * Starts a new game from the catalogue's lists; the other fields keep the defaults of GameState.
 */
#include "state/game_state.h"

GameState NewGameState() {
    GameState s;
    s.shopItems = BuildShopItems();
    s.multipliers = BuildMultipliers();
    s.miners = BuildMiners();
    s.clickEffects = BuildClickEffects();
    return s;
}
