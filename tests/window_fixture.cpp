/*
 * Opens one game window for the whole run and plays single frames of the game in it, handing back
 * their pixels. The environment that main registers sets up the window, audio and working folder
 * before the first test, so all tests share them. A test passes scripted input to Frame and checks
 * the returned picture.
 */
#include "window_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "rlgl.h"

namespace fs = std::filesystem;

namespace {

std::string workDir;

class WindowEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        char templ[] = "/tmp/tappaloo-window-XXXXXX";
        workDir = mkdtemp(templ);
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
        std::error_code ec;
        // Steps out of the folder before deleting it. remove_all deletes the images link without
        // following it, so the shipped pictures stay.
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

TestGame::TestGame() {
    game.state = NewGameState();
    // The hook captures this object's address, so a TestGame must not move while its game can
    // still save.
    BindGameClosures(game, {.save = [this] { ++saves; }});
    game.ui.layout = ComputeLayout(float(GetScreenWidth()), float(GetScreenHeight()));
}

FrameInput Input(float dt) {
    FrameInput in;
    in.screenWidth = static_cast<float>(GetScreenWidth());
    in.screenHeight = static_cast<float>(GetScreenHeight());
    in.frameTime = dt;
    in.mouse = {-100, -100};
    return in;
}

FrameInput PressAt(float x, float y, float dt) {
    FrameInput in = Input(dt);
    in.mouse = {x, y};
    in.leftPressed = in.leftDown = true;
    return in;
}

Shot Capture() {
    // raylib batches draw calls; unflushed ones would be absent from the pixels read.
    rlDrawRenderBatchActive();
    return Shot(LoadImageFromScreen());
}

Shot Frame(Game& game, const FrameInput& in) {
    UpdateFrame(game, in);
    BeginDrawing();
    DrawScene(game, in);
    // Read before EndDrawing, which swaps the buffers.
    Shot shot = Capture();
    EndDrawing();
    return shot;
}

Color Shot::At(int x, int y) const {
    return GetImageColor(image, x, y);
}

bool Near(Color a, Color b, int tolerance) {
    // Channels subtract as ints: 10 against 12 gives -2, which passes at tolerance 2. Alpha is
    // ignored.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string Str(Color c) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return buf;
}

void ResizeWindow(int width, int height) {
    SetWindowPosition(0, 0);  // wholly on the screen, so the X server can read it back
    SetWindowSize(width, height);
    // EndDrawing polls the events that update raylib's size. After 200 tries the loop gives up
    // silently.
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
