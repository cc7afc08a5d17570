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

uint64_t CalculateHash(const GameState& s) {
    std::string in;
    in.reserve(64 + s.shopItems.size() + s.multipliers.size() * 8 + s.currentBackground.size() +
               s.currentMusic.size());
    in += std::to_string(s.score);
    in += s.currentBackground;
    in += s.currentMusic;
    in += std::to_string(s.multiplierSecondsLeft);
    in += std::to_string(s.clickCounter);
    for (const ShopItem& item : s.shopItems) in += item.owned ? '1' : '0';
    for (const MultiplierItem& m : s.multipliers) {
        in += std::to_string(m.factor);
        in += std::to_string(m.count);
    }
    in += std::to_string(s.activeMultiplier);
    return Fnv1a64(in);
}

uint64_t CalculateMinerHash(uint64_t previousHash, const GameState& s) {
    std::string in = std::to_string(previousHash);
    in += std::to_string(s.activeMinerIndex);
    in += FormatAccumulator(s.minerAccumulator);
    for (const MinerItem& m : s.miners) in += m.owned ? '1' : '0';
    return Fnv1a64(in);
}

uint64_t CalculateClickEffectHash(uint64_t previousHash, const GameState& s) {
    std::string in = std::to_string(previousHash);
    in += std::to_string(s.activeClickEffectIndex);
    for (const ClickEffectItem& e : s.clickEffects) in += e.owned ? '1' : '0';
    return Fnv1a64(in);
}
