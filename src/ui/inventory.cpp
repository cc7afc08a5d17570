#include "ui/inventory.h"

#include <string>
#include <vector>

#include "draw/fill.h"
#include "draw/palette.h"
#include "draw/text.h"
#include "rules/miners.h"
#include "rules/multipliers.h"
#include "rules/shop.h"
#include "ui/hud.h"
#include "ui/list_window.h"
#include "ui/shop_rows.h"

namespace {

// Backgrounds and songs act on a press anywhere on the row; the other tabs
// have a button at the row's end.
bool HasButton(Tab tab) {
    switch (tab) {
        case Tab::Backgrounds:
        case Tab::Songs: return false;
        case Tab::Multipliers:
        case Tab::Miners:
        case Tab::ClickEffects: return true;
    }
    return false;
}

// The row's marking: the song playing, the working miner, the active effect.
// The equipped background is not marked: equipping closes the window.
bool Marked(Tab tab, const RowView& row) {
    switch (tab) {
        case Tab::Backgrounds: return false;
        case Tab::Songs:
        case Tab::Multipliers:
        case Tab::Miners:
        case Tab::ClickEffects: return row.active;
    }
    return false;
}

// How strongly a marked row is tinted.
float MarkedTint(Tab tab) {
    switch (tab) {
        case Tab::Songs: return 0.3f;
        case Tab::Backgrounds:
        case Tab::Multipliers:
        case Tab::Miners:
        case Tab::ClickEffects: return 0.25f;
    }
    return 0.25f;
}

// A row's text and its size, as the row reads when it is reached.
struct RowLabel {
    std::string text;
    float size = 22.0f;
};
RowLabel LabelOfRow(const GameState& state, Tab tab, const RowView& row) {
    switch (tab) {
        case Tab::Backgrounds:
        case Tab::Songs: return {row.text, 24.0f};
        case Tab::Multipliers:
            return {row.text + TextFormat(" x%d", state.multipliers[row.index].count), 22.0f};
        case Tab::Miners:
        case Tab::ClickEffects: return {row.text, 22.0f};
    }
    return {row.text, 22.0f};
}

// What one visible row draws, read when the row is reached.
struct ShownRow {
    Rectangle row;
    Color fill;
    RowLabel label;
    bool marked;
    Rectangle button;
};

void DrawRowButton(Tab tab, bool marked, const Rectangle& button) {
    const char* label = "";
    Vector2 offset{15.0f, 6.0f};
    switch (tab) {
        case Tab::Backgrounds:
        case Tab::Songs: return;  // no button
        case Tab::Multipliers:
            DrawRectangleRec(button, palette::kDarkGreen);
            DrawTextAscii("KULLAN", Vector2{button.x + 10.0f, button.y + 7.0f}, 22, 1,
                          palette::kWhite);
            return;
        case Tab::Miners:
            label = "SEC";
            offset = Vector2{12.0f, 6.0f};
            break;
        case Tab::ClickEffects: label = "Giy"; break;
    }
    DrawRectangleRec(button, marked ? palette::kDarkGreen : palette::kDarkGrey);
    if (marked) label = "AKTIF";
    DrawTextAscii(label, Vector2{button.x + offset.x, button.y + offset.y}, 18, 1, palette::kWhite);
}

// The rule a press on the row (or its button) calls.
void Act(GameState& state, Ui& ui, Rules& rules, Tab tab, int i) {
    switch (tab) {
        case Tab::Backgrounds:
            EquipBackground(state, rules.hooks, i);
            ShowBackground(ui.background, state, i);
            ui.inventory.open = false;
            break;
        case Tab::Songs: SelectSong(state, rules.hooks, i); break;
        case Tab::Multipliers: RequestMultiplierUse(state, rules.multiplier, rules.hooks, i); break;
        case Tab::Miners: SelectMiner(state, rules.hooks, i); break;
        case Tab::ClickEffects: SelectClickEffect(state, rules.hooks, i); break;
    }
}

}  // namespace

void UpdateInventoryLimits(const GameState& state, Ui& ui) {
    UpdateListLimits(state, ui.inventory, InInventory, kInventoryRowHeight, ui.layout);
}

namespace {

// Every row of the open inventory's tab that shows, in order, each read as
// it is reached (a selection above it in this frame shows):
// at(view, row, button), the row's button where its tab has one.
template <typename At>
void EachShownInventoryRow(GameState& state, const Ui& ui, At&& at) {
    const ListWindow& inventory = ui.inventory;
    const Layout& l = ui.layout;
    const Rectangle& a = l.listArea;
    const Tab tab = inventory.tab;
    const bool hasButton = HasButton(tab);
    const size_t rows = SourceRows(state, tab);
    int k = 0;
    for (size_t i = 0; i < rows; ++i) {
        if (!InInventory(state, tab, i)) continue;
        const float rowY = a.y + static_cast<float>(k * kInventoryRowHeight - inventory.scroll);
        ++k;
        if (!RowVisible(rowY, kInventoryRowHeight, a)) continue;
        at(ViewRow(state, tab, i), InventoryRow(l, rowY, hasButton), InventoryButton(l, rowY));
    }
}

}  // namespace

void DrawInventory(GameState& state, Ui& ui, Rules& rules, const Underlay& underlay,
                   const FrameInput& in) {
    const ListWindow& inventory = ui.inventory;
    if (!inventory.open) return;
    const Layout& l = ui.layout;
    const Rectangle& a = l.listArea;
    DrawListWindowFrame("ENVANTER", Vector2{in.screenWidth / 2.0f - 60.0f, 110.0f}, palette::kWhite,
                        inventory, l, underlay);
    const Tab tab = inventory.tab;
    // The rows' faint fills lie on the panel's black: written, not blended
    // (found before the list is clipped).
    const Color plain = Fade(palette::kWhite, 0.1f), hovered = Fade(palette::kWhite, 0.2f),
                gold = Fade(palette::kGold, MarkedTint(tab));
    for (Color c : {plain, hovered, gold}) BlendedOverBlack(c);
    BeginListScissor(a);

    const bool hasButton = HasButton(tab);
    // Each row is read, and its press acted on, in order; the rows are then
    // drawn fills first and texts after, so that the texts go out as one batch
    // (the same pixels: no row overlaps another).
    std::vector<ShownRow> shown;
    EachShownInventoryRow(state, ui, [&](const RowView& view, const Rectangle& row, const Rectangle& button) {
        const bool marked = Marked(tab, view);
        const Color fill = marked ? gold : CheckCollisionPointRec(in.mouse, row) ? hovered : plain;
        shown.push_back({row, fill, LabelOfRow(state, tab, view), marked, button});
        if (PressedOnRow(in, hasButton ? button : row, a)) Act(state, ui, rules, tab, view.index);
    });
    for (const ShownRow& r : shown) FillOverBlack(r.row, r.fill, a);
    for (const ShownRow& r : shown) {
        DrawTextAscii(r.label.text, Vector2{r.row.x + 15.0f, r.row.y + 12.0f}, r.label.size, 1,
                      r.marked ? palette::kGold : palette::kWhite);
        if (hasButton) DrawRowButton(tab, r.marked, r.button);
    }
    EndScissorMode();
}

void PressInventory(GameState& state, Ui& ui, Rules& rules, const FrameInput& in) {
    if (!ui.inventory.open || !in.leftPressed) return;
    const Tab tab = ui.inventory.tab;
    const bool hasButton = HasButton(tab);
    EachShownInventoryRow(state, ui, [&](const RowView& view, const Rectangle& row, const Rectangle& button) {
        if (PressedOnRow(in, hasButton ? button : row, ui.layout.listArea)) Act(state, ui, rules, tab, view.index);
    });
}
