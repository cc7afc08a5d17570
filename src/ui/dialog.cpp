/*
 * Puts the question over a darkened screen and turns a press on one of its two buttons into a call
 * to the multiplier rules. DrawConfirmDialog and PressConfirmDialog do nothing unless DialogShown
 * says a row is pending. Drawing ends by handing the same input to PressConfirmDialog, so both
 * ways of pressing share one set of button tests.
 */
#include "ui/dialog.h"

#include "draw/palette.h"
#include "draw/text.h"
#include "rules/multipliers.h"

bool DialogTakesPress(const GameState& state, const MultiplierRun& run, const Layout& layout,
                      const FrameInput& in) {
    // The whole box counts, not just the buttons: a press between them is kept from what lies
    // below, yet answers nothing.
    return in.leftPressed && DialogShown(state, run) &&
           CheckCollisionPointRec(in.mouse, layout.dialogBox);
}

void DrawConfirmDialog(GameState& state, MultiplierRun& run, const Hooks& hooks,
                       const Layout& layout, const FrameInput& in) {
    if (!DialogShown(state, run)) return;
    const float W = in.screenWidth, H = in.screenHeight;
    DrawRectangle(0, 0, static_cast<int>(W), static_cast<int>(H), Fade(palette::kBlack, 0.6f));
    const Rectangle& box = layout.dialogBox;
    DrawRectangleRec(box, Fade(palette::kOffWhite, 0.06f));

    // Relies on the DialogShown check above: pendingIndex is -1 by default, which as a size_t
    // would index far past the rows.
    const MultiplierItem& pending = state.multipliers[static_cast<size_t>(run.pendingIndex)];
    const std::string question =
        pending.name + TextFormat(
                           " kullanmak istediginize emin misiniz? Eger kullanirsan aktif "
                           "olan %dx bitirilecektir.",
                           state.activeMultiplier);
    // One line from the box's corner, running past the faint box where it is
    // longer; broken at words inside the box, the lines above the buttons,
    // only where that line would run off the window.
    const Vector2 at{box.x + 20.0f, box.y + 20.0f};
    const std::string line = Asciiify(question);
    // Compared with the window's width, not the box's: starting at x 320 in a 1280 window, a line
    // up to 960 wide stays whole.
    if (at.x + MeasureAscii(line.c_str(), 20, 1).x <= W) {
        DrawTextEx(GetFontDefault(), line.c_str(), at, 20, 1, palette::kWhite);
    } else {
        float y = at.y;
        // The 40 is the 20 pixel margin on both sides, so a box 500 wide wraps at 460.
        for (const std::string& part : WrapAscii(question, 20, 1, box.width - 40.0f)) {
            DrawTextEx(GetFontDefault(), part.c_str(), Vector2{at.x, y}, 20, 1, palette::kWhite);
            y += 26.0f;
        }
    }

    const Rectangle& yes = layout.dialogYes;
    const Rectangle& no = layout.dialogNo;
    DrawRectangleRec(yes, palette::kDarkGreen);
    DrawTextAscii("EVET", Vector2{yes.x + 24.0f, yes.y + 7.0f}, 22, 1, palette::kWhite);
    DrawRectangleRec(no, palette::kMaroon);
    DrawTextAscii("HAYIR", Vector2{no.x + 20.0f, no.y + 7.0f}, 22, 1, palette::kWhite);

    // Comes last because an answer changes the state that the question above was built from.
    PressConfirmDialog(state, run, hooks, layout, in);
}

void PressConfirmDialog(GameState& state, MultiplierRun& run, const Hooks& hooks,
                        const Layout& layout, const FrameInput& in) {
    // A press outside both buttons leaves the question open. Declining is handed only run, so it
    // cannot touch the saved values.
    if (!in.leftPressed || !DialogShown(state, run)) return;
    if (CheckCollisionPointRec(in.mouse, layout.dialogYes)) {
        ConfirmMultiplierReplacement(state, run, hooks);
    } else if (CheckCollisionPointRec(in.mouse, layout.dialogNo)) {
        DeclineMultiplierReplacement(run);
    }
}
