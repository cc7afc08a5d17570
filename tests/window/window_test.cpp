// The frame pattern: the game's own frame with scripted input, read back as pixels.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include "window/window_fixture.h"

using palette::kBlack;
using palette::kDarkGreen;
using palette::kMaroon;

TEST(Window, OpensWithTheGameSettings) {
    EXPECT_TRUE(IsWindowReady());
    EXPECT_EQ(GetScreenWidth(), 1280);
    EXPECT_EQ(GetScreenHeight(), 720);
    EXPECT_TRUE(IsWindowState(FLAG_WINDOW_RESIZABLE));
    EXPECT_TRUE(IsWindowState(FLAG_WINDOW_ALWAYS_RUN));
    // Four samples a pixel, and no depth buffer: nothing is drawn in depth.
    GLint samples = 0, depth = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depth);
    EXPECT_EQ(samples, 4);
    EXPECT_EQ(depth, GL_NONE);
}

TEST(Window, FrameClearsToBlackAndDrawsTheHud) {
    TestGame t;
    Shot shot = Frame(t.game, Input());
    EXPECT_TRUE(Near(shot.At(640, 400), kBlack)) << Str(shot.At(640, 400));
    // The sound toggle, on: dark green at {20, H - 56, 130, 36}.
    EXPECT_TRUE(Near(shot.At(25, 720 - 30), kDarkGreen)) << Str(shot.At(25, 690));
    Frame(t.game, PressAt(25, 690));
    Shot off = Frame(t.game, Input());
    EXPECT_TRUE(Near(off.At(25, 690), kMaroon)) << Str(off.At(25, 690));
    EXPECT_EQ(t.s().score, 1);
}

TEST(Window, F11TogglesFullScreen) {
    TestGame t;
    FrameInput f11 = Input();
    f11.f11Pressed = true;
    const bool before = IsWindowFullscreen();
    Frame(t.game, f11);
    EXPECT_NE(IsWindowFullscreen(), before);
    Frame(t.game, f11);
    EXPECT_EQ(IsWindowFullscreen(), before);
    ResizeWindow(1280, 720);
}
