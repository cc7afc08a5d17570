#include "main/game.h"

#include <cstdio>
#include <ctime>

#include "media/intro.h"
#include "media/loading.h"
#include "media/music.h"
#include "persistence/folder_check.h"
#include "persistence/save.h"
#include "platform/platform.h"
#include "rules/click.h"
#include "rules/jumpscare.h"
#include "rules/miners.h"
#include "rules/multipliers.h"
#include "ui/dialog.h"
#include "ui/hud.h"
#include "ui/inventory.h"
#include "ui/list_window.h"
#include "ui/market.h"
#include "ui/press.h"

void UseLocations(const platform::Locations& where) {
    UseAssetFolder(where.images);
    UseSaveFolder(where.saves, where.installed);
}

bool OpenGameWindow(unsigned int flags) {
    SetConfigFlags(flags);
    InitWindow(1280, 720, kWindowTitle);
    if (!IsWindowReady()) {
        std::fprintf(stderr, "HATA: oyun penceresi acilamadi: %s\n",
                     platform::WindowFailureReason().c_str());
        std::fflush(stderr);
        return false;
    }
    SetTargetFPS(60);
    SetTextureFilter(GetFontDefault().texture, TEXTURE_FILTER_ANISOTROPIC_16X);
    return true;
}

void BindGameClosures(Game& game) {
    GameState& state = game.state;
    SaveStatus& status = game.save;
    game.rules.hooks.SaveCurrentGame = [&state, &status]() {
        NoteSaveResult(status, SaveGame(state));
    };
    BindJumpscareClosures(game.state, game.rules, game.media);
    BindBadgeClosure(game.media);
}

namespace {

// The pictures loaded by name before the backgrounds.
constexpr const char* kIntroPicture = "intro.png";
constexpr const char* kMarketPicture = "market.png";
constexpr const char* kInventoryPicture = "envanter.png";
constexpr const char* kBadgePicture = "2x.png";  // the badge of a factor without its own

// The pictures start-up loads, in its order: those before the backgrounds,
// then every shop row's that holds one.
std::vector<DecodedPicture> StartupPictures() {
    std::vector<DecodedPicture> list;
    for (const char* f : {kIntroPicture, kMarketPicture, kInventoryPicture}) {
        list.push_back(DecodedPicture{f, false});
    }
    for (const ClickEffectItem& e : BuildClickEffects()) {
        list.push_back(DecodedPicture{e.fileName, false});
    }
    list.push_back(DecodedPicture{kBadgePicture, false});
    for (const JumpscareResource& r : BuildJumpscareResources()) {
        list.push_back(DecodedPicture{r.fileName, r.animated});
    }
    for (const ShopItem& row : BuildShopItems()) {
        if (HoldsPicture(row)) list.push_back(DecodedPicture{row.fileName, row.animated});
    }
    return list;
}

Texture TakeTexture(Media& media, const std::string& fileName) {
    Texture texture{};
    AnimatedResource unused;
    LoadPicture(media.prefetch, fileName, false, texture, unused);
    return texture;
}

}  // namespace

void PrefetchStartupPictures(Game& game) {
    StartPrefetch(game.media.prefetch, StartupPictures());
}

void LoadFixedMedia(Game& game) {
    Media& media = game.media;
    media.intro = TakeTexture(media, kIntroPicture);
    media.marketButton = TakeTexture(media, kMarketPicture);
    media.inventoryButton = TakeTexture(media, kInventoryPicture);
    media.clickEffects.clear();
    for (const ClickEffectItem& e : game.state.clickEffects) {
        media.clickEffects.push_back(TakeTexture(media, e.fileName));
    }
    game.rules.clickEffect = ClickEffectRun{};

    media.jumpscareResources = BuildJumpscareResources();
    media.jumpscareSoundFiles = BuildJumpscareSoundFiles();
    game.rules.jumpscare.index = -1;
    game.rules.jumpscare.frame = 0;
    game.rules.jumpscare.frameTimer = 0.0f;

    media.fallbackBadge = TakeTexture(media, kBadgePicture);
    media.badgeCache.clear();
}

void FindEquippedBackground(Game& game) {
    int i = FindShopItem(game.state.shopItems, game.state.currentBackground);
    if (i < 0) i = 0;
    game.ui.background.equippedIndex = i;
    game.ui.background.equippedAnimated = game.state.shopItems[static_cast<size_t>(i)].animated;
}

namespace {

// Closes what start-up opened before a refused save.
Startup RefuseSave(Game& game) {
    DiscardPrefetch(game.media.prefetch);
    StopMusic(game.media.music);
    CloseAudioDevice();
    CloseWindow();
    return Startup::Refused;
}

}  // namespace

Startup StartGame(Game& game, StartupMark mark) {
    GameState& s = game.state;
    Media& media = game.media;
    Ui& ui = game.ui;
    auto Mark = [mark](const char* phase) {
        if (mark) mark(phase);
    };

    switch (CheckAssetFolder(AssetFolder())) {
        case AssetCheck::Ok: break;
        case AssetCheck::Missing:
        case AssetCheck::Altered:
            DiscardPrefetch(media.prefetch);
            CloseWindow();
            return Startup::Refused;
    }

    Image icon = LoadImage(AssetPath("Logo.png").c_str());
    if (icon.width >= 1) {
        ImageFormat(&icon, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
        SetWindowIcon(icon);
    }
    UnloadImage(icon);
    Mark("asset folder check and icon");

    InitAudioDevice();
    StartDefaultMusic(media.music);

    s = NewGameState();
    ui.soundEnabled = true;
    ui.market.tab = ui.inventory.tab = 0;
    DeclineMultiplierReplacement(game.rules.multiplier);

    const LoadResult loaded = LoadGame(s);
    if (loaded.outcome == LoadOutcome::Unreadable) {
        // Starting afresh would overwrite the player's progress at the first
        // save: refuse, and leave the file as it is.
        std::fprintf(stderr, "HATA: kayit dosyasi okunamadi: %s: %s\n", loaded.path.c_str(),
                     loaded.error.c_str());
        std::fflush(stderr);
        return RefuseSave(game);
    }
    const bool minerNotOwned =
        s.activeMinerIndex >= 0 && !s.miners[static_cast<size_t>(s.activeMinerIndex)].owned;
    if (loaded.outcome == LoadOutcome::Damaged || minerNotOwned) {
        ShowCheatingWarning();
        return RefuseSave(game);
    }
    RestoreMultiplier(s, game.rules.multiplier);
    Mark("audio, default song and save");

    BindGameClosures(game);
    LoadFixedMedia(game);
    SetRandomSeed(static_cast<unsigned int>(std::time(nullptr)));
    PreloadJumpscareResources(media.jumpscareResources, media.jumpscareTextures,
                              media.jumpscareAnimations, media.prefetch);
    media.jumpscareSounds.clear();
    for (const std::string& f : media.jumpscareSoundFiles) {
        media.jumpscareSounds.push_back(LoadSound(AssetPath(f).c_str()));
    }
    Mark("fixed pictures, scare pictures and sound");

    // From the intro on, the main thread decodes what the worker has not
    // reached: with a software renderer, which draws on every processor,
    // decoding beside the loading frames only slowed them down.
    StopPrefetch(media.prefetch);
    ShowIntro(media.intro, 0.1f);
    Mark("intro");
    media.backgrounds.clear();
    media.backgroundAnimations.clear();
    LoadingScreen loading;
    loading.picture = media.intro;  // handed over: released after the first loading frame
    loading.picturePath = media.intro.id != 0 ? AssetPath(kIntroPicture) : std::string();
    loading.label = "Yukleniyor...";
    media.intro = Texture{};
    ShowLoadingProgress(loading, 0.0f);
    PreloadBackgrounds(
        s.shopItems, media.backgrounds, media.backgroundAnimations,
        [&loading](float progress) { ShowLoadingProgress(loading, progress); }, media.prefetch);
    DiscardPrefetch(media.prefetch);
    CloseLoadingScreen(loading);
    Mark("loading screen and backgrounds");

    FindEquippedBackground(game);
    ui.background.frame = 0;
    ui.background.frameTimer = 0.0f;
    ui.market = ListWindow{};
    ui.inventory = ListWindow{};
    return Startup::Play;
}

namespace {

// The frame's input as everything but the dialog sees it: a press inside the
// shown dialog's box is the dialog's alone.
FrameInput InputUnderDialog(const Game& game, const FrameInput& in) {
    FrameInput under = in;
    if (DialogTakesPress(game.state, game.rules.multiplier, game.ui.layout, in)) {
        under.leftPressed = false;
    }
    return under;
}

}  // namespace

void UpdateFrame(Game& game, const FrameInput& in) {
    GameState& s = game.state;
    Rules& rules = game.rules;
    Ui& ui = game.ui;
    if (in.f11Pressed) ToggleFullscreen();
    ui.layout = ComputeLayout(in.screenWidth, in.screenHeight);
    const FrameInput under = InputUnderDialog(game, in);
    UpdateMusic(game.media.music, s.shopItems, s.currentMusic, ui.soundEnabled);
    UpdateSoundToggle(ui, under);
    const float dt = in.frameTime;
    UpdateClickEffectTimer(rules.clickEffect, dt);
    UpdateMinerIncome(s, rules, dt);
    UpdateBackgroundAnimation(ui.background, game.media, dt);
    UpdateMultiplierCountdown(s, rules.multiplier, dt);
    UpdateJumpscare(rules.jumpscare, game.media, dt);
    UpdateMarketLimits(s, ui);
    UpdateInventoryLimits(s, ui);
    RoutePress(s, ui, rules, game.media, under);
    HandleScrollInput(ui.market, ui.layout, under);
    HandleScrollInput(ui.inventory, ui.layout, under);
    if (in.leftReleased) ui.market.dragging = ui.inventory.dragging = false;
}

void DrawScene(Game& game, const FrameInput& in) {
    GameState& s = game.state;
    Ui& ui = game.ui;
    Rules& rules = game.rules;
    const FrameInput under = InputUnderDialog(game, in);
    FrameInput dialogInput = in;  // a press reaches the dialog only when it takes it
    dialogInput.leftPressed = DialogTakesPress(s, game.rules.multiplier, ui.layout, in);
    ClearBackground(BLACK);
    const bool panelShown = ui.market.open || ui.inventory.open;
    DrawBackground(ui.background, game.media, in, panelShown ? &ui.layout.windowPanel : nullptr);
    Underlay drawn;  // what lies under an open window's panel
    DrawHud(s, ui, rules.multiplier, game.save, game.media, in, drawn);
    DrawJumpscare(rules.jumpscare, game.media, in);
    drawn.everything = drawn.everything || rules.jumpscare.active;
    DrawMarket(s, ui, rules, drawn, under);
    DrawInventory(s, ui, rules, drawn, under);
    DrawConfirmDialog(s, rules.multiplier, rules.hooks, ui.layout, dialogInput);
    DrawClickEffect(s, rules.clickEffect, game.media.clickEffects);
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

void ReleaseMedia(Media& media) {
    for (const Texture& t : media.backgrounds) UnloadTexture(t);
    for (const AnimatedResource& a : media.backgroundAnimations) UnloadAnimation(a);
    UnloadTexture(media.marketButton);
    UnloadTexture(media.inventoryButton);
    for (const Texture& t : media.clickEffects) UnloadTextureIfLoaded(t);
    for (const Texture& t : media.jumpscareTextures) UnloadTextureIfLoaded(t);
    for (const AnimatedResource& a : media.jumpscareAnimations) UnloadAnimation(a);
    for (const auto& [factor, t] : media.badgeCache) {
        if (t.id != 0 && t.id != media.fallbackBadge.id) UnloadTexture(t);
    }
    UnloadTextureIfLoaded(media.fallbackBadge);
    media.backgrounds.clear();
    media.backgroundAnimations.clear();
    media.clickEffects.clear();
    media.jumpscareTextures.clear();
    media.jumpscareAnimations.clear();
    media.badgeCache.clear();
    media.marketButton = media.inventoryButton = media.fallbackBadge = Texture{};
}

void ShutdownGame(Game& game) {
    // The last save is told on standard error when it fails, even when the
    // saves before it had failed already.
    const bool wasFailing = game.save.failing;
    SaveNow(game.rules.hooks);
    if (wasFailing && game.save.failing) ReportSaveFailure(game.save.last);
    StopMusic(game.media.music);
    for (const Sound& sound : game.media.jumpscareSounds) UnloadSound(sound);
    game.media.jumpscareSounds.clear();
    CloseAudioDevice();
    ReleaseMedia(game.media);
    CloseWindow();
}
