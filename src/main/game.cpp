#include "main/game.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "draw/palette.h"
#include "media/assets.h"
#include "media/music.h"
#include "persistence/folder_check.h"
#include "persistence/save.h"
#include "platform/page.h"
#include "platform/platform.h"
#include "rules/click.h"
#include "rules/jumpscare.h"
#include "rules/miners.h"
#include "rules/multipliers.h"
#include "ui/dialog.h"
#include "ui/hud.h"
#include "ui/intro_screen.h"
#include "ui/inventory.h"
#include "ui/list_window.h"
#include "ui/loading_screen.h"
#include "ui/market.h"
#include "ui/overlays.h"
#include "ui/press.h"
#include "ui/refusal_screen.h"

void UseLocations(Game& game, const platform::Locations& where) {
    game.media.folder = where.images;
    game.savePlace = SavePlace{where.saves, where.installed};
}

bool OpenGameWindow(unsigned int flags) {
    platform::YieldToPage();  // the window's opening is long on its own
    SetConfigFlags(flags);
    // Everything is drawn in 2D, in order, without a depth test: a depth
    // buffer would only take memory (four samples a pixel) and a clear a frame.
    // (A raylib without the game's patches cannot leave it out.)
#if TAPPALOO_RAYLIB_DEPTH_BITS
    SetWindowDepthBits(0);
#endif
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

void BindGameClosures(Game& game, const StandIns& standIns) {
    GameState& state = game.state;
    Rules& rules = game.rules;
    Media& media = game.media;
    SaveStatus& status = game.save;
    Hooks& hooks = rules.hooks;
    if (standIns.save) {
        hooks.SaveCurrentGame = *standIns.save;
    } else {
        const SavePlace& place = game.savePlace;
        SaveGuard& guard = game.saveGuard;
        hooks.SaveCurrentGame = [&place, &state, &status, &guard]() {
            NoteSaveResult(status, GuardedSave(guard, place, state));
        };
    }
    if (standIns.scare) {
        hooks.TriggerJumpscare = *standIns.scare;
    } else {
        hooks.TriggerJumpscare = [&rules, &media]() { StartJumpscare(rules.jumpscare, media); };
    }
    hooks.CheckJumpscareTriggers = [&state, &hooks](int64_t previous) {
        CheckJumpscare(state, hooks, previous);
    };
    media.GetMultiplierBadge = [&media](int factor) -> Texture& {
        return MultiplierBadge(media, factor);
    };
}

void ResetRecords(Game& game) {
    game.state = NewGameState();
    game.rules = Rules{};
    game.ui = Ui{};
    game.save = SaveStatus{};
}

void PrefetchStartupPictures(Game& game) {
    StartPrefetch(game.media.prefetch, game.media.folder, StartupPictures());
}

void FindEquippedBackground(Game& game) {
    int i = FindShopItem(game.state.shopItems, game.state.currentBackground);
    if (i < 0) i = 0;
    game.ui.background.equippedIndex = i;
    game.ui.background.equippedAnimated = game.state.shopItems[static_cast<size_t>(i)].animated;
}

namespace {

// The longest the main screen waits for the equipped song where it comes
// after start-up (a weak connection fetches a song in a few seconds; a
// stalled one should not hold the game): it starts when it arrives.
constexpr double kEquippedSongWaitSeconds = 10.0;

// Why start-up stops: the screen that says so, what was refused (for the
// ways on, where the system offers some) and, where the player needs a
// file's name or the system's reason, the line for standard error (after
// "HATA: ").
struct StartupStop {
    std::function<void()> show;
    platform::Refused what = platform::Refused::Other;
    std::string error;
};
using MaybeStop = std::optional<StartupStop>;

// The one way start-up ends early: its line, its screen, then everything
// start-up had opened closed again.
Startup Refuse(Game& game, const StartupStop& stop) {
    // A refused start leaves the save as it was: nothing saves from here on,
    // not even the save a browser tab makes as it goes.
    game.rules.hooks = Hooks{};
    if (!stop.error.empty()) {
        std::fprintf(stderr, "HATA: %s\n", stop.error.c_str());
        std::fflush(stderr);
    }
    stop.show();
    platform::OfferWaysOn(stop.what);
    DiscardPrefetch(game.media.prefetch);
    if (IsAudioDeviceReady()) {
        StopMusic(game.media.music);
        ReleaseSounds(game.media);  // a late refusal has loaded the scare sounds
        CloseAudioDevice();
    }
    CloseWindow();
    return Startup::Refused;
}

// The asset folder as shipped, and the window's icon from it.
MaybeStop CheckAssets(const std::string& folder) {
    const AssetCheck assets = CheckAssetFolder(folder);
    if (assets == AssetCheck::Missing) {
        return StartupStop{[] { ShowRefusal(AssetsMissingRefusal()); },
                           platform::Refused::MissingAssets, ""};
    }
    if (assets == AssetCheck::Altered) {
        return StartupStop{[] { ShowCorruptionScreen(Corruption::Assets); },
                           platform::Refused::AlteredAssets, ""};
    }
    const std::string iconPath = AssetPath(folder, "Logo.png");
    Image icon = IsAssetFile(iconPath) ? LoadImage(iconPath.c_str()) : Image{};
    if (icon.width >= 1) {
        ImageFormat(&icon, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
        SetWindowIcon(icon);
    }
    UnloadImage(icon);
    return std::nullopt;
}

// A picture that is in the asset folder but cannot be decoded (cut short by
// less than the size check's tolerance, or altered in place) is an altered
// asset folder.
MaybeStop CheckPicturesDecoded(const Media& media) {
    if (media.prefetch.undecodable.empty()) return std::nullopt;
    return StartupStop{[] { ShowCorruptionScreen(Corruption::Assets); },
                       platform::Refused::AlteredAssets,
                       "resim cozulemedi: " + media.prefetch.undecodable};
}

// The save, for this copy of the game alone, loaded into the records.
MaybeStop LoadSavedGame(Game& game) {
    ResetRecords(game);
    // One game per save: a second copy would overwrite the first one's
    // progress with its own. It says so and leaves the save alone.
    platform::OpenSaveStorage(game.savePlace.folder);
    std::string lockError;
    game.saveGuard.lock = LockSaveFolder(game.savePlace, lockError);
    if (game.saveGuard.lock == SaveLock::HeldByAnother) {
        return StartupStop{[] { ShowRefusal(AlreadyOpenRefusal()); }, platform::Refused::Other,
                           "oyun zaten acik: " + lockError + " baska bir Tappaloo kullaniyor"};
    }
    const LoadResult loaded = LoadGame(game.savePlace, game.state);
    if (loaded.outcome == LoadOutcome::Unreadable) {
        // Starting afresh would overwrite the player's progress at the first
        // save: refuse, and leave the file as it is.
        return StartupStop{
            [loaded] { ShowRefusal(SaveUnreadableRefusal(loaded.path, loaded.problem)); },
            platform::Refused::Other, "kayit dosyasi okunamadi: " + loaded.path + ": " + loaded.error};
    }
    if (loaded.outcome == LoadOutcome::Damaged) {
        return StartupStop{[] { ShowCorruptionScreen(Corruption::Save); },
                           platform::Refused::DamagedSave, ""};
    }
    RestoreMultiplier(game.state, game.rules.multiplier);
    return std::nullopt;
}

// The pictures loaded by name, the scare pictures and sounds.
void LoadStartupMedia(Media& media) {
    LoadFixedMedia(media);
    SetRandomSeed(static_cast<unsigned int>(std::time(nullptr)));
    PreloadJumpscareResources(media.jumpscareResources, media.jumpscareTextures,
                              media.jumpscareAnimations, media.prefetch);
    LoadJumpscareSounds(media);
}

// The intro, then the loading screen redrawn after each catalogue row's
// picture; the last loading frame stays until the frame loop's first.
void ShowLoading(Game& game) {
    Media& media = game.media;
    // From the intro on, the main thread decodes what the worker has not
    // reached: with a software renderer, which draws on every processor,
    // decoding beside the loading frames only slowed them down.
    StopPrefetch(media.prefetch);
    ShowIntro(media.intro, 0.1f);
    media.backgrounds.clear();
    media.backgroundAnimations.clear();
    LoadingScreen loading;
    loading.picture = media.intro;  // handed over: released after the first loading frame
    loading.picturePath = media.intro.id != 0 ? AssetPath(media.folder, kIntroPicture) : std::string();
    loading.label = "Yukleniyor...";
    media.intro = Texture{};
    ShowLoadingProgress(loading, 0.0f);
    const auto ReportLoadingProgress = [&loading](float progress) {
        ShowLoadingProgress(loading, progress);
    };
    PreloadBackgrounds(game.state.shopItems, media.backgrounds, media.backgroundAnimations,
                       ReportLoadingProgress, media.prefetch);
    DiscardPrefetch(media.prefetch);
    CloseLoadingScreen(loading);
}

}  // namespace

Startup StartGame(Game& game, StartupMark mark) {
    auto Mark = [mark](const char* phase) {
        if (mark) mark(phase);
    };
    platform::YieldToPage();  // after the window's opening
    if (MaybeStop stop = CheckAssets(game.media.folder)) return Refuse(game, *stop);
    Mark("asset folder check and icon");

    platform::YieldToPage();  // opening the window and the audio device each take long
    InitAudioDevice();
    StartDefaultMusic(game.media.music, game.media.folder);
    platform::YieldToPage();
    if (MaybeStop stop = LoadSavedGame(game)) return Refuse(game, *stop);
    // Asked for now, fetched while the pictures load (nothing waits yet).
    FetchEquippedSong(game.media.music, game.state.shopItems, game.state.currentMusic, 0.0);
    Mark("audio, default song and save");

    // The closures bind the records that now hold the loaded game.
    BindGameClosures(game);
    LoadStartupMedia(game.media);
    if (MaybeStop stop = CheckPicturesDecoded(game.media)) return Refuse(game, *stop);
    Mark("fixed pictures, scare pictures and sound");

    ShowLoading(game);
    if (MaybeStop stop = CheckPicturesDecoded(game.media)) return Refuse(game, *stop);
    Mark("intro, loading screen and backgrounds");

    // Where songs come after start-up, the equipped one was asked for with
    // the save: the first frame plays it.
    const GameState& s = game.state;
    if (FetchEquippedSong(game.media.music, s.shopItems, s.currentMusic, kEquippedSongWaitSeconds) ==
        MusicCheck::SongAltered) {
        return Refuse(game, StartupStop{[] { ShowCorruptionScreen(Corruption::Assets); },
                                        platform::Refused::AlteredAssets,
                                        "sarki degistirilmis: " + s.currentMusic});
    }
    FindEquippedBackground(game);
    platform::FetchAssetsToCome();
    platform::PlaceTopBand(game.ui.layout.topBand);
    return Startup::Play;
}

namespace {

// The frame's input as everything but the dialog sees it: a press the
// dialog took is the dialog's alone.
FrameInput WithoutPress(const FrameInput& in, bool taken) {
    FrameInput outside = in;
    if (taken) outside.leftPressed = false;
    return outside;
}

// The frame's input as the dialog sees it: a press reaches it only when it
// took it.
FrameInput DialogsPress(const FrameInput& in, bool taken) {
    FrameInput dialog = in;
    dialog.leftPressed = in.leftPressed && taken;
    return dialog;
}

// The update's road of a left press (the first of its two; PressAsDrawn
// and the drawing step are the other): the dialog's rule first (a press
// inside the shown dialog's box is the dialog's alone, which takes it while
// it is drawn), then the sound toggle and the routing chain (window buttons,
// tabs, close button, play area). Returns the input as everything outside
// the dialog sees it.
FrameInput ApplyPress(GameState& state, Ui& ui, Rules& rules, const Media& media, const FrameInput& in) {
    ui.pressToDialog = DialogTakesPress(state, rules.multiplier, ui.layout, in);
    const FrameInput outside = WithoutPress(in, ui.pressToDialog);
    UpdateSoundToggle(ui, outside);
    RoutePress(state, ui, rules, media, outside);
    return outside;
}

// What the drawing step does with a press (the rows of the market and the
// inventory, then the dialog's buttons, each tested as it is drawn), done
// without drawing, in the same order, for a press no frame draws.
void PressAsDrawn(GameState& state, Ui& ui, Rules& rules, const FrameInput& in) {
    const FrameInput outside = WithoutPress(in, ui.pressToDialog);
    PressMarket(state, ui, rules, outside);
    PressInventory(state, ui, rules, outside);
    PressConfirmDialog(state, rules.multiplier, rules.hooks, ui.layout, DialogsPress(in, ui.pressToDialog));
}

// The presses that came before the frame's own, oldest first, each where
// it was made and on the whole of a press's way: the update's road
// (ApplyPress), then the rows and the dialog as the drawing step tests them.
void ApplyEarlierPresses(GameState& state, Ui& ui, Rules& rules, const Media& media,
                         const FrameInput& in) {
    for (int i = 0; i < in.earlierPresses; ++i) {
        FrameInput press = in;
        press.mouse = in.earlierPressAt[static_cast<size_t>(i)];
        press.leftPressed = true;
        press.leftDown = press.leftReleased = press.f11Pressed = false;
        press.wheel = 0.0f;
        press.earlierPresses = 0;
        ApplyPress(state, ui, rules, media, press);
        PressAsDrawn(state, ui, rules, press);
    }
}

}  // namespace

void UpdateFrame(Game& game, const FrameInput& in) {
    GameState& s = game.state;
    Rules& rules = game.rules;
    Ui& ui = game.ui;
    NoteLateSaveOutcome(game.save, game.savePlace);
    if (in.f11Pressed && !platform::TogglePageFullScreen()) ToggleFullscreen();
    ui.layout = ComputeLayout(in.screenWidth, in.screenHeight);
    if (UpdateMusic(game.media.music, s.shopItems, s.currentMusic, ui.soundEnabled) ==
        MusicCheck::SongAltered) {
        game.songAltered = true;
    }
    const float dt = in.frameTime;
    UpdateClickEffectTimer(rules.clickEffect, dt);
    UpdateMinerIncome(s, rules, dt);
    UpdateBackgroundAnimation(ui.background, game.media, dt);
    UpdateMultiplierCountdown(s, rules.multiplier, dt);
    UpdateJumpscare(rules.jumpscare, game.media, dt);
    UpdateMarketLimits(s, ui);
    UpdateInventoryLimits(s, ui);
    ApplyEarlierPresses(s, ui, rules, game.media, in);
    const FrameInput outside = ApplyPress(s, ui, rules, game.media, in);
    HandleScrollInput(ui.market, ui.layout, outside);
    HandleScrollInput(ui.inventory, ui.layout, outside);
    if (in.leftReleased) ui.market.dragging = ui.inventory.dragging = false;
}

void DrawScene(Game& game, const FrameInput& in) {
    GameState& s = game.state;
    Ui& ui = game.ui;
    Rules& rules = game.rules;
    // Where the frame's update sent the press.
    const FrameInput outside = WithoutPress(in, ui.pressToDialog);
    ClearBackground(palette::kBlack);
    const bool panelShown = ui.market.open || ui.inventory.open;
    DrawBackground(ui.background, game.media, in, panelShown ? &ui.layout.windowPanel : nullptr);
    Underlay underlay;  // what lies under an open window's panel
    DrawHud(s, ui, rules.multiplier, game.save, game.media, in, underlay);
    DrawJumpscare(rules.jumpscare, game.media, in);
    underlay.everything = underlay.everything || rules.jumpscare.active;
    DrawMarket(s, ui, rules, underlay, outside);
    DrawInventory(s, ui, rules, underlay, outside);
    DrawConfirmDialog(s, rules.multiplier, rules.hooks, ui.layout, DialogsPress(in, ui.pressToDialog));
    DrawClickEffect(s, rules.clickEffect, game.media.clickEffects);
}

void DrawFrame(Game& game, const FrameInput& in) {
    BeginDrawing();
    DrawScene(game, in);
    game.clock.drawnAt = GetTime();
    EndDrawing();
}

namespace {

// The clock starts with the loop's first frame, drawn or not.
void StartClock(FrameClock& clock, double now) {
    if (clock.playing) return;
    clock.playing = true;
    clock.drawnAt = clock.updatedAt = now;
}

}  // namespace

void RunFrame(Game& game, const FrameInput& in) {
    FrameClock& clock = game.clock;
    const double now = GetTime();
    StartClock(clock, now);
    clock.timersAt = clock.drawnAt;  // where this frame's timers will stand
    FrameInput frame = in;
    if (clock.clockFrames > 0) {  // just after frames that drew nothing
        --clock.clockFrames;
        frame.frameTime = static_cast<float>(now - clock.updatedAt);
    }
    clock.updatedAt = now;
    UpdateFrame(game, frame);
    DrawFrame(game, frame);
}

void RunMinimizedFrame(Game& game) {
    FrameClock& clock = game.clock;
    FrameInput in = ReadInputWithoutDrawing(&game.held);
    const double now = GetTime();
    StartClock(clock, now);
    in.frameTime = static_cast<float>(now - clock.updatedAt);
    clock.updatedAt = clock.timersAt = now;
    clock.clockFrames = 2;
    UpdateFrame(game, in);
    const double wait = now + kMinimizedFrameSeconds - GetTime();
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

double SecondsNotRun(const Game& game) {
    return game.clock.playing ? GetTime() - game.clock.timersAt : 0.0;
}

void SaveAsOfNow(Game& game, double secondsNotRun, const FrameInput* waiting) {
    if (!game.rules.hooks.SaveCurrentGame) return;  // nothing loaded to save yet
    // On copies: only the saved values are kept (no save, scare or sound
    // from here).
    GameState now = game.state;
    Rules rules = game.rules;
    rules.hooks = Hooks{};
    if (secondsNotRun > 0.0) {
        const float dt = static_cast<float>(secondsNotRun);
        CreditMinerIncome(now, dt);
        UpdateMultiplierCountdown(now, rules.multiplier, dt);
    }
    if (waiting != nullptr && waiting->leftPressed) {
        // The press on its whole way, as the next frame would take it.
        Ui ui = game.ui;
        ui.layout = ComputeLayout(waiting->screenWidth, waiting->screenHeight);
        ApplyEarlierPresses(now, ui, rules, game.media, *waiting);
        ApplyPress(now, ui, rules, game.media, *waiting);
        PressAsDrawn(now, ui, rules, *waiting);
    }
    NoteSaveResult(game.save, GuardedSave(game.saveGuard, game.savePlace, now, platform::SaveKind::Leaving));
}

bool GameGoesOn(const Game& game) {
    return !game.songAltered;
}

int ShutdownGame(Game& game) {
    if (game.songAltered) {
        ShowCorruptionScreen(Corruption::Assets);
        platform::OfferWaysOn(platform::Refused::AlteredAssets);
    }
    // The last save is told on standard error when it fails, even when the
    // saves before it had failed already.
    const bool wasFailing = game.save.failing;
    SaveNow(game.rules.hooks);
    if (wasFailing && game.save.failing) ReportSaveFailure(game.save.last);
    StopMusic(game.media.music);
    ReleaseSounds(game.media);
    CloseAudioDevice();
    ReleaseMedia(game.media);
    CloseWindow();
    return game.songAltered ? 1 : 0;
}
