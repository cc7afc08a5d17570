// The save file: data/save_data.txt under the working directory, a list of
// decimal lines with three chained hashes, scrambled with the build's key.
#pragma once

#include <cstdint>
#include <string>

#include "state/game_state.h"

std::string GetDataDir();
std::string SaveFilePath();
std::string EncryptDecrypt(const std::string& text, const std::string& key);
std::string SaveFileKey();

// The plaintext that SaveGame scrambles and writes.
std::string BuildSavePlaintext(const GameState& state);

// Writes the save so that the file on disk is always either the previous
// complete save or the new one. A failed write is skipped silently.
void SaveGame(const GameState& state);

// What a load found, for the maintainer's save tool.
struct LoadReport {
    int sectionsRead = 0;  // 1 to 3 complete sections
    bool mainHashOk = false;
    bool minerHashOk = false;
    bool clickEffectHashOk = false;
    std::string failure;  // empty when accepted
};

// Reads a save from its plaintext into state, which holds the built-in
// catalogue's rows (only the fields the file holds change). With keepGoing
// set, a hash mismatch is recorded in the report and reading goes on (the
// result is still false).
bool LoadGameFromText(const std::string& plaintext, GameState& state, LoadReport* report = nullptr,
                      bool keepGoing = false);

// True for a new player (no file) or an accepted file; false when refused.
bool LoadGame(GameState& state);
