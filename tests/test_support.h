// Small helpers shared by the tests: a temporary working directory, and save
// files built from a state.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "persistence/hash.h"
#include "persistence/save.h"
#include "state/game_state.h"

// Makes a fresh folder the working directory for the test's lifetime.
struct TempDir {
    std::filesystem::path path;
    std::filesystem::path previous;
    TempDir() {
        previous = std::filesystem::current_path();
        char templ[] = "/tmp/tappaloo-test-XXXXXX";
        path = mkdtemp(templ);
        std::filesystem::current_path(path);
    }
    ~TempDir() {
        std::filesystem::current_path(previous);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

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
    return Scramble(EncodeSave(s));
}
inline bool DecodeText(const std::string& plaintext, GameState& s) {
    return DecodeSave(Scramble(plaintext), s);
}
// A text scrambled with a key other than the build's.
inline std::string ScrambledWith(const std::string& text, const std::string& key) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

inline std::string Join(const std::vector<std::string>& lines, size_t count,
                        bool finalFeed = true) {
    std::string out;
    for (size_t i = 0; i < count && i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < count || finalFeed) out += '\n';
    }
    return out;
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}
