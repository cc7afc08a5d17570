// One frame's worth of input, read from raylib once at the top of the frame
// (ReadFrameInput in main/).
// Every update and drawing step takes this record; nothing else asks raylib
// about the keyboard or the mouse, so a test can play whole frames by filling
// it in.
#pragma once

#include <array>

#include "raylib.h"

// The most presses one frame takes before its own (the rest wait for the
// next frame, in order).
inline constexpr int kMaxEarlierPresses = 32;

struct FrameInput {
    float screenWidth = 1280.0f;
    float screenHeight = 720.0f;
    Vector2 mouse = {0.0f, 0.0f};
    bool leftPressed = false;   // went down this frame
    bool leftDown = false;      // held
    bool leftReleased = false;  // went up this frame
    float wheel = 0.0f;
    bool f11Pressed = false;
    float frameTime = 0.0f;  // seconds
    // Presses that came before this frame's own (leftPressed at mouse), oldest
    // first, each where it was made: clicks faster than the frames, an
    // auto-clicker's burst. Each is applied before the frame's own press.
    int earlierPresses = 0;
    std::array<Vector2, kMaxEarlierPresses> earlierPressAt{};
};
