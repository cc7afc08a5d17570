#include "rules/jumpscare.h"

#include <algorithm>

#include "media/loading.h"

void StartJumpscare(JumpscareRun& run, const Media& media) {
    if (!media.jumpscareResources.empty()) {
        run.index = GetRandomValue(0, static_cast<int>(media.jumpscareResources.size()) - 1);
        run.frame = 0;
    } else {
        run.index = -1;
    }
    if (!media.jumpscareSounds.empty()) {
        const int s = GetRandomValue(0, static_cast<int>(media.jumpscareSounds.size()) - 1);
        PlaySound(media.jumpscareSounds[static_cast<size_t>(s)]);
    }
    run.active = true;
    run.timeLeft = kJumpscareSeconds;
}

void CheckJumpscare(const GameState& state, const Hooks& hooks, int64_t previousScore) {
    if (state.score == kJumpscareScore && previousScore != kJumpscareScore) {
        if (hooks.TriggerJumpscare) hooks.TriggerJumpscare();
    }
}

void BindJumpscareClosures(const GameState& state, Rules& rules, const Media& media) {
    rules.hooks.TriggerJumpscare = [&rules, &media]() { StartJumpscare(rules.jumpscare, media); };
    rules.hooks.CheckJumpscareTriggers = [&state, &rules](int64_t previous) {
        CheckJumpscare(state, rules.hooks, previous);
    };
}

void UpdateJumpscare(JumpscareRun& run, const Media& media, float dt) {
    if (!run.active) return;
    run.timeLeft -= dt;
    if (run.timeLeft <= 0.0f) {
        run.active = false;
        run.frame = 0;
        run.frameTimer = 0.0f;
        return;
    }
    const int i = run.index;
    if (i >= 0 && i < static_cast<int>(media.jumpscareAnimations.size())) {
        AdvanceAnimation(media.jumpscareAnimations[static_cast<size_t>(i)], dt, run.frame,
                         run.frameTimer);
    }
}

void DrawJumpscare(const JumpscareRun& run, const Media& media, const FrameInput& in) {
    if (!run.active) return;
    const float W = in.screenWidth, H = in.screenHeight;
    DrawRectangle(0, 0, static_cast<int>(W), static_cast<int>(H), Fade(BLACK, 0.75f));

    const int i = run.index;
    if (i < 0 || i >= static_cast<int>(media.jumpscareTextures.size())) return;
    Texture picture = media.jumpscareTextures[static_cast<size_t>(i)];
    if (i < static_cast<int>(media.jumpscareAnimations.size())) {
        const Texture frame =
            CurrentFrame(media.jumpscareAnimations[static_cast<size_t>(i)], run.frame);
        if (frame.id != 0) picture = frame;
    }
    if (picture.id == 0) return;
    const float w = std::min(W - 100.0f, 800.0f);
    const float h = static_cast<float>(picture.height) / static_cast<float>(picture.width) * w;
    DrawTexturePro(picture, Rectangle{0, 0, float(picture.width), float(picture.height)},
                   Rectangle{(W - w) * 0.5f, (H - h) * 0.5f, w, h}, Vector2{0, 0}, 0.0f, WHITE);
}
