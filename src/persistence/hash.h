// The three chained save hashes. Each covers one section of the save file;
// the later ones start from the earlier one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"

// FNV-1a, 64-bit: the same value on every compiler and standard library.
uint64_t Fnv1a64(std::string_view bytes);

// The accumulator's text in the save file and in the miner hash: "%f" of the
// value, except that a value below 1 never prints as 1.000000.
std::string FormatAccumulator(float minerAccumulator);

uint64_t CalculateHash(int64_t score, const std::vector<ShopItem>& shopItems,
                       const std::string& currentBackground, const std::string& currentMusic,
                       const std::vector<MultiplierItem>& multipliers, int multiplierSecondsLeft,
                       int clickCounter, int activeMultiplier);
uint64_t CalculateMinerHash(uint64_t previousHash, const std::vector<MinerItem>& miners,
                            int activeMinerIndex, float minerAccumulator);
uint64_t CalculateClickEffectHash(uint64_t previousHash,
                                  const std::vector<ClickEffectItem>& clickEffects,
                                  int activeClickEffectIndex);
