// A whole game replayed frame by frame: a fixed script of frame inputs
// (clicks, every kind of purchase, equipping, using and selecting, the
// dialog, both kinds of jumpscare, scrolling, the sound toggle, miner income)
// runs through the game's own update and drawing in the real window, with the
// real save hook writing to a folder of its own. After every frame a digest of
// the pixels and of the save file is compared with the recorded ones in
// replay_digests.txt, so a change meant to keep the game as it is shows the
// first frame it changed.
//
// The digests are recorded only on purpose: scripts/record-replay.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "media/assets.h"
#include "support/buttons.h"
#include "support/saves.h"
#include "window/window_fixture.h"

namespace {

// One frame of the script: its input and, before it, a change made to the
// saved values (a way to reach a score without thousands of clicks).
struct Step {
    FrameInput in;
    std::function<void(GameState&)> poke;
};

struct Script {
    std::vector<Step> steps;

    // At rest: the mouse over the play area, nothing pressed.
    FrameInput Base(float dt = kFrameTime) const {
        FrameInput in = InputOfSize(1280.0f, 720.0f, dt);
        in.mouse = {640.0f, 700.0f};
        return in;
    }
    void Poke(std::function<void(GameState&)> f) {
        Idle(1);
        steps.back().poke = std::move(f);
    }
    void Idle(int frames, float dt = kFrameTime) {
        for (int i = 0; i < frames; ++i) steps.push_back({Base(dt), nullptr});
    }
    // A press in one frame, the release in the next.
    void Press(float x, float y) {
        steps.push_back({PressAt(x, y), nullptr});
        steps.push_back({ReleaseAt(x, y), nullptr});
    }
    void Wheel(float x, float y, float amount) {
        FrameInput in = Base();
        in.mouse = {x, y};
        in.wheel = amount;
        steps.push_back({in, nullptr});
    }
    // Holds the left button from one point to another over a few frames.
    void Drag(Vector2 from, Vector2 to, int frames) {
        steps.push_back({PressAt(from.x, from.y), nullptr});
        for (int i = 1; i <= frames; ++i) {
            const float t = float(i) / float(frames);
            FrameInput move = Base();
            move.mouse = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            move.leftDown = true;
            steps.push_back({move, nullptr});
        }
        steps.push_back({ReleaseAt(to.x, to.y), nullptr});
    }
};

// Screen points at 1280 x 720: the buttons from the game's own layout.
const Buttons kAt;
const Vector2 kMarketButton = kAt.Market(), kInventoryButton = kAt.Inventory(),
              kClose = kAt.Close(), kSound = kAt.Sound(), kYes = kAt.Yes(), kNo = kAt.No();
constexpr Vector2 kDialogText{400, 300};
Vector2 Tab(int k) {
    return kAt.Tab(k);
}
Vector2 BuyButton(int row) {  // a market row's buy button
    return kAt.Buy(row);
}
Vector2 RowButton(int row) {  // an inventory row's button
    return kAt.Use(row);
}
Vector2 RowText(int row) {  // an inventory row, away from its button
    return kAt.Row(row);
}

Script GameScript() {
    Script s;
    auto press = [&s](Vector2 p) { s.Press(p.x, p.y); };
    s.Poke([](GameState& g) {
        g.score = 90;
        g.clickCounter = 985;
    });
    s.Idle(2);
    // Ten clicks: the tenth leaves the score at 100 (a jumpscare); five more
    // reach the 1000th click (another), clicks counting under the overlay.
    for (int i = 0; i < 15; ++i) {
        s.Press(300.0f + 50.0f * float(i), 300.0f + 20.0f * float(i % 5));
        if (i == 9) s.Idle(65);
    }
    s.Idle(65);
    press({640, 100});  // above the play area: nothing

    // The market, every tab.
    s.Poke([](GameState& g) { g.score = 100000; });
    press(kMarketButton);
    press(BuyButton(0));
    press(BuyButton(2));
    press(BuyButton(0));       // already bought: nothing
    press({1110, 700});        // below the list: nothing
    s.Wheel(600, 400, -3.0f);  // 90 pixels down
    press(BuyButton(4));
    s.Drag({70, 260}, {70, 520}, 6);
    s.Wheel(600, 400, 80.0f);  // back to the top
    press(Tab(1));
    s.Poke([](GameState& g) { g.score = 1700 + 100; });  // the first song's price, and 100
    press(BuyButton(0));                                 // leaves 100: a jumpscare
    s.Idle(70);
    press(BuyButton(1));  // too dear: nothing
    s.Poke([](GameState& g) { g.score = 50000; });
    press(Tab(2));
    press(BuyButton(0));
    press(BuyButton(0));
    s.Poke([](GameState& g) { g.score = g.multipliers[5].price + 100; });
    press(BuyButton(5));  // leaves 100: a jumpscare
    s.Idle(70);
    s.Poke([](GameState& g) { g.score = 250000; });
    press(Tab(3));
    press(BuyButton(1));
    press(BuyButton(1));  // bought: nothing
    press(Tab(4));
    press(BuyButton(0));
    press(BuyButton(1));  // too dear: nothing
    press(Tab(3));
    s.Poke([](GameState& g) { g.score = 2000 + 100; });
    press(BuyButton(0));  // leaves 100, and a miner scares no one
    press(kClose);

    // A working miner, and its periodic save.
    s.Idle(7, 1.0f);
    s.Idle(3);

    // The inventory, every tab.
    press(kInventoryButton);
    press(RowText(1));  // equips the second owned background and closes
    s.Idle(3);
    press(kInventoryButton);
    press(Tab(1));
    press(RowText(1));  // the bought song
    press(Tab(2));
    press(RowButton(0));  // KULLAN: the 2x runs
    s.Idle(4, 0.5f);
    press(RowButton(1));  // another: the dialog
    press(kDialogText);   // inside the box, on no button: nothing
    press(kNo);
    press(RowButton(1));
    press(kYes);
    s.Idle(5, 1.0f);
    press(Tab(3));
    press(RowButton(0));  // selects the first miner
    press(RowButton(0));  // already working: nothing
    press(Tab(4));
    s.Poke([](GameState& g) { g.clickEffects[1].owned = true; });
    press(RowButton(1));
    press(kClose);

    // The sound toggle, then clicks with the click effect.
    press(kSound);
    press(kSound);
    for (int i = 0; i < 4; ++i) s.Press(500.0f + 40.0f * float(i), 450.0f);
    s.Idle(25);
    // The market button toggles its window; the inventory's closes it.
    press(kMarketButton);
    press(kMarketButton);
    press(kMarketButton);
    press(kInventoryButton);
    press(kInventoryButton);
    s.Idle(2);
    return s;
}

std::uint64_t Digest(const void* data, size_t size, std::uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::string DigestsPath() {
    return std::string(TAPPALOO_SOURCE_DIR) + "/tests/window/replay_digests.txt";
}

}  // namespace

TEST(Replay, AWholeGameFrameByFrame) {
    ResizeWindow(1280, 720);
    ASSERT_EQ(GetScreenWidth(), 1280);
    const std::string folder = WorkDir() + "/replay-data";
    std::filesystem::remove_all(folder);
    static Game game;  // the closures point into it
    game.savePlace = SavePlace{folder};
    game.state = NewGameState();
    BindGameClosures(game);
    LoadFixedMedia(game.media);
    PreloadJumpscareResources(game.media.jumpscareResources, game.media.jumpscareTextures,
                              game.media.jumpscareAnimations, game.media.prefetch);
    PreloadBackgrounds(game.state.shopItems, game.media.backgrounds,
                       game.media.backgroundAnimations, nullptr, game.media.prefetch);
    FindEquippedBackground(game);
    SetRandomSeed(2024);

    const Script script = GameScript();
    std::vector<std::string> lines;
    int scares = 0;
    bool scared = false;
    for (size_t i = 0; i < script.steps.size(); ++i) {
        const Step& step = script.steps[i];
        if (step.poke) step.poke(game.state);
        Shot shot = Frame(game, step.in);
        if (game.rules.jumpscare.active && !scared) ++scares;
        scared = game.rules.jumpscare.active;
        const Image& im = shot.image;
        const std::uint64_t pixels =
            Digest(im.data, size_t(GetPixelDataSize(im.width, im.height, im.format)));
        const std::string save = ReadFile(SaveFilePath(game.savePlace));
        std::ostringstream line;
        line << i << ' ' << std::hex << pixels << ' ' << Digest(save.data(), save.size());
        lines.push_back(line.str());
    }
    // The script reaches what it says it does.
    const GameState& g = game.state;
    EXPECT_EQ(scares, 4);  // at 100 by a click, the 1000th click, a song, a multiplier
    EXPECT_EQ(g.currentBackground, "ap1.gif");
    EXPECT_EQ(g.currentMusic, "bg.mp3");
    EXPECT_EQ(g.activeMultiplier, 3);
    EXPECT_EQ(g.multipliers[0].count, 1);
    EXPECT_EQ(g.activeMinerIndex, 0);
    EXPECT_TRUE(g.miners[1].owned);
    EXPECT_EQ(g.activeClickEffectIndex, 1);
    EXPECT_EQ(g.clickCounter, 6);  // four clicks and the sound toggle's two
    ReleaseMedia(game.media);

    if (std::getenv("TAPPALOO_RECORD_REPLAY") != nullptr) {
        std::ofstream out(DigestsPath());
        for (const std::string& l : lines) out << l << '\n';
        GTEST_SKIP() << "recorded " << lines.size() << " frames into " << DigestsPath();
    }
    std::ifstream in(DigestsPath());
    ASSERT_TRUE(in) << "no recorded digests: " << DigestsPath();
    std::vector<std::string> recorded;
    for (std::string l; std::getline(in, l);) recorded.push_back(l);
    ASSERT_EQ(recorded.size(), lines.size()) << "the script and the recording differ in length";
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i], recorded[i]) << "frame " << i << " (frame, pixels, save) differs";
    }
}
