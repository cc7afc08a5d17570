#include "rules/click.h"

#include <algorithm>

void RoutePress(GameState& state, RuntimeState& rt, const FrameInput& in) {
    if (!in.leftPressed) return;
    const Layout& l = rt.layout;
    const Vector2 m = in.mouse;
    if (CheckCollisionPointRec(m, l.marketButtonRect)) {
        rt.marketOpen = !rt.marketOpen;
        rt.inventoryOpen = false;
        rt.marketTab = 0;
        return;
    }
    if (CheckCollisionPointRec(m, l.inventoryButtonRect)) {
        rt.inventoryOpen = !rt.inventoryOpen;
        rt.marketOpen = false;
        rt.inventoryTab = 0;
        return;
    }
    for (int k = 0; k < 5; ++k) {
        if (rt.marketOpen && CheckCollisionPointRec(m, l.tabRect[k])) {
            rt.marketTab = k;
            return;
        }
    }
    for (int k = 0; k < 5; ++k) {
        if (rt.inventoryOpen && CheckCollisionPointRec(m, l.tabRect[k])) {
            rt.inventoryTab = k;
            return;
        }
    }
    if ((rt.marketOpen || rt.inventoryOpen) && CheckCollisionPointRec(m, l.closeButtonRect)) {
        rt.marketOpen = false;
        rt.inventoryOpen = false;
        return;
    }
    if (!rt.marketOpen && !rt.inventoryOpen && InPlayArea(m)) CountClick(state, rt, m);
}

void CountClick(GameState& state, RuntimeState& rt, Vector2 mouse) {
    const int64_t before = state.score;
    state.clickCounter += 1;
    state.score += static_cast<int64_t>(state.activeMultiplier);
    const int effect = state.activeClickEffectIndex;
    if (effect >= 0 && effect < static_cast<int>(rt.clickEffectTextures.size()) &&
        rt.clickEffectTextures[effect].id != 0) {
        rt.clickEffectPosition = mouse;
        rt.clickEffectTimer = 0.3f;
    }
    if (state.clickCounter > 999) {
        if (rt.TriggerJumpscare) rt.TriggerJumpscare();
        state.clickCounter = 0;
    } else if (rt.CheckJumpscareTriggers) {
        rt.CheckJumpscareTriggers(before);
    }
    SaveNow(rt);
}

void UpdateClickEffectTimer(RuntimeState& rt, float dt) {
    if (rt.clickEffectTimer > 0.0f) rt.clickEffectTimer = std::max(rt.clickEffectTimer - dt, 0.0f);
}

void DrawClickEffect(const GameState& state, const RuntimeState& rt) {
    const int effect = state.activeClickEffectIndex;
    if (rt.clickEffectTimer <= 0.0f || effect < 0 ||
        effect >= static_cast<int>(rt.clickEffectTextures.size())) {
        return;
    }
    const Texture& t = rt.clickEffectTextures[effect];
    if (t.id == 0) return;
    const Vector2 p = rt.clickEffectPosition;
    DrawTexturePro(t, Rectangle{0, 0, float(t.width), float(t.height)},
                   Rectangle{p.x - 20.0f, p.y - 20.0f, 40.0f, 40.0f}, Vector2{0, 0}, 0.0f, WHITE);
}
