#include "ui/hud.h"

#include <algorithm>
#include <string>

#include "ui/colors.h"
#include "ui/text.h"

void UpdateSoundToggle(RuntimeState& rt, const FrameInput& in) {
    if (in.leftPressed && CheckCollisionPointRec(in.mouse, rt.layout.soundButtonRect)) {
        rt.soundEnabled = !rt.soundEnabled;
    }
}

void UpdateBackgroundAnimation(RuntimeState& rt, float dt) {
    const int i = rt.equippedBackgroundIndex;
    if (!rt.equippedBackgroundAnimated || i < 0 ||
        i >= static_cast<int>(rt.backgroundAnimations.size())) {
        return;
    }
    AdvanceAnimation(rt.backgroundAnimations[i].frameCount, dt, rt.backgroundFrame,
                     rt.backgroundFrameTimer);
}

void BindBadgeClosure(RuntimeState& rt) {
    rt.GetMultiplierBadge = [&rt](int factor) -> Texture& {
        auto found = rt.badgeCache.find(factor);
        if (found != rt.badgeCache.end()) return found->second;
        const std::string path = "images/" + std::to_string(factor) + "x.png";
        Texture t = LoadTexture(path.c_str());
        return rt.badgeCache.emplace(factor, t.id != 0 ? t : rt.fallbackBadgeTexture).first->second;
    };
}

namespace {

// Draws the part dest x [x0, x1) y [y0, y1) of a picture fitted into dest.
void DrawPart(Texture t, Rectangle dest, float s, float x0, float y0, float x1, float y1) {
    x0 = std::max(x0, dest.x);
    y0 = std::max(y0, dest.y);
    x1 = std::min(x1, dest.x + dest.width);
    y1 = std::min(y1, dest.y + dest.height);
    if (x1 <= x0 || y1 <= y0) return;
    const Rectangle src{(x0 - dest.x) / s, (y0 - dest.y) / s, (x1 - x0) / s, (y1 - y0) / s};
    DrawTexturePro(t, src, Rectangle{x0, y0, x1 - x0, y1 - y0}, Vector2{0, 0}, 0.0f, WHITE);
}

}  // namespace

void DrawBackground(const RuntimeState& rt, const FrameInput& in, const Rectangle* hidden) {
    const int i = rt.equippedBackgroundIndex;
    Texture picture{};
    if (rt.equippedBackgroundAnimated) {
        if (i >= 0 && i < static_cast<int>(rt.backgroundAnimations.size())) {
            const AnimatedResource& anim = rt.backgroundAnimations[i];
            if (!anim.frames.empty()) {
                const int f = std::clamp(rt.backgroundFrame, 0, int(anim.frames.size()) - 1);
                picture = anim.frames[f];
            }
        }
    } else if (i >= 0 && i < static_cast<int>(rt.backgroundTextures.size())) {
        picture = rt.backgroundTextures[i];
    }
    if (picture.id == 0) return;
    const float W = in.screenWidth, H = in.screenHeight;
    const float w = float(picture.width), h = float(picture.height);
    const float s = std::min(H / h, W / w);
    const Rectangle dest{(W - s * w) / 2.0f, (H - s * h) / 2.0f, s * w, s * h};
    if (hidden == nullptr || hidden->width <= 0 || hidden->height <= 0) {
        DrawTexturePro(picture, Rectangle{0, 0, w, h}, dest, Vector2{0, 0}, 0.0f, WHITE);
        return;
    }
    // Above, below, left of and right of the hidden rectangle.
    const Rectangle& c = *hidden;
    const float inf = 1e9f;
    DrawPart(picture, dest, s, -inf, -inf, inf, c.y);
    DrawPart(picture, dest, s, -inf, c.y + c.height, inf, inf);
    DrawPart(picture, dest, s, -inf, c.y, c.x, c.y + c.height);
    DrawPart(picture, dest, s, c.x + c.width, c.y, inf, c.y + c.height);
}

void DrawHud(const GameState& state, RuntimeState& rt, const FrameInput& in) {
    const float W = in.screenWidth, H = in.screenHeight;
    DrawTextureEx(rt.marketButtonTexture, Vector2{40, 20}, 0.0f, 0.15f, WHITE);
    DrawTextureEx(rt.inventoryButtonTexture, Vector2{280, 20}, 0.0f, 0.15f, WHITE);

    DrawRectangleRec(rt.layout.soundButtonRect,
                     rt.soundEnabled ? palette::kDarkGreen : palette::kMaroon);
    DrawTextAscii(rt.soundEnabled ? "SES AÇIK" : "SES KAPALI", Vector2{32.0f, H - 48.0f}, 18, 1,
                  palette::kWhite);

    DrawTextAscii("KZ: " + FormatScore(state.score), Vector2{W - 300.0f, 50.0f}, 50, 3,
                  palette::kYellow);

    if (rt.multiplierCountdown > 0.0f) {
        if (rt.GetMultiplierBadge) {
            const Texture& badge = rt.GetMultiplierBadge(state.activeMultiplier);
            if (badge.id != 0) {
                DrawTexturePro(badge, Rectangle{0, 0, float(badge.width), float(badge.height)},
                               Rectangle{(W - 100.0f) / 2.0f, 20.0f, 100.0f, 100.0f}, Vector2{0, 0},
                               0.0f, WHITE);
            }
        }
        DrawTextAscii(TextFormat("%dx Aktif", state.activeMultiplier),
                      Vector2{W / 2.0f - 70.0f, 130.0f}, 30, 1, palette::kGold);
        DrawTextAscii(TextFormat("Kalan: %ds", state.multiplierSecondsLeft),
                      Vector2{W / 2.0f - 95.0f, 160.0f}, 26, 1, palette::kGold);
    }
}
