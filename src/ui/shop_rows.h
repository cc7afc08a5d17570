// The rows of the market and the inventory: which of the catalogue's rows a
// tab lists, and one row as the screens show it.
#pragma once

#include <cstddef>
#include <string>

#include "state/game_state.h"
#include "ui/list_window.h"

struct RowView {
    int index = 0;      // into the tab's own list (shop rows, multipliers, ...)
    std::string text;   // as stored, folded when drawn
    int price = 0;
    bool owned = false;  // never for multipliers, which are bought by the unit
    bool active = false;  // the equipped background or song, the working miner, the active effect
};

// How many rows the tab's own list has, listed or not.
size_t SourceRows(const GameState& state, Tab tab);
// Whether the market lists row i: everything but the default background and
// song, which every player owns from the start.
bool InMarket(const GameState& state, Tab tab, size_t i);
// Whether the inventory lists row i: what the player owns, multipliers while
// at least one unit is left.
bool InInventory(const GameState& state, Tab tab, size_t i);
RowView ViewRow(const GameState& state, Tab tab, size_t i);

// A list window's limits for this frame, whether or not it is open: its
// scroll held within the rows the tab lists (listed(state, tab, i)), each
// rowHeight high.
using RowListed = bool (*)(const GameState& state, Tab tab, size_t i);
void UpdateListLimits(const GameState& state, ListWindow& window, RowListed listed, int rowHeight,
                      const Layout& layout);

// A miner's row text, in the market and the inventory: "name - N tik/sn".
std::string MinerRowText(const MinerItem& miner);
