/*
 * Turns the picture and sound files of an asset folder into raylib textures and sounds, and
 * releases them again. The list from StartupPictures goes to StartPrefetch, which has the pictures
 * decoded ahead by a thread or by the page's worker. LoadPicture then takes one decoding through
 * TakePicture, which decodes on the spot when nothing is ready, and hands it to UploadPicture,
 * which makes textures and frees the pixels. PicturePrefetch is the state these steps share: a
 * picture is found in it by name and kind, and each entry can be taken once. LoadFixedMedia has to
 * run before MultiplierBadge and LoadJumpscareSounds, which use the fallback badge and the file
 * list it sets.
 */
#include "media/assets.h"

#include <algorithm>
#include <cstring>

#include "platform/page.h"
#include "platform/platform.h"

namespace {

// While the backgrounds load, freed memory beyond this goes back to the
// system. Decoding an animation takes a large buffer for a moment; the hole
// it leaves between the textures made after it is mostly never filled again,
// yet stays resident. Giving memory back costs page faults when it is used
// again, so about two such buffers' worth is kept.
constexpr size_t kFreedMemoryKept = size_t{32} << 20;

}  // namespace

std::string AssetPath(const std::string& folder, const std::string& fileName) {
    return folder + "/" + fileName;
}

bool IsAssetFile(const std::string& path) {
    return platform::IsRegularFile(path);
}

Texture LoadAssetTexture(const std::string& path) {
    // The empty texture has id 0, the value MultiplierBadge and UnloadTextureIfLoaded test for.
    return IsAssetFile(path) ? LoadTexture(path.c_str()) : Texture{};
}

Sound LoadAssetSound(const std::string& path) {
    return IsAssetFile(path) ? LoadSound(path.c_str()) : Sound{};
}

bool HoldsPicture(const ShopItem& item) {
    return item.kind != ShopKind::Song;
}

DecodedPicture DecodePicture(const std::string& folder, const std::string& fileName, bool animated) {
    DecodedPicture picture;
    picture.fileName = fileName;
    picture.animated = animated;
    const std::string path = AssetPath(folder, fileName);
    if (!IsAssetFile(path)) return picture;  // missing, or not a file that can be read
    if (animated) {
        picture.image = LoadImageAnim(path.c_str(), &picture.frames);
    } else {
        picture.image = LoadImage(path.c_str());
        picture.frames = 1;
    }
    // The still branch sets one frame before it is known whether the decoding worked; a failed
    // picture must count none.
    if (picture.image.data == nullptr) picture.frames = 0;
    return picture;
}

// Both outputs are emptied first, so a picture that failed to decode leaves an empty texture and
// no frames. The decoded image is used up: a second call with the same picture would find no
// pixels.
void UploadPicture(DecodedPicture& picture, Texture& texture, AnimatedResource& animation) {
    texture = Texture{};
    animation.frames.clear();
    const Image all = picture.image;
    if (all.data != nullptr && picture.frames > 0) {
        if (!picture.animated) {
            platform::YieldToPage();
            texture = LoadTextureFromImage(all);
        } else {
            // Bytes of one frame, the step from each frame to the next in the single buffer. At
            // 100 x 50 with 4 bytes a pixel it is 20,000, so frame 3 starts at byte 60,000.
            const size_t frameSize =
                static_cast<size_t>(GetPixelDataSize(all.width, all.height, all.format));
            const unsigned char* pixels = static_cast<const unsigned char*>(all.data);
            animation.frames.reserve(static_cast<size_t>(picture.frames));
            for (size_t j = 0; j < static_cast<size_t>(picture.frames); ++j) {
                // A frame the animation showed before (a loop played twice
                // over) shares that frame's texture.
                const unsigned char* frame = pixels + j * frameSize;
                // Looks for the first earlier frame with equal bytes; same == j means there is
                // none. For frames A B A B, j = 2 finds 0 and j = 3 finds 1, so two textures serve
                // four entries.
                size_t same = 0;
                while (same < j && std::memcmp(pixels + same * frameSize, frame, frameSize) != 0) {
                    ++same;
                }
                if (same < j) {
                    // This copies the handle, not the texture: both entries carry one id, which
                    // UnloadAnimation must release only once.
                    animation.frames.push_back(animation.frames[same]);
                    continue;
                }
                platform::YieldToPage();  // an animation's frames are many uploads
                // The view borrows its pixels from the big buffer and must not be unloaded itself;
                // the whole buffer is freed once, after the loop.
                Image view = all;
                view.data = const_cast<unsigned char*>(frame);
                view.mipmaps = 1;
                animation.frames.push_back(LoadTextureFromImage(view));
            }
        }
    }
    UnloadImage(all);
    // Cleared so that no later holder of this picture frees the same pixels again.
    picture.image = Image{};
    picture.frames = 0;
}

void StartPrefetch(PicturePrefetch& prefetch, const std::string& folder, std::vector<DecodedPicture> wanted) {
    DiscardPrefetch(prefetch);
    // Set after the discard, which puts the folder back to its default.
    prefetch.folder = folder;
    if (!platform::CanRunWorkers()) {
        std::vector<std::string> paths;
        std::vector<bool> animated;
        for (const DecodedPicture& w : wanted) {
            paths.push_back(AssetPath(folder, w.fileName));
            animated.push_back(w.animated);
        }
        // Otherwise each picture is decoded when taken.
        prefetch.byPageWorker = platform::StartPictureWorker(paths, animated);
        // When the worker did not start, wanted stays empty, so TakePicture finds no match and
        // decodes by itself.
        if (prefetch.byPageWorker) prefetch.wanted = std::move(wanted);
        return;
    }
    // Index i means the same picture in wanted, promises and decoded. The futures are collected
    // here, before the promises move into the worker's closure.
    std::vector<std::promise<DecodedPicture>> promises(wanted.size());
    for (std::promise<DecodedPicture>& p : promises) prefetch.decoded.push_back(p.get_future());
    // A copy, because the closure below moves the original away.
    prefetch.wanted = wanted;
    prefetch.stop = std::make_shared<std::atomic<bool>>(false);
    prefetch.worker = std::async(std::launch::async, [folder, wanted = std::move(wanted),
                                                      promises = std::move(promises),
                                                      stop = prefetch.stop]() mutable {
        for (size_t i = 0; i < wanted.size(); ++i) {
            // Handed back undecoded (no file name), for the main thread to
            // decode when it takes them: all once stopped, and missing files,
            // so that a refused start-up logs nothing about them.
            const DecodedPicture& w = wanted[i];
            const bool skip = *stop || !FileExists(AssetPath(folder, w.fileName).c_str());
            // A skipped picture still gets a value: TakePicture and DiscardPrefetch call get() on
            // its future, which would throw if the promise were dropped unfulfilled.
            promises[i].set_value(skip ? DecodedPicture{} : DecodePicture(folder, w.fileName, w.animated));
        }
    });
}

void LoadPicture(PicturePrefetch& prefetch, const std::string& fileName, bool animated,
                 Texture& texture, AnimatedResource& animation) {
    DecodedPicture picture = TakePicture(prefetch, fileName, animated);
    // Checked before the upload, which clears the image. The file test separates a picture that is
    // there but unreadable from a missing one, and only the first such path is kept.
    if (picture.image.data == nullptr && prefetch.undecodable.empty() &&
        IsAssetFile(AssetPath(prefetch.folder, fileName))) {
        prefetch.undecodable = AssetPath(prefetch.folder, fileName);
    }
    UploadPicture(picture, texture, animation);
}

namespace {

// Whether two decodings of a picture are the same, byte for byte.
bool SamePixels(const DecodedPicture& a, const DecodedPicture& b) {
    const Image& x = a.image;
    const Image& y = b.image;
    // Two failed decodings count as the same; one failure against one success does not.
    if (x.data == nullptr || y.data == nullptr) return x.data == y.data;
    if (a.frames != b.frames || x.width != y.width || x.height != y.height ||
        x.format != y.format) {
        return false;
    }
    // One size serves both buffers only because dimensions, format and frame count were found
    // equal above.
    const size_t size = static_cast<size_t>(GetPixelDataSize(x.width, x.height, x.format)) *
                        static_cast<size_t>(a.frames);
    return std::memcmp(x.data, y.data, size) == 0;
}

// The i-th wanted picture from the system's worker; false when it could not
// decode it (the caller then does).
bool TakeFromPageWorker(PicturePrefetch& prefetch, size_t i, DecodedPicture& picture) {
    DecodedPicture& w = prefetch.wanted[i];
    platform::WorkerPicture d;
    const bool decoded = platform::TakeWorkerPicture(i, d);
    picture.fileName = w.fileName;
    picture.animated = w.animated;
    // Cleared before the result is looked at, so a picture the worker failed on is not asked of it
    // again.
    w.fileName.clear();  // spent
    if (!decoded) return false;
    picture.image = Image{d.pixels, d.width, d.height, 1, d.format};
    picture.frames = d.frames;
    if (platform::ComparingWorkerPictures()) {
        // This second decoding serves only the comparison and is freed below; the worker's pixels
        // are the ones returned.
        DecodedPicture own = DecodePicture(prefetch.folder, picture.fileName, picture.animated);
        platform::ReportWorkerPicture(AssetPath(prefetch.folder, picture.fileName), picture.frames,
                                         SamePixels(picture, own));
        UnloadImage(own.image);
    }
    return true;
}

}  // namespace

// The first untaken entry with this name and kind wins, so a file listed twice has a decoding for
// each of two calls. Leaving the loop by break or at its end leads to decoding on the calling
// thread.
DecodedPicture TakePicture(PicturePrefetch& prefetch, const std::string& fileName, bool animated) {
    for (size_t i = 0; i < prefetch.wanted.size(); ++i) {
        const DecodedPicture& w = prefetch.wanted[i];
        if (prefetch.byPageWorker) {
            if (w.fileName != fileName || w.animated != animated) continue;
            DecodedPicture p;
            if (TakeFromPageWorker(prefetch, i, p)) return p;
            break;
        }
        if (w.fileName == fileName && w.animated == animated && prefetch.decoded[i].valid()) {
            // Blocks until the worker has reached this picture. Afterwards the future is no longer
            // valid, which marks the entry as spent.
            DecodedPicture p = prefetch.decoded[i].get();
            if (p.fileName.empty()) break;  // the worker had stopped before it
            return p;
        }
    }
    return DecodePicture(prefetch.folder, fileName, animated);
}

// Sets a flag and returns without waiting. The pointer is null unless StartPrefetch launched a
// thread.
void StopPrefetch(PicturePrefetch& prefetch) {
    // Only the game's own thread stops: the browser's worker decodes on, so
    // that the page's thread, which draws the loading screen, never does.
    if (prefetch.stop) *prefetch.stop = true;
}

// The stop comes first to keep the wait short: the worker finishes the picture it is on and hands
// back the rest undecoded. Taking each remaining future then both waits for it and frees its
// pixels.
void DiscardPrefetch(PicturePrefetch& prefetch) {
    StopPrefetch(prefetch);
    if (prefetch.byPageWorker) platform::StopPictureWorker();
    for (std::future<DecodedPicture>& f : prefetch.decoded) {
        if (f.valid()) UnloadImage(f.get().image);
    }
    if (prefetch.worker.valid()) prefetch.worker.get();
    // Carried over the reset, so the note of a bad picture outlives the prefetch.
    std::string undecodable = std::move(prefetch.undecodable);
    prefetch = PicturePrefetch{};
    prefetch.undecodable = std::move(undecodable);
}

void PreloadBackgrounds(const std::vector<ShopItem>& items, std::vector<Texture>& textures,
                        std::vector<AnimatedResource>& animations,
                        const std::function<void(float)>& onProgress, PicturePrefetch& prefetch) {
    const size_t n = items.size();
    // Sized to the rows at once, so that index i is the same row in all three vectors, with empty
    // entries for songs and failed pictures.
    textures.assign(n, Texture{});
    animations.assign(n, AnimatedResource{});
    for (size_t i = 0; i < n; ++i) {
        if (HoldsPicture(items[i])) {
            LoadPicture(prefetch, items[i].fileName, items[i].animated, textures[i], animations[i]);
            platform::ReleaseFreedMemoryOver(kFreedMemoryKept);
        }
        // Song rows count too: four rows report 0.25, 0.5, 0.75 and 1. With no rows the loop never
        // runs, so nothing is divided by zero.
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
        LoadPicture(prefetch, resources[i].fileName, resources[i].animated, textures[i],
                    animations[i]);
    }
}

// With dt = 0.04 the timer reads 0.04, 0.08, then 0.12, which moves one picture on and restarts
// from 0. A dt of 0.25 also moves just one. Without frames, counter and timer stay as they are.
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

// For ids 5 6 5 6 only the first two entries are released. The entries keep their old ids, so the
// caller has to drop the array afterwards, as ReleaseMedia does.
void UnloadAnimation(const AnimatedResource& animation) {
    const std::vector<Texture>& frames = animation.frames;
    for (size_t i = 0; i < frames.size(); ++i) {
        bool shared = false;  // with an earlier frame, which released it
        for (size_t k = 0; k < i && !shared; ++k) shared = frames[k].id == frames[i].id;
        if (!shared) UnloadTextureIfLoaded(frames[i]);
    }
}

Texture CurrentFrame(const AnimatedResource& animation, int frame) {
    if (animation.frames.empty()) return Texture{};
    const int last = static_cast<int>(animation.frames.size()) - 1;
    // With three frames, a counter of 7 gives frame 2 and -1 gives frame 0.
    return animation.frames[static_cast<size_t>(std::clamp(frame, 0, last))];
}

namespace {

// The pictures loaded by name before the backgrounds.
constexpr const char* kMarketPicture = "market.png";
constexpr const char* kInventoryPicture = "envanter.png";
constexpr const char* kBadgePicture = "2x.png";  // the badge of a factor without its own

Texture TakeTexture(Media& media, const std::string& fileName) {
    Texture texture{};
    AnimatedResource unused;
    // A still picture never fills the animation, so that output can be dropped.
    LoadPicture(media.prefetch, fileName, false, texture, unused);
    return texture;
}

}  // namespace

// Names and kinds only, nothing is read. The order follows the loading calls so that the next
// picture taken is usually the next one decoded; as TakePicture matches by name, another order
// would cost waiting, not wrong pictures.
std::vector<DecodedPicture> StartupPictures() {
    std::vector<DecodedPicture> list;
    for (const char* f : {kIntroPicture, kMarketPicture, kInventoryPicture}) {
        list.push_back(DecodedPicture{f, false});
    }
    for (const ClickEffectItem& e : BuildClickEffects()) {
        list.push_back(DecodedPicture{e.fileName, false});
    }
    list.push_back(DecodedPicture{kBadgePicture, false});
    for (const JumpscareResource& r : BuildJumpscareResources()) {
        list.push_back(DecodedPicture{r.fileName, r.animated});
    }
    for (const ShopItem& row : BuildShopItems()) {
        if (HoldsPicture(row)) list.push_back(DecodedPicture{row.fileName, row.animated});
    }
    return list;
}

void LoadFixedMedia(Media& media) {
    media.intro = TakeTexture(media, kIntroPicture);
    media.marketButton = TakeTexture(media, kMarketPicture);
    media.inventoryButton = TakeTexture(media, kInventoryPicture);
    media.clickEffects.clear();
    for (const ClickEffectItem& e : BuildClickEffects()) {
        media.clickEffects.push_back(TakeTexture(media, e.fileName));
    }
    media.jumpscareResources = BuildJumpscareResources();
    media.jumpscareSoundFiles = BuildJumpscareSoundFiles();
    media.fallbackBadge = TakeTexture(media, kBadgePicture);
    // Cached entries may be copies of the previous fallback's handle.
    media.badgeCache.clear();
}

// The returned reference stays good while other factors are added, since a map does not move its
// entries; clearing the cache ends it.
Texture& MultiplierBadge(Media& media, int factor) {
    auto found = media.badgeCache.find(factor);
    if (found != media.badgeCache.end()) return found->second;
    const std::string path = AssetPath(media.folder, std::to_string(factor) + "x.png");
    Texture t = LoadAssetTexture(path);
    // A factor without a picture stores a copy of the fallback's handle, so the disk is not asked
    // again. Were the fallback not loaded yet, the empty texture would be what is kept.
    return media.badgeCache.emplace(factor, t.id != 0 ? t : media.fallbackBadge).first->second;
}

// A missing file still adds an empty sound, which keeps the indices in step with
// jumpscareSoundFiles.
void LoadJumpscareSounds(Media& media) {
    media.jumpscareSounds.clear();
    for (const std::string& f : media.jumpscareSoundFiles) {
        media.jumpscareSounds.push_back(LoadAssetSound(AssetPath(media.folder, f)));
    }
}

void ReleaseSounds(Media& media) {
    for (const Sound& sound : media.jumpscareSounds) UnloadSound(sound);
    media.jumpscareSounds.clear();
}

void ReleaseMedia(Media& media) {
    for (const Texture& t : media.backgrounds) UnloadTexture(t);
    for (const AnimatedResource& a : media.backgroundAnimations) UnloadAnimation(a);
    UnloadTexture(media.marketButton);
    UnloadTexture(media.inventoryButton);
    for (const Texture& t : media.clickEffects) UnloadTextureIfLoaded(t);
    for (const Texture& t : media.jumpscareTextures) UnloadTextureIfLoaded(t);
    for (const AnimatedResource& a : media.jumpscareAnimations) UnloadAnimation(a);
    for (const auto& [factor, t] : media.badgeCache) {
        // Factors without their own picture share the fallback's id; they are skipped here and
        // that texture is released once, below.
        if (t.id != 0 && t.id != media.fallbackBadge.id) UnloadTexture(t);
    }
    UnloadTextureIfLoaded(media.fallbackBadge);
    // The handles are dropped along with the textures, so a second call finds nothing left to
    // release.
    media.backgrounds.clear();
    media.backgroundAnimations.clear();
    media.clickEffects.clear();
    media.jumpscareTextures.clear();
    media.jumpscareAnimations.clear();
    media.badgeCache.clear();
    media.marketButton = media.inventoryButton = media.fallbackBadge = Texture{};
}
