// The shop's verbs: buying each kind of thing, and equipping, using and
// selecting what is owned. The market and the inventory call one of these
// when a button is pressed; each saves through the hook when it changes
// something, and none draws.
#pragma once

#include "rules/rules.h"
#include "state/game_state.h"

// Whether row i can be bought now: not owned yet (multipliers can always be
// bought again) and its price within the score.
bool CanBuy(int64_t score, int price, bool owned);

// Each returns whether the purchase was made: the price is taken, the row
// is the player's, and the game is saved.
bool BuyBackground(GameState& state, const Hooks& hooks, int i);  // shop row i
bool BuySong(GameState& state, const Hooks& hooks, int i);        // shop row i
bool BuyMultiplier(GameState& state, const Hooks& hooks, int i);  // one more unit
bool BuyMiner(GameState& state, const Hooks& hooks, int i);       // and sets it working
bool BuyClickEffect(GameState& state, const Hooks& hooks, int i);  // and makes it active

// Shop row i (a background) becomes the one shown.
void EquipBackground(GameState& state, const Hooks& hooks, int i);
// Shop row i (a song) becomes the one played.
void SelectSong(GameState& state, const Hooks& hooks, int i);
// Click effect i becomes the active one (nothing when it is already).
void SelectClickEffect(GameState& state, const Hooks& hooks, int i);
// Using a multiplier: RequestMultiplierUse (rules/multipliers.h); selecting a
// miner: SelectMiner (rules/miners.h).
