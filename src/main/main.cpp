// Tappaloo v2: click, earn KZ, spend it in the market.
#include "main/game.h"
#include "platform/platform.h"

int main() {
    platform::ShareOneHeap();
    static Game game;  // lives for the whole run; the closures point into it
    // A polite stop (logging out, shutting down, Ctrl+C) ends the game the
    // way closing the window does: with the last save.
    platform::InstallStopSignals();
    UseLocations(game, platform::FindLocations());
    PrefetchStartupPictures(game);
    if (!OpenGameWindow()) return 1;
    // Losing the display ends the process from inside Xlib: the last save
    // comes first.
    platform::OnDisplayLost([] { SaveNow(game.rules.hooks); });
    if (StartGame(game) == Startup::Refused) return 1;
    while (!WindowShouldClose() && !platform::StopRequested()) {
        const FrameInput in = ReadFrameInput();
        RunFrame(game, in);
    }
    ShutdownGame(game);
    return 0;
}
