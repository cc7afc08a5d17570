// The rules' own runtime records: the timers and indices of the click effect,
// the jumpscare, the running multiplier and the miners' periodic save, and
// the hooks through which a rule saves the game or starts a jumpscare.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>

#include "raylib.h"

struct ClickEffectRun {
    float timer = 0.0f;               // seconds left of the sprite
    Vector2 position = {0.0f, 0.0f};  // centre of the sprite
};

struct JumpscareRun {
    bool active = false;
    float timeLeft = 0.0f;
    int index = -1;  // picture shown, index into the jumpscare list
    int frame = 0;   // frame of an animated picture
    float frameTimer = 0.0f;
};

struct MultiplierRun {
    // Exact seconds left of the running multiplier. A double: a float loses
    // the 60th of a second a frame takes once hours are stacked up.
    double countdown = 0.0;
    bool confirmOpen = false;
    int pendingIndex = -1;  // the row waiting for "EVET" or "HAYIR"
};

// Closures bound by start-up to the live game; empty ones do nothing.
struct Hooks {
    std::function<void()> SaveCurrentGame;
    std::function<void()> TriggerJumpscare;
    std::function<void(int64_t)> CheckJumpscareTriggers;
};

struct Rules {
    ClickEffectRun clickEffect;
    JumpscareRun jumpscare;
    MultiplierRun multiplier;
    float autosaveTimer = 0.0f;  // toward the next periodic save of a working miner
    Hooks hooks;
};

// Calls SaveCurrentGame if it is bound.
void SaveNow(const Hooks& hooks);

// An addition that stops at the type's limit instead of wrapping round:
// scores and counts from a forged save must not turn negative.
template <typename T>
T AddSaturating(T a, T b) {
    T sum;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    }
    return sum;
}
