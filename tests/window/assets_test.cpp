// The shipped images/ folder: every file the game names is there, decodes,
// and stays within the size and memory budgets.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "catalogue/catalogue.h"
#include "window/window_fixture.h"

namespace fs = std::filesystem;

namespace {

// Joins the files named here with those the catalogue lists. The tests use the list both ways, for
// files that must exist and for files that may exist, so a picture outside the catalogue has to be
// added here when it ships.
std::vector<std::string> NamedFiles() {
    std::vector<std::string> files = {"Logo.png", "intro.png", "market.png", "envanter.png",
                                      "2x.png",   "3x.png",    "4x.png",     "jk.mp3"};
    for (const auto& it : BuildShopItems()) files.push_back(it.fileName);
    for (const auto& e : BuildClickEffects()) files.push_back(e.fileName);
    for (const auto& j : BuildJumpscareResources()) files.push_back(j.fileName);
    return files;
}

std::string Path(const std::string& f) {
    return SourceImages() + "/" + f;
}

}  // namespace

TEST(AssetPack, EveryNamedFileDecodes) {
    int gifFrames = 0;
    for (const std::string& f : NamedFiles()) {
        ASSERT_TRUE(fs::is_regular_file(Path(f))) << f;
        // The extension picks the loader, and whatever is neither .png nor .gif is opened as
        // music.
        if (f.ends_with(".png")) {
            Texture t = LoadTexture(Path(f).c_str());
            EXPECT_NE(t.id, 0u) << f;
            UnloadTexture(t);
        } else if (f.ends_with(".gif")) {
            int n = 0;
            // raylib puts the frame count in `n` and stores the frames one after another in a
            // single image, so width and height below are those of one frame.
            Image anim = LoadImageAnim(Path(f).c_str(), &n);
            EXPECT_GE(n, 2) << f;
            if (f.starts_with("ap")) {  // animated backgrounds
                EXPECT_LE(anim.width, 640) << f;
                EXPECT_LE(anim.height, 360) << f;
            }
            gifFrames += n;
            UnloadImage(anim);
        } else {
            Music m = LoadMusicStream(Path(f).c_str());
            EXPECT_GT(m.frameCount, 0u) << f;
            EXPECT_EQ(m.stream.sampleRate, 44100u) << f;
            // frameCount counts one frame for all channels together, so the division holds for
            // mono and stereo alike: 1323000 frames are 30 seconds.
            const float seconds = float(m.frameCount) / 44100.0f;
            // The scare sound has only an upper limit; the songs need a length range and two
            // channels.
            if (f == "jk.mp3") {
                EXPECT_LE(seconds, 1.5f) << f;
            } else {
                EXPECT_GE(seconds, 30.0f) << f;
                EXPECT_LE(seconds, 60.0f) << f;
                EXPECT_EQ(m.stream.channels, 2u) << f;
            }
            UnloadMusicStream(m);
        }
    }
    // Eight animations, at most 160 frames together.
    EXPECT_LE(gifFrames, 160);
}

TEST(AssetPack, BackgroundsAndPicturesHaveTheirSizes) {
    for (const auto& it : BuildShopItems()) {
        // Skips song rows, which are not pictures, and animated backgrounds, whose size limit is
        // tested above.
        if (it.kind != ShopKind::Background || it.animated) continue;
        Image im = LoadImage(Path(it.fileName).c_str());
        EXPECT_EQ(im.width, 1280) << it.fileName;
        EXPECT_EQ(im.height, 720) << it.fileName;
        UnloadImage(im);
    }
    Image intro = LoadImage(Path("intro.png").c_str());
    EXPECT_EQ(intro.width, 1280);
    EXPECT_EQ(intro.height, 720);
    UnloadImage(intro);
    Image logo = LoadImage(Path("Logo.png").c_str());
    EXPECT_EQ(logo.width, logo.height);
    UnloadImage(logo);
}

TEST(AssetPack, NothingExtraAndUnderTheSizeBudget) {
    const auto named = NamedFiles();
    // As a set, a name listed twice still counts once, which the comparison with 1 below relies
    // on.
    const std::set<std::string> wanted(named.begin(), named.end());
    uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(SourceImages())) {
        if (!e.is_regular_file()) continue;
        EXPECT_EQ(wanted.count(e.path().filename().string()), 1u) << e.path();
        total += e.file_size();
    }
    // 25 MiB, or 26214400 bytes, for the whole folder.
    EXPECT_LT(total, 25u * 1024 * 1024);
}

TEST(AssetPack, SongsLoopWithoutAClick) {
    for (const auto& it : BuildSongRows()) {
        Wave w = LoadWave(Path(it.fileName).c_str());
        ASSERT_NE(w.data, nullptr) << it.fileName;
        // The samples come as floats from -1 to 1 with the channels interleaved, so the lengths
        // below are frames times channels.
        float* samples = LoadWaveSamples(w);
        const unsigned n = w.frameCount * w.channels;
        // 44 frames at 44100 per second; in stereo that is 88 samples.
        const unsigned edge = 44 * w.channels;  // 1 ms at each end: no jump at the seam
        float head = 0, tail = 0, body = 0;
        for (unsigned i = 0; i < edge; ++i) {
            head = std::max(head, std::fabs(samples[i]));
            // Walks backwards from the last sample, so both loudest values are found in one pass.
            tail = std::max(tail, std::fabs(samples[n - 1 - i]));
        }
        // Starts a quarter of the way in and covers 44100 samples, half a second in stereo. The
        // shortest stereo song allowed above, 30 seconds, has 2646000 samples, so the window ends
        // at 705600, well inside it.
        for (unsigned i = n / 4; i < n / 4 + 44100; ++i)
            body = std::max(body, std::fabs(samples[i]));
        EXPECT_LT(head, 0.05f) << it.fileName;
        EXPECT_LT(tail, 0.05f) << it.fileName;
        EXPECT_GT(body, 0.2f) << it.fileName;  // and there is music in between
        UnloadWaveSamples(samples);
        UnloadWave(w);
    }
}
