// The records of everything the player can buy, and the built-in tables.
#pragma once

#include <string>
#include <vector>

// The two kinds of shop row: a background picture or a song.
enum class ShopKind { Background, Song };

struct ShopItem {
    std::string name;
    std::string fileName;
    int price = 0;
    bool owned = false;
    bool animated = false;
    ShopKind kind = ShopKind::Background;
};

struct MultiplierItem {
    std::string name;
    int price = 0;
    int durationSeconds = 0;
    int count = 0;
    int factor = 0;
};

struct MinerItem {
    std::string name;
    int price = 0;
    float pointsPerSecond = 0.0f;
    bool owned = false;
};

struct ClickEffectItem {
    std::string name;
    std::string fileName;
    int price = 0;
    bool owned = false;
};

struct JumpscareResource {
    std::string fileName;
    bool animated = false;
};

inline constexpr const char* kDefaultBackground = "default.png";
inline constexpr const char* kDefaultMusic = "background.mp3";

std::vector<ShopItem> BuildBackgroundRows();
std::vector<ShopItem> BuildSongRows();
// Backgrounds followed by songs: the order is part of the save format.
std::vector<ShopItem> BuildShopItems();
std::vector<MultiplierItem> BuildMultipliers();
std::vector<MinerItem> BuildMiners();
std::vector<ClickEffectItem> BuildClickEffects();
std::vector<JumpscareResource> BuildJumpscareResources();
std::vector<std::string> BuildJumpscareSoundFiles();

// Index of the first row whose fileName matches, or -1.
int FindShopItem(const std::vector<ShopItem>& items, const std::string& fileName);
// True when fileName names a song row of the catalogue.
bool IsCatalogueSong(const std::vector<ShopItem>& items, const std::string& fileName);
