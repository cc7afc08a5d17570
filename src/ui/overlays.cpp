#include "ui/overlays.h"

#include <algorithm>

#include "draw/fit.h"
#include "draw/palette.h"
#include "rules/click.h"

void DrawJumpscare(const JumpscareRun& run, const Media& media, const FrameInput& in) {
    if (!run.active) return;
    const float W = in.screenWidth, H = in.screenHeight;
    DrawRectangle(0, 0, static_cast<int>(W), static_cast<int>(H), Fade(palette::kBlack, 0.75f));

    const int i = run.index;
    if (i < 0 || i >= static_cast<int>(media.jumpscareTextures.size())) return;
    Texture picture = media.jumpscareTextures[static_cast<size_t>(i)];
    if (i < static_cast<int>(media.jumpscareAnimations.size())) {
        const Texture frame =
            CurrentFrame(media.jumpscareAnimations[static_cast<size_t>(i)], run.frame);
        if (frame.id != 0) picture = frame;
    }
    if (picture.id == 0) return;
    const float width = std::min(W - 100.0f, 800.0f);
    DrawPicture(picture, AtWidthCentred(picture, width, W, H).dest, palette::kWhite);
}

void DrawClickEffect(const GameState& state, const ClickEffectRun& effect,
                     const std::vector<Texture>& effectPictures) {
    const Texture* picture = ActiveEffectPicture(state, effectPictures);
    if (effect.timer <= 0.0f || picture == nullptr) return;
    const Vector2 p = effect.position;
    DrawPicture(*picture, Rectangle{p.x - 20.0f, p.y - 20.0f, 40.0f, 40.0f}, palette::kWhite);
}
