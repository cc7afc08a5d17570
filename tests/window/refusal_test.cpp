// What the player reads: the refusal screens' lines inside the window at
// every width, advice that fits the fault, and the dialog's question on one
// line while it fits the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "build_settings.h"
#include "support/saves.h"
#include "ui/refusal_screen.h"
#include "window/window_fixture.h"

using palette::kRed;
using palette::kYellow;

namespace {

// A frame drawn into a target 600 pixels wider than the screen it is laid
// out for, so that whatever would run off the window shows.
struct Overdrawn {
    Image image{};
    Overdrawn(int width, int height, const std::function<void()>& draw) {
        RenderTexture2D target = LoadRenderTexture(width + 600, height);
        BeginTextureMode(target);
        draw();
        EndTextureMode();
        image = LoadImageFromTexture(target.texture);
        ImageFlipVertical(&image);  // render textures are stored upside down
        UnloadRenderTexture(target);
    }
    ~Overdrawn() { UnloadImage(image); }
    Color At(int x, int y) const { return GetImageColor(image, x, y); }
};

}  // namespace

TEST(Refusals, EveryLineStaysInsideTheWindow) {
    for (const NamedRefusal& c : EveryRefusal()) {
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(w));
            Overdrawn shot(w, h, [&] { DrawRefusal(c.refusal, float(w)); });
            int drawn = 0, outside = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w + 600; ++x) {
                    if (Near(shot.At(x, y), kRed, 8)) continue;
                    ++drawn;
                    if (x >= w) ++outside;
                }
            }
            EXPECT_GT(drawn, 1000);
            EXPECT_EQ(outside, 0);
            // The lines start where the second line always started, one below
            // the other, under the first line.
            const std::vector<PlacedLine> lines = PlaceAdvice(c.refusal, float(w));
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].at.x, 100.0f);
            EXPECT_EQ(lines[0].at.y, 260.0f);
            for (size_t i = 1; i < lines.size(); ++i) EXPECT_GT(lines[i].at.y, lines[i - 1].at.y);
        }
    }
}

TEST(Refusals, TheAddressIsDrawnWholeOnOneLine) {
    const std::string address = MAKER_WEB_ADDRESS;
    for (const Refusal& refusal :
         {SaveCorruptedRefusal(), AssetsAlteredRefusal(), AssetsMissingRefusal()}) {
        for (int w : {1280, 800}) {
            const std::vector<PlacedLine> lines = PlaceAdvice(refusal, float(w));
            const std::string& last = lines.back().text;
            ASSERT_GE(last.size(), address.size());
            EXPECT_EQ(last.substr(last.size() - address.size()), address) << w;
            // Drawn alone at the place it takes at the end of that line, the
            // address gives the same pixels as in the screen.
            const float prefix =
                MeasureTextEx(GetFontDefault(),
                              last.substr(0, last.size() - address.size()).c_str(), 30, 3)
                    .x;
            const float x =
                lines.back().at.x + prefix + (last.size() > address.size() ? 3.0f : 0.0f);
            Overdrawn screen(w, 720, [&] { DrawRefusal(refusal, float(w)); });
            Overdrawn alone(w, 720, [&] {
                ClearBackground(kRed);
                DrawTextEx(GetFontDefault(), address.c_str(), Vector2{x, lines.back().at.y}, 30, 3,
                           kYellow);
            });
            const float width = MeasureTextEx(GetFontDefault(), address.c_str(), 30, 3).x;
            EXPECT_LE(x + width, float(w));
            int differing = 0, inked = 0;
            for (int py = int(lines.back().at.y); py < int(lines.back().at.y) + 30; ++py) {
                for (int px = int(x); px < int(x + width); ++px) {
                    const Color a = alone.At(px, py);
                    if (!Near(a, kRed, 8)) ++inked;
                    if (!Near(a, screen.At(px, py), 8)) ++differing;
                }
            }
            EXPECT_GT(inked, 200) << w;
            EXPECT_EQ(differing, 0) << w;
        }
    }
}

TEST(Refusals, EachSaysWhatMendsIt) {
    const std::string save = SaveCorruptedRefusal().advice;
    const std::string assets = AssetsAlteredRefusal().advice;
    EXPECT_NE(save, assets);
    EXPECT_NE(save.find("save dosyasini silin"), std::string::npos);  // kept as it was
    EXPECT_EQ(assets.find("silin"), std::string::npos);               // never: it loses progress
    EXPECT_NE(assets.find("yeniden indirin"), std::string::npos);
    EXPECT_NE(SaveUnreadableRefusal("x", platform::ReadProblem::NoPermission).advice.find("izni"),
              std::string::npos);
}

TEST(Dialog, TheQuestionIsOneLineWhileItFitsTheWindow) {
    // At 1280 the longest question runs past the faint box but stays inside
    // the window: one line. Narrower, one line would leave the window: broken
    // at words inside the box.
    struct Case {
        int width, height;
        bool oneLine;
    };
    for (const Case& c : {Case{1280, 720, true}, Case{900, 720, false}, Case{800, 600, false}}) {
        SCOPED_TRACE(c.width);
        ResizeWindow(c.width, c.height);
        TestGame t;
        t.s().multipliers[14].count = 1;  // "1 saat 4x": the longest name
        t.game.rules.multiplier.countdown = 90;
        t.s().activeMultiplier = 2;
        t.game.rules.multiplier.confirmOpen = true;
        t.game.rules.multiplier.pendingIndex = 14;
        Shot s = Frame(t.game, Input());
        const Rectangle box = t.game.ui.layout.dialogBox;
        int text = 0, belowFirstLine = 0, pastBox = 0, rightmost = 0;
        for (int y = int(box.y) + 18; y < int(box.y) + 110; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const Color p = s.At(x, y);
                if (p.r < 200 || p.g < 200 || p.b < 200) continue;  // white text only
                ++text;
                if (y >= box.y + 44) ++belowFirstLine;
                if (x >= box.x + box.width - 10) ++pastBox;
                rightmost = std::max(rightmost, x);
            }
        }
        EXPECT_GT(text, 300);
        if (c.oneLine) {
            EXPECT_EQ(belowFirstLine, 0);
            EXPECT_GT(pastBox, 0);              // the line runs on past the box
            EXPECT_LT(rightmost, c.width - 1);  // and ends inside the window
        } else {
            EXPECT_GT(belowFirstLine, 0);
            EXPECT_EQ(pastBox, 0);
        }
    }
    ResizeWindow(1280, 720);
}
