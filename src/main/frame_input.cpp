#include "main/game.h"
#include "platform/platform.h"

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

bool WindowMinimized() {
    // The window system agrees: a raylib that never clears its minimized
    // flag on restoring (one without the game's seventh patch) still draws
    // again once the window is back.
    return IsWindowMinimized() && !platform::WindowShown(GetWindowHandle());
}

FrameInput ReadInputWithoutDrawing() {
    PollInputEvents();  // what EndDrawing does for a frame that is drawn
    return ReadFrameInput();
}

std::optional<FrameInput> ReadWaitingPress() {
    // raylib shows a press that came after the last frame's poll at once, at
    // the place it was made, so the input as read now holds it.
    FrameInput in = ReadFrameInput();
    if (!in.leftPressed) return std::nullopt;
    in.f11Pressed = false;
    in.wheel = 0.0f;
    in.frameTime = 0.0f;
    return in;
}
