// Text helpers: fold Turkish letters for the default font, and the short
// score label of the HUD.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raylib.h"

std::string Asciiify(const std::string& text);
std::string FormatScore(int64_t score);
void DrawTextAscii(const std::string& text, Vector2 position, float fontSize, float spacing,
                   Color tint);
// Width and height of already folded (or plain ASCII) text in the default font.
Vector2 MeasureAscii(const char* text, float fontSize, float spacing);

// Folds text and breaks it at spaces into lines no wider than maxWidth in the
// default font; a word wider than that alone stands on a line of its own.
std::vector<std::string> WrapAscii(const std::string& text, float fontSize, float spacing,
                                   float maxWidth);
