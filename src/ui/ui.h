// The screen's own runtime record: the sound toggle, the two list windows,
// the background being shown and this frame's layout.
#pragma once

#include "ui/layout.h"
#include "ui/list_window.h"

// The equipped background as drawn: its row and its animation counter.
struct BackgroundView {
    int equippedIndex = 0;
    bool equippedAnimated = false;
    int frame = 0;
    float frameTimer = 0.0f;
};

struct Ui {
    bool soundEnabled = true;
    ListWindow market;
    ListWindow inventory;
    BackgroundView background;
    Layout layout = ComputeLayout(1280.0f, 720.0f);
};
