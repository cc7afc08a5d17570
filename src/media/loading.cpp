#include "media/loading.h"

#include <algorithm>

namespace {

std::string assetFolder = "images";

}  // namespace

void UseAssetFolder(const std::string& folder) {
    assetFolder = folder;
}

std::string AssetFolder() {
    return assetFolder;
}

std::string AssetPath(const std::string& fileName) {
    return assetFolder + "/" + fileName;
}

bool HoldsPicture(const ShopItem& item) {
    return item.type != "music";
}

void LoadPicture(const std::string& fileName, bool animated, Texture& texture,
                 AnimatedResource& animation) {
    const std::string path = AssetPath(fileName);
    animation.frames.clear();
    if (!animated) {
        texture = LoadTexture(path.c_str());
        return;
    }
    texture = Texture{};
    int n = 0;
    Image all = LoadImageAnim(path.c_str(), &n);
    if (n > 0 && all.data != nullptr) {
        const int frameSize = GetPixelDataSize(all.width, all.height, all.format);
        animation.frames.reserve(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j) {
            Image view = all;
            view.data = static_cast<unsigned char*>(all.data) + static_cast<size_t>(j) * frameSize;
            view.mipmaps = 1;
            animation.frames.push_back(LoadTextureFromImage(view));
        }
    }
    UnloadImage(all);
}

void PreloadBackgrounds(const std::vector<ShopItem>& items, std::vector<Texture>& textures,
                        std::vector<AnimatedResource>& animations,
                        const std::function<void(float)>& onProgress) {
    const size_t n = items.size();
    textures.assign(n, Texture{});
    animations.assign(n, AnimatedResource{});
    for (size_t i = 0; i < n; ++i) {
        if (HoldsPicture(items[i])) {
            LoadPicture(items[i].fileName, items[i].animated, textures[i], animations[i]);
        }
        if (onProgress) onProgress(static_cast<float>(i + 1) / static_cast<float>(n));
    }
}

void PreloadJumpscareResources(const std::vector<JumpscareResource>& resources,
                               std::vector<Texture>& textures,
                               std::vector<AnimatedResource>& animations) {
    textures.assign(resources.size(), Texture{});
    animations.assign(resources.size(), AnimatedResource{});
    for (size_t i = 0; i < resources.size(); ++i) {
        LoadPicture(resources[i].fileName, resources[i].animated, textures[i], animations[i]);
    }
}

void AdvanceAnimation(const AnimatedResource& animation, float dt, int& frame, float& timer) {
    const int frameCount = static_cast<int>(animation.frames.size());
    if (frameCount < 1) return;
    timer += dt;
    if (timer >= 0.1f) {
        timer = 0.0f;
        frame += 1;
        if (frame >= frameCount) frame = 0;
    }
}

void UnloadTextureIfLoaded(const Texture& texture) {
    if (texture.id != 0) UnloadTexture(texture);
}

void UnloadAnimation(const AnimatedResource& animation) {
    for (const Texture& t : animation.frames) UnloadTextureIfLoaded(t);
}

Texture CurrentFrame(const AnimatedResource& animation, int frame) {
    if (animation.frames.empty()) return Texture{};
    const int last = static_cast<int>(animation.frames.size()) - 1;
    return animation.frames[static_cast<size_t>(std::clamp(frame, 0, last))];
}
