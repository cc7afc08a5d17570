// Faint fills over black, written instead of blended. A software renderer
// reads every pixel back to blend a translucent rectangle; over black the
// result is one colour, so the rectangle can be written with that colour and
// blending off. The colour is the renderer's own: found once per colour by
// blending it over black in a one-pixel target.
#pragma once

#include "raylib.h"

// What the renderer makes of c blended over opaque black. Call it outside a
// scissor (it draws into a target of its own once per new colour).
Color BlendedOverBlack(Color c);
// r filled with BlendedOverBlack(c), without blending: the same pixels as c
// blended there, for a rectangle on whole pixels lying wholly on black. It
// is cleared through a scissor inside clip, which stays the scissor after.
void FillOverBlack(Rectangle r, Color c, Rectangle clip);

// Whether every pixel of a texture is opaque by its format (no alpha channel).
bool HasNoAlpha(Texture t);
// Draws with blending off between the two: for pictures whose pixels are all
// opaque (no alpha channel, or a copy of the screen), which blended over
// anything are their own colour.
void BeginWriting();
void EndWriting();
// draw() for a picture t, written when t has no alpha channel.
template <class Draw>
void DrawPictureWritten(Texture t, Draw draw) {
    const bool write = HasNoAlpha(t);
    if (write) BeginWriting();
    draw();
    if (write) EndWriting();
}
