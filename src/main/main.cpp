// Tappaloo v2: click, earn KZ, spend it in the market.
#include "main/game.h"

int main() {
    static Game game;  // lives for the whole run; the closures point into it
    OpenGameWindow();
    if (StartGame(game) == Startup::Refused) return 1;
    while (!WindowShouldClose()) {
        const FrameInput in = ReadFrameInput();
        RunFrame(game, in);
    }
    ShutdownGame(game);
    return 0;
}
