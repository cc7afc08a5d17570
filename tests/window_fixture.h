// A real raylib window for the whole window test suite, and the helpers that
// run the game's own frames with scripted input and read the pixels back.
#pragma once

#include <string>

#include "main/game.h"
#include "raylib.h"

// The folder the tests run in: images/ links to the shipped folder.
std::string WorkDir();
std::string SourceImages();

// A game at its defaults; SaveCurrentGame counts instead of writing.
struct TestGame {
    Game game;
    int saves = 0;
    TestGame();
    GameState& s() { return game.state; }
    RuntimeState& rt() { return game.rt; }
};

// This frame's input at the window's current size.
FrameInput Input(float dt = 1.0f / 60.0f);
FrameInput PressAt(float x, float y, float dt = 1.0f / 60.0f);

// One whole frame (update, then drawing) that returns what was drawn.
struct Screen {
    Image image{};
    Screen() = default;
    explicit Screen(Image i) : image(i) {}
    Screen(const Screen&) = delete;
    Screen(Screen&& o) noexcept : image(o.image) { o.image = Image{}; }
    Screen& operator=(Screen&& o) noexcept {
        std::swap(image, o.image);
        return *this;
    }
    ~Screen() { UnloadImage(image); }
    Color At(int x, int y) const;
};
Screen Frame(Game& game, const FrameInput& in);
// Drawing only, for a function that draws a frame of its own.
Screen Capture();

bool Near(Color a, Color b, int tolerance = 2);
std::string Str(Color c);
// Resizes the window and waits until raylib reports the new size.
void ResizeWindow(int width, int height);
