#include "main/game.h"
#include "platform/platform.h"

namespace {

// raylib's presses held back for frames of their own, taken into held (as
// many as it has room for; the rest stay with raylib, in order). Taken at
// once, a burst never waits behind the frames. A raylib without the game's
// patches holds none back this way.
void TakeWaiting(HeldPresses& held) {
#if TAPPALOO_RAYLIB_WAITING_PRESSES
    const int room = kMaxEarlierPresses - held.count;
    if (room > 0) {
        held.count += TakeWaitingMousePresses(MOUSE_BUTTON_LEFT, held.at.data() + held.count, room);
    }
#else
    (void)held;
#endif
}

// The input's presses in order, oldest first: the one raylib shows, then the
// held ones, each where it was made; the newest becomes the input's own
// press, the others come before it.
void Arrange(FrameInput& in, const HeldPresses& held) {
    if (held.count == 0) return;
    int k = 0;
    if (in.leftPressed) in.earlierPressAt[static_cast<size_t>(k++)] = in.mouse;
    for (int i = 0; i + 1 < held.count; ++i) {
        in.earlierPressAt[static_cast<size_t>(k++)] = held.at[static_cast<size_t>(i)];
    }
    in.earlierPresses = k;
    in.leftPressed = true;
    in.mouse = held.at[static_cast<size_t>(held.count - 1)];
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

FrameInput ReadFrameInput(HeldPresses* held) {
    FrameInput in = ReadRaylibInput();
    HeldPresses none;
    HeldPresses& presses = held != nullptr ? *held : none;
    TakeWaiting(presses);
    Arrange(in, presses);
    presses.count = 0;  // this frame applies them
    return in;
}

bool WindowMinimized() {
    // The window system agrees: a raylib that never clears its minimized
    // flag on restoring (one without the game's seventh patch) still draws
    // again once the window is back.
    return IsWindowMinimized() && !platform::WindowShown(GetWindowHandle());
}

FrameInput ReadInputWithoutDrawing(HeldPresses* held) {
    PollInputEvents();  // what EndDrawing does for a frame that is drawn
    return ReadFrameInput(held);
}

std::optional<FrameInput> ReadWaitingPress(HeldPresses& held) {
    // raylib shows a press that came after the last frame's poll at once, at
    // the place it was made, so the input as read now holds it; those it
    // holds back behind it are taken now and held, for this save and for the
    // next frame, which applies them after it.
    FrameInput in = ReadRaylibInput();
    TakeWaiting(held);
    if (!in.leftPressed && held.count == 0) return std::nullopt;
    Arrange(in, held);
    in.f11Pressed = false;
    in.wheel = 0.0f;
    in.frameTime = 0.0f;
    return in;
}
