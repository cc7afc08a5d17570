/*
 * Blocks the caller in a frame loop until the time is up or the window is asked to close, showing
 * the picture over the whole screen, or a red message when its texture id is 0.
 */
#include "ui/intro_screen.h"

#include "draw/fit.h"
#include "draw/palette.h"
#include "draw/text.h"

void ShowIntro(Texture picture, float seconds) {
    const double end = GetTime() + static_cast<double>(seconds);
    while (!WindowShouldClose() && end > GetTime()) {
        BeginDrawing();
        ClearBackground(palette::kBlack);
        if (picture.id == 0) {
            DrawTextAscii("Intro resmi yuklenemedi!", Vector2{100, 100}, 20, 2, palette::kRed);
        } else {
            // The size is read again for each frame, so the picture is refitted if the window
            // changes size.
            const Fit fit = CoverScreen(picture, float(GetScreenWidth()), float(GetScreenHeight()));
            DrawPicture(picture, fit.dest, palette::kWhite);
        }
        EndDrawing();
    }
}
