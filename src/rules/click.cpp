/*
 * Turns one click into score, a sprite and perhaps a scare. CountClick raises the counters first,
 * then starts the effect, then calls a scare hook and saves last, so the hooks see the new score.
 * The sprite's time is run down separately by UpdateClickEffectTimer, which stops at zero.
 */
#include "rules/click.h"

#include <algorithm>

void SaveNow(const Hooks& hooks) {
    if (hooks.SaveCurrentGame) hooks.SaveCurrentGame();
}

const Texture* ActiveEffectPicture(const GameState& state,
                                   const std::vector<Texture>& effectPictures) {
    const int effect = state.activeClickEffectIndex;
    if (effect < 0 || effect >= static_cast<int>(effectPictures.size())) return nullptr;
    const Texture& t = effectPictures[static_cast<size_t>(effect)];
    // raylib gives a texture that failed to load the id 0.
    return t.id != 0 ? &t : nullptr;
}

void CountClick(GameState& state, Rules& rules, const std::vector<Texture>& effectPictures,
                Vector2 mouse) {
    const int64_t before = state.score;
    state.clickCounter = AddSaturating(state.clickCounter, 1);
    state.score = AddSaturating(state.score, static_cast<int64_t>(state.activeMultiplier));
    if (ActiveEffectPicture(state, effectPictures) != nullptr) {
        rules.clickEffect.position = mouse;
        rules.clickEffect.timer = 0.3f;
    }
    // The thousandth click takes the counter from 999 to 1000, scares, and starts over at 0; that
    // click skips the score check.
    if (state.clickCounter > 999) {
        if (rules.hooks.TriggerJumpscare) rules.hooks.TriggerJumpscare();
        state.clickCounter = 0;
    } else if (rules.hooks.CheckJumpscareTriggers) {
        rules.hooks.CheckJumpscareTriggers(before);
    }
    SaveNow(rules.hooks);
}

void UpdateClickEffectTimer(ClickEffectRun& effect, float dt) {
    if (effect.timer > 0.0f) effect.timer = std::max(effect.timer - dt, 0.0f);
}
