// The browser's floor for the start-up benchmark (bench/web_bench.mjs): the
// same page, the same packed pictures downloaded, and a raylib canvas that
// only clears, to the sound toggle's green so that the benchmark sees its
// first frame as it sees the game's main screen.
#include "raylib.h"

int main(void) {
    SetConfigFlags(FLAG_WINDOW_RESIZABLE);
    InitWindow(1280, 720, "Tappaloo v2");
    SetTargetFPS(60);
    while (!WindowShouldClose()) {
        BeginDrawing();
        ClearBackground((Color){0, 117, 44, 255});
        EndDrawing();
    }
    CloseWindow();
    return 0;
}
