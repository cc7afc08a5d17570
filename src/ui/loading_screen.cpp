#include "ui/loading_screen.h"

#include <algorithm>
#include <cmath>

#include "build_settings.h"
#include "draw/fill.h"
#include "draw/fit.h"
#include "draw/palette.h"
#include "draw/text.h"
#include "media/assets.h"
#include "rlgl.h"

namespace {

// The backdrop drawn straight onto the current target.
void DrawBackdrop(Texture picture, float width, float height) {
    if (picture.id == 0) return;
    DrawPicture(picture, CoverScreen(picture, width, height).dest, Fade(palette::kWhite, 0.9f));
    DrawRectangle(0, 0, static_cast<int>(width), static_cast<int>(height),
                  Fade(palette::kBlack, 0.55f));
}

}  // namespace

int LoadingPercent(float progress) {
    return static_cast<int>(std::lround(static_cast<double>(progress) * 100.0));
}

bool BackdropIsCurrent(const LoadingBackdrop& b) {
    return b.copy.id != 0 && b.width == GetScreenWidth() && b.height == GetScreenHeight();
}

void DrawBackdropOnce(LoadingBackdrop& b, Texture picture) {
    if (BackdropIsCurrent(b)) {
        // As it is, without blending, each pixel onto its own pixel.
        BeginWriting();
        if (b.copy.width == b.width && b.copy.height == b.height) {
            DrawTexture(b.copy, 0, 0, palette::kWhite);
        } else {  // kept at the screen's finer density: drawn back over the same pixels
            DrawTexturePro(b.copy, Rectangle{0, 0, float(b.copy.width), float(b.copy.height)},
                           Rectangle{0, 0, float(b.width), float(b.height)}, Vector2{0, 0}, 0,
                           palette::kWhite);
        }
        EndWriting();
        return;
    }
    if (picture.id == 0) return;
    const int w = GetScreenWidth(), h = GetScreenHeight();
    DrawBackdrop(picture, float(w), float(h));
    // Keep what the screen now shows, for the frames after this one.
    UnloadBackdrop(b);
    rlDrawRenderBatchActive();
    // The screen's own pixels: one per window pixel, or more where the window
    // is drawn at a finer density (a browser on a dense display).
    Image shown = LoadImageFromScreen();
    if (shown.width >= w && shown.height >= h) {
        b.copy = LoadTextureFromImage(shown);
        SetTextureFilter(b.copy, TEXTURE_FILTER_POINT);
        b.width = w;
        b.height = h;
    }
    UnloadImage(shown);
}

void UnloadBackdrop(LoadingBackdrop& b) {
    if (b.copy.id != 0) UnloadTexture(b.copy);
    b = LoadingBackdrop{};
}

void DrawLoadingScreen(LoadingBackdrop& backdrop, Texture picture, const std::string& label,
                       float progress) {
    PollInputEvents();
    BeginDrawing();
    // The kept backdrop covers every pixel of the screen, so clearing it
    // first would only be overwritten; a software renderer pays for both.
    if (!BackdropIsCurrent(backdrop)) ClearBackground(palette::kBlack);
    const float W = static_cast<float>(GetScreenWidth());
    const float H = static_cast<float>(GetScreenHeight());
    DrawBackdropOnce(backdrop, picture);
    DrawTextAscii("By: Dravomi", Vector2{10, 10}, 20, 1, palette::kOffWhite);
    DrawTextAscii(MAKER_WEB_ADDRESS, Vector2{10, 36}, 16, 1, palette::kOffWhite);

    const float bw = W * 0.6f, bh = 22.0f;
    const float bx = (W - bw) * 0.5f, by = H * 0.75f;
    const Font font = GetFontDefault();
    DrawTextEx(font, label.c_str(), Vector2{bx, by - 30.0f}, 20, 1, palette::kWhite);
    DrawRectangleRec(Rectangle{bx - 2.0f, by - 2.0f, bw + 4.0f, bh + 4.0f},
                     Fade(palette::kGrey, 0.4f));
    DrawRectangleRec(Rectangle{bx, by, bw, bh}, Fade(palette::kDarkGrey, 0.6f));
    const float p = std::clamp(progress, 0.0f, 1.0f);
    DrawRectangleRec(Rectangle{bx, by, p * bw, bh}, palette::kGreen);

    const int n = LoadingPercent(progress);
    const char* text = TextFormat("%d%% Yuklendi", n);
    const float m = MeasureTextEx(font, text, 18, 1).x;
    DrawTextEx(font, text, Vector2{bx + (bw - m) * 0.5f, by - 60.0f}, 18, 1, palette::kWhite);
    EndDrawing();
}

void DrawLoadingScreen(Texture picture, const std::string& label, float progress) {
    LoadingBackdrop backdrop;
    DrawLoadingScreen(backdrop, picture, label, progress);
    UnloadBackdrop(backdrop);
}

void ShowLoadingProgress(LoadingScreen& screen, float progress) {
    if (!BackdropIsCurrent(screen.backdrop) && screen.picture.id == 0 &&
        !screen.picturePath.empty()) {
        screen.picture = LoadAssetTexture(screen.picturePath);
    }
    DrawLoadingScreen(screen.backdrop, screen.picture, screen.label, progress);
    if (BackdropIsCurrent(screen.backdrop) && screen.picture.id != 0) {
        UnloadTexture(screen.picture);
        screen.picture = Texture{};
    }
}

void CloseLoadingScreen(LoadingScreen& screen) {
    UnloadBackdrop(screen.backdrop);
    if (screen.picture.id != 0) UnloadTexture(screen.picture);
    screen.picture = Texture{};
}
