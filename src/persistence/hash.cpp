/*
 * Hashes bytes one at a time and prints the accumulator with six decimals, so that the save's text
 * and the hash over it use the same digits.
 */
#include "persistence/hash.h"

#include <cstdio>

uint64_t Fnv1a64(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string FormatAccumulator(float minerAccumulator) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(minerAccumulator));
    // 0.9999995 and above would round up to 1.000000, which loading refuses.
    if (minerAccumulator < 1.0f && buf[0] == '1') return "0.999999";
    return buf;
}
