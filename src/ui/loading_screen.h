// The loading screen: start-up shows it while it decodes and uploads every
// background, with a bar of its progress.
#pragma once

#include <string>

#include "raylib.h"

// The percentage shown above the bar: progress x 100, halves away from zero.
int LoadingPercent(float progress);

// The loading screen's unchanging backdrop (the intro picture covering the
// screen, faded, under a dark veil). The first loading frame draws it and
// keeps a copy of the pixels it gave; the frames after it copy them back in
// one quad, until the screen size changes. A record serves one picture.
struct LoadingBackdrop {
    Texture copy{};
    int width = 0;
    int height = 0;
};
// Whether the kept copy stands for the backdrop on this screen; the picture
// is then not needed, and the copy covers every pixel.
bool BackdropIsCurrent(const LoadingBackdrop& backdrop);
// Draws the backdrop into the frame being drawn: the kept copy when it is
// current (over whatever the screen holds), else straight from the picture
// onto a cleared screen, keeping a copy.
void DrawBackdropOnce(LoadingBackdrop& backdrop, Texture picture);
void UnloadBackdrop(LoadingBackdrop& backdrop);
// Draws one complete frame of the loading screen.
void DrawLoadingScreen(LoadingBackdrop& backdrop, Texture picture, const std::string& label,
                       float progress);
// The same frame with a backdrop of its own (for a single frame).
void DrawLoadingScreen(Texture picture, const std::string& label, float progress);

// The loading screen as start-up shows it, frame after frame: once a frame
// has kept its backdrop the picture is released, and it is read again from
// its file only when the screen size changes.
struct LoadingScreen {
    LoadingBackdrop backdrop;
    Texture picture{};        // owned; held only while no copy stands for it
    std::string picturePath;  // empty when the picture could not be read
    std::string label;
};
void ShowLoadingProgress(LoadingScreen& screen, float progress);
void CloseLoadingScreen(LoadingScreen& screen);
