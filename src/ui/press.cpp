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
        market.tab = Tab::Backgrounds;
        return;
    }
    if (CheckCollisionPointRec(m, l.inventoryButtonRect)) {
        inventory.open = !inventory.open;
        market.open = false;
        inventory.tab = Tab::Backgrounds;
        return;
    }
    for (ListWindow* window : {&market, &inventory}) {
        for (Tab tab : kTabs) {
            if (window->open && CheckCollisionPointRec(m, l.tabRect[TabNumber(tab)])) {
                window->tab = tab;
                return;
            }
        }
    }
    if ((market.open || inventory.open) && CheckCollisionPointRec(m, l.closeButtonRect)) {
        market.open = false;
        inventory.open = false;
        return;
    }
    if (!market.open && !inventory.open && InPlayArea(l, m)) {
        CountClick(state, rules, media.clickEffects, m);
    }
}
