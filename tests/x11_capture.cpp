// Reads the game window's pixels back from the X server: what a frame drawn
// and presented by a function of its own (intro, loading screen) left on screen.
#define Font XFont
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Font

#include <string>

#include "window_fixture.h"

namespace {

::Window FindByTitle(Display* d, ::Window root, const char* title) {
    ::Window parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
    ::Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes a;
        if (XFetchName(d, children[i], &name) && name) {
            // Viewable means the window and all its ancestors are mapped, so a hidden window with
            // the same title is passed over.
            if (std::string(name) == title && XGetWindowAttributes(d, children[i], &a) &&
                a.map_state == IsViewable) {
                found = children[i];
            }
            XFree(name);
        }
        // Searches depth first, since a window manager may put the game's window inside a frame
        // window of its own.
        if (!found) found = FindByTitle(d, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

Shot Presented() {
    // Connection and window are looked up on the first call and kept, so the game window must be
    // open by then and not be recreated later.
    static Display* display = XOpenDisplay(nullptr);
    static const ::Window window = FindByTitle(display, DefaultRootWindow(display), kWindowTitle);
    XWindowAttributes attrs;
    XSync(display, False);
    XGetWindowAttributes(display, window, &attrs);
    XImage* x = XGetImage(display, window, 0, 0, static_cast<unsigned>(attrs.width),
                          static_cast<unsigned>(attrs.height), AllPlanes, ZPixmap);
    // Starts as opaque black, which is also the result when XGetImage returns null.
    Image image = GenImageColor(attrs.width, attrs.height, Color{0, 0, 0, 255});
    if (x) {
        for (int y = 0; y < attrs.height; ++y) {
            for (int xx = 0; xx < attrs.width; ++xx) {
                // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7: 0x336699
                // becomes (51, 102, 153).
                const unsigned long p = XGetPixel(x, xx, y);
                ImageDrawPixel(&image, xx, y,
                               Color{static_cast<unsigned char>((p >> 16) & 0xFF),
                                     static_cast<unsigned char>((p >> 8) & 0xFF),
                                     static_cast<unsigned char>(p & 0xFF), 255});
            }
        }
        XDestroyImage(x);
    }
    return Shot(image);
}
