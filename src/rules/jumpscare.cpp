#include "rules/jumpscare.h"

#include <algorithm>

#include "media/loading.h"

void StartJumpscare(RuntimeState& rt) {
    if (!rt.jumpscareResources.empty()) {
        rt.jumpscareIndex = GetRandomValue(0, static_cast<int>(rt.jumpscareResources.size()) - 1);
        rt.jumpscareFrame = 0;
    } else {
        rt.jumpscareIndex = -1;
    }
    if (!rt.jumpscareSounds.empty()) {
        const int s = GetRandomValue(0, static_cast<int>(rt.jumpscareSounds.size()) - 1);
        PlaySound(rt.jumpscareSounds[s]);
    }
    rt.jumpscareActive = true;
    rt.jumpscareTimeLeft = kJumpscareSeconds;
}

void CheckJumpscare(const GameState& state, RuntimeState& rt, int64_t previousScore) {
    if (state.score == kJumpscareScore && previousScore != kJumpscareScore) {
        if (rt.TriggerJumpscare) rt.TriggerJumpscare();
    }
}

void BindJumpscareClosures(GameState& state, RuntimeState& rt) {
    rt.TriggerJumpscare = [&rt]() { StartJumpscare(rt); };
    rt.CheckJumpscareTriggers = [&state, &rt](int64_t previous) {
        CheckJumpscare(state, rt, previous);
    };
}

void UpdateJumpscare(RuntimeState& rt, float dt) {
    if (!rt.jumpscareActive) return;
    rt.jumpscareTimeLeft -= dt;
    if (rt.jumpscareTimeLeft <= 0.0f) {
        rt.jumpscareActive = false;
        rt.jumpscareFrame = 0;
        rt.jumpscareFrameTimer = 0.0f;
        return;
    }
    const int i = rt.jumpscareIndex;
    if (i >= 0 && i < static_cast<int>(rt.jumpscareAnimations.size())) {
        AdvanceAnimation(rt.jumpscareAnimations[i].frameCount, dt, rt.jumpscareFrame,
                         rt.jumpscareFrameTimer);
    }
}

void DrawJumpscare(const RuntimeState& rt, const FrameInput& in) {
    if (!rt.jumpscareActive) return;
    const float W = in.screenWidth, H = in.screenHeight;
    DrawRectangle(0, 0, static_cast<int>(W), static_cast<int>(H), Fade(BLACK, 0.75f));

    const int i = rt.jumpscareIndex;
    if (i < 0 || i >= static_cast<int>(rt.jumpscareTextures.size())) return;
    Texture picture = rt.jumpscareTextures[i];
    if (i < static_cast<int>(rt.jumpscareAnimations.size())) {
        const AnimatedResource& anim = rt.jumpscareAnimations[i];
        if (anim.frameCount > 0 && !anim.frames.empty()) {
            const int f =
                std::clamp(rt.jumpscareFrame, 0, static_cast<int>(anim.frames.size()) - 1);
            picture = anim.frames[f];
        }
    }
    if (picture.id == 0) return;
    const float w = std::min(W - 100.0f, 800.0f);
    const float h = static_cast<float>(picture.height) / static_cast<float>(picture.width) * w;
    DrawTexturePro(picture, Rectangle{0, 0, float(picture.width), float(picture.height)},
                   Rectangle{(W - w) * 0.5f, (H - h) * 0.5f, w, h}, Vector2{0, 0}, 0.0f, WHITE);
}
