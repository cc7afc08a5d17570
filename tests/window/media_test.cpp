// Loading pictures and animations, the intro and loading screen, the music
// player against a real (null) audio device, and the shipped asset pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "main/game.h"
#include "media/assets.h"
#include "media/music.h"
#include "support/saves.h"
#include "ui/intro_screen.h"
#include "ui/loading_screen.h"
#include "window/window_fixture.h"

using palette::kBlack;
using palette::kGreen;

namespace fs = std::filesystem;

namespace {

// A one-frame 1 x 1 GIF.
const unsigned char kTinyGif[] = {
    'G', 'I', 'F', '8', '9', 'a',  1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0,    0, 0x21, 0xF9, 4,
    0,   0,   0,   0,   0,   0x2C, 0, 0, 0, 0, 1,    0, 1, 0,    0, 2, 2, 0x44, 1, 0,    0x3B};

// A working folder of its own with some of the shipped files in images/.
struct PartialImages : TempFolder {
    explicit PartialImages(std::initializer_list<const char*> files)
        : TempFolder("assets", TempFolder::Enter) {
        fs::create_directory("images");
        for (const char* f : files) fs::copy_file(SourceImages() + "/" + f, fs::path("images") / f);
    }
};

}  // namespace

TEST(Loading, BackgroundsWithMissingAndOneFrameAnimations) {
    PartialImages folder({"default.png", "ap2.png", "ap14.gif", "ap27.gif"});
    {
        std::ofstream gif(folder.dir + "/images/ap15.gif", std::ios::binary);
        gif.write(reinterpret_cast<const char*>(kTinyGif), sizeof kTinyGif);
    }
    const GameState s = NewGameState();
    std::vector<Texture> textures;
    std::vector<AnimatedResource> animations;
    std::vector<float> progress;
    PicturePrefetch none;
    PreloadBackgrounds(
        s.shopItems, textures, animations, [&progress](float p) { progress.push_back(p); }, none);
    ASSERT_EQ(textures.size(), 48u);
    ASSERT_EQ(animations.size(), 48u);
    ASSERT_EQ(progress.size(), 48u);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(progress[i], float(i + 1) / 48.0f) << i;
    EXPECT_EQ(progress.back(), 1.0f);

    EXPECT_NE(textures[0].id, 0u);  // a still picture
    EXPECT_EQ(textures[0].width, 1280);
    EXPECT_TRUE(animations[0].frames.empty());
    EXPECT_EQ(textures[1].id, 0u);  // ap1.gif missing: empty, loading went on
    EXPECT_TRUE(animations[1].frames.empty());
    EXPECT_TRUE(animations[1].frames.empty());
    EXPECT_EQ(textures[3].id, 0u);   // ap3.png missing
    EXPECT_EQ(textures[14].id, 0u);  // an animation has no still texture
    EXPECT_GE(animations[14].frames.size(), 2u);
    for (const Texture& f : animations[14].frames) EXPECT_NE(f.id, 0u);
    EXPECT_EQ(animations[15].frames.size(), 1u);  // a one-frame GIF
    // ap27.gif plays its eight pictures twice: sixteen frames, the second
    // eight sharing the first eight's textures.
    ASSERT_EQ(animations[27].frames.size(), 16u);
    for (size_t j = 0; j < 8; ++j) {
        EXPECT_EQ(animations[27].frames[j + 8].id, animations[27].frames[j].id) << j;
        for (size_t k = 0; k < j; ++k)
            EXPECT_NE(animations[27].frames[j].id, animations[27].frames[k].id);
    }
    for (int i = 31; i < 48; ++i) EXPECT_EQ(textures[i].id, 0u) << "song row " << i;

    // A single frame never changes; a 0.5 s frame moves an animation by one.
    int frame = 0;
    float timer = 0.0f;
    AdvanceAnimation(animations[15], 0.5f, frame, timer);
    EXPECT_EQ(frame, 0);
    AdvanceAnimation(animations[14], 0.5f, frame, timer);
    EXPECT_EQ(frame, 1);
    EXPECT_EQ(timer, 0.0f);

    // Song rows' id-0 textures are released like the rest, without error.
    for (const Texture& t : textures) UnloadTexture(t);
    for (const AnimatedResource& a : animations) UnloadAnimation(a);
}

TEST(Loading, ScarePicturesDecodedWhenTakenOrAheadOnAWorker) {
    PartialImages folder({"jk.png", "jk2.gif"});
    for (bool ahead : {false, true}) {
        PicturePrefetch prefetch;
        if (ahead) {
            std::vector<DecodedPicture> wanted;
            for (const JumpscareResource& r : BuildJumpscareResources()) {
                wanted.push_back(DecodedPicture{r.fileName, r.animated});
            }
            StartPrefetch(prefetch, "images", wanted);
        }
        std::vector<Texture> textures;
        std::vector<AnimatedResource> animations;
        PreloadJumpscareResources(BuildJumpscareResources(), textures, animations, prefetch);
        ASSERT_EQ(textures.size(), 7u);
        EXPECT_NE(textures[0].id, 0u) << ahead;
        EXPECT_EQ(textures[1].id, 0u) << ahead;  // missing: an empty entry
        EXPECT_EQ(textures[2].id, 0u) << ahead;
        EXPECT_EQ(animations[2].frames.size(), 16u) << ahead;
        for (const auto& f : prefetch.decoded) EXPECT_FALSE(f.valid());  // all taken
        DiscardPrefetch(prefetch);
        for (const Texture& t : textures) UnloadTextureIfLoaded(t);
        for (const AnimatedResource& a : animations) UnloadAnimation(a);
    }
}

TEST(LoadingScreen, BarFillAndPercentage) {
    EXPECT_EQ(LoadingPercent(0.0f), 0);
    EXPECT_EQ(LoadingPercent(0.125f), 13);
    EXPECT_EQ(LoadingPercent(0.45f), 45);
    EXPECT_EQ(LoadingPercent(1.0f), 100);

    const Color green = kGreen;
    struct Size {
        int w, h, barX, barY, barW;
    };
    for (const Size sz : {Size{1280, 720, 256, 540, 768}, Size{1920, 1080, 384, 810, 1152}}) {
        ResizeWindow(sz.w, sz.h);
        ASSERT_EQ(GetScreenWidth(), sz.w);
        for (float p : {0.0f, 0.125f, 1.0f}) {
            // Drawn twice: the window may show a frame late after a resize.
            DrawLoadingScreen(Texture{}, "Yukleniyor...", p);
            DrawLoadingScreen(Texture{}, "Yukleniyor...", p);
            Shot s = Presented();
            const int fill = static_cast<int>(p * sz.barW);
            const int y = sz.barY + 11;
            if (fill > 2) {
                EXPECT_TRUE(Near(s.At(sz.barX + 1, y), green)) << sz.w << " " << p;
                EXPECT_TRUE(Near(s.At(sz.barX + fill - 2, y), green)) << sz.w << " " << p;
            }
            if (fill < sz.barW) {
                EXPECT_FALSE(Near(s.At(sz.barX + fill + 2, y), green)) << sz.w << " " << p;
                EXPECT_FALSE(Near(s.At(sz.barX + fill + 2, y), kBlack));  // trough
            }
            EXPECT_FALSE(Near(s.At(sz.barX + 1, sz.barY - 3), green));
            EXPECT_FALSE(Near(s.At(sz.barX + 1, sz.barY + 23), green));
        }
    }

    // A 1280 x 720 picture at 1920 x 1080 is scaled 1.5 and leaves no border.
    Texture intro = LoadTexture((SourceImages() + "/intro.png").c_str());
    DrawLoadingScreen(intro, "Yukleniyor...", 0.5f);
    DrawLoadingScreen(intro, "Yukleniyor...", 0.5f);
    Shot cover = Presented();
    for (auto [x, y] : {std::pair{0, 0}, {1919, 0}, {0, 1079}, {1919, 1079}}) {
        EXPECT_FALSE(Near(cover.At(x, y), kBlack, 4)) << x << "," << y;
    }
    UnloadTexture(intro);
    ResizeWindow(1280, 720);

    // The intro without its picture: the error text in red on black.
    ShowIntro(Texture{}, 0.05f);
    Shot error = Presented();
    int red = 0;
    for (int x = 100; x < 360; ++x) {
        for (int y = 100; y < 120; ++y) {
            const Color c = error.At(x, y);
            red += c.r > 150 && c.g < 90 && c.b < 100;  // the red text, softened at its edges
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_TRUE(Near(error.At(640, 400), kBlack));
}

TEST(LoadingScreen, FramesFromTheKeptBackdropAreTheFirstFramePixelForPixel) {
    const std::string path = SourceImages() + "/intro.png";
    Texture reference = LoadTexture(path.c_str());
    ASSERT_NE(reference.id, 0u);
    LoadingScreen screen;
    screen.picture = LoadTexture(path.c_str());
    screen.picturePath = path;
    screen.label = "Yukleniyor...";
    auto same = [](const Shot& a, const Shot& b) {
        return a.image.width == b.image.width && a.image.height == b.image.height &&
               std::memcmp(
                   a.image.data, b.image.data,
                   size_t(GetPixelDataSize(a.image.width, a.image.height, a.image.format))) == 0;
    };
    for (auto [w, h] : {std::pair{1280, 720}, {1000, 700}}) {
        ResizeWindow(w, h);
        BeginDrawing();  // the window may show the first frame after a resize late
        ClearBackground(BLACK);
        EndDrawing();
        // The first frame at a size draws the backdrop straight (after a
        // resize, from the picture read again) and releases the picture; the
        // frames after it copy the backdrop.
        ShowLoadingProgress(screen, 0.5f);
        Shot straight = Presented();
        EXPECT_EQ(screen.picture.id, 0u);
        ASSERT_EQ(screen.backdrop.width, w);
        const unsigned copyId = screen.backdrop.copy.id;
        ShowLoadingProgress(screen, 0.5f);
        Shot copied = Presented();
        EXPECT_EQ(screen.backdrop.copy.id, copyId);
        EXPECT_TRUE(same(straight, copied)) << w;
        DrawLoadingScreen(reference, "Yukleniyor...", 0.5f);
        EXPECT_TRUE(same(straight, Presented())) << w;
    }
    CloseLoadingScreen(screen);
    UnloadTexture(reference);
    ResizeWindow(1280, 720);
}

// Minimized, the game's frames come a tenth of a second apart and draw
// nothing; the song plays on without a gap: its position advances with the
// clock, through the minimized frames and on after them.
TEST(MusicPlayer, PlaysOnThroughTheFramesOfAMinimizedWindow) {
    ASSERT_TRUE(IsAudioDeviceReady());
    TestGame t;
    StartDefaultMusic(t.game.media.music, t.game.media.folder);
    for (int i = 0; i < 10; ++i) RunFrame(t.game, Input());  // playing, as before minimizing
    const float from = GetMusicTimePlayed(t.game.media.music.stream);
    const double start = GetTime();
    int frames = 0;
    while (GetTime() - start < 4.0) {
        RunMinimizedFrame(t.game);
        ++frames;
    }
    const double minimized = GetTime() - start;
    const float played = GetMusicTimePlayed(t.game.media.music.stream) - from;
    EXPECT_NEAR(played, minimized, 0.15) << frames << " frames";
    EXPECT_LE(frames, static_cast<int>(minimized / kMinimizedFrameSeconds) + 1);  // it slept between them
    for (int i = 0; i < 30; ++i) RunFrame(t.game, Input());  // restored
    EXPECT_NEAR(GetMusicTimePlayed(t.game.media.music.stream) - from, GetTime() - start, 0.15);
    StopMusic(t.game.media.music);
}

TEST(MusicPlayer, PlaysMutesSwitchesAndStaysSilentOnUnknownNames) {
    ASSERT_TRUE(IsAudioDeviceReady());
    TestGame t;
    StartDefaultMusic(t.game.media.music, t.game.media.folder);
    ASSERT_NE(t.game.media.music.stream.ctxData, nullptr);
    auto frames = [&t](int n) {
        for (int i = 0; i < n; ++i) {
            UpdateMusic(t.game.media.music, t.s().shopItems, t.s().currentMusic,
                        t.game.ui.soundEnabled);
            WaitTime(0.01);
        }
    };
    frames(30);
    EXPECT_TRUE(IsMusicStreamPlaying(t.game.media.music.stream));
    EXPECT_GT(GetMusicTimePlayed(t.game.media.music.stream), 0.05f);

    // Muting pauses; unmuting continues where it stopped.
    t.game.ui.soundEnabled = false;
    frames(2);
    EXPECT_FALSE(IsMusicStreamPlaying(t.game.media.music.stream));
    const float paused = GetMusicTimePlayed(t.game.media.music.stream);
    frames(20);
    EXPECT_NEAR(GetMusicTimePlayed(t.game.media.music.stream), paused, 0.02f);
    t.game.ui.soundEnabled = true;
    frames(10);
    EXPECT_TRUE(IsMusicStreamPlaying(t.game.media.music.stream));
    EXPECT_GE(GetMusicTimePlayed(t.game.media.music.stream), paused);

    // The song that already plays is not restarted.
    const void* before = t.game.media.music.stream.ctxData;
    t.s().currentMusic = "background.mp3";
    frames(1);
    EXPECT_EQ(t.game.media.music.stream.ctxData, before);

    // Another song opens in the next frame and starts from its beginning.
    t.s().currentMusic = "bg5.mp3";
    frames(1);
    EXPECT_EQ(t.game.media.music.path, "images/bg5.mp3");
    EXPECT_EQ(t.game.media.music.lastFile, "bg5.mp3");
    EXPECT_LT(GetMusicTimePlayed(t.game.media.music.stream), 0.05f);
    frames(10);
    EXPECT_TRUE(IsMusicStreamPlaying(t.game.media.music.stream));

    // Equipping while muted opens the new song paused.
    t.game.ui.soundEnabled = false;
    t.s().currentMusic = "bg6.mp3";
    frames(2);
    EXPECT_EQ(t.game.media.music.lastFile, "bg6.mp3");
    EXPECT_FALSE(IsMusicStreamPlaying(t.game.media.music.stream));
    t.game.ui.soundEnabled = true;
    frames(5);
    EXPECT_TRUE(IsMusicStreamPlaying(t.game.media.music.stream));

    // A name that is not one of the catalogue's songs is never opened.
    for (const char* name : {"../save_data.txt", "ap1.gif", "nosuch.mp3"}) {
        t.s().currentMusic = name;
        frames(3);
        EXPECT_EQ(t.game.media.music.stream.ctxData, nullptr) << name;
        EXPECT_TRUE(t.game.media.music.path.empty()) << name;
        EXPECT_EQ(t.game.media.music.lastFile, name);
        EXPECT_FALSE(IsMusicStreamPlaying(t.game.media.music.stream));
    }
    // And a real song afterwards plays again.
    t.s().currentMusic = "bg15.mp3";
    frames(5);
    EXPECT_TRUE(IsMusicStreamPlaying(t.game.media.music.stream));
    StopMusic(t.game.media.music);
}

TEST(MusicPlayer, TheScareSoundPlaysWithTheMusicSwitchedOff) {
    ASSERT_TRUE(IsAudioDeviceReady());
    TestGame t;
    Media& media = t.game.media;
    media.jumpscareResources = BuildJumpscareResources();
    for (const std::string& f : BuildJumpscareSoundFiles()) {
        media.jumpscareSounds.push_back(LoadSound(AssetPath(media.folder, f).c_str()));
    }
    ASSERT_FALSE(media.jumpscareSounds.empty());
    t.game.ui.soundEnabled = false;
    Frame(t.game, Input());
    t.game.rules.hooks.TriggerJumpscare();
    bool playing = false;
    for (const Sound& s : media.jumpscareSounds) playing = playing || IsSoundPlaying(s);
    EXPECT_TRUE(playing);
    for (const Sound& s : media.jumpscareSounds) UnloadSound(s);
    media.jumpscareSounds.clear();
}
