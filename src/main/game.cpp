#include "main/game.h"

#include <ctime>

#include "media/intro.h"
#include "media/loading.h"
#include "media/music.h"
#include "persistence/folder_check.h"
#include "persistence/save.h"
#include "rules/click.h"
#include "rules/jumpscare.h"
#include "rules/miners.h"
#include "rules/multipliers.h"
#include "ui/dialog.h"
#include "ui/hud.h"
#include "ui/inventory.h"
#include "ui/list_window.h"
#include "ui/market.h"

void OpenGameWindow(unsigned int flags) {
    SetConfigFlags(flags);
    InitWindow(1280, 720, kWindowTitle);
    SetTargetFPS(60);
    SetTextureFilter(GetFontDefault().texture, TEXTURE_FILTER_ANISOTROPIC_16X);
}

void BindGameClosures(Game& game) {
    BindSaveCurrentGame(game.state, game.rt);
    BindJumpscareClosures(game.state, game.rt);
    BindBadgeClosure(game.rt);
}

void LoadFixedMedia(Game& game) {
    RuntimeState& rt = game.rt;
    rt.introTexture = LoadTexture("images/intro.png");
    rt.marketButtonTexture = LoadTexture("images/market.png");
    rt.inventoryButtonTexture = LoadTexture("images/envanter.png");
    rt.clickEffectTextures.clear();
    for (const ClickEffectItem& e : game.state.clickEffects) {
        rt.clickEffectTextures.push_back(LoadTexture(AssetPath(e.fileName).c_str()));
    }
    rt.clickEffectTimer = 0.0f;
    rt.clickEffectPosition = {0.0f, 0.0f};

    rt.jumpscareResources = BuildJumpscareResources();
    rt.jumpscareSoundFiles = BuildJumpscareSoundFiles();
    rt.jumpscareIndex = -1;
    rt.jumpscareFrame = 0;
    rt.jumpscareFrameTimer = 0.0f;

    rt.fallbackBadgeTexture = LoadTexture("images/2x.png");
    rt.badgeCache.clear();
}

void FindEquippedBackground(Game& game) {
    int i = FindShopItem(game.state.shopItems, game.state.currentBackground);
    if (i < 0) i = 0;
    game.rt.equippedBackgroundIndex = i;
    game.rt.equippedBackgroundAnimated = game.state.shopItems[i].animated;
}

namespace {

// Closes what start-up opened before a refused save.
int RefuseSave(Game& game) {
    ShowCheatingWarning();
    StopMusic(game.rt);
    CloseAudioDevice();
    CloseWindow();
    return 1;
}

}  // namespace

int StartGame(Game& game, StartupMark mark) {
    GameState& s = game.state;
    RuntimeState& rt = game.rt;
    auto Mark = [mark](const char* phase) {
        if (mark) mark(phase);
    };

    switch (CheckAssetFolder()) {
        case AssetCheck::Ok: break;
        case AssetCheck::Missing:
        case AssetCheck::Altered: CloseWindow(); return 1;
    }

    Image icon = LoadImage("images/Logo.png");
    if (icon.width >= 1) {
        ImageFormat(&icon, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
        SetWindowIcon(icon);
    }
    UnloadImage(icon);
    Mark("asset folder check and icon");

    InitAudioDevice();
    StartDefaultMusic(rt);

    s = NewGameState();
    rt.soundEnabled = true;
    rt.marketTab = rt.inventoryTab = 0;
    rt.confirmOpen = false;
    rt.pendingMultiplierIndex = -1;

    if (!LoadGame(s.score, s.shopItems, s.currentBackground, s.currentMusic, s.multipliers,
                  s.multiplierSecondsLeft, s.clickCounter, s.activeMultiplier, s.miners,
                  s.activeMinerIndex, s.minerAccumulator, s.clickEffects,
                  s.activeClickEffectIndex)) {
        return RefuseSave(game);
    }
    if (s.activeMinerIndex >= 0 && !s.miners[s.activeMinerIndex].owned) return RefuseSave(game);
    RestoreMultiplier(s, rt);
    Mark("audio, default song and save");

    BindGameClosures(game);
    LoadFixedMedia(game);
    SetRandomSeed(static_cast<unsigned int>(std::time(nullptr)));
    PreloadJumpscareResources(rt.jumpscareResources, rt.jumpscareTextures, rt.jumpscareAnimations);
    rt.jumpscareSounds.clear();
    for (const std::string& f : rt.jumpscareSoundFiles) {
        rt.jumpscareSounds.push_back(LoadSound(AssetPath(f).c_str()));
    }
    Mark("fixed pictures, scare pictures and sound");

    ShowIntro(rt.introTexture, 0.1f);
    Mark("intro");
    rt.backgroundTextures.clear();
    rt.backgroundAnimations.clear();
    DrawLoadingScreen(rt.introTexture, "Yukleniyor...", 0.0f);
    auto ReportLoadingProgress = [&rt](float progress) {
        DrawLoadingScreen(rt.introTexture, "Yukleniyor...", progress);
    };
    PreloadBackgrounds(s.shopItems, rt.backgroundTextures, rt.backgroundAnimations,
                       ReportLoadingProgress);
    UnloadTexture(rt.introTexture);
    rt.introTexture = Texture{};
    Mark("loading screen and backgrounds");

    FindEquippedBackground(game);
    rt.backgroundFrame = 0;
    rt.backgroundFrameTimer = 0.0f;
    rt.marketOpen = rt.inventoryOpen = false;
    rt.marketScroll = rt.inventoryScroll = 0;
    rt.marketDragging = rt.inventoryDragging = false;
    return -1;
}

void UpdateFrame(Game& game, const FrameInput& in) {
    GameState& s = game.state;
    RuntimeState& rt = game.rt;
    if (in.f11Pressed) ToggleFullscreen();
    rt.layout = ComputeLayout(in.screenWidth, in.screenHeight);
    UpdateMusic(s, rt);
    UpdateSoundToggle(rt, in);
    const float dt = in.frameTime;
    UpdateClickEffectTimer(rt, dt);
    UpdateMinerIncome(s, rt, dt);
    UpdateBackgroundAnimation(rt, dt);
    UpdateMultiplierCountdown(s, rt, dt);
    UpdateJumpscare(rt, dt);
    UpdateMarketLimits(s, rt);
    UpdateInventoryLimits(s, rt);
    RoutePress(s, rt, in);
    HandleScrollInput(rt.marketOpen, rt.marketScroll, rt.marketDragging, rt.marketView,
                      rt.layout.listArea, in);
    HandleScrollInput(rt.inventoryOpen, rt.inventoryScroll, rt.inventoryDragging, rt.inventoryView,
                      rt.layout.listArea, in);
    if (in.leftReleased) rt.marketDragging = rt.inventoryDragging = false;
}

void DrawScene(Game& game, const FrameInput& in) {
    GameState& s = game.state;
    RuntimeState& rt = game.rt;
    ClearBackground(BLACK);
    const bool panelShown = rt.marketOpen || rt.inventoryOpen;
    DrawBackground(rt, in, panelShown ? &rt.layout.windowPanel : nullptr);
    DrawHud(s, rt, in);
    DrawJumpscare(rt, in);
    DrawMarket(s, rt, in);
    DrawInventory(s, rt, in);
    DrawConfirmDialog(s, rt, in);
    DrawClickEffect(s, rt);
}

void DrawFrame(Game& game, const FrameInput& in) {
    BeginDrawing();
    DrawScene(game, in);
    EndDrawing();
}

void RunFrame(Game& game, const FrameInput& in) {
    UpdateFrame(game, in);
    DrawFrame(game, in);
}

void ReleaseMedia(Game& game) {
    RuntimeState& rt = game.rt;
    for (const Texture& t : rt.backgroundTextures) UnloadTexture(t);
    for (const AnimatedResource& a : rt.backgroundAnimations) UnloadAnimation(a);
    UnloadTexture(rt.marketButtonTexture);
    UnloadTexture(rt.inventoryButtonTexture);
    for (const Texture& t : rt.clickEffectTextures) UnloadTextureIfLoaded(t);
    for (const Texture& t : rt.jumpscareTextures) UnloadTextureIfLoaded(t);
    for (const AnimatedResource& a : rt.jumpscareAnimations) UnloadAnimation(a);
    for (const auto& [factor, t] : rt.badgeCache) {
        if (t.id != 0 && t.id != rt.fallbackBadgeTexture.id) UnloadTexture(t);
    }
    UnloadTextureIfLoaded(rt.fallbackBadgeTexture);
    rt.backgroundTextures.clear();
    rt.backgroundAnimations.clear();
    rt.clickEffectTextures.clear();
    rt.jumpscareTextures.clear();
    rt.jumpscareAnimations.clear();
    rt.badgeCache.clear();
    rt.marketButtonTexture = rt.inventoryButtonTexture = rt.fallbackBadgeTexture = Texture{};
}

void ShutdownGame(Game& game) {
    SaveNow(game.rt);
    StopMusic(game.rt);
    for (const Sound& sound : game.rt.jumpscareSounds) UnloadSound(sound);
    game.rt.jumpscareSounds.clear();
    CloseAudioDevice();
    ReleaseMedia(game);
    CloseWindow();
}
