// Tappaloo v2: click, earn KZ, spend it in the market.
#include "main/game.h"

int main() {
    static Game game;  // lives for the whole run; the closures point into it
    OpenGameWindow();
    const int refused = StartGame(game);
    if (refused >= 0) return refused;
    while (!WindowShouldClose()) {
        const FrameInput in = ReadFrameInput();
        RunFrame(game, in);
    }
    ShutdownGame(game);
    return 0;
}
