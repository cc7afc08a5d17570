#include "ui/market.h"

#include "draw/palette.h"
#include "draw/text.h"
#include "rules/shop.h"
#include "ui/list_window.h"
#include "ui/shop_rows.h"

namespace {

// The rule a buy button calls.
void Buy(GameState& state, const Hooks& hooks, Tab tab, int i) {
    switch (tab) {
        case Tab::Backgrounds: BuyBackground(state, hooks, i); break;
        case Tab::Songs: BuySong(state, hooks, i); break;
        case Tab::Multipliers: BuyMultiplier(state, hooks, i); break;
        case Tab::Miners: BuyMiner(state, hooks, i); break;
        case Tab::ClickEffects: BuyClickEffect(state, hooks, i); break;
    }
}

void PriceAndText(const Rectangle& area, const RowView& row, float rowY) {
    const char* label = TextFormat("%d KZ", row.price);
    const float w = MeasureAscii(label, 24, 1).x;
    DrawTextEx(GetFontDefault(), label,
               Vector2{area.x + area.width - 145.0f - w - 20.0f, rowY + 18.0f}, 24, 1,
               palette::kYellow);
    DrawTextAscii(row.text, Vector2{area.x + 10.0f, rowY + 18.0f}, 24, 1, palette::kWhite);
}

void Centred(const Rectangle& b, const char* label, Color color) {
    const Vector2 size = MeasureAscii(label, 22, 1);
    DrawTextEx(GetFontDefault(), label,
               Vector2{b.x + (b.width - size.x) / 2.0f, b.y + (b.height - size.y) / 2.0f}, 22, 1,
               color);
}

// The buy button's colour: green while the score covers the price.
Color BuyColor(const GameState& state, int price) {
    return state.score >= static_cast<int64_t>(price) ? palette::kGreen : palette::kMaroon;
}

// Miners and click effects have a working or active row: their buttons say
// which, with the label at the button's corner.
bool HasWorkingRow(Tab tab) {
    switch (tab) {
        case Tab::Backgrounds:
        case Tab::Songs:
        case Tab::Multipliers: return false;
        case Tab::Miners:
        case Tab::ClickEffects: return true;
    }
    return false;
}

void DrawButton(const GameState& state, Tab tab, const RowView& row, const Rectangle& b) {
    if (HasWorkingRow(tab)) {
        const Vector2 corner{b.x, b.y};
        if (row.owned) {
            DrawRectangleRec(b, row.active ? palette::kDarkGreen : palette::kDarkGrey);
            DrawTextAscii(row.active ? "AKTIF" : "ALINDI",
                          Vector2{corner.x + 20.0f, corner.y + 10.0f}, 22, 1, palette::kWhite);
        } else {
            DrawRectangleRec(b, BuyColor(state, row.price));
            DrawTextAscii("SATIN AL", Vector2{corner.x + 12.0f, corner.y + 10.0f}, 22, 1,
                          palette::kWhite);
        }
        return;
    }
    if (row.owned) {
        Centred(b, "ALINDI", palette::kGrey);
    } else {
        DrawRectangleRec(b, BuyColor(state, row.price));
        Centred(b, "SATIN AL", palette::kWhite);
    }
}

}  // namespace

void UpdateMarketLimits(const GameState& state, Ui& ui) {
    UpdateListLimits(state, ui.market, InMarket, kMarketRowHeight, ui.layout);
}

namespace {

// Every row of the open market's tab that shows, in order, each read as it
// is reached (a purchase above it in this frame shows): at(row, rowY, button).
template <typename At>
void EachShownMarketRow(GameState& state, const Ui& ui, At&& at) {
    const ListWindow& market = ui.market;
    const Rectangle& area = ui.layout.listArea;
    const Tab tab = market.tab;
    const size_t rows = SourceRows(state, tab);
    int r = 0;  // the row's place in the list
    for (size_t i = 0; i < rows; ++i) {
        if (!InMarket(state, tab, i)) continue;
        const float rowY = area.y + static_cast<float>(r * kMarketRowHeight - market.scroll);
        ++r;
        if (!RowVisible(rowY, kMarketRowHeight, area)) continue;
        at(ViewRow(state, tab, i), rowY, MarketBuyButton(ui.layout, rowY));
    }
}

}  // namespace

void DrawMarket(GameState& state, Ui& ui, Rules& rules, const Underlay& underlay,
                const FrameInput& in) {
    const ListWindow& market = ui.market;
    if (!market.open) return;
    const Layout& l = ui.layout;
    const Rectangle& area = l.listArea;
    DrawListWindowFrame("PAZAR", Vector2{in.screenWidth / 2.0f - 40.0f, 110.0f}, palette::kGold,
                        market, l, underlay);
    BeginListScissor(area);
    const Tab tab = market.tab;
    EachShownMarketRow(state, ui, [&](const RowView& row, float rowY, const Rectangle& button) {
        PriceAndText(area, row, rowY);
        DrawButton(state, tab, row, button);
        if (PressedOnRow(in, button, area)) Buy(state, rules.hooks, tab, row.index);
    });
    EndScissorMode();
}

void PressMarket(GameState& state, Ui& ui, Rules& rules, const FrameInput& in) {
    if (!ui.market.open || !in.leftPressed) return;
    const Tab tab = ui.market.tab;
    EachShownMarketRow(state, ui, [&](const RowView& row, float, const Rectangle& button) {
        if (PressedOnRow(in, button, ui.layout.listArea)) Buy(state, rules.hooks, tab, row.index);
    });
}
