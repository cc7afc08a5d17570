// Saves for the tests: a player some way into the game, and the save's text
// before scrambling, to edit line by line.
#pragma once

#include <string>

#include "persistence/save.h"
#include "state/game_state.h"
#include "support/files.h"

// A player some way into the game, with every section in use.
inline GameState PlayedState() {
    GameState s = NewGameState();
    s.score = 123456789012;
    s.currentBackground = "ap14.gif";
    s.currentMusic = "bg7.mp3";
    s.shopItems[14].owned = s.shopItems[38].owned = true;
    s.multipliers[0].count = 3;
    s.multipliers[7].count = 1;
    s.activeMultiplier = 3;
    s.multiplierSecondsLeft = 12;
    s.clickCounter = 3;
    s.miners[2].owned = s.miners[5].owned = true;
    s.activeMinerIndex = 5;
    s.minerAccumulator = 0.25f;
    s.clickEffects[1].owned = true;
    s.activeClickEffectIndex = 1;
    return s;
}

// The save's text before scrambling, and the game's reading of such a text.
inline std::string Plaintext(const GameState& s) {
    return EncryptDecrypt(EncodeSave(s), SaveFileKey());
}
inline bool DecodeText(const std::string& plaintext, GameState& s) {
    return DecodeSave(EncryptDecrypt(plaintext, SaveFileKey()), s);
}
// A text scrambled with a key other than the build's.
inline std::string ScrambledWith(const std::string& text, const std::string& key) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}
