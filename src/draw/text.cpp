/*
 * Folds two-byte Turkish letters to plain ASCII and shortens large scores to at most one decimal
 * and a suffix. Drawing and wrapping fold their input themselves, while measuring takes its text
 * as given. Wrapping therefore folds once, up front, and measures each candidate line in the form
 * it will be drawn.
 */
#include "draw/text.h"

#include <cmath>
#include <cstdio>

namespace {

// A pair outside the table becomes one '?', such as C3 A9 (e with an acute accent).
char FoldTurkish(unsigned char lead, unsigned char next) {
    switch (lead) {
        case 0xC3:
            switch (next) {
                case 0x87: return 'C';
                case 0x96: return 'O';
                case 0x9C: return 'U';
                case 0xA7: return 'c';
                case 0xB6: return 'o';
                case 0xBC: return 'u';
            }
            break;
        case 0xC4:
            switch (next) {
                case 0x9E: return 'G';
                case 0x9F: return 'g';
                case 0xB0: return 'I';
                case 0xB1: return 'i';
            }
            break;
        case 0xC5:
            switch (next) {
                case 0x9E: return 'S';
                case 0x9F: return 's';
            }
            break;
    }
    return '?';
}

}  // namespace

std::string Asciiify(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Both bytes are consumed together, so a two-byte letter yields one character. A lead byte
        // ending the string has no partner and is copied as it is, like every other byte.
        if ((c == 0xC3 || c == 0xC4 || c == 0xC5) && i + 1 < text.size()) {
            out.push_back(FoldTurkish(c, static_cast<unsigned char>(text[i + 1])));
            ++i;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string FormatScore(int64_t score) {
    if (score >= -999 && score <= 999) return std::to_string(score);

    static const double divisors[] = {1.0, 1e3, 1e6, 1e9, 1e12};
    static const char* suffixes[] = {"", "k", "M", "B", "T"};
    const bool negative = score < 0;
    // Widen before negating so the smallest 64-bit value stays defined.
    const double a = std::fabs(static_cast<double>(score));

    // Scores reaching this point are at least 1000 in size, so thousands come first; stopping at 3
    // keeps index + 1 inside the five-entry table.
    int index = 1;
    while (index <= 3 && a >= divisors[index + 1]) ++index;
    double v = std::round(a / divisors[index] * 10.0) / 10.0;
    // Rounding can reach the next unit: 999960 becomes 1000.0 thousand, so it is redone in
    // millions and shows 1M. Trillions have no next unit and can show 1000T or more.
    if (v >= 1000.0 && index <= 3) {
        ++index;
        v = std::round(a / divisors[index] * 10.0) / 10.0;
    }

    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string number = buf;
    if (number.size() >= 2 && number.compare(number.size() - 2, 2, ".0") == 0) {
        number.resize(number.size() - 2);
    }
    // Only millions with a decimal get the space: 1500000 gives "1.5 M", 2000000 gives "2M" and
    // 1500 gives "1.5k".
    const bool space = index == 2 && number.find('.') != std::string::npos;
    return (negative ? "-" : "") + number + (space ? " " : "") + suffixes[index];
}

void DrawTextAscii(const std::string& text, Vector2 position, float fontSize, float spacing,
                   Color tint) {
    const std::string folded = Asciiify(text);
    DrawTextEx(GetFontDefault(), folded.c_str(), position, fontSize, spacing, tint);
}

Vector2 MeasureAscii(const char* text, float fontSize, float spacing) {
    return MeasureTextEx(GetFontDefault(), text, fontSize, spacing);
}

std::vector<std::string> WrapAscii(const std::string& text, float fontSize, float spacing,
                                   float maxWidth) {
    const std::string folded = Asciiify(text);
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < folded.size()) {
        const size_t space = folded.find(' ', at);
        const size_t end = space == std::string::npos ? folded.size() : space;
        const std::string word = folded.substr(at, end - at);
        at = end + 1;
        // Leading, trailing or repeated spaces give empty words; skipping them collapses each run
        // to a single space.
        if (word.empty()) continue;
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && MeasureAscii(longer.c_str(), fontSize, spacing).x > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}
