#include "ui/press.h"

#include "rules/click.h"

void RoutePress(GameState& state, Ui& ui, Rules& rules, const Media& media, const FrameInput& in) {
    if (!in.leftPressed) return;
    const Layout& l = ui.layout;
    const Vector2 m = in.mouse;
    ListWindow& market = ui.market;
    ListWindow& inventory = ui.inventory;
    if (CheckCollisionPointRec(m, l.marketButtonRect)) {
        market.open = !market.open;
        inventory.open = false;
        market.tab = 0;
        return;
    }
    if (CheckCollisionPointRec(m, l.inventoryButtonRect)) {
        inventory.open = !inventory.open;
        market.open = false;
        inventory.tab = 0;
        return;
    }
    for (ListWindow* window : {&market, &inventory}) {
        for (int k = 0; k < 5; ++k) {
            if (window->open && CheckCollisionPointRec(m, l.tabRect[k])) {
                window->tab = k;
                return;
            }
        }
    }
    if ((market.open || inventory.open) && CheckCollisionPointRec(m, l.closeButtonRect)) {
        market.open = false;
        inventory.open = false;
        return;
    }
    if (!market.open && !inventory.open && InPlayArea(m)) {
        CountClick(state, rules, media.clickEffects, m);
    }
}
