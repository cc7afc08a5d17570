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

uint64_t CalculateHash(int64_t score, const std::vector<ShopItem>& shopItems,
                       const std::string& currentBackground, const std::string& currentMusic,
                       const std::vector<MultiplierItem>& multipliers, int multiplierSecondsLeft,
                       int clickCounter, int activeMultiplier) {
    std::string in;
    in.reserve(64 + shopItems.size() + multipliers.size() * 8 + currentBackground.size() +
               currentMusic.size());
    in += std::to_string(score);
    in += currentBackground;
    in += currentMusic;
    in += std::to_string(multiplierSecondsLeft);
    in += std::to_string(clickCounter);
    for (const ShopItem& item : shopItems) in += item.owned ? '1' : '0';
    for (const MultiplierItem& m : multipliers) {
        in += std::to_string(m.factor);
        in += std::to_string(m.count);
    }
    in += std::to_string(activeMultiplier);
    return Fnv1a64(in);
}

uint64_t CalculateMinerHash(uint64_t previousHash, const std::vector<MinerItem>& miners,
                            int activeMinerIndex, float minerAccumulator) {
    std::string in = std::to_string(previousHash);
    in += std::to_string(activeMinerIndex);
    in += FormatAccumulator(minerAccumulator);
    for (const MinerItem& m : miners) in += m.owned ? '1' : '0';
    return Fnv1a64(in);
}

uint64_t CalculateClickEffectHash(uint64_t previousHash,
                                  const std::vector<ClickEffectItem>& clickEffects,
                                  int activeClickEffectIndex) {
    std::string in = std::to_string(previousHash);
    in += std::to_string(activeClickEffectIndex);
    for (const ClickEffectItem& e : clickEffects) in += e.owned ? '1' : '0';
    return Fnv1a64(in);
}
