#include "ui/dialog.h"

#include <algorithm>

#include "rules/multipliers.h"
#include "ui/colors.h"
#include "ui/text.h"

bool DialogShown(const GameState& state, const RuntimeState& rt) {
    return rt.confirmOpen && rt.pendingMultiplierIndex >= 0 &&
           rt.pendingMultiplierIndex < static_cast<int>(state.multipliers.size());
}

void DrawConfirmDialog(GameState& state, RuntimeState& rt, const FrameInput& in) {
    if (!DialogShown(state, rt)) return;
    const float W = in.screenWidth, H = in.screenHeight;
    DrawRectangle(0, 0, static_cast<int>(W), static_cast<int>(H), Fade(palette::kBlack, 0.6f));
    const float w = std::min(W - 200.0f, 800.0f);
    const float x = (W - w) * 0.5f;
    const float y = (H - 180.0f) * 0.5f;
    DrawRectangleRec(Rectangle{x, y, w, 180.0f}, Fade(palette::kOffWhite, 0.06f));

    const MultiplierItem& pending = state.multipliers[rt.pendingMultiplierIndex];
    DrawTextEx(GetFontDefault(),
               TextFormat("%s kullanmak istediginize emin misiniz? Eger kullanirsan aktif olan "
                          "%dx bitirilecektir.",
                          Asciiify(pending.name).c_str(), state.activeMultiplier),
               Vector2{x + 20.0f, y + 20.0f}, 20, 1, palette::kWhite);

    const Rectangle yes{x + w - 240.0f, y + 180.0f - 60.0f, 100.0f, 40.0f};
    const Rectangle no{x + w - 120.0f, y + 180.0f - 60.0f, 100.0f, 40.0f};
    DrawRectangleRec(yes, palette::kDarkGreen);
    DrawTextAscii("EVET", Vector2{yes.x + 24.0f, yes.y + 7.0f}, 22, 1, palette::kWhite);
    DrawRectangleRec(no, palette::kMaroon);
    DrawTextAscii("HAYIR", Vector2{no.x + 20.0f, no.y + 7.0f}, 22, 1, palette::kWhite);

    if (!in.leftPressed) return;
    if (CheckCollisionPointRec(in.mouse, yes)) {
        ConfirmMultiplierReplacement(state, rt);
    } else if (CheckCollisionPointRec(in.mouse, no)) {
        DeclineMultiplierReplacement(rt);
    }
}
