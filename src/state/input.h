// One frame's worth of input, read from raylib once at the top of the frame
// (ReadFrameInput in main/).
// Every update and drawing step takes this record; nothing else asks raylib
// about the keyboard or the mouse, so a test can play whole frames by filling
// it in.
#pragma once

#include "raylib.h"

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
};
