/*
 * Draws the intro picture for a set time, and single frames of a loading screen with a label, a
 * bar and a percentage. ShowIntro runs its own frame loop, while DrawLoadingScreen draws one frame
 * per call and leaves the repeating to its caller. Both scale the picture through DrawCover and
 * take texture id 0 to mean there is none.
 */
#include "media/intro.h"

#include <algorithm>
#include <cmath>

#include "build_settings.h"
#include "ui/colors.h"
#include "ui/text.h"

namespace {

// Fills the screen keeping proportions; whatever overflows is cut off.
void DrawCover(Texture texture, float W, float H, Color tint) {
    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    // The larger ratio wins. A 1920 x 1080 picture on a 1280 x 1024 screen takes 1024/1080, about
    // 0.948, is drawn about 1820 wide and starts near x = -270.
    const float s = static_cast<float>(std::max(double(H) / double(h), double(W) / double(w)));
    DrawTextureEx(texture, Vector2{(W - w * s) * 0.5f, (H - h * s) * 0.5f}, 0.0f, s, tint);
}

}  // namespace

int LoadingPercent(float progress) {
    // For example 0.125 gives 12.5 and so 13.
    return static_cast<int>(std::lround(static_cast<double>(progress) * 100.0));
}

void ShowIntro(Texture texture, float seconds) {
    // Fixed on entry, so slow frames do not lengthen the intro; with zero seconds nothing is
    // drawn.
    const double end = GetTime() + static_cast<double>(seconds);
    while (!WindowShouldClose() && end > GetTime()) {
        BeginDrawing();
        ClearBackground(palette::kBlack);
        if (texture.id == 0) {
            DrawText("Intro resmi yuklenemedi!", 100, 100, 20, palette::kRed);
        } else {
            DrawCover(texture, float(GetScreenWidth()), float(GetScreenHeight()), palette::kWhite);
        }
        EndDrawing();
    }
}

void DrawLoadingScreen(Texture texture, const std::string& label, float progress) {
    PollInputEvents();
    BeginDrawing();
    ClearBackground(palette::kBlack);
    const float W = static_cast<float>(GetScreenWidth());
    const float H = static_cast<float>(GetScreenHeight());
    if (texture.id != 0) {
        DrawCover(texture, W, H, Fade(palette::kWhite, 0.9f));
        DrawRectangle(0, 0, static_cast<int>(W), static_cast<int>(H), Fade(palette::kBlack, 0.55f));
    }
    DrawTextAscii("By: Dravomi", Vector2{10, 10}, 20, 1, palette::kOffWhite);
    DrawTextAscii(MAKER_WEB_ADDRESS, Vector2{10, 36}, 16, 1, palette::kOffWhite);

    const float bw = W * 0.6f, bh = 22.0f;
    const float bx = (W - bw) * 0.5f, by = H * 0.75f;
    const Font font = GetFontDefault();
    DrawTextEx(font, label.c_str(), Vector2{bx, by - 30.0f}, 20, 1, palette::kWhite);
    DrawRectangleRec(Rectangle{bx - 2.0f, by - 2.0f, bw + 4.0f, bh + 4.0f},
                     Fade(palette::kGrey, 0.4f));
    DrawRectangleRec(Rectangle{bx, by, bw, bh}, Fade(palette::kDarkGrey, 0.6f));
    // Keeps the green bar inside its frame for values outside 0 to 1.
    const float p = std::clamp(progress, 0.0f, 1.0f);
    DrawRectangleRec(Rectangle{bx, by, p * bw, bh}, palette::kGreen);

    const int n = LoadingPercent(progress);
    const char* text = TextFormat("%d%% Yuklendi", n);
    const float m = MeasureTextEx(font, text, 18, 1).x;
    DrawTextEx(font, text, Vector2{bx + (bw - m) * 0.5f, by - 60.0f}, 18, 1, palette::kWhite);
    EndDrawing();
}
