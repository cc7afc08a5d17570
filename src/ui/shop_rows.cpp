#include "ui/shop_rows.h"

#include "raylib.h"

namespace {

// Backgrounds and songs share the shop rows; each tab lists its own kind.
bool IsKind(const ShopItem& item, Tab tab) {
    switch (tab) {
        case Tab::Backgrounds: return item.kind == ShopKind::Background;
        case Tab::Songs: return item.kind == ShopKind::Song;
        case Tab::Multipliers:
        case Tab::Miners:
        case Tab::ClickEffects: return false;
    }
    return false;
}

}  // namespace

size_t SourceRows(const GameState& state, Tab tab) {
    switch (tab) {
        case Tab::Backgrounds:
        case Tab::Songs: return state.shopItems.size();
        case Tab::Multipliers: return state.multipliers.size();
        case Tab::Miners: return state.miners.size();
        case Tab::ClickEffects: return state.clickEffects.size();
    }
    return 0;
}

bool InMarket(const GameState& state, Tab tab, size_t i) {
    switch (tab) {
        case Tab::Backgrounds:
        case Tab::Songs: {
            const ShopItem& item = state.shopItems[i];
            const char* builtIn = tab == Tab::Backgrounds ? kDefaultBackground : kDefaultMusic;
            return IsKind(item, tab) && item.fileName != builtIn;
        }
        case Tab::Multipliers:
        case Tab::Miners:
        case Tab::ClickEffects: return true;
    }
    return false;
}

bool InInventory(const GameState& state, Tab tab, size_t i) {
    switch (tab) {
        case Tab::Backgrounds:
        case Tab::Songs: return state.shopItems[i].owned && IsKind(state.shopItems[i], tab);
        case Tab::Multipliers: return state.multipliers[i].count >= 1;
        case Tab::Miners: return state.miners[i].owned;
        case Tab::ClickEffects: return state.clickEffects[i].owned;
    }
    return false;
}

RowView ViewRow(const GameState& state, Tab tab, size_t i) {
    RowView v;
    v.index = static_cast<int>(i);
    switch (tab) {
        case Tab::Backgrounds:
        case Tab::Songs: {
            const ShopItem& item = state.shopItems[i];
            const std::string& current =
                tab == Tab::Backgrounds ? state.currentBackground : state.currentMusic;
            v.text = item.name;
            v.price = item.price;
            v.owned = item.owned;
            v.active = current == item.fileName;
            break;
        }
        case Tab::Multipliers:
            v.text = state.multipliers[i].name;
            v.price = state.multipliers[i].price;
            break;
        case Tab::Miners:
            v.text = MinerRowText(state.miners[i]);
            v.price = state.miners[i].price;
            v.owned = state.miners[i].owned;
            v.active = v.index == state.activeMinerIndex;
            break;
        case Tab::ClickEffects:
            v.text = state.clickEffects[i].name;
            v.price = state.clickEffects[i].price;
            v.owned = state.clickEffects[i].owned;
            v.active = v.index == state.activeClickEffectIndex;
            break;
    }
    return v;
}

std::string MinerRowText(const MinerItem& miner) {
    return TextFormat("%s - %g tik/sn", miner.name.c_str(),
                      static_cast<double>(miner.pointsPerSecond));
}

void UpdateListLimits(const GameState& state, ListWindow& window, RowListed listed, int rowHeight,
                      const Layout& layout) {
    int rows = 0;
    const size_t all = SourceRows(state, window.tab);
    for (size_t i = 0; i < all; ++i) rows += listed(state, window.tab, i) ? 1 : 0;
    UpdateScrollView(window, rows, rowHeight, layout);
}
