#include "ui/inventory.h"

#include "rules/miners.h"
#include "rules/multipliers.h"
#include "ui/colors.h"
#include "ui/hud.h"
#include "ui/list_window.h"
#include "ui/market.h"
#include "ui/text.h"

namespace {

bool Listed(const GameState& state, int tab, size_t i) {
    switch (tab) {
        case 0: return state.shopItems[i].owned && state.shopItems[i].type == "bg";
        case 1: return state.shopItems[i].owned && state.shopItems[i].type == "music";
        case 2: return state.multipliers[i].count >= 1;
        case 3: return state.miners[i].owned;
        case 4: return state.clickEffects[i].owned;
    }
    return false;
}

size_t SourceRows(const GameState& state, int tab) {
    switch (tab) {
        case 0:
        case 1: return state.shopItems.size();
        case 2: return state.multipliers.size();
        case 3: return state.miners.size();
        case 4: return state.clickEffects.size();
    }
    return 0;
}

}  // namespace

int InventoryRowCount(const GameState& state, int tab) {
    int n = 0;
    const size_t rows = SourceRows(state, tab);
    for (size_t i = 0; i < rows; ++i) n += Listed(state, tab, i) ? 1 : 0;
    return n;
}

void UpdateInventoryLimits(const GameState& state, Ui& ui) {
    UpdateScrollView(ui.inventory, InventoryRowCount(state, ui.inventory.tab), kInventoryRowHeight,
                     ui.layout);
}

void EquipBackground(GameState& state, Ui& ui, const Hooks& hooks, int i) {
    ShowBackground(ui.background, state, i);
    state.currentBackground = state.shopItems[static_cast<size_t>(i)].fileName;
    SaveNow(hooks);
    ui.inventory.open = false;
}

void DrawInventory(GameState& state, Ui& ui, Rules& rules, const Underlay& under,
                   const FrameInput& in) {
    const ListWindow& inventory = ui.inventory;
    if (!inventory.open) return;
    const Layout& l = ui.layout;
    const Rectangle& a = l.listArea;
    DrawListWindowFrame("ENVANTER", Vector2{in.screenWidth / 2.0f - 60.0f, 110.0f}, palette::kWhite,
                        inventory, l, under);
    BeginListScissor(a);

    const int tab = inventory.tab;
    const size_t rows = SourceRows(state, tab);
    const bool pressed = in.leftPressed;
    int k = 0;
    for (size_t i = 0; i < rows; ++i) {
        if (!Listed(state, tab, i)) continue;
        const float rowY = a.y + static_cast<float>(k * kInventoryRowHeight - inventory.scroll);
        ++k;
        if (!RowVisible(rowY, kInventoryRowHeight, a)) continue;

        const int index = static_cast<int>(i);
        const bool hasButton = tab >= 2;
        const Rectangle row{a.x + 10.0f, rowY + 5.0f, a.width - (hasButton ? 120.0f : 20.0f),
                            50.0f};
        const Rectangle button{a.x + a.width - 100.0f, rowY + 12.0f, 90.0f, 30.0f};
        bool marked = false;
        if (tab == 1) marked = state.currentMusic == state.shopItems[i].fileName;
        if (tab == 3) marked = index == state.activeMinerIndex;
        if (tab == 4) marked = index == state.activeClickEffectIndex;

        Color fill = Fade(WHITE, CheckCollisionPointRec(in.mouse, row) ? 0.2f : 0.1f);
        if (marked) fill = Fade(palette::kGold, tab == 1 ? 0.3f : 0.25f);
        DrawRectangleRec(row, fill);

        const Color textColor = marked ? palette::kGold : palette::kWhite;
        const Vector2 textAt{row.x + 15.0f, row.y + 12.0f};
        switch (tab) {
            case 0:
            case 1: DrawTextAscii(state.shopItems[i].name, textAt, 24, 1, textColor); break;
            case 2:
                DrawTextEx(GetFontDefault(),
                           TextFormat("%s x%d", Asciiify(state.multipliers[i].name).c_str(),
                                      state.multipliers[i].count),
                           textAt, 22, 1, textColor);
                break;
            case 3: DrawTextAscii(MinerRowText(state.miners[i]), textAt, 22, 1, textColor); break;
            case 4: DrawTextAscii(state.clickEffects[i].name, textAt, 22, 1, textColor); break;
        }

        if (tab == 2) {
            DrawRectangleRec(button, palette::kDarkGreen);
            DrawTextAscii("KULLAN", Vector2{button.x + 10.0f, button.y + 7.0f}, 22, 1,
                          palette::kWhite);
        } else if (tab == 3 || tab == 4) {
            DrawRectangleRec(button, marked ? palette::kDarkGreen : palette::kDarkGrey);
            const char* label = marked ? "AKTIF" : (tab == 3 ? "SEC" : "Giy");
            const Vector2 offset = tab == 3 ? Vector2{12.0f, 6.0f} : Vector2{15.0f, 6.0f};
            DrawTextAscii(label, Vector2{button.x + offset.x, button.y + offset.y}, 18, 1,
                          palette::kWhite);
        }

        if (!pressed) continue;
        const bool inRow = PressedOnRow(in, row, a);
        const bool inButton = hasButton && PressedOnRow(in, button, a);
        switch (tab) {
            case 0:
                if (inRow) EquipBackground(state, ui, rules.hooks, index);
                break;
            case 1:
                if (inRow) {
                    state.currentMusic = state.shopItems[i].fileName;
                    SaveNow(rules.hooks);
                }
                break;
            case 2:
                if (inButton && state.multipliers[i].count >= 1) {
                    RequestMultiplierUse(state, rules.multiplier, rules.hooks, index);
                }
                break;
            case 3:
                if (inButton && !marked) SelectMiner(state, rules.hooks, index);
                break;
            case 4:
                if (inButton && !marked) {
                    state.activeClickEffectIndex = index;
                    SaveNow(rules.hooks);
                }
                break;
        }
    }
    EndScissorMode();
}
