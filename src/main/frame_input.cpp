#include "main/game.h"

FrameInput ReadFrameInput() {
    FrameInput in;
    in.screenWidth = static_cast<float>(GetScreenWidth());
    in.screenHeight = static_cast<float>(GetScreenHeight());
    in.mouse = GetMousePosition();
    in.leftPressed = IsMouseButtonPressed(MOUSE_BUTTON_LEFT);
    in.leftDown = IsMouseButtonDown(MOUSE_BUTTON_LEFT);
    in.leftReleased = IsMouseButtonReleased(MOUSE_BUTTON_LEFT);
    in.wheel = GetMouseWheelMove();
    in.f11Pressed = IsKeyPressed(KEY_F11);
    in.frameTime = GetFrameTime();
    return in;
}
