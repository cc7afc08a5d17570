/*
 * Runs the scrolling and draws the frame of whichever ListWindow it is given. UpdateScrollView
 * turns the row count into a scroll limit and a thumb, kept in window.view; HandleScrollInput and
 * DrawListWindowFrame read that view, so it must be filled before them. The input changes scroll
 * but not the thumb, which follows at the next UpdateScrollView.
 */
#include "ui/list_window.h"

#include <algorithm>
#include <cmath>

#include "draw/palette.h"
#include "draw/text.h"

namespace {

struct TabLabel {
    const char* text;
    Vector2 offset;
};
TabLabel LabelOf(Tab tab) {
    switch (tab) {
        case Tab::Backgrounds: return {"Arka Plan", {15, 8}};
        case Tab::Songs: return {"Sarkılar", {15, 8}};
        case Tab::Multipliers: return {"Katlayicilar", {8, 8}};
        case Tab::Miners: return {"Madenci", {18, 8}};
        case Tab::ClickEffects: return {"Tiklama", {18, 8}};
    }
    return {"", {0, 0}};
}

}  // namespace

void UpdateScrollView(ListWindow& window, int rows, int rowHeight, const Layout& layout) {
    const Rectangle& listArea = layout.listArea;
    int& scroll = window.scroll;
    ScrollView v;
    v.rows = rows;
    const int content = rows * rowHeight;
    const int listH = static_cast<int>(listArea.height);
    v.maxScroll = content > listH ? content - listH : 0;
    // The rows may have become fewer or the window taller since the last frame, so an old scroll
    // can lie past the new end.
    if (scroll < 0) scroll = 0;
    if (scroll > v.maxScroll) scroll = v.maxScroll;

    float thumbH = listArea.height;
    if (content > 0) {
        // The thumb is to the track as the list is to its content: 1600 pixels of rows in a 400
        // pixel list give a thumb of 100 and a maxScroll of 1200. The cap comes after the 40 pixel
        // minimum, so the thumb can't outgrow a very short list.
        thumbH = listArea.height / static_cast<float>(content) * listArea.height;
        if (static_cast<double>(thumbH) < 40.0) thumbH = 40.0f;
        if (thumbH > listArea.height) thumbH = listArea.height;
    }
    float thumbTop = listArea.y;
    if (v.maxScroll >= 1) {
        thumbTop += static_cast<float>(scroll) / static_cast<float>(v.maxScroll) *
                    (listArea.height - thumbH);
    }
    v.scrollThumb = {layout.scrollTrack.x, thumbTop, layout.scrollTrack.width, thumbH};
    window.view = v;
}

void HandleScrollInput(ListWindow& window, const Layout& layout, const FrameInput& in) {
    const bool open = window.open;
    int& scroll = window.scroll;
    bool& dragging = window.dragging;
    const ScrollView& view = window.view;
    const Rectangle& listArea = layout.listArea;
    if (in.leftPressed && open && CheckCollisionPointRec(in.mouse, view.scrollThumb)) {
        dragging = true;
    }
    if (open && in.wheel != 0.0f && CheckCollisionPointRec(in.mouse, listArea)) {
        // One wheel step moves 30 pixels, up the list for a positive value; the cast drops any
        // fraction of a pixel.
        scroll -= static_cast<int>(in.wheel * 30.0f);
        if (scroll < 0) scroll = 0;
        if (scroll > view.maxScroll) scroll = view.maxScroll;
    }
    if (dragging) {
        if (in.leftDown) {
            const float thumbH = view.scrollThumb.height;
            // The thumb's middle is put under the mouse. With the list at y 220, 400 high, a thumb
            // of 100 and a maxScroll of 1200, a mouse at 420 gives t = 150 in a range of 300, so
            // scroll becomes 600.
            float t = in.mouse.y - listArea.y - thumbH * 0.5f;
            if (t < 0.0f) t = 0.0f;
            if (t > listArea.height - thumbH) t = listArea.height - thumbH;
            if (view.maxScroll >= 1) {
                const float range = listArea.height - thumbH;
                // A thumb as tall as the list has no range to move in, and dividing by it would
                // give no usable number.
                scroll = range == 0.0f
                             ? 0
                             : static_cast<int>(t / range * static_cast<float>(view.maxScroll));
            }
        } else {
            dragging = false;
        }
    }
}

namespace {

void PaintPanel(const Rectangle& p, const Underlay& underlay) {
    const int px = int(p.x), py = int(p.y), pw = int(p.width), ph = int(p.height);
    if (underlay.everything) {
        DrawRectangle(px, py, pw, ph, palette::kBlack);
        return;
    }
    for (int i = 0; i < underlay.count; ++i) {
        // Out to whole pixels, so nothing drawn partly over a pixel shows through.
        const Rectangle& r = underlay.rects[i];
        // Each rectangle is cut to the panel, so one lying wholly outside ends with x1 <= x0 or y1
        // <= y0 and is skipped.
        const int x0 = std::max(px, int(std::floor(r.x)) - 1);
        const int y0 = std::max(py, int(std::floor(r.y)) - 1);
        const int x1 = std::min(px + pw, int(std::ceil(r.x + r.width)) + 1);
        const int y1 = std::min(py + ph, int(std::ceil(r.y + r.height)) + 1);
        if (x1 > x0 && y1 > y0) DrawRectangle(x0, y0, x1 - x0, y1 - y0, palette::kBlack);
    }
}

}  // namespace

void DrawListWindowFrame(const char* title, Vector2 titlePosition, Color titleColor,
                         const ListWindow& window, const Layout& layout, const Underlay& underlay) {
    const int selectedTab = TabNumber(window.tab);
    PaintPanel(layout.windowPanel, underlay);
    const Rectangle& close = layout.closeButtonRect;
    DrawRectangle(int(close.x), int(close.y), int(close.width), int(close.height), palette::kRed);
    DrawTextAscii("X", Vector2{close.x + 15.0f, close.y + 13.0f}, 30, 2, palette::kWhite);
    DrawTextAscii(title, titlePosition, 35, 2, titleColor);
    for (int k = 0; k < kTabCount; ++k) {
        DrawRectangleRec(layout.tabRect[k],
                         k == selectedTab ? palette::kDarkBlue : palette::kDarkGrey);
    }
    for (Tab tab : kTabs) {
        const Rectangle& r = layout.tabRect[TabNumber(tab)];
        const TabLabel label = LabelOf(tab);
        DrawTextAscii(label.text, Vector2{r.x + label.offset.x, r.y + label.offset.y}, 18, 1,
                      palette::kWhite);
    }
    DrawRectangleRec(layout.scrollTrack, palette::kLightGrey);
    DrawRectangleRec(window.view.scrollThumb, palette::kDarkGrey);
}

void BeginListScissor(const Rectangle& a) {
    BeginScissorMode(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(a.width),
                     static_cast<int>(a.height));
}

bool RowVisible(float rowY, int rowHeight, const Rectangle& a) {
    // A row that only touches an edge counts as showing: 60 high, with the list at 220, it shows
    // at 160 but not at 159.
    return !(rowY + static_cast<float>(rowHeight) < a.y || rowY > a.y + a.height);
}

bool PressedOnRow(const FrameInput& in, const Rectangle& button, const Rectangle& listArea) {
    return in.leftPressed && CheckCollisionPointRec(in.mouse, button) &&
           CheckCollisionPointRec(in.mouse, listArea);
}
