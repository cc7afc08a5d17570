#include "ui/market.h"

#include "rules/miners.h"
#include "ui/colors.h"
#include "ui/list_window.h"
#include "ui/text.h"

namespace {

// Market rows of tabs 0 and 1: shop rows of the tab's type, without the
// default rows.
bool ListedShopRow(const ShopItem& item, int tab) {
    if (tab == 0) return item.type == "bg" && item.fileName != kDefaultBackground;
    return item.type == "music" && item.fileName != kDefaultMusic;
}

struct RowDrawer {
    GameState& state;
    const ListWindow& window;
    const FrameInput& in;
    const Rectangle area;
    int r = 0;  // the row's number in the list

    // Returns the buy button of row r when it is visible, and counts the row.
    bool Next(Rectangle& button, float& rowY) {
        rowY = area.y + static_cast<float>(r * kMarketRowHeight - window.scroll);
        ++r;
        if (!RowVisible(rowY, kMarketRowHeight, area)) return false;
        button = {area.x + area.width - 145.0f, rowY + 14.0f, 135.0f, 46.0f};
        return true;
    }

    void PriceAndText(int price, const std::string& text, float rowY) {
        const char* label = TextFormat("%d KZ", price);
        const float w = MeasureAscii(label, 24, 1).x;
        DrawTextEx(GetFontDefault(), label,
                   Vector2{area.x + area.width - 145.0f - w - 20.0f, rowY + 18.0f}, 24, 1,
                   palette::kYellow);
        DrawTextAscii(text, Vector2{area.x + 10.0f, rowY + 18.0f}, 24, 1, palette::kWhite);
    }

    void Centred(const Rectangle& b, const char* label, Color color) {
        const Vector2 size = MeasureAscii(label, 22, 1);
        DrawTextEx(GetFontDefault(), label,
                   Vector2{b.x + (135.0f - size.x) / 2.0f, b.y + (46.0f - size.y) / 2.0f}, 22, 1,
                   color);
    }

    Color BuyColor(int price) const {
        return state.score >= static_cast<int64_t>(price) ? palette::kGreen : palette::kMaroon;
    }

    bool Bought(const Rectangle& b, bool owned, int price) const {
        return PressedOnRow(in, b, area) && !owned && static_cast<int64_t>(price) <= state.score;
    }
};

}  // namespace

int MarketRowCount(const GameState& state, int tab) {
    switch (tab) {
        case 0:
        case 1: {
            int n = 0;
            for (const ShopItem& item : state.shopItems) n += ListedShopRow(item, tab) ? 1 : 0;
            return n;
        }
        case 2: return static_cast<int>(state.multipliers.size());
        case 3: return static_cast<int>(state.miners.size());
        case 4: return static_cast<int>(state.clickEffects.size());
    }
    return 0;
}

void UpdateMarketLimits(const GameState& state, Ui& ui) {
    UpdateScrollView(ui.market, MarketRowCount(state, ui.market.tab), kMarketRowHeight, ui.layout);
}

std::string MinerRowText(const MinerItem& miner) {
    return TextFormat("%s - %g tik/sn", miner.name.c_str(),
                      static_cast<double>(miner.pointsPerSecond));
}

void DrawMarket(GameState& state, Ui& ui, Rules& rules, const Underlay& under,
                const FrameInput& in) {
    const ListWindow& market = ui.market;
    if (!market.open) return;
    const Layout& l = ui.layout;
    DrawListWindowFrame("PAZAR", Vector2{in.screenWidth / 2.0f - 40.0f, 110.0f}, palette::kGold,
                        market, l, under);
    BeginListScissor(l.listArea);

    RowDrawer d{state, market, in, l.listArea};
    Rectangle b;
    float rowY = 0.0f;
    const int tab = market.tab;
    if (tab == 0 || tab == 1) {
        for (ShopItem& item : state.shopItems) {
            if (!ListedShopRow(item, tab) || !d.Next(b, rowY)) continue;
            d.PriceAndText(item.price, item.name, rowY);
            if (item.owned) {
                d.Centred(b, "ALINDI", palette::kGrey);
            } else {
                DrawRectangleRec(b, d.BuyColor(item.price));
                d.Centred(b, "SATIN AL", palette::kWhite);
            }
            if (d.Bought(b, item.owned, item.price)) {
                const int64_t before = state.score;
                state.score -= item.price;
                item.owned = true;
                if (tab == 1 && rules.hooks.CheckJumpscareTriggers) {
                    rules.hooks.CheckJumpscareTriggers(before);
                }
                SaveNow(rules.hooks);
            }
        }
    } else if (tab == 2) {
        for (MultiplierItem& m : state.multipliers) {
            if (!d.Next(b, rowY)) continue;
            d.PriceAndText(m.price, m.name, rowY);
            DrawRectangleRec(b, d.BuyColor(m.price));
            d.Centred(b, "SATIN AL", palette::kWhite);
            if (d.Bought(b, false, m.price)) {
                const int64_t before = state.score;
                state.score -= m.price;
                m.count = AddSaturating(m.count, 1);
                if (rules.hooks.CheckJumpscareTriggers) rules.hooks.CheckJumpscareTriggers(before);
                SaveNow(rules.hooks);
            }
        }
    } else if (tab == 3 || tab == 4) {
        const int count = tab == 3 ? int(state.miners.size()) : int(state.clickEffects.size());
        for (int i = 0; i < count; ++i) {
            if (!d.Next(b, rowY)) continue;
            const int active = tab == 3 ? state.activeMinerIndex : state.activeClickEffectIndex;
            const bool owned = tab == 3 ? state.miners[i].owned : state.clickEffects[i].owned;
            const int price = tab == 3 ? state.miners[i].price : state.clickEffects[i].price;
            const std::string text =
                tab == 3 ? MinerRowText(state.miners[i]) : state.clickEffects[i].name;
            d.PriceAndText(price, text, rowY);
            const Vector2 corner{b.x, b.y};
            if (owned) {
                DrawRectangleRec(b, i == active ? palette::kDarkGreen : palette::kDarkGrey);
                DrawTextAscii(i == active ? "AKTIF" : "ALINDI",
                              Vector2{corner.x + 20.0f, corner.y + 10.0f}, 22, 1, palette::kWhite);
            } else {
                DrawRectangleRec(b, d.BuyColor(price));
                DrawTextAscii("SATIN AL", Vector2{corner.x + 12.0f, corner.y + 10.0f}, 22, 1,
                              palette::kWhite);
            }
            if (d.Bought(b, owned, price)) {
                state.score -= price;
                if (tab == 3) {
                    state.miners[i].owned = true;
                    SelectMiner(state, rules.hooks, i);
                } else {
                    state.clickEffects[i].owned = true;
                    state.activeClickEffectIndex = i;
                    SaveNow(rules.hooks);
                }
            }
        }
    }
    EndScissorMode();
}
