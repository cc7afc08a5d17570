/*
 * Runs a jumpscare from start to end in a JumpscareRun. StartJumpscare picks the picture and sound
 * and sets the clock; UpdateJumpscare counts it down and moves an animated picture on.
 * CheckJumpscare decides whether the score calls for one and asks for it through the hook.
 */
#include "rules/jumpscare.h"

#include <algorithm>

#include "media/assets.h"

void StartJumpscare(JumpscareRun& run, const Media& media) {
    if (!media.jumpscareResources.empty()) {
        // GetRandomValue includes both ends, hence the minus one.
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
    // Comparing with the previous score keeps a score resting at 100 from scaring again. A jump
    // from 98 to 101 passes it by.
    if (state.score == kJumpscareScore && previousScore != kJumpscareScore) {
        if (hooks.TriggerJumpscare) hooks.TriggerJumpscare();
    }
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
