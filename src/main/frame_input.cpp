#include "main/game.h"
#include "platform/platform.h"

namespace {

// The presses raylib holds back for frames of their own, taken at once: the
// frame applies them all, each where it was made, so a burst never waits
// behind the frames. The newest becomes the frame's own press; the press
// the frame shows, and the others, come before it, in order. A raylib
// without the game's patches holds none back this way.
void TakeWaitingPresses(FrameInput& in) {
#if TAPPALOO_RAYLIB_WAITING_PRESSES
    std::array<Vector2, kMaxEarlierPresses + 1> taken{};
    const int room = in.leftPressed ? kMaxEarlierPresses : kMaxEarlierPresses + 1;
    const int n = TakeWaitingMousePresses(MOUSE_BUTTON_LEFT, taken.data(), room);
    if (n == 0) return;
    int k = 0;
    if (in.leftPressed) in.earlierPressAt[static_cast<size_t>(k++)] = in.mouse;
    for (int i = 0; i + 1 < n; ++i) in.earlierPressAt[static_cast<size_t>(k++)] = taken[static_cast<size_t>(i)];
    in.earlierPresses = k;
    in.leftPressed = true;
    in.mouse = taken[static_cast<size_t>(n - 1)];
#else
    (void)in;
#endif
}

// raylib's input as it stands, the presses it holds back left there.
FrameInput ReadRaylibInput() {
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

}  // namespace

FrameInput ReadFrameInput() {
    FrameInput in = ReadRaylibInput();
    TakeWaitingPresses(in);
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
    // the place it was made, so the input as read now holds it (those held
    // back stay for the frame that takes them).
    FrameInput in = ReadRaylibInput();
    if (!in.leftPressed) return std::nullopt;
    in.f11Pressed = false;
    in.wheel = 0.0f;
    in.frameTime = 0.0f;
    return in;
}
