/*
 * Turns the window size into the rectangles that drawing and press tests share. ComputeLayout
 * works from the size alone and keeps nothing, so it can run again whenever the size changes. The
 * row helpers place their rectangles from the list area and a row's scrolled top, and AddUnder
 * records what a window's panel must later cover.
 */
#include "ui/layout.h"

#include <algorithm>

Layout ComputeLayout(float width, float height) {
    Layout l;
    l.width = width;
    l.height = height;
    l.topBand = 140.0f;
    l.soundButtonRect = {20.0f, height - 56.0f, 130.0f, 36.0f};
    l.marketButtonRect = {20.0f, 10.0f, 160.0f, 120.0f};
    l.inventoryButtonRect = {260.0f, 10.0f, 160.0f, 120.0f};
    l.marketPictureAt = {l.marketButtonRect.x + 20.0f, l.marketButtonRect.y + 10.0f};
    l.inventoryPictureAt = {l.inventoryButtonRect.x + 20.0f, l.inventoryButtonRect.y + 10.0f};
    l.closeButtonRect = {width - 50.0f, 145.0f, 50.0f, 50.0f};
    for (int k = 0; k < kTabCount; ++k) {
        l.tabRect[k] = {60.0f + 130.0f * static_cast<float>(k), 150.0f, 120.0f, 40.0f};
    }
    // The panel and the list are laid out on whole pixels.
    const int panelX = 40, panelY = static_cast<int>(l.topBand), header = 80;  // the panel starts below the band
    // At 1280 by 720 the panel is {40, 140, 1200, 540} and the list {90, 220, 1100, 440}, leaving
    // 20 pixels of panel below the list.
    const int panelW = static_cast<int>(width) - 80;
    const int panelH = static_cast<int>(height) - 180;
    l.windowPanel = {float(panelX), float(panelY), float(panelW), float(panelH)};
    l.listArea = {float(panelX + 50), float(panelY + header), float(panelW - 100),
                  float(panelH - header - 20)};
    l.scrollTrack = {float(panelX + 20), l.listArea.y, 20.0f, l.listArea.height};

    const float dialogW = std::min(width - 200.0f, 800.0f), dialogH = 180.0f;
    l.dialogBox = {(width - dialogW) * 0.5f, (height - dialogH) * 0.5f, dialogW, dialogH};
    const float buttonY = l.dialogBox.y + dialogH - 60.0f;
    l.dialogYes = {l.dialogBox.x + dialogW - 240.0f, buttonY, 100.0f, 40.0f};
    l.dialogNo = {l.dialogBox.x + dialogW - 120.0f, buttonY, 100.0f, 40.0f};
    return l;
}

Rectangle MarketBuyButton(const Layout& l, float rowY) {
    const Rectangle& a = l.listArea;
    return {a.x + a.width - 145.0f, rowY + 14.0f, 135.0f, 46.0f};
}

// With a button the row ends 110 pixels short of the list's right edge, 10 before InventoryButton
// starts.
Rectangle InventoryRow(const Layout& l, float rowY, bool withButton) {
    const Rectangle& a = l.listArea;
    return {a.x + 10.0f, rowY + 5.0f, a.width - (withButton ? 120.0f : 20.0f), 50.0f};
}

Rectangle InventoryButton(const Layout& l, float rowY) {
    const Rectangle& a = l.listArea;
    return {a.x + a.width - 100.0f, rowY + 12.0f, 90.0f, 30.0f};
}

void AddUnder(Underlay& underlay, Rectangle r) {
    // A thirteenth rectangle isn't stored: it sets everything, and PaintPanel then fills the whole
    // panel, so nothing shows through.
    if (underlay.count < 12) {
        underlay.rects[underlay.count++] = r;
    } else {
        underlay.everything = true;
    }
}

bool InPlayArea(const Layout& layout, Vector2 point) {
    return point.y > layout.topBand;
}
