// A real raylib window for the whole window test suite, and the helpers that
// run the game's own frames with scripted input and read the pixels back.
#pragma once

#include <string>

#include "draw/palette.h"
#include "main/game.h"
#include "raylib.h"
#include "support/test_game.h"

// The folder the tests run in: images/ links to the shipped folder.
std::string WorkDir();
std::string SourceImages();

// One whole frame (update, then drawing) that returns what was drawn.
struct Shot {
    Image image{};
    Shot() = default;
    explicit Shot(Image i) : image(i) {}
    Shot(const Shot&) = delete;
    Shot(Shot&& o) noexcept : image(o.image) { o.image = Image{}; }
    Shot& operator=(Shot&& o) noexcept {
        std::swap(image, o.image);
        return *this;
    }
    ~Shot() { UnloadImage(image); }
    Color At(int x, int y) const;
};
Shot Frame(Game& game, const FrameInput& in);
// What is drawn so far in the current frame.
Shot Capture();
// What the window shows: the last frame presented (read from the X server).
Shot Presented();

bool Near(Color a, Color b, int tolerance = 2);
std::string Str(Color c);
// Resizes the window and waits until raylib reports the new size.
void ResizeWindow(int width, int height);
