#include "support/buttons.h"

#include "ui/list_window.h"

Vector2 Centre(Rectangle r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

Buttons::Buttons(float width, float height) : layout(ComputeLayout(width, height)) {}

Vector2 Buttons::Market() const {
    return Centre(layout.marketButtonRect);
}
Vector2 Buttons::Inventory() const {
    return Centre(layout.inventoryButtonRect);
}
Vector2 Buttons::Sound() const {
    return Centre(layout.soundButtonRect);
}
Vector2 Buttons::Close() const {
    return Centre(layout.closeButtonRect);
}
Vector2 Buttons::Tab(int k) const {
    return Centre(layout.tabRect[k]);
}
Vector2 Buttons::Buy(int row) const {
    return Centre(MarketBuyButton(layout, layout.listArea.y + float(row * kMarketRowHeight)));
}
Vector2 Buttons::Use(int row) const {
    return Centre(InventoryButton(layout, layout.listArea.y + float(row * kInventoryRowHeight)));
}
Vector2 Buttons::Row(int row) const {
    const Rectangle r =
        InventoryRow(layout, layout.listArea.y + float(row * kInventoryRowHeight), true);
    return {r.x + r.width * 0.25f, r.y + r.height * 0.5f};
}
Vector2 Buttons::Yes() const {
    return Centre(layout.dialogYes);
}
Vector2 Buttons::No() const {
    return Centre(layout.dialogNo);
}
Vector2 Buttons::Play() const {
    return {layout.width * 0.5f, (layout.height + layout.topBand) * 0.5f};
}
