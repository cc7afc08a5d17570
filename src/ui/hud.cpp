/*
 * Keeps and draws the main screen behind the windows. ShowBackground picks the shop row,
 * UpdateBackgroundAnimation moves its frame on by the frame time, and DrawBackground paints
 * whatever those two left in BackgroundView. DrawHud then paints the buttons, score and multiplier
 * on top, and notes the area of each thing it draws in underlay.
 */
#include "ui/hud.h"

#include <algorithm>
#include <string>

#include "draw/fill.h"
#include "draw/fit.h"
#include "draw/palette.h"
#include "draw/text.h"
#include "media/assets.h"

// The toggle lies in the play area, so the same press is also routed there
// and counts as a click: the game's rule, not a slip.
void UpdateSoundToggle(Ui& ui, const FrameInput& in) {
    // leftPressed is set only in the frame the button goes down, so holding it flips the sound
    // once.
    if (in.leftPressed && CheckCollisionPointRec(in.mouse, ui.layout.soundButtonRect)) {
        ui.soundEnabled = !ui.soundEnabled;
    }
}

void UpdateBackgroundAnimation(BackgroundView& background, const Media& media, float dt) {
    const int i = background.equippedIndex;
    // The shop row also indexes the animation list, which is checked separately because its length
    // is not tied to the index here.
    if (!background.equippedAnimated || i < 0 ||
        i >= static_cast<int>(media.backgroundAnimations.size())) {
        return;
    }
    AdvanceAnimation(media.backgroundAnimations[static_cast<size_t>(i)], dt, background.frame,
                     background.frameTimer);
}

// i must be a valid row of shopItems; it is not checked. The row's animated flag is copied, so
// updating and drawing need no GameState.
void ShowBackground(BackgroundView& background, const GameState& state, int i) {
    background.equippedIndex = i;
    background.equippedAnimated = state.shopItems[static_cast<size_t>(i)].animated;
    background.frame = 0;
}

namespace {

// Draws the part dest x [x0, x1) y [y0, y1) of a picture fitted into dest.
void DrawPart(Texture t, Rectangle dest, float s, float x0, float y0, float x1, float y1) {
    // Cutting to dest lets callers pass edges far outside the picture.
    x0 = std::max(x0, dest.x);
    y0 = std::max(y0, dest.y);
    x1 = std::min(x1, dest.x + dest.width);
    y1 = std::min(y1, dest.y + dest.height);
    // Nothing is left when the hidden rectangle reaches past the picture on this side.
    if (x1 <= x0 || y1 <= y0) return;
    // Dividing by the scale turns screen distances into texture pixels: with dest.x 100 and s 2,
    // the screen span 300 to 500 reads texture x 100 to 200.
    const Rectangle src{(x0 - dest.x) / s, (y0 - dest.y) / s, (x1 - x0) / s, (y1 - y0) / s};
    DrawTexturePro(t, src, Rectangle{x0, y0, x1 - x0, y1 - y0}, Vector2{0, 0}, 0.0f,
                   palette::kWhite);
}

}  // namespace

void DrawBackground(const BackgroundView& background, const Media& media, const FrameInput& in,
                    const Rectangle* hidden) {
    const int i = background.equippedIndex;
    // Stays at id 0 when the index is outside the chosen list, and then nothing is drawn, just as
    // for a picture whose own id is 0.
    Texture picture{};
    if (background.equippedAnimated) {
        if (i >= 0 && i < static_cast<int>(media.backgroundAnimations.size())) {
            picture =
                CurrentFrame(media.backgroundAnimations[static_cast<size_t>(i)], background.frame);
        }
    } else if (i >= 0 && i < static_cast<int>(media.backgrounds.size())) {
        picture = media.backgrounds[static_cast<size_t>(i)];
    }
    if (picture.id == 0) return;
    const Fit fit = ContainInScreen(picture, in.screenWidth, in.screenHeight);
    const Rectangle& dest = fit.dest;
    const float s = fit.scale;
    DrawPictureWritten(picture, [&] {
        if (hidden == nullptr || hidden->width <= 0 || hidden->height <= 0) {
            DrawPicture(picture, dest, palette::kWhite);
            return;
        }
        // Above, below, left of and right of the hidden rectangle.
        const Rectangle& c = *hidden;
        // Stands for "to the picture's edge", since DrawPart cuts it back to dest.
        const float inf = 1e9f;
        // The four strips meet without overlapping. For a 1280 by 720 picture and a hidden
        // rectangle at 200, 100 sized 880 by 520, they are y 0 to 100, y 620 to 720, and between
        // those x 0 to 200 and x 1080 to 1280.
        DrawPart(picture, dest, s, -inf, -inf, inf, c.y);
        DrawPart(picture, dest, s, -inf, c.y + c.height, inf, inf);
        DrawPart(picture, dest, s, -inf, c.y, c.x, c.y + c.height);
        DrawPart(picture, dest, s, c.x + c.width, c.y, inf, c.y + c.height);
    });
}

// Draw text and pictures through the two lambdas where possible; anything drawn directly, such as
// the sound button and the badge, needs its own AddUnder call.
void DrawHud(const GameState& state, const Ui& ui, const MultiplierRun& multiplier,
             const SaveStatus& save, Media& media, const FrameInput& in, Underlay& underlay) {
    const float W = in.screenWidth;
    const Layout& l = ui.layout;
    // Text: from its position to the window's right edge, a line high.
    auto text = [&underlay, W](const std::string& s, Vector2 at, float size, float spacing,
                            Color color) {
        DrawTextAscii(s, at, size, spacing, color);
        // The text is not measured: at x 980 in a 1280 window the noted area is 300 wide, however
        // short the string.
        AddUnder(underlay, Rectangle{at.x, at.y, W - at.x, size});
    };
    auto picture = [&underlay](const Texture& t, Vector2 at) {
        DrawTextureEx(t, at, 0.0f, 0.15f, palette::kWhite);
        // The 0.15 must match the scale drawn above: a 400 by 200 texture covers 60 by 30.
        AddUnder(underlay, Rectangle{at.x, at.y, float(t.width) * 0.15f, float(t.height) * 0.15f});
    };
    picture(media.marketButton, l.marketPictureAt);
    picture(media.inventoryButton, l.inventoryPictureAt);

    const Rectangle& sound = l.soundButtonRect;
    DrawRectangleRec(sound, ui.soundEnabled ? palette::kDarkGreen : palette::kMaroon);
    AddUnder(underlay, sound);
    text(ui.soundEnabled ? "SES AÇIK" : "SES KAPALI", Vector2{sound.x + 12.0f, sound.y + 8.0f}, 18,
         1, palette::kWhite);

    text("KZ: " + FormatScore(state.score), Vector2{W - 300.0f, 50.0f}, 50, 3, palette::kYellow);
    if (save.failing) {
        text("Kayit yapilamadi!", Vector2{W - 300.0f, 108.0f}, 20, 2, palette::kRed);
    }

    // The exact countdown decides whether the block shows, while the text prints the whole seconds
    // kept in the game state.
    if (multiplier.countdown > 0.0) {
        // Without a bound badge function, or with a badge of id 0, only the picture is skipped;
        // both texts still appear.
        if (media.GetMultiplierBadge) {
            const Texture& badge = media.GetMultiplierBadge(state.activeMultiplier);
            if (badge.id != 0) {
                // Centred: in a 1280 window it spans x 590 to 690 and ends at y 120, above the
                // text at 130.
                const Rectangle at{(W - 100.0f) / 2.0f, 20.0f, 100.0f, 100.0f};
                DrawPicture(badge, at, palette::kWhite);
                AddUnder(underlay, at);
            }
        }
        text(TextFormat("%dx Aktif", state.activeMultiplier), Vector2{W / 2.0f - 70.0f, 130.0f}, 30,
             1, palette::kGold);
        text(TextFormat("Kalan: %ds", state.multiplierSecondsLeft),
             Vector2{W / 2.0f - 95.0f, 160.0f}, 26, 1, palette::kGold);
    }
}
