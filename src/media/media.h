// Everything start-up loads from the asset folder, and the music player.
// Created in start-up, released at shutdown.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "raylib.h"

// The frames of one animated GIF, one texture per frame; frames with the
// same pixels share one texture. Destroying it frees only the array: the
// textures are released explicitly at shutdown (UnloadAnimation).
struct AnimatedResource {
    std::vector<Texture> frames;
};

// A picture read and decoded but not yet a texture: one image, or the frames
// of an animated GIF laid one after another. Empty when it could not be read.
struct DecodedPicture {
    std::string fileName;
    bool animated = false;
    Image image{};
    int frames = 0;
};
// Pictures decoded on a worker thread, in the order start-up loads them,
// while the main thread opens the window and draws the loading screen; the
// textures are still made on the main thread, which owns the GL context.
// Where the game has no threads (the browser), the system's own worker
// decodes them instead (page.h: StartPictureWorker).
struct PicturePrefetch {
    std::string folder = "images";                     // the asset folder they are read from
    std::vector<DecodedPicture> wanted;                // names only, in order
    std::vector<std::future<DecodedPicture>> decoded;  // one per wanted; spent once taken
    std::future<void> worker;
    std::shared_ptr<std::atomic<bool>> stop;  // the worker decodes nothing more once set
    bool byPageWorker = false;  // decoded by the page's worker; a wanted entry's name is cleared once taken
    // The first picture loaded through it that is a file yet could not be
    // decoded (cut short or altered), as a path; kept when the rest is discarded.
    std::string undecodable;
};

// The one looping song stream and the file it plays.
struct MusicPlayer {
    std::string folder = "images";  // the asset folder the songs are in
    Music stream{};
    std::string path;  // set when the default song starts
    std::string lastFile = kDefaultMusic;
    // The song behind path is equipped but its file has not arrived yet
    // (the browser fetches songs when they are played): the stream is empty.
    bool waiting = false;
};

struct Media {
    // The asset folder: "images" under the working directory unless start-up
    // chose another (an installed game's own folder). The prefetch and the
    // music player read from it once started.
    std::string folder = "images";
    MusicPlayer music;
    PicturePrefetch prefetch;  // start-up's pictures, decoded ahead
    Texture intro{};           // handed to the loading screen, which releases it
    Texture marketButton{};
    Texture inventoryButton{};
    std::vector<Texture> clickEffects;  // one per click effect row
    // One entry each per shop row: a still picture or the frames of a GIF.
    std::vector<Texture> backgrounds;
    std::vector<AnimatedResource> backgroundAnimations;
    std::vector<JumpscareResource> jumpscareResources;
    std::vector<std::string> jumpscareSoundFiles;
    std::vector<Texture> jumpscareTextures;
    std::vector<AnimatedResource> jumpscareAnimations;
    std::vector<Sound> jumpscareSounds;
    Texture fallbackBadge{};
    std::map<int, Texture> badgeCache;
    // The badge of a multiplier factor: one look on disk per factor and run.
    std::function<Texture&(int)> GetMultiplierBadge;
};

// The frame of an animation to draw for a frame counter (clamped into range),
// or an empty texture when it has no frames.
Texture CurrentFrame(const AnimatedResource& animation, int frame);
