/*
 * Decodes pictures ahead in one background task and turns decoded pictures into textures on the
 * caller's thread. StartPrefetch gives the whole list to the task; the first TakePicture waits for
 * all of it, keeps the results in prefetch.ready and hands them out by name and kind, decoding
 * directly what is not there. PreloadJumpscareResources goes that way, while LoadPicture and
 * PreloadBackgrounds decode on the spot.
 */
#include "media/loading.h"

#include <algorithm>

#include "platform/platform.h"

namespace {

std::string assetFolder = "images";

}  // namespace

// Set the folder before StartPrefetch, because the background task reads it without a lock.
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

DecodedPicture DecodePicture(const std::string& fileName, bool animated) {
    DecodedPicture picture;
    picture.fileName = fileName;
    picture.animated = animated;
    const std::string path = AssetPath(fileName);
    if (animated) {
        picture.image = LoadImageAnim(path.c_str(), &picture.frames);
    } else {
        picture.image = LoadImage(path.c_str());
        picture.frames = 1;
    }
    // Undoes the 1 set above for a still picture that failed, so no pixels means no frames.
    if (picture.image.data == nullptr) picture.frames = 0;
    return picture;
}

void UploadPicture(DecodedPicture& picture, Texture& texture, AnimatedResource& animation) {
    texture = Texture{};
    animation.frames.clear();
    // Shares its pixels with picture.image; they are freed once through this copy, and
    // picture.image is then emptied.
    const Image all = picture.image;
    if (all.data != nullptr && picture.frames > 0) {
        if (!picture.animated) {
            texture = LoadTextureFromImage(all);
        } else {
            const int frameSize = GetPixelDataSize(all.width, all.height, all.format);
            animation.frames.reserve(static_cast<size_t>(picture.frames));
            for (int j = 0; j < picture.frames; ++j) {
                Image view = all;
                // Frames lie one after another: with 20000 bytes a frame, frame 2 starts at byte
                // 40000. The view only borrows them.
                view.data = static_cast<unsigned char*>(all.data) +
                            static_cast<size_t>(j) * static_cast<size_t>(frameSize);
                view.mipmaps = 1;
                animation.frames.push_back(LoadTextureFromImage(view));
            }
        }
    }
    UnloadImage(all);
    picture.image = Image{};
    picture.frames = 0;
}

void LoadPicture(const std::string& fileName, bool animated, Texture& texture,
                 AnimatedResource& animation) {
    DecodedPicture picture = DecodePicture(fileName, animated);
    UploadPicture(picture, texture, animation);
}

void StartPrefetch(PicturePrefetch& prefetch, std::vector<DecodedPicture> wanted) {
    // Waits for an earlier task and frees its pictures, so results of two lists do not mix.
    DiscardPrefetch(prefetch);
    if (!platform::CanRunWorkers()) return;  // each picture is then decoded when taken
    // The task owns its list and shares nothing while it runs; the future is the one handover.
    prefetch.pending = std::async(std::launch::async, [wanted = std::move(wanted)]() mutable {
        for (DecodedPicture& p : wanted) p = DecodePicture(p.fileName, p.animated);
        // The list is a captured member, not a local variable, so without std::move it would be
        // copied.
        return std::move(wanted);
    });
}

namespace {

void CollectPrefetch(PicturePrefetch& prefetch) {
    // Not valid when no task was started or its result was already collected; get() may be called
    // only once.
    if (!prefetch.pending.valid()) return;
    std::vector<DecodedPicture> done = prefetch.pending.get();
    for (DecodedPicture& p : done) prefetch.ready.push_back(std::move(p));
}

}  // namespace

DecodedPicture TakePicture(PicturePrefetch& prefetch, const std::string& fileName,
                           bool animated) {
    CollectPrefetch(prefetch);
    for (auto it = prefetch.ready.begin(); it != prefetch.ready.end(); ++it) {
        if (it->fileName == fileName && it->animated == animated) {
            DecodedPicture p = std::move(*it);
            // The caller now owns the pixels. Erasing frees only the entry, as an Image has no
            // destructor, and keeps DiscardPrefetch from unloading them.
            prefetch.ready.erase(it);
            return p;
        }
    }
    return DecodePicture(fileName, animated);
}

void DiscardPrefetch(PicturePrefetch& prefetch) {
    // Collecting first brings in a task still running, so its pictures are freed too; this waits
    // for the whole list.
    CollectPrefetch(prefetch);
    for (DecodedPicture& p : prefetch.ready) UnloadImage(p.image);
    prefetch.ready.clear();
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
        // Rows without a picture count too, so the last call reports 1.
        if (onProgress) onProgress(static_cast<float>(i + 1) / static_cast<float>(n));
    }
}

void PreloadJumpscareResources(const std::vector<JumpscareResource>& resources,
                               std::vector<Texture>& textures,
                               std::vector<AnimatedResource>& animations,
                               PicturePrefetch& prefetch) {
    textures.assign(resources.size(), Texture{});
    animations.assign(resources.size(), AnimatedResource{});
    for (size_t i = 0; i < resources.size(); ++i) {
        DecodedPicture p = TakePicture(prefetch, resources[i].fileName, resources[i].animated);
        UploadPicture(p, textures[i], animations[i]);
    }
}

void AdvanceAnimation(const AnimatedResource& animation, float dt, int& frame, float& timer) {
    const int frameCount = static_cast<int>(animation.frames.size());
    if (frameCount < 1) return;
    timer += dt;
    // At 0.03 a call, the fourth reaches 0.12 and moves one frame on; the timer restarts from
    // zero.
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
    // UploadPicture makes a separate texture for each frame here, so no id is released twice.
    for (const Texture& t : animation.frames) UnloadTextureIfLoaded(t);
}

Texture CurrentFrame(const AnimatedResource& animation, int frame) {
    if (animation.frames.empty()) return Texture{};
    // At least 0 here, as the empty case has returned; a counter past the end shows the last
    // frame.
    const int last = static_cast<int>(animation.frames.size()) - 1;
    return animation.frames[static_cast<size_t>(std::clamp(frame, 0, last))];
}
