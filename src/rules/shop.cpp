/*
 * Carries out purchases and selections on GameState. Each purchase goes through Pay, which either
 * refuses and changes nothing or takes the price. Then the row is updated, a miner or click effect
 * is also made active, and the save comes last so that it holds the whole change. The purchases
 * use i directly as an index, so the caller must pass one within the list.
 */
#include "rules/shop.h"

#include "rules/miners.h"

namespace {

// The score is taken before the row changes hands; what comes after (a
// jumpscare check, the save) sees the new score.
bool Pay(GameState& state, int price, bool owned) {
    if (!CanBuy(state.score, price, owned)) return false;
    state.score -= price;
    return true;
}

void CheckScare(const Hooks& hooks, int64_t before) {
    if (hooks.CheckJumpscareTriggers) hooks.CheckJumpscareTriggers(before);
}

}  // namespace

bool CanBuy(int64_t score, int price, bool owned) {
    // A price equal to the score is within reach: 100 points buy a row priced 100 and leave 0.
    return !owned && static_cast<int64_t>(price) <= score;
}

bool BuyBackground(GameState& state, const Hooks& hooks, int i) {
    ShopItem& row = state.shopItems[static_cast<size_t>(i)];
    if (!Pay(state, row.price, row.owned)) return false;  // no scare at 100: see BuySong
    row.owned = true;
    SaveNow(hooks);
    return true;
}

bool BuySong(GameState& state, const Hooks& hooks, int i) {
    ShopItem& row = state.shopItems[static_cast<size_t>(i)];
    // Read before Pay lowers it, so the check can tell a score that has just reached 100 from one
    // already there: 150 less a price of 50 arrives at 100.
    const int64_t before = state.score;
    if (!Pay(state, row.price, row.owned)) return false;
    row.owned = true;
    // The game's rule: of all purchases, only songs and multipliers can
    // scare the player by leaving the score at 100.
    CheckScare(hooks, before);
    SaveNow(hooks);
    return true;
}

bool BuyMultiplier(GameState& state, const Hooks& hooks, int i) {
    MultiplierItem& row = state.multipliers[static_cast<size_t>(i)];
    const int64_t before = state.score;
    // Passed as not owned, so a further unit can be bought each time.
    if (!Pay(state, row.price, false)) return false;
    row.count = AddSaturating(row.count, 1);
    CheckScare(hooks, before);
    SaveNow(hooks);
    return true;
}

bool BuyMiner(GameState& state, const Hooks& hooks, int i) {
    MinerItem& row = state.miners[static_cast<size_t>(i)];
    if (!Pay(state, row.price, row.owned)) return false;
    row.owned = true;
    SelectMiner(state, hooks, i);  // which saves
    return true;
}

bool BuyClickEffect(GameState& state, const Hooks& hooks, int i) {
    ClickEffectItem& row = state.clickEffects[static_cast<size_t>(i)];
    if (!Pay(state, row.price, row.owned)) return false;
    row.owned = true;
    state.activeClickEffectIndex = i;
    SaveNow(hooks);
    return true;
}

void EquipBackground(GameState& state, const Hooks& hooks, int i) {
    state.currentBackground = state.shopItems[static_cast<size_t>(i)].fileName;
    SaveNow(hooks);
}

void SelectSong(GameState& state, const Hooks& hooks, int i) {
    state.currentMusic = state.shopItems[static_cast<size_t>(i)].fileName;
    SaveNow(hooks);
}

void SelectClickEffect(GameState& state, const Hooks& hooks, int i) {
    // Without this, choosing the active effect again would save for nothing.
    if (state.activeClickEffectIndex == i) return;
    state.activeClickEffectIndex = i;
    SaveNow(hooks);
}
