/*
 * Scales a picture by one factor on both axes and centres it by halving the leftover space on each
 * side; that leftover is negative where the picture overflows.
 */
#include "draw/fit.h"

#include <algorithm>

Fit CoverScreen(Texture picture, float W, float H) {
    const float w = float(picture.width), h = float(picture.height);
    // The larger ratio leaves no gap: 1000x500 on 1280x720 gives max(1.44, 1.28), so the picture
    // becomes 1440x720 at x = -80.
    const float s = static_cast<float>(std::max(double(H) / double(h), double(W) / double(w)));
    return Fit{Rectangle{(W - w * s) * 0.5f, (H - h * s) * 0.5f, w * s, h * s}, s};
}

Fit ContainInScreen(Texture picture, float W, float H) {
    const float w = float(picture.width), h = float(picture.height);
    const float s = std::min(H / h, W / w);
    return Fit{Rectangle{(W - s * w) / 2.0f, (H - s * h) / 2.0f, s * w, s * h}, s};
}

Fit AtWidthCentred(Texture picture, float width, float W, float H) {
    const float h = float(picture.height) / float(picture.width) * width;
    return Fit{Rectangle{(W - width) * 0.5f, (H - h) * 0.5f, width, h}, width / float(picture.width)};
}

void DrawPicture(Texture picture, Rectangle dest, Color tint) {
    DrawTexturePro(picture, Rectangle{0, 0, float(picture.width), float(picture.height)}, dest,
                   Vector2{0, 0}, 0.0f, tint);
}
