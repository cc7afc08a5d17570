// The X server as the tests see it: one connection, windows found by title,
// pixels read back. Free of Xlib's names, which clash with raylib's.
#pragma once

#include <vector>

#include "raylib.h"  // Color

struct _XDisplay;

// The connection to $DISPLAY, opened once. Windows come and go while a tree
// is walked (Wine makes and drops helper windows): X errors about one that is
// gone are ignored.
_XDisplay* TestDisplay();
// The first viewable window with this title; 0 when there is none.
unsigned long FindWindowByTitle(const char* title);
// The window's size, {0, 0} when it cannot be read.
struct WindowSize {
    int width = 0;
    int height = 0;
};
WindowSize SizeOfWindow(unsigned long window);
// A rectangle of the window's pixels, opaque, row by row; empty when it
// cannot be read. On another display than $DISPLAY when one is named (a
// test's private display).
std::vector<Color> ReadWindowPixels(unsigned long window, int x, int y, int width, int height,
                                    const char* displayName = nullptr);
