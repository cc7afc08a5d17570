#include "ui/corruption_screen.h"

#include <string>

#include "build_settings.h"
#include "draw/palette.h"
#include "draw/text.h"

void ShowCorruptionScreen() {
    SetTargetFPS(60);
    const double deadline = GetTime() + 5.0;
    const std::string second =
        std::string("Duzeltmek icin save dosyasini silin Veya Siteden Yeniden Indirin Site: ") +
        MAKER_WEB_ADDRESS;
    while (!WindowShouldClose() && GetTime() < deadline) {
        PollInputEvents();
        BeginDrawing();
        ClearBackground(palette::kRed);
        // raylib's default spacing for these sizes: a tenth of the size.
        DrawTextAscii("Oyun Dosyalari Bozulmus!", Vector2{140, 180}, 40, 4, palette::kWhite);
        DrawTextAscii(second, Vector2{100, 260}, 30, 3, palette::kYellow);
        EndDrawing();
    }
}
