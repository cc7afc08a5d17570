/*
 * Blocks the caller in a frame loop of its own while a red screen shows a title and advice; the
 * two named screens only supply the texts. The window must already be open, since the loop draws
 * into it and reads its clock.
 */
#include "ui/corruption_screen.h"

#include "build_settings.h"
#include "draw/palette.h"
#include "draw/text.h"

void ShowRefusalScreen(const std::string& title, const std::string& advice) {
    // Makes the loop wait between frames instead of spinning; the limit stays set after the
    // return.
    SetTargetFPS(60);
    const double deadline = GetTime() + 5.0;
    while (!WindowShouldClose() && GetTime() < deadline) {
        PollInputEvents();
        BeginDrawing();
        ClearBackground(palette::kRed);
        // raylib's default spacing for these sizes: a tenth of the size.
        DrawTextAscii(title, Vector2{140, 180}, 40, 4, palette::kWhite);
        DrawTextAscii(advice, Vector2{100, 260}, 30, 3, palette::kYellow);
        EndDrawing();
    }
}

void ShowCorruptionScreen() {
    ShowRefusalScreen(
        "Oyun Dosyalari Bozulmus!",
        std::string("Duzeltmek icin save dosyasini silin Veya Siteden Yeniden Indirin Site: ") +
            MAKER_WEB_ADDRESS);
}

void ShowAlreadyOpenScreen() {
    ShowRefusalScreen("Oyun Zaten Acik!", "Tappaloo baska bir pencerede calisiyor: oradan oynayin.");
}
