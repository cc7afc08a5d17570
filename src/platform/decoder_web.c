// The browser's picture decoder: a program of its own, run in a Web Worker
// (decoder_web.js is its side of the messages), so that start-up's pictures
// are decoded beside the page's thread, which then only uploads them. It is
// raylib's own loader, linked from the same library as the game, given the
// file's bytes the way LoadImage and LoadImageAnim give them: the pixels are
// the very ones the game would decode itself.
#include <emscripten.h>
#include <stddef.h>

#include "raylib.h"

// The shape of the latest picture decoded: width, height, raylib pixel
// format, frames, bytes in all.
static int shape[5];

EMSCRIPTEN_KEEPALIVE int* decoded_shape(void) {
    return shape;
}

// fileType is the name's extension as raylib finds it (from the last dot);
// gif says whether it is ".gif" in any case, which LoadImageAnim reads as
// frames. Returns the pixels (freed by the caller with free) or 0.
EMSCRIPTEN_KEEPALIVE void* decode_picture(const char* fileType, const unsigned char* bytes,
                                          int size, int animated, int gif) {
    int frames = 1;
    Image image;
    if (animated && gif) {
        image = LoadImageAnimFromMemory(".gif", bytes, size, &frames);
    } else {
        image = LoadImageFromMemory(fileType, bytes, size);
    }
    if (image.data == NULL) frames = 0;
    shape[0] = image.width;
    shape[1] = image.height;
    shape[2] = image.format;
    shape[3] = frames;
    shape[4] =
        image.data == NULL ? 0 : GetPixelDataSize(image.width, image.height, image.format) * frames;
    return image.data;
}

int main(void) {
    SetTraceLogLevel(LOG_WARNING);  // the game's page logs what it loads, not its worker
    return 0;
}
