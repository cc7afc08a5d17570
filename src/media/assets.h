// The asset loader: every picture and animation, decoded and uploaded before
// the frame loop, and released at shutdown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "media/media.h"
#include "raylib.h"

// An asset folder's file: folder + "/" + fileName.
std::string AssetPath(const std::string& folder, const std::string& fileName);

// Whether an asset's path is a regular file: anything else (missing, a
// folder, a FIFO that would block the reader) is treated as missing.
bool IsAssetFile(const std::string& path);
// raylib's loaders behind that check: an empty texture or sound otherwise.
Texture LoadAssetTexture(const std::string& path);
Sound LoadAssetSound(const std::string& path);

// Reads and decodes a picture of an asset folder: plain CPU work, safe on
// any thread.
DecodedPicture DecodePicture(const std::string& folder, const std::string& fileName, bool animated);
// Makes the texture or the frames' textures (on the thread that owns the
// window) and frees the decoded image.
void UploadPicture(DecodedPicture& picture, Texture& texture, AnimatedResource& animation);
// Both steps, into texture or animation (exactly one of the two is used),
// with the picture taken from the prefetch when it was decoded ahead. A file
// that is there but cannot be decoded is noted in prefetch.undecodable.
void LoadPicture(PicturePrefetch& prefetch, const std::string& fileName, bool animated,
                 Texture& texture, AnimatedResource& animation);

// Starts decoding the pictures of the asset folder ahead, in their order.
void StartPrefetch(PicturePrefetch& prefetch, const std::string& folder, std::vector<DecodedPicture> wanted);
// The decoded picture, taken from the prefetch (waiting for the worker if it
// is still busy) or, when it was not asked for, decoded now.
DecodedPicture TakePicture(PicturePrefetch& prefetch, const std::string& fileName, bool animated);
// The worker thread decodes nothing after the picture it is on; those it has
// not reached are decoded when taken. The system's worker (the browser's)
// goes on.
void StopPrefetch(PicturePrefetch& prefetch);
// Waits for the worker and frees whatever was not taken.
void DiscardPrefetch(PicturePrefetch& prefetch);

// Whether a shop row holds a picture: song rows hold none, and their entries
// stay empty without a file being read.
bool HoldsPicture(const ShopItem& item);

// Every shop row's picture, in row order, with onProgress after each row;
// those decoded ahead are taken from the prefetch.
void PreloadBackgrounds(const std::vector<ShopItem>& items, std::vector<Texture>& textures,
                        std::vector<AnimatedResource>& animations,
                        const std::function<void(float)>& onProgress, PicturePrefetch& prefetch);
void PreloadJumpscareResources(const std::vector<JumpscareResource>& resources,
                               std::vector<Texture>& textures,
                               std::vector<AnimatedResource>& animations,
                               PicturePrefetch& prefetch);

// Advances an animation counter by one frame time: at most one picture per
// call, once 0.1 s have gathered; the excess is dropped.
void AdvanceAnimation(const AnimatedResource& animation, float dt, int& frame, float& timer);

void UnloadTextureIfLoaded(const Texture& texture);
void UnloadAnimation(const AnimatedResource& animation);

// The intro picture, which the loading screen keeps as its backdrop.
inline constexpr const char* kIntroPicture = "intro.png";
// Every picture start-up loads, in its order: the fixed ones (see
// LoadFixedMedia), the scare pictures, then every shop row's that holds one.
std::vector<DecodedPicture> StartupPictures();
// The pictures loaded by name before the backgrounds (intro, window buttons,
// click effects, the fallback badge), from the prefetch when one was started,
// and the jumpscare lists.
void LoadFixedMedia(Media& media);
// The badge of a multiplier factor: its own picture ("<factor>x.png") or the
// fallback, looked for on disk once per factor and run.
Texture& MultiplierBadge(Media& media, int factor);
// The scare sounds, once the audio device is open.
void LoadJumpscareSounds(Media& media);
// The scare sounds, after the song stream (music.h) and before the audio
// device closes.
void ReleaseSounds(Media& media);
// Releases every picture and animation.
void ReleaseMedia(Media& media);
