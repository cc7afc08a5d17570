// Where a player presses, taken from the game's own layout at a window size:
// the tests press what the game draws and tests against, so a layout change
// moves them too. The default size's geometry is checked once by hand
// (ui_test.cpp), which keeps the layout itself honest.
#pragma once

#include "raylib.h"
#include "ui/layout.h"

Vector2 Centre(Rectangle r);

struct Buttons {
    Layout layout;
    explicit Buttons(float width = 1280.0f, float height = 720.0f);

    Vector2 Market() const;
    Vector2 Inventory() const;
    Vector2 Sound() const;
    Vector2 Close() const;
    Vector2 Tab(int k) const;
    Vector2 Buy(int row) const;  // a market row's buy button, the list unscrolled
    Vector2 Use(int row) const;  // an inventory row's button, the list unscrolled
    Vector2 Row(int row) const;  // an inventory row, away from its button
    Vector2 Yes() const;         // the use dialog's buttons
    Vector2 No() const;
    Vector2 Play() const;  // the middle of the play area
};
