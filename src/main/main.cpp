// Tappaloo v2: click, earn KZ, spend it in the market.
#include <optional>

#include "main/game.h"
#include "platform/page.h"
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
    // A browser tab hidden, closed or frozen may never come back: the save
    // the desktop makes when its window closes, made then, as of that moment.
    // The presses the page received since the last frame (clicks, then a
    // reload or another tab's take-over at once) are in that save: the frame
    // that would have taken them may never come.
    platform::SaveWhenLeaving([] {
        if (!game.clock.playing) {  // not yet playing: presses on the loading screens count nothing
            SaveAsOfNow(game, 0.0);
            return;
        }
        const std::optional<FrameInput> waiting = ReadWaitingPress(game.held);
        SaveAsOfNow(game, SecondsNotRun(game), waiting ? &*waiting : nullptr);
    });
    // A save the player brings in (the browser's "Kayıt yükle") must be one
    // the game would load.
    platform::CheckSavesBroughtIn([](const std::string& bytes) {
        GameState offered = NewGameState();
        return bytes.size() <= kMaxSaveBytes && DecodeSave(bytes, offered);
    });
    if (StartGame(game) == Startup::Refused) return 1;
    // Minimized, nothing is drawn and the loop sleeps between frames; every
    // update step goes on.
    while (!WindowShouldClose() && !platform::StopRequested() && GameGoesOn(game)) {
        if (WindowMinimized()) {
            RunMinimizedFrame(game);
        } else {
            RunFrame(game, ReadFrameInput(&game.held));
        }
    }
    return ShutdownGame(game);
}
