// The thirteen values that make up a player's progress: exactly what the save
// file holds, in save order. Plain data over the catalogue's records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"

struct GameState {
    int64_t score = 0;
    std::vector<ShopItem> shopItems;
    std::string currentBackground = kDefaultBackground;
    std::string currentMusic = kDefaultMusic;
    std::vector<MultiplierItem> multipliers;
    int multiplierSecondsLeft = 0;
    int clickCounter = 0;
    int activeMultiplier = 1;
    std::vector<MinerItem> miners;
    int activeMinerIndex = -1;
    float minerAccumulator = 0.0f;
    std::vector<ClickEffectItem> clickEffects;
    int activeClickEffectIndex = -1;
};

// A fresh player's state with the built-in catalogue.
GameState NewGameState();
