#include <gtest/gtest.h>

#include <set>

#include "main/game.h"
#include "state/game_state.h"

TEST(Catalogue, TablesHaveTheirRowsInOrder) {
    const GameState s = NewGameState();
    ASSERT_EQ(s.shopItems.size(), 48u);
    EXPECT_EQ(s.shopItems[0].fileName, "default.png");
    EXPECT_EQ(s.shopItems[30].fileName, "ap30.png");
    EXPECT_EQ(s.shopItems[31].fileName, "background.mp3");
    EXPECT_EQ(s.shopItems[47].fileName, "bg15.mp3");
    EXPECT_EQ(s.shopItems[20].name, "R4M");
    EXPECT_EQ(s.shopItems[25].name, "Varsayilan V2");
    EXPECT_EQ(s.shopItems[31].name, "Varsayilan Muzik");
    EXPECT_EQ(s.multipliers.size(), 15u);
    EXPECT_EQ(s.miners.size(), 12u);
    EXPECT_EQ(s.clickEffects.size(), 2u);

    // Prices are kept in catalogue order, not sorted.
    EXPECT_EQ(s.shopItems[6].price, 900);
    EXPECT_EQ(s.shopItems[7].price, 640);

    // The most expensive background and song.
    int bestBg = 0, bestSong = 31;
    std::set<std::string> files;
    for (int i = 0; i < 48; ++i) {
        const ShopItem& it = s.shopItems[i];
        EXPECT_EQ(it.kind, i <= 30 ? ShopKind::Background : ShopKind::Song) << i;
        EXPECT_TRUE(files.insert(it.fileName).second) << "duplicate file " << it.fileName;
        EXPECT_EQ(it.animated, it.fileName.ends_with(".gif")) << i;
        EXPECT_FALSE(it.name.empty()) << i;
        if (i <= 30 && it.price > s.shopItems[bestBg].price) bestBg = i;
        if (i > 30 && it.price > s.shopItems[bestSong].price) bestSong = i;
    }
    EXPECT_EQ(bestBg, 20);
    EXPECT_EQ(s.shopItems[20].price, 900367);
    EXPECT_EQ(bestSong, 36);
    EXPECT_EQ(s.shopItems[36].price, 60740);

    EXPECT_EQ(s.multipliers[14].name, "1 saat 4x");
    EXPECT_EQ(s.multipliers[14].durationSeconds, 3600);
    EXPECT_EQ(s.multipliers[14].factor, 4);
    EXPECT_EQ(s.miners[0].pointsPerSecond, 0.2f);
    EXPECT_EQ(s.miners[11].price, 500000);
    EXPECT_EQ(s.clickEffects[1].fileName, "te1.png");
}

TEST(Catalogue, FreshStateHasTheDefaults) {
    const GameState s = NewGameState();
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.currentBackground, "default.png");
    EXPECT_EQ(s.currentMusic, "background.mp3");
    EXPECT_EQ(s.activeMultiplier, 1);
    EXPECT_EQ(s.multiplierSecondsLeft, 0);
    EXPECT_EQ(s.clickCounter, 0);
    EXPECT_EQ(s.activeMinerIndex, -1);
    EXPECT_EQ(s.minerAccumulator, 0.0f);
    EXPECT_EQ(s.activeClickEffectIndex, -1);
    for (size_t i = 0; i < s.shopItems.size(); ++i) {
        EXPECT_EQ(s.shopItems[i].owned, i == 0 || i == 31) << i;
    }
    for (const auto& m : s.multipliers) EXPECT_EQ(m.count, 0);
    for (const auto& m : s.miners) EXPECT_FALSE(m.owned);
    for (const auto& e : s.clickEffects) EXPECT_FALSE(e.owned);

    const Game g;
    EXPECT_TRUE(g.ui.soundEnabled);
    EXPECT_FALSE(g.ui.market.open || g.ui.inventory.open || g.rules.multiplier.confirmOpen ||
                 g.rules.jumpscare.active);
    EXPECT_EQ(g.rules.multiplier.pendingIndex, -1);
    EXPECT_EQ(g.rules.jumpscare.index, -1);
    EXPECT_EQ(g.media.music.lastFile, "background.mp3");
}

TEST(Catalogue, LookupsByFileName) {
    const GameState s = NewGameState();
    EXPECT_EQ(FindShopItem(s.shopItems, "ap14.gif"), 14);
    EXPECT_EQ(FindShopItem(s.shopItems, "nope.png"), -1);
    EXPECT_TRUE(IsCatalogueSong(s.shopItems, "bg7.mp3"));
    EXPECT_FALSE(IsCatalogueSong(s.shopItems, "ap1.gif"));
    EXPECT_FALSE(IsCatalogueSong(s.shopItems, "../../etc/passwd"));
}
