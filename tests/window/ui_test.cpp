// The main screen, the market, the inventory and the dialog: scripted frames
// on the real window, reading state and pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "media/assets.h"
#include "rules/jumpscare.h"
#include "support/buttons.h"
#include "support/saves.h"
#include "ui/list_window.h"
#include "ui/market.h"
#include "ui/shop_rows.h"
#include "window/window_fixture.h"

using palette::kBlack;
using palette::kDarkBlue;
using palette::kDarkGreen;
using palette::kDarkGrey;
using palette::kGreen;
using palette::kMaroon;
using palette::kRed;
using palette::kYellow;

namespace {

// The market or the inventory open on a tab.
void OpenMarket(TestGame& t, int tab) {
    t.game.ui.market.open = true;
    t.game.ui.market.tab = static_cast<Tab>(tab);
}

void OpenInventory(TestGame& t, int tab) {
    t.game.ui.inventory.open = true;
    t.game.ui.inventory.tab = static_cast<Tab>(tab);
}

// The buttons at 1280 x 720, from the game's own layout (checked by hand in
// Layout.TheButtonsAreWhereTheyAreDrawnAtTheDefaultSize).
const Buttons kAt;
Vector2 BuyButton(int r) {  // market row r's buy button (no scroll)
    return kAt.Buy(r);
}
Vector2 InventoryRow(int k) {  // inventory row k (tabs 0 and 1), away from a button
    return kAt.Row(k);
}
Vector2 InventoryButton(int k) {  // inventory row k's button (tabs 2 to 4)
    return kAt.Use(k);
}

int LeftmostMatching(const Shot& s, int y0, int y1, Color c) {
    for (int x = 0; x < s.image.width; ++x) {
        for (int y = y0; y < y1; ++y) {
            if (Near(s.At(x, y), c, 10)) return x;
        }
    }
    return -1;
}

}  // namespace

// The one hand-written copy of the buttons' places: at 1280 x 720 the
// tests' points (taken from the game's layout) are where the player sees
// the buttons drawn.
TEST(Layout, TheButtonsAreWhereTheyAreDrawnAtTheDefaultSize) {
    const struct {
        const char* name;
        Vector2 got, want;
    } cases[] = {
        {"market", kAt.Market(), {100, 70}},
        {"inventory", kAt.Inventory(), {340, 70}},
        {"sound", kAt.Sound(), {85, 682}},
        {"close", kAt.Close(), {1255, 170}},
        {"first tab", kAt.Tab(0), {120, 170}},
        {"last tab", kAt.Tab(4), {640, 170}},
        {"buy, row 0", kAt.Buy(0), {1112.5f, 257}},
        {"buy, row 2", kAt.Buy(2), {1112.5f, 407}},
        {"use, row 0", kAt.Use(0), {1135, 247}},
        {"use, row 3", kAt.Use(3), {1135, 427}},
        {"inventory row 1", kAt.Row(1), {345, 310}},
        {"yes", kAt.Yes(), {850, 410}},
        {"no", kAt.No(), {970, 410}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.x, c.want.x) << c.name;
        EXPECT_EQ(c.got.y, c.want.y) << c.name;
    }
}

TEST(MainScreen, ScoreLabelFollowsTheWidth) {
    for (const auto& [width, x] : {std::pair{1280.0f, 980}, std::pair{800.0f, 500}}) {
        TestGame t;
        t.s().score = 7;
        FrameInput in = Input();
        in.screenWidth = width;
        Shot s = Frame(t.game, in);
        const int left = LeftmostMatching(s, 50, 100, kYellow);
        EXPECT_GE(left, x) << width;
        EXPECT_LE(left, x + 6) << width;
    }
}

TEST(MainScreen, BackgroundIsFittedAndAnimated) {
    TestGame t;
    // A background twice as wide as the window's proportion: full width, bands above and below.
    Image wide = GenImageColor(256, 72, Color{10, 200, 30, 255});
    t.game.media.backgrounds.assign(48, Texture{});
    t.game.media.backgroundAnimations.assign(48, AnimatedResource{});
    t.game.media.backgrounds[0] = LoadTextureFromImage(wide);
    UnloadImage(wide);
    Shot s = Frame(t.game, Input());
    EXPECT_TRUE(Near(s.At(2, 360), Color{10, 200, 30, 255})) << Str(s.At(2, 360));
    EXPECT_TRUE(Near(s.At(640, 180 + 2), Color{10, 200, 30, 255}));
    EXPECT_TRUE(Near(s.At(640, 176), kBlack)) << Str(s.At(640, 176));  // band above

    // With a window open the picture still shows all around its panel.
    t.game.ui.inventory.open = true;
    Shot open = Frame(t.game, Input());
    for (auto [x, y] : {std::pair{20, 300}, {1260, 300}, {39, 530}, {1245, 530}}) {
        EXPECT_TRUE(Near(open.At(x, y), Color{10, 200, 30, 255})) << x << "," << y;
    }
    EXPECT_TRUE(Near(open.At(45, 500), kBlack));  // the panel
    t.game.ui.inventory.open = false;
    UnloadTexture(t.game.media.backgrounds[0]);
    t.game.media.backgrounds[0] = Texture{};

    // Five frames of different colours: 0..4 then 0 again, one picture per game frame.
    AnimatedResource& anim = t.game.media.backgroundAnimations[1];
    for (int i = 0; i < 5; ++i) {
        Image im = GenImageColor(16, 9, Color{static_cast<unsigned char>(40 * i + 20), 0, 0, 255});
        anim.frames.push_back(LoadTextureFromImage(im));
        UnloadImage(im);
    }
    t.game.ui.background.equippedIndex = 1;
    t.game.ui.background.equippedAnimated = true;
    std::vector<int> seen;
    for (int i = 0; i < 7; ++i) {
        Shot f = Frame(t.game, Input(0.25f));  // longer than 0.1 s: exactly one step
        seen.push_back((f.At(640, 360).r - 20) / 40);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0, 1, 2}));
    UnloadAnimation(anim);
}

TEST(MainScreen, AnUnknownBackgroundDrawsRowZeroAndKeepsItsName) {
    TestGame t;
    const size_t rows = t.s().shopItems.size();
    t.game.media.backgrounds.assign(rows, Texture{});
    t.game.media.backgroundAnimations.assign(rows, AnimatedResource{});
    for (size_t i : {size_t{0}, size_t{1}}) {
        Image im = GenImageColor(16, 9, i == 0 ? Color{200, 30, 30, 255} : Color{30, 30, 200, 255});
        t.game.media.backgrounds[i] = LoadTextureFromImage(im);
        UnloadImage(im);
    }
    t.s().currentBackground = "nope.png";  // as a save may hold it
    FindEquippedBackground(t.game);
    Shot s = Frame(t.game, Input());
    EXPECT_TRUE(Near(s.At(640, 400), Color{200, 30, 30, 255})) << Str(s.At(640, 400));
    EXPECT_EQ(t.s().currentBackground, "nope.png");
    EXPECT_EQ(Lines(Plaintext(t.s()))[1], "nope.png");
    for (Texture& tex : t.game.media.backgrounds) UnloadTextureIfLoaded(tex);
    t.game.media.backgrounds.clear();
}

TEST(MainScreen, MultiplierBadgeAndItsCache) {
    const std::string dir = WorkDir() + "/badges";
    std::filesystem::create_directories(dir + "/images");
    std::filesystem::copy_file(SourceImages() + "/2x.png", dir + "/images/2x.png");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);

    TestGame t;
    t.game.media.fallbackBadge = LoadTexture("images/2x.png");
    ASSERT_NE(t.game.media.fallbackBadge.id, 0u);
    t.game.rules.multiplier.countdown = 30;
    t.s().activeMultiplier = 7;
    Shot s = Frame(t.game, Input());
    ASSERT_EQ(t.game.media.badgeCache.count(7), 1u);
    EXPECT_EQ(t.game.media.badgeCache[7].id, t.game.media.fallbackBadge.id);
    // The 2x picture is drawn into {590, 20, 100, 100}: its yellow rim at the top.
    EXPECT_FALSE(Near(s.At(640, 70), kBlack));
    // A 7x picture that appears later is not looked for again.
    std::filesystem::copy_file(SourceImages() + "/3x.png", dir + "/images/7x.png");
    Frame(t.game, Input());
    EXPECT_EQ(t.game.media.badgeCache[7].id, t.game.media.fallbackBadge.id);
    // A factor whose picture exists gets its own texture.
    t.s().activeMultiplier = 7;
    t.game.media.badgeCache.clear();
    Frame(t.game, Input());
    EXPECT_NE(t.game.media.badgeCache[7].id, t.game.media.fallbackBadge.id);
    // The badge goes in the frame the countdown reaches 0.
    t.game.rules.multiplier.countdown = 0.01f;
    Shot gone = Frame(t.game, Input(0.02f));
    EXPECT_TRUE(Near(gone.At(640, 70), kBlack)) << Str(gone.At(640, 70));
    ReleaseMedia(t.game.media);
    std::filesystem::current_path(previous);
}

TEST(Market, GeometryAtTheDefaultSize) {
    TestGame t;
    OpenMarket(t, 0);
    Shot s = Frame(t.game, Input());
    const Rectangle a = t.game.ui.layout.listArea;
    EXPECT_EQ(a.x, 90);
    EXPECT_EQ(a.y, 220);
    EXPECT_EQ(a.width, 1100);
    EXPECT_EQ(a.height, 440);
    EXPECT_EQ(t.game.ui.market.view.rows, 30);
    EXPECT_EQ(t.game.ui.market.view.maxScroll, 1810);
    EXPECT_NEAR(t.game.ui.market.view.scrollThumb.height, 86.0f, 0.5f);
    // Row 0's buy button: x 1045 to 1180, red with no points.
    EXPECT_TRUE(Near(s.At(1045, 240), kMaroon)) << Str(s.At(1045, 240));
    EXPECT_TRUE(Near(s.At(1179, 240), kMaroon)) << Str(s.At(1179, 240));
    EXPECT_FALSE(Near(s.At(1044, 240), kMaroon));
    EXPECT_FALSE(Near(s.At(1180, 240), kMaroon));
    // Tabs: the selected one dark blue, the others dark grey.
    EXPECT_TRUE(Near(s.At(62, 152), kDarkBlue));
    EXPECT_TRUE(Near(s.At(192, 152), kDarkGrey));
    // The close button.
    EXPECT_TRUE(Near(s.At(1235, 190), kRed));

    TestGame e;
    OpenMarket(e, 4);  // two rows: the thumb fills the track and nothing moves it
    Frame(e.game, Input());
    EXPECT_EQ(e.game.ui.market.view.maxScroll, 0);
    EXPECT_EQ(e.game.ui.market.view.scrollThumb.height, 440.0f);
    FrameInput wheel = Input();
    wheel.mouse = {500, 400};
    wheel.wheel = -3;
    Frame(e.game, wheel);
    Frame(e.game, PressAt(70, 300));
    FrameInput drag = Input();
    drag.mouse = {70, 650};
    drag.leftDown = true;
    Frame(e.game, drag);
    EXPECT_EQ(e.game.ui.market.scroll, 0);
}

TEST(Market, ButtonColours) {
    const struct {
        const char* name;
        int tab;
        int64_t score;
        std::function<void(GameState&)> setup;
        Color want;
        Vector2 at;
    } cases[] = {
        {"price equals score: green", 0, 100, [](GameState&) {}, kGreen, {1050, 240}},
        {"one point short: red", 0, 99, [](GameState&) {}, kMaroon, {1050, 240}},
        {"owned background: no fill",
         0,
         5000,
         [](GameState& s) { s.shopItems[1].owned = true; },
         kBlack,
         {1050, 240}},
        {"owned song: no fill",
         1,
         5000,
         [](GameState& s) { s.shopItems[32].owned = true; },
         kBlack,
         {1050, 240}},
        {"multiplier always buyable",
         2,
         400,
         [](GameState& s) { s.multipliers[0].count = 4; },
         kGreen,
         {1050, 240}},
        {"active miner",
         3,
         0,
         [](GameState& s) {
             s.miners[0].owned = true;
             s.activeMinerIndex = 0;
         },
         kDarkGreen,
         {1050, 240}},
        {"owned inactive miner",
         3,
         0,
         [](GameState& s) {
             s.miners[0].owned = s.miners[1].owned = true;
             s.activeMinerIndex = 1;
         },
         kDarkGrey,
         {1050, 240}},
        {"active click effect",
         4,
         0,
         [](GameState& s) {
             s.clickEffects[0].owned = true;
             s.activeClickEffectIndex = 0;
         },
         kDarkGreen,
         {1050, 240}},
        {"owned inactive click effect",
         4,
         0,
         [](GameState& s) {
             s.clickEffects[0].owned = s.clickEffects[1].owned = true;
             s.activeClickEffectIndex = 1;
         },
         kDarkGrey,
         {1050, 240}},
    };
    for (const auto& c : cases) {
        TestGame t;
        OpenMarket(t, c.tab);
        t.s().score = c.score;
        c.setup(t.s());
        Shot s = Frame(t.game, Input());
        EXPECT_TRUE(Near(s.At(int(c.at.x), int(c.at.y)), c.want))
            << c.name << ": " << Str(s.At(int(c.at.x), int(c.at.y)));
    }
}

TEST(Market, EveryKindOfPurchase) {
    const struct {
        const char* name;
        int tab;
        int row;
        int64_t score;
        int64_t scoreAfter;
        int saves;
        bool scare;
        std::function<bool(const GameState&)> check;
    } cases[] = {
        {"background", 0, 0, 150, 50, 1, false,
         [](const GameState& s) {
             return s.shopItems[1].owned && s.currentBackground == "default.png";
         }},
        {"background leaving 100: no scare", 0, 0, 200, 100, 1, false,
         [](const GameState& s) { return s.shopItems[1].owned; }},
        {"background too dear", 0, 0, 99, 99, 0, false,
         [](const GameState& s) { return !s.shopItems[1].owned; }},
        {"song leaving 100: scare", 1, 0, 1800, 100, 1, true,
         [](const GameState& s) {
             return s.shopItems[32].owned && s.currentMusic == "background.mp3";
         }},
        {"multiplier leaving 100: scare", 2, 0, 500, 100, 1, true,
         [](const GameState& s) { return s.multipliers[0].count == 1 && s.activeMultiplier == 1; }},
        {"multiplier exactly affordable", 2, 1, 800, 0, 1, false,
         [](const GameState& s) { return s.multipliers[1].count == 1; }},
        {"miner leaving 100: no scare", 3, 0, 2100, 100, 1, false,
         [](const GameState& s) {
             return s.miners[0].owned && s.activeMinerIndex == 0 && s.minerAccumulator == 0.0f;
         }},
        {"click effect", 4, 0, 200000, 0, 1, false,
         [](const GameState& s) {
             return s.clickEffects[0].owned && s.activeClickEffectIndex == 0;
         }},
    };
    for (const auto& c : cases) {
        TestGame t;
        OpenMarket(t, c.tab);
        int scares = 0;
        BindGameClosures(t.game, {.save = [&t] { ++t.saves; }, .scare = [&scares] { ++scares; }});
        t.s().score = c.score;
        t.s().minerAccumulator = 0.5f;
        const Vector2 b = BuyButton(c.row);
        Frame(t.game, PressAt(b.x, b.y));
        EXPECT_EQ(t.s().score, c.scoreAfter) << c.name;
        EXPECT_EQ(t.saves, c.saves) << c.name;
        EXPECT_EQ(scares, c.scare ? 1 : 0) << c.name;
        EXPECT_TRUE(c.check(t.s())) << c.name;
        EXPECT_TRUE(t.game.ui.market.open) << c.name;
    }

    // Buying the same multiplier twice: two units, still "SATIN AL".
    TestGame t;
    OpenMarket(t, 2);
    t.s().score = 1000;
    Frame(t.game, PressAt(BuyButton(0)));
    Shot s = Frame(t.game, PressAt(BuyButton(0)));
    EXPECT_EQ(t.s().multipliers[0].count, 2);
    EXPECT_EQ(t.s().score, 200);

    // A second miner takes over; the first stays owned; an owned one is not bought again.
    TestGame m;
    OpenMarket(m, 3);
    m.s().score = 10000;
    Frame(m.game, PressAt(BuyButton(0)));
    m.s().minerAccumulator = 0.7f;
    Frame(m.game, PressAt(BuyButton(1)));
    EXPECT_EQ(m.s().activeMinerIndex, 1);
    EXPECT_TRUE(m.s().miners[0].owned);
    EXPECT_EQ(m.s().minerAccumulator, 0.0f);
    EXPECT_EQ(m.s().score, 3000);
    Frame(m.game, PressAt(BuyButton(0)));
    EXPECT_EQ(m.s().activeMinerIndex, 1);
    EXPECT_EQ(m.s().score, 3000);
    Shot after = Frame(m.game, Input());
    EXPECT_TRUE(Near(after.At(1050, 240), kDarkGrey));
    EXPECT_TRUE(Near(after.At(1050, 240 + 75), kDarkGreen));
}

TEST(Market, MinerRowText) {
    const GameState s = NewGameState();
    EXPECT_EQ(MinerRowText(s.miners[0]), "Tahta Madenci - 0.2 tik/sn");
    EXPECT_EQ(MinerRowText(s.miners[2]), "Demir Madenci - 1 tik/sn");
}

TEST(Scrolling, WheelDragAndTabSwitch) {
    TestGame t;
    OpenMarket(t, 0);
    auto wheel = [&t](float v) {
        FrameInput in = Input();
        in.mouse = {500, 400};
        in.wheel = v;
        Frame(t.game, in);
        return t.game.ui.market.scroll;
    };
    EXPECT_EQ(wheel(-1), 30);
    EXPECT_EQ(wheel(1), 0);
    EXPECT_EQ(wheel(1), 0);  // clamped at the top
    EXPECT_EQ(wheel(-0.5f), 15);
    EXPECT_EQ(wheel(-0.02f), 15);
    EXPECT_EQ(wheel(-100), 1810);  // clamped at the bottom
    // The wheel outside the list does nothing.
    FrameInput outside = Input();
    outside.mouse = {50, 400};
    outside.wheel = 5;
    Frame(t.game, outside);
    EXPECT_EQ(t.game.ui.market.scroll, 1810);

    // Drag the thumb above the track's top, then below its bottom.
    const Rectangle thumb = t.game.ui.market.view.scrollThumb;
    Frame(t.game, PressAt(70, thumb.y + 5));
    EXPECT_TRUE(t.game.ui.market.dragging);
    FrameInput up = Input();
    up.mouse = {70, 100};
    up.leftDown = true;
    Frame(t.game, up);
    EXPECT_EQ(t.game.ui.market.scroll, 0);
    FrameInput down = up;
    down.mouse = {300, 1000};
    Frame(t.game, down);
    EXPECT_EQ(t.game.ui.market.scroll, 1810);
    FrameInput release = Input();
    release.leftReleased = true;
    Frame(t.game, release);
    EXPECT_FALSE(t.game.ui.market.dragging);

    // Switch to the miner tab at 1500: the old offset places every row above
    // the list for one frame, then the offset is cut to 460.
    t.game.ui.market.scroll = 1500;
    t.s().score = 1000000;
    Frame(t.game, Input());
    Shot switched = Frame(t.game, PressAt(kAt.Tab(3)));
    EXPECT_EQ(t.game.ui.market.tab, Tab::Miners);
    EXPECT_TRUE(Near(switched.At(1050, 630), kBlack)) << Str(switched.At(1050, 630));
    Shot next = Frame(t.game, Input());
    EXPECT_EQ(t.game.ui.market.scroll, 460);
    EXPECT_TRUE(Near(next.At(1050, 630), kGreen)) << Str(next.At(1050, 630));
    Frame(t.game, PressAt(kAt.Tab(0)));
    EXPECT_EQ(t.game.ui.market.scroll, 460);
}

TEST(Scrolling, RowsAtTheEdgesOfTheList) {
    const Rectangle a{90, 220, 1100, 440};
    EXPECT_TRUE(RowVisible(660, 75, a));  // top exactly at the bottom edge
    EXPECT_FALSE(RowVisible(661, 75, a));
    EXPECT_TRUE(RowVisible(145, 75, a));  // bottom exactly at the top edge
    EXPECT_FALSE(RowVisible(144, 75, a));
    EXPECT_TRUE(RowVisible(160, 60, a));
    EXPECT_FALSE(RowVisible(159, 60, a));
}

TEST(Lists, HiddenPartsOfRowsActOnNothing) {
    auto scrolled = [](TestGame& t, float notches, float width = 1280) {
        FrameInput in = Input();
        in.screenWidth = width;
        in.mouse = {500, 400};
        in.wheel = -notches;
        Frame(t.game, in);
    };
    auto pressAt = [](float x, float y, float width = 1280) {
        FrameInput in = PressAt(x, y);
        in.screenWidth = width;
        return in;
    };
    {  // one notch down: row 0's button reaches above the list (y 204 to 220), row 6's below
       // it (y 654 to 700, the list ends at 660)
        TestGame t;
        t.s().score = 1000000;
        OpenMarket(t, 0);
        scrolled(t, 1);
        ASSERT_EQ(t.game.ui.market.scroll, 30);
        const float x = BuyButton(0).x;
        for (float y : {206.0f, 218.0f, 662.0f, 690.0f}) {
            Frame(t.game, PressAt(x, y));
            EXPECT_EQ(t.s().score, 1000000) << y;
        }
        EXPECT_EQ(t.saves, 0);
        Frame(t.game, PressAt(x, 657));  // the part of row 6's button that shows
        EXPECT_LT(t.s().score, 1000000);
        EXPECT_EQ(t.saves, 1);
    }
    {  // narrower than 935 pixels, a scrolled row's button lies under tab 4
        TestGame t;
        t.s().score = 1000000;
        OpenMarket(t, 4);
        t.game.ui.market.tab = Tab::Backgrounds;
        scrolled(t, 2, 800);
        ASSERT_EQ(t.game.ui.market.scroll, 60);
        Frame(t.game, pressAt(650, 180, 800));
        EXPECT_EQ(t.game.ui.market.tab, Tab::ClickEffects);
        EXPECT_EQ(t.s().score, 1000000);
        EXPECT_FALSE(t.s().clickEffects[0].owned);
        EXPECT_EQ(t.saves, 0);
    }
    {  // an inventory row scrolled under the tabs and the header
        TestGame t;
        OpenInventory(t, 0);
        for (int i = 1; i < 31; ++i) t.s().shopItems[i].owned = true;
        scrolled(t, 2);
        ASSERT_EQ(t.game.ui.inventory.scroll, 60);
        Frame(t.game, PressAt(250, 205));  // the header strip under the tabs
        Frame(t.game, PressAt(250, 180));  // tab 1, over row 0
        EXPECT_EQ(t.game.ui.inventory.tab, Tab::Songs);
        EXPECT_TRUE(t.game.ui.inventory.open);
        EXPECT_EQ(t.s().currentBackground, "default.png");
        EXPECT_EQ(t.saves, 0);
    }
}

TEST(Inventory, RowsMarksAndGeometry) {
    TestGame t;
    OpenInventory(t, 0);
    for (int i = 1; i <= 7; ++i) t.s().shopItems[i].owned = true;  // 8 backgrounds
    Shot s = Frame(t.game, Input());
    EXPECT_EQ(t.game.ui.inventory.view.rows, 8);
    EXPECT_EQ(t.game.ui.inventory.view.maxScroll, 40);
    // Seven full rows and the top of the eighth; nothing below the list.
    EXPECT_TRUE(Near(s.At(105, 220 + 7 * 60 + 10), Color{25, 25, 25, 255}, 3))
        << Str(s.At(105, 650));
    EXPECT_TRUE(Near(s.At(105, 662), kBlack)) << Str(s.At(105, 662));

    // Tab 1 marks the equipped song in gold.
    TestGame m;
    OpenInventory(m, 1);
    Shot songs = Frame(m.game, Input());
    EXPECT_TRUE(Near(songs.At(105, 230), Color{76, 61, 0, 255}, 3)) << Str(songs.At(105, 230));
    // Tab 2 lists only rows with units.
    TestGame u;
    OpenInventory(u, 2);
    u.s().multipliers[3].count = 1;
    Frame(u.game, Input());
    EXPECT_EQ(u.game.ui.inventory.view.rows, 1);
}

TEST(Inventory, EveryRowAction) {
    // Each tab's action: what is owned, where the press goes, and what follows.
    struct Case {
        const char* what;
        int tab;
        std::function<void(GameState&)> own;
        Vector2 press;
        std::function<void(TestGame&, const Shot&)> then;
    };
    const Case cases[] = {
        {"equip a background: the window closes, the picture changes from the next frame", 0,
         [](GameState& s) { s.shopItems[14].owned = true; }, InventoryRow(1),
         [](TestGame& t, const Shot&) {
             EXPECT_EQ(t.s().currentBackground, "ap14.gif");
             EXPECT_EQ(t.game.ui.background.equippedIndex, 14);
             EXPECT_TRUE(t.game.ui.background.equippedAnimated);
             EXPECT_EQ(t.game.ui.background.frame, 0);
             EXPECT_FALSE(t.game.ui.inventory.open);
             EXPECT_EQ(t.saves, 1);
         }},
        {"equip a song: the window stays; the equipped one only saves again", 1,
         [](GameState& s) { s.shopItems[40].owned = true; }, InventoryRow(1),
         [](TestGame& t, const Shot&) {
             EXPECT_EQ(t.s().currentMusic, "bg8.mp3");
             EXPECT_TRUE(t.game.ui.inventory.open);
             Frame(t.game, PressAt(InventoryRow(1)));
             EXPECT_EQ(t.saves, 2);
         }},
        {"use the last unit: the row goes from the next frame", 2,
         [](GameState& s) {
             s.multipliers[2].count = 1;
             s.multipliers[9].count = 2;
         },
         InventoryButton(0),
         [](TestGame& t, const Shot&) {
             EXPECT_EQ(t.s().multipliers[2].count, 0);
             EXPECT_EQ(t.s().activeMultiplier, 2);
             EXPECT_EQ(t.s().multiplierSecondsLeft, 600);
             EXPECT_EQ(t.saves, 1);
             Frame(t.game, Input());
             EXPECT_EQ(t.game.ui.inventory.view.rows, 1);
             // A 3x unit while 2x runs asks first; the dialog shows in the same frame.
             Shot asked = Frame(t.game, PressAt(InventoryButton(0)));
             EXPECT_TRUE(t.game.rules.multiplier.confirmOpen);
             EXPECT_EQ(t.game.rules.multiplier.pendingIndex, 9);
             EXPECT_EQ(t.s().multipliers[9].count, 2);
             EXPECT_TRUE(
                 Near(asked.At(1280 / 2 - 400 + 800 - 240 + 5, 360 + 90 - 60 + 35), kDarkGreen));
         }},
        {"select a miner: the fraction is dropped; the active one's button does nothing", 3,
         [](GameState& s) {
             s.miners[0].owned = s.miners[4].owned = true;
             s.activeMinerIndex = 0;
             s.minerAccumulator = 0.6f;
         },
         InventoryButton(0),
         [](TestGame& t, const Shot&) {
             EXPECT_EQ(t.saves, 0);
             Frame(t.game, PressAt(InventoryButton(1)));
             EXPECT_EQ(t.s().activeMinerIndex, 4);
             EXPECT_EQ(t.s().minerAccumulator, 0.0f);
             EXPECT_EQ(t.saves, 1);
         }},
        {"wear a click effect", 4,
         [](GameState& s) {
             s.clickEffects[0].owned = s.clickEffects[1].owned = true;
             s.activeClickEffectIndex = 0;
         },
         InventoryButton(1),
         [](TestGame& t, const Shot& s) {
             EXPECT_EQ(t.s().activeClickEffectIndex, 1);
             EXPECT_EQ(t.saves, 1);
             EXPECT_TRUE(Near(s.At(1095, 235), kDarkGreen));  // drawn before the press
             EXPECT_TRUE(Near(s.At(1095, 295), kDarkGrey));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t;
        OpenInventory(t, c.tab);
        c.own(t.s());
        Shot s = Frame(t.game, PressAt(c.press.x, c.press.y));
        c.then(t, s);
    }
}

TEST(Dialog, AnswersAndGeometry) {
    auto asking = [](TestGame& t) {
        OpenInventory(t, 2);
        t.s().multipliers[0].count = 1;  // 2 dk 2x
        t.s().multipliers[5].count = 1;  // 2 dk 3x
        t.game.rules.multiplier.countdown = 90;
        t.s().activeMultiplier = 2;
        t.game.rules.multiplier.confirmOpen = true;
        t.game.rules.multiplier.pendingIndex = 5;
        t.game.ui.inventory.open = false;
    };
    // At 1280 x 720 the box is 800 wide: "EVET" at x 800 to 900, y 390 to 430.
    {
        TestGame t;
        asking(t);
        Shot s = Frame(t.game, Input());
        EXPECT_TRUE(Near(s.At(802, 392), kDarkGreen)) << Str(s.At(802, 392));
        EXPECT_TRUE(Near(s.At(922, 392), kMaroon)) << Str(s.At(922, 392));
        Frame(t.game, PressAt(kAt.Yes()));
        EXPECT_FALSE(t.game.rules.multiplier.confirmOpen);
        EXPECT_EQ(t.s().activeMultiplier, 3);
        EXPECT_EQ(t.game.rules.multiplier.countdown, 120.0f);
        EXPECT_EQ(t.s().multipliers[5].count, 0);
        EXPECT_EQ(t.s().multipliers[0].count, 1);
        // The press is the dialog's alone: with no window open it is no click.
        EXPECT_EQ(t.s().score, 0);
        EXPECT_EQ(t.saves, 1);
    }
    {  // "HAYIR" changes nothing and writes nothing
        TestGame t;
        asking(t);
        Frame(t.game, PressAt(kAt.No()));
        EXPECT_FALSE(t.game.rules.multiplier.confirmOpen);
        EXPECT_EQ(t.game.rules.multiplier.pendingIndex, -1);
        EXPECT_EQ(t.s().activeMultiplier, 2);
        EXPECT_EQ(t.saves, 0);
        EXPECT_EQ(t.s().score, 0);
    }
    {  // a press inside the box but on neither answer does nothing at all
        TestGame t;
        asking(t);
        Frame(t.game, PressAt(400, 400));
        EXPECT_TRUE(t.game.rules.multiplier.confirmOpen);
        EXPECT_EQ(t.s().score, 0);
        EXPECT_EQ(t.saves, 0);
    }
    {  // a press elsewhere leaves it open
        TestGame t;
        asking(t);
        Frame(t.game, PressAt(100, 100));
        EXPECT_TRUE(t.game.rules.multiplier.confirmOpen);
    }
    {  // expired while asking: yes still uses the unit
        TestGame t;
        asking(t);
        t.game.rules.multiplier.countdown = 0.01f;
        Frame(t.game, Input(0.1f));
        Frame(t.game, PressAt(kAt.Yes()));
        EXPECT_EQ(t.s().activeMultiplier, 3);
        EXPECT_EQ(t.s().multiplierSecondsLeft, 120);
    }
    {  // an out-of-range pending row keeps it hidden
        TestGame t;
        asking(t);
        t.game.rules.multiplier.pendingIndex = 15;
        Shot s = Frame(t.game, Input());
        EXPECT_TRUE(Near(s.At(802, 392), kBlack));
        Frame(t.game, PressAt(kAt.Yes()));
        EXPECT_TRUE(t.game.rules.multiplier.confirmOpen);
    }
    {  // at width 900 the box is 700 wide: "EVET" at x 560
        TestGame t;
        asking(t);
        FrameInput in = Input();
        in.screenWidth = 900;
        Shot s = Frame(t.game, in);
        EXPECT_TRUE(Near(s.At(562, 392), kDarkGreen)) << Str(s.At(562, 392));
        EXPECT_FALSE(Near(s.At(557, 392), kDarkGreen));
    }
    {  // "EVET" over an inventory row acts on the dialog alone
        for (int tab : {0, 1}) {
            TestGame t;
            asking(t);
            t.game.ui.inventory.open = true;
            t.game.ui.inventory.tab = static_cast<Tab>(tab);
            for (int i = 1; i <= 40; ++i) t.s().shopItems[i].owned = true;
            // Rows are 60 high from y 220: y 410 is row 3 of either list.
            Frame(t.game, PressAt(kAt.Yes()));
            EXPECT_EQ(t.s().currentBackground, "default.png") << tab;
            EXPECT_EQ(t.s().currentMusic, "background.mp3") << tab;
            EXPECT_TRUE(t.game.ui.inventory.open) << tab;
            EXPECT_EQ(t.s().activeMultiplier, 3) << tab;
            EXPECT_EQ(t.saves, 1) << tab;
        }
    }
    {  // a "KULLAN" beside the shown dialog replaces the row it asks about
        TestGame t;
        asking(t);
        t.game.ui.inventory.open = true;
        t.s().multipliers[12].count = 1;  // 2 dk 4x
        Frame(t.game, PressAt(InventoryButton(2)));
        EXPECT_TRUE(t.game.rules.multiplier.confirmOpen);
        EXPECT_EQ(t.game.rules.multiplier.pendingIndex, 12);
        Frame(t.game, PressAt(kAt.Yes()));
        EXPECT_EQ(t.s().activeMultiplier, 4);
        EXPECT_EQ(t.s().multipliers[12].count, 0);
        EXPECT_EQ(t.s().multipliers[5].count, 1);
    }
}

TEST(Overlays, ClickEffectDrawnLastFor0_3Seconds) {
    TestGame t;
    Image solid = GenImageColor(64, 64, Color{255, 0, 255, 255});
    t.game.media.clickEffects = {LoadTextureFromImage(solid), Texture{}};
    UnloadImage(solid);
    t.s().clickEffects[0].owned = true;
    t.s().activeClickEffectIndex = 0;
    Frame(t.game, PressAt(300, 400));
    // Open the market and start a jumpscare: the effect stays on top of both.
    t.game.ui.market.open = true;
    t.game.rules.jumpscare.active = true;
    t.game.rules.jumpscare.timeLeft = 1.0f;
    Shot s = Frame(t.game, Input(0.1f));
    const Color magenta{255, 0, 255, 255};
    EXPECT_TRUE(Near(s.At(281, 381), magenta)) << Str(s.At(281, 381));
    EXPECT_TRUE(Near(s.At(319, 419), magenta)) << Str(s.At(319, 419));
    EXPECT_FALSE(Near(s.At(278, 400), magenta));
    EXPECT_FALSE(Near(s.At(321, 400), magenta));
    Frame(t.game, Input(0.1f));
    Shot gone = Frame(t.game, Input(0.11f));
    EXPECT_FALSE(Near(gone.At(300, 400), magenta));
    UnloadTexture(t.game.media.clickEffects[0]);
}

TEST(Overlays, JumpscareVeilPictureAndResize) {
    TestGame t;
    Image white = GenImageColor(64, 36, WHITE);
    t.game.media.backgrounds.assign(48, Texture{});
    t.game.media.backgroundAnimations.assign(48, AnimatedResource{});
    t.game.media.backgrounds[0] = LoadTextureFromImage(white);
    UnloadImage(white);
    Image pic = GenImageColor(200, 100, Color{0, 0, 255, 255});
    t.game.media.jumpscareTextures = {LoadTextureFromImage(pic)};
    UnloadImage(pic);
    t.game.media.jumpscareAnimations.assign(1, AnimatedResource{});
    t.game.rules.jumpscare.index = 0;
    t.game.rules.jumpscare.active = true;
    t.game.rules.jumpscare.timeLeft = 1.0f;
    Shot s = Frame(t.game, Input());
    // Veil: white darkened to a quarter, outside the picture.
    EXPECT_TRUE(Near(s.At(100, 600), Color{64, 64, 64, 255}, 2)) << Str(s.At(100, 600));
    // Picture 800 x 400, centred at (240, 160).
    const Color blue{0, 0, 255, 255};
    EXPECT_TRUE(Near(s.At(241, 161), blue)) << Str(s.At(241, 161));
    EXPECT_TRUE(Near(s.At(1038, 558), blue));
    EXPECT_FALSE(Near(s.At(238, 300), blue));
    EXPECT_FALSE(Near(s.At(640, 562), blue));

    // A narrower window: width 700, height 350, centred, from the next frame.
    FrameInput small = Input();
    small.screenWidth = 800;
    small.screenHeight = 600;
    Shot r = Frame(t.game, small);
    EXPECT_TRUE(Near(r.At(52, 127), blue)) << Str(r.At(52, 127));
    EXPECT_FALSE(Near(r.At(48, 300), blue));
    EXPECT_FALSE(Near(r.At(400, 123), blue));

    // An animated scare shows its frames in turn, one every 0.1 s.
    AnimatedResource anim;
    for (unsigned char c : {50, 150}) {
        Image im = GenImageColor(20, 10, Color{c, 0, 0, 255});
        anim.frames.push_back(LoadTextureFromImage(im));
        UnloadImage(im);
    }
    t.game.media.jumpscareAnimations[0] = anim;
    t.game.rules.jumpscare.frame = 0;
    t.game.rules.jumpscare.frameTimer = 0;
    t.game.rules.jumpscare.timeLeft = 1.0f;
    Shot f0 = Frame(t.game, Input(0.05f));
    Shot f1 = Frame(t.game, Input(0.06f));
    Shot f2 = Frame(t.game, Input(0.1f));
    EXPECT_EQ(f0.At(640, 360).r, 50);
    EXPECT_EQ(f1.At(640, 360).r, 150);
    EXPECT_EQ(f2.At(640, 360).r, 50);
    ReleaseMedia(t.game.media);
    UnloadAnimation(anim);
}

TEST(Market, ACountAtTheEndOfItsRangeStaysThere) {
    TestGame t;
    t.s().score = 1000000;
    t.s().multipliers[0].count = std::numeric_limits<int>::max();
    OpenMarket(t, 2);
    Frame(t.game, PressAt(BuyButton(0)));
    EXPECT_EQ(t.s().multipliers[0].count, std::numeric_limits<int>::max());
    EXPECT_EQ(t.saves, 1);
}

TEST(Market, ItsPanelCoversWhatLiesUnderIt) {
    TestGame t;
    OpenMarket(t, 0);
    t.game.rules.multiplier.countdown = 90;
    t.s().activeMultiplier = 2;
    t.s().multiplierSecondsLeft = 90;
    t.game.save.failing = true;
    Shot s = Frame(t.game, Input());
    EXPECT_TRUE(Near(s.At(100, 670), kBlack)) << Str(s.At(100, 670));    // the sound button
    EXPECT_TRUE(Near(s.At(30, 670), kDarkGreen)) << Str(s.At(30, 670));  // beside the panel
    // A jumpscare under the window: the whole panel is painted over it.
    t.game.rules.jumpscare.active = true;
    t.game.rules.jumpscare.timeLeft = 1.0f;
    Image red = GenImageColor(16, 9, Color{220, 20, 20, 255});
    t.game.media.jumpscareTextures = {LoadTextureFromImage(red)};
    UnloadImage(red);
    t.game.rules.jumpscare.index = 0;
    Shot scared = Frame(t.game, Input(0.0f));
    EXPECT_TRUE(Near(scared.At(640, 400), kBlack)) << Str(scared.At(640, 400));
    t.game.ui.market.open = false;
    Shot bare = Frame(t.game, Input(0.0f));
    EXPECT_FALSE(Near(bare.At(640, 400), kBlack)) << "the scare picture is there";
    UnloadTexture(t.game.media.jumpscareTextures[0]);
    t.game.media.jumpscareTextures.clear();
}
