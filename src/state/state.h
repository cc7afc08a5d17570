// Everything that lives for the whole run: the saved per-player values and
// the unsaved runtime variables, media and closures.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "media/loading.h"
#include "raylib.h"
#include "ui/layout.h"

// The thirteen saved values, in save order.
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

struct RuntimeState {
    bool soundEnabled = true;
    bool marketOpen = false;
    bool inventoryOpen = false;
    int marketTab = 0;
    int inventoryTab = 0;
    int marketScroll = 0;
    int inventoryScroll = 0;
    bool marketDragging = false;
    bool inventoryDragging = false;
    bool confirmOpen = false;
    int pendingMultiplierIndex = -1;
    float multiplierCountdown = 0.0f;
    float autosaveTimer = 0.0f;
    float clickEffectTimer = 0.0f;
    Vector2 clickEffectPosition = {0.0f, 0.0f};
    bool jumpscareActive = false;
    float jumpscareTimeLeft = 0.0f;
    int jumpscareIndex = -1;
    int jumpscareFrame = 0;
    float jumpscareFrameTimer = 0.0f;
    int equippedBackgroundIndex = 0;
    bool equippedBackgroundAnimated = false;
    int backgroundFrame = 0;
    float backgroundFrameTimer = 0.0f;

    // Music player.
    Music musicStream{};
    std::string musicPath = "images/background.mp3";
    std::string lastMusicFile = kDefaultMusic;

    // Loaded media.
    Texture introTexture{};
    Texture marketButtonTexture{};
    Texture inventoryButtonTexture{};
    std::vector<Texture> clickEffectTextures;
    std::vector<Texture> backgroundTextures;
    std::vector<AnimatedResource> backgroundAnimations;
    std::vector<JumpscareResource> jumpscareResources;
    std::vector<std::string> jumpscareSoundFiles;
    std::vector<Texture> jumpscareTextures;
    std::vector<AnimatedResource> jumpscareAnimations;
    std::vector<Sound> jumpscareSounds;
    Texture fallbackBadgeTexture{};
    std::map<int, Texture> badgeCache;

    // This frame's layout and list limits, recomputed at the top of each frame.
    Layout layout = ComputeLayout(1280.0f, 720.0f);
    ScrollView marketView;
    ScrollView inventoryView;

    // Closures bound to the state by start-up; empty ones do nothing.
    std::function<void()> SaveCurrentGame;
    std::function<void()> TriggerJumpscare;
    std::function<void(int64_t)> CheckJumpscareTriggers;
    std::function<Texture&(int)> GetMultiplierBadge;
};

// Binds SaveCurrentGame to the live fields of state (references, not copies).
void BindSaveCurrentGame(GameState& state, RuntimeState& rt);
// Calls SaveCurrentGame if it is bound.
void SaveNow(RuntimeState& rt);
