#include "support/x11.h"

#define Font XFont
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Font

#include <cstring>

namespace {

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

bool HasTitle(Display* d, Window w, const char* title) {
    char* name = nullptr;
    bool match = false;
    if (XFetchName(d, w, &name) && name) {
        match = std::strcmp(name, title) == 0;
        XFree(name);
    }
    return match;
}

Window FindBelow(Display* d, Window root, const char* title) {
    Window parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (HasTitle(d, children[i], title) && XGetWindowAttributes(d, children[i], &a) &&
            a.map_state == IsViewable) {
            found = children[i];
        } else {
            found = FindBelow(d, children[i], title);
        }
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

Display* TestDisplay() {
    static Display* d = [] {
        XSetErrorHandler(IgnoreXError);
        return XOpenDisplay(nullptr);
    }();
    return d;
}

unsigned long FindWindowByTitle(const char* title) {
    Display* d = TestDisplay();
    return d ? FindBelow(d, DefaultRootWindow(d), title) : 0;
}

WindowSize SizeOfWindow(unsigned long window) {
    XWindowAttributes a;
    if (!TestDisplay() || !XGetWindowAttributes(TestDisplay(), window, &a)) return {};
    return {a.width, a.height};
}

namespace {

std::vector<Color> ReadPixelsOn(Display* d, unsigned long window, int x, int y, int width, int height) {
    std::vector<Color> out;
    if (!d || width <= 0 || height <= 0) return out;
    XSync(d, False);
    XImage* image = XGetImage(d, window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return out;
    out.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const unsigned long p = XGetPixel(image, col, row);
            out.push_back(Color{static_cast<unsigned char>((p >> 16) & 0xFF),
                                static_cast<unsigned char>((p >> 8) & 0xFF),
                                static_cast<unsigned char>(p & 0xFF), 255});
        }
    }
    XDestroyImage(image);
    return out;
}

}  // namespace

std::vector<Color> ReadWindowPixels(unsigned long window, int x, int y, int width, int height,
                                    const char* displayName) {
    if (displayName == nullptr) return ReadPixelsOn(TestDisplay(), window, x, y, width, height);
    Display* d = XOpenDisplay(displayName);
    std::vector<Color> out = ReadPixelsOn(d, window, x, y, width, height);
    if (d) XCloseDisplay(d);
    return out;
}
