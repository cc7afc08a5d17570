// The save file: data/save_data.txt under the working directory, a list of
// decimal lines with three chained hashes, scrambled with the build's key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"

std::string GetDataDir();
std::string SaveFilePath();
std::string EncryptDecrypt(const std::string& text, const std::string& key);
std::string SaveFileKey();

// The plaintext that SaveGame scrambles and writes.
std::string BuildSavePlaintext(
    int64_t score, const std::vector<ShopItem>& shopItems, const std::string& currentBackground,
    const std::string& currentMusic, const std::vector<MultiplierItem>& multipliers,
    int multiplierSecondsLeft, int clickCounter, int activeMultiplier,
    const std::vector<MinerItem>& miners, int activeMinerIndex, float minerAccumulator,
    const std::vector<ClickEffectItem>& clickEffects, int activeClickEffectIndex);

// Writes the save so that the file on disk is always either the previous
// complete save or the new one. A failed write is skipped silently.
void SaveGame(int64_t score, const std::vector<ShopItem>& shopItems,
              const std::string& currentBackground, const std::string& currentMusic,
              const std::vector<MultiplierItem>& multipliers, int multiplierSecondsLeft,
              int clickCounter, int activeMultiplier, const std::vector<MinerItem>& miners,
              int activeMinerIndex, float minerAccumulator,
              const std::vector<ClickEffectItem>& clickEffects, int activeClickEffectIndex);

// What a load found, for the maintainer's save tool.
struct LoadReport {
    int sectionsRead = 0;  // 1 to 3 complete sections
    bool mainHashOk = false;
    bool minerHashOk = false;
    bool clickEffectHashOk = false;
    std::string failure;  // empty when accepted
};

// Reads a save from its plaintext. With keepGoing set, a hash mismatch is
// recorded in the report and reading goes on (the result is still false).
bool LoadGameFromText(const std::string& plaintext, int64_t& score,
                      std::vector<ShopItem>& shopItems, std::string& currentBackground,
                      std::string& currentMusic, std::vector<MultiplierItem>& multipliers,
                      int& multiplierSecondsLeft, int& clickCounter, int& activeMultiplier,
                      std::vector<MinerItem>& miners, int& activeMinerIndex,
                      float& minerAccumulator, std::vector<ClickEffectItem>& clickEffects,
                      int& activeClickEffectIndex, LoadReport* report = nullptr,
                      bool keepGoing = false);

// True for a new player (no file) or an accepted file; false when refused.
bool LoadGame(int64_t& score, std::vector<ShopItem>& shopItems, std::string& currentBackground,
              std::string& currentMusic, std::vector<MultiplierItem>& multipliers,
              int& multiplierSecondsLeft, int& clickCounter, int& activeMultiplier,
              std::vector<MinerItem>& miners, int& activeMinerIndex, float& minerAccumulator,
              std::vector<ClickEffectItem>& clickEffects, int& activeClickEffectIndex);
