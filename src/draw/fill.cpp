#include "draw/fill.h"

#include <algorithm>
#include <vector>

#include "rlgl.h"

namespace {

struct Known {
    Color asked;
    Color blended;
    bool found;  // false where no target could be made: blended as usual then
};
// A handful of colours in a game: the row fills of the inventory.
std::vector<Known> known;

bool Same(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

const Known& Find(Color c) {
    for (const Known& k : known) {
        if (Same(k.asked, c)) return k;
    }
    Known k{c, c, false};
    RenderTexture2D target = LoadRenderTexture(1, 1);
    if (target.id != 0) {
        BeginTextureMode(target);
        ClearBackground(BLACK);
        DrawRectangle(0, 0, 1, 1, c);
        EndTextureMode();
        Image pixel = LoadImageFromTexture(target.texture);
        if (pixel.data != nullptr) {
            k.blended = GetImageColor(pixel, 0, 0);
            k.found = true;
        }
        UnloadImage(pixel);
        UnloadRenderTexture(target);
    }
    known.push_back(k);
    return known.back();
}

}  // namespace

Color BlendedOverBlack(Color c) {
    return Find(c).blended;
}

void FillOverBlack(Rectangle r, Color c, Rectangle clip) {
    const Known& k = Find(c);
    if (!k.found) {
        DrawRectangleRec(r, c);
        return;
    }
    const int x0 = static_cast<int>(std::max(r.x, clip.x));
    const int y0 = static_cast<int>(std::max(r.y, clip.y));
    const int x1 = static_cast<int>(std::min(r.x + r.width, clip.x + clip.width));
    const int y1 = static_cast<int>(std::min(r.y + r.height, clip.y + clip.height));
    if (x1 <= x0 || y1 <= y0) return;
    BeginScissorMode(x0, y0, x1 - x0, y1 - y0);
    ClearBackground(k.blended);
    BeginScissorMode(static_cast<int>(clip.x), static_cast<int>(clip.y),
                     static_cast<int>(clip.width), static_cast<int>(clip.height));
}

bool HasNoAlpha(Texture t) {
    switch (t.format) {
        case PIXELFORMAT_UNCOMPRESSED_GRAYSCALE:
        case PIXELFORMAT_UNCOMPRESSED_R5G6B5:
        case PIXELFORMAT_UNCOMPRESSED_R8G8B8:
        case PIXELFORMAT_UNCOMPRESSED_R32G32B32:
        case PIXELFORMAT_UNCOMPRESSED_R16G16B16: return true;
        default: return false;
    }
}

void BeginWriting() {
    rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);  // before the mode, which applies them
    BeginBlendMode(BLEND_CUSTOM);
}

void EndWriting() {
    EndBlendMode();
}
