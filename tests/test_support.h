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

inline std::string Plaintext(const GameState& s) {
    return BuildSavePlaintext(s);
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

inline bool SameState(const GameState& a, const GameState& b) {
    if (a.score != b.score || a.currentBackground != b.currentBackground ||
        a.currentMusic != b.currentMusic || a.multiplierSecondsLeft != b.multiplierSecondsLeft ||
        a.clickCounter != b.clickCounter || a.activeMultiplier != b.activeMultiplier ||
        a.activeMinerIndex != b.activeMinerIndex ||
        a.activeClickEffectIndex != b.activeClickEffectIndex ||
        FormatAccumulator(a.minerAccumulator) != FormatAccumulator(b.minerAccumulator)) {
        return false;
    }
    for (size_t i = 0; i < a.shopItems.size(); ++i) {
        if (a.shopItems[i].owned != b.shopItems[i].owned) return false;
    }
    for (size_t i = 0; i < a.multipliers.size(); ++i) {
        if (a.multipliers[i].count != b.multipliers[i].count ||
            a.multipliers[i].factor != b.multipliers[i].factor) {
            return false;
        }
    }
    for (size_t i = 0; i < a.miners.size(); ++i) {
        if (a.miners[i].owned != b.miners[i].owned) return false;
    }
    for (size_t i = 0; i < a.clickEffects.size(); ++i) {
        if (a.clickEffects[i].owned != b.clickEffects[i].owned) return false;
    }
    return true;
}
