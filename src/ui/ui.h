// The screen's own runtime record: the sound toggle, the two list windows,
// the background being shown, this frame's layout and where its press went.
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
    // This frame's press is the dialog's (inside its box while it shows):
    // decided once by the frame's update, read while the dialog is drawn.
    bool pressToDialog = false;
};
