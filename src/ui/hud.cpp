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
        return rt.badgeCache.emplace(factor, t.id != 0 ? t : rt.fallbackBadgeTexture)
            .first->second;
    };
}

void DrawBackground(const RuntimeState& rt, const FrameInput& in) {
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
    DrawTexturePro(picture, Rectangle{0, 0, w, h},
                   Rectangle{(W - s * w) / 2.0f, (H - s * h) / 2.0f, s * w, s * h},
                   Vector2{0, 0}, 0.0f, WHITE);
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
                               Rectangle{(W - 100.0f) / 2.0f, 20.0f, 100.0f, 100.0f},
                               Vector2{0, 0}, 0.0f, WHITE);
            }
        }
        DrawTextAscii(TextFormat("%dx Aktif", state.activeMultiplier),
                      Vector2{W / 2.0f - 70.0f, 130.0f}, 30, 1, palette::kGold);
        DrawTextAscii(TextFormat("Kalan: %ds", state.multiplierSecondsLeft),
                      Vector2{W / 2.0f - 95.0f, 160.0f}, 26, 1, palette::kGold);
    }
}
