// What the save's three chained hashes are made of: the hash function and
// the accumulator's text. Each section's hash is in save.cpp, beside the
// section's writer and reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// FNV-1a, 64-bit: the same value on every compiler and standard library.
uint64_t Fnv1a64(std::string_view bytes);

// The accumulator's text in the save file and in the miner hash: "%f" of the
// value, except that a value below 1 never prints as 1.000000.
std::string FormatAccumulator(float minerAccumulator);
