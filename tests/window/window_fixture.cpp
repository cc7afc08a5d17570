/*
 * Runs the window tests against one real raylib window, opened before the first test and closed
 * after the last. Frame plays a scripted update and draw and reads the result through Capture
 * before the buffers swap, while Presented asks the X server for what the window shows. Both hand
 * back a Shot, which owns its pixels.
 */
#include "window/window_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "rlgl.h"
#include "support/files.h"
#include "support/x11.h"

namespace fs = std::filesystem;

namespace {

std::string workDir;

class WindowEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        workDir = MakeTempFolder("window");
        fs::create_directory_symlink(SourceImages(), fs::path(workDir) / "images");
        fs::current_path(workDir);
        SetTraceLogLevel(LOG_WARNING);
        OpenGameWindow();
        SetTargetFPS(0);  // the tests drive frame times themselves
        InitAudioDevice();
    }
    void TearDown() override {
        CloseAudioDevice();
        CloseWindow();
        // Leaves the folder before deleting it; errors land in ec instead of throwing, and
        // remove_all drops the images link without following it.
        std::error_code ec;
        fs::current_path("/", ec);
        fs::remove_all(workDir, ec);
    }
};

}  // namespace

std::string WorkDir() {
    return workDir;
}
std::string SourceImages() {
    return std::string(TAPPALOO_SOURCE_DIR) + "/images";
}

Shot Capture() {
    // raylib batches draw calls, so pending ones must be flushed or they would be missing from the
    // read.
    rlDrawRenderBatchActive();
    return Shot(LoadImageFromScreen());
}

Shot Frame(Game& game, const FrameInput& in) {
    UpdateFrame(game, in);
    BeginDrawing();
    DrawScene(game, in);
    Shot shot = Capture();
    EndDrawing();
    return shot;
}

Color Shot::At(int x, int y) const {
    return GetImageColor(image, x, y);
}

bool Near(Color a, Color b, int tolerance) {
    // Alpha is ignored; with tolerance 2, channels 10 and 12 match but 10 and 13 don't.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string Str(Color c) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return buf;
}

Shot Presented() {
    static const unsigned long window = FindWindowByTitle(kWindowTitle);
    const WindowSize size = SizeOfWindow(window);
    Image image = GenImageColor(size.width, size.height, palette::kBlack);
    const std::vector<Color> pixels = ReadWindowPixels(window, 0, 0, size.width, size.height);
    // Both sides hold four bytes per pixel; an empty read leaves the image black.
    if (!pixels.empty()) std::memcpy(image.data, pixels.data(), pixels.size() * sizeof(Color));
    return Shot(image);
}

void ResizeWindow(int width, int height) {
    SetWindowPosition(0, 0);  // wholly on the screen, so the X server can read it back
    SetWindowSize(width, height);
    // Empty frames let raylib process the resize event; gives up after 200 rounds, about a second
    // of sleeping.
    for (int i = 0; i < 200 && (GetScreenWidth() != width || GetScreenHeight() != height); ++i) {
        BeginDrawing();
        EndDrawing();
        usleep(5000);
    }
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);
    return RUN_ALL_TESTS();
}
