// The three chained save hashes. Each covers one section of the save file;
// the later ones start from the earlier one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/game_state.h"

// FNV-1a, 64-bit: the same value on every compiler and standard library.
uint64_t Fnv1a64(std::string_view bytes);

// The accumulator's text in the save file and in the miner hash: "%f" of the
// value, except that a value below 1 never prints as 1.000000.
std::string FormatAccumulator(float minerAccumulator);

// Each section's hash over the values it holds; the later ones start from
// the hash stored at the end of the section before.
uint64_t CalculateHash(const GameState& s);
uint64_t CalculateMinerHash(uint64_t previousHash, const GameState& s);
uint64_t CalculateClickEffectHash(uint64_t previousHash, const GameState& s);
