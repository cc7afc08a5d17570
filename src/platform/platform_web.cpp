// The browser: both what every system does (platform.h) and the page around
// the game (page.h). Files live in the page's in-memory folder
// (posix_files.cpp); what must outlast the tab goes to the browser's storage.
// Everything the browser does is in the scripts of web/ beside this file
// (storage.js and the parts built with it: the tab's claim on the save, its
// writes and journal, the leaving saves and the graphics' loss; decoding.js;
// songs.js, the songs that come after start-up; full_screen.js; and the
// page's own, web/page/), whose tables list these calls: this file only
// forwards.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/page.h"
#include "platform/platform.h"
#include "platform/posix_files.h"

namespace platform {

namespace {

void (*leavingSave)() = nullptr;
bool (*acceptsSave)(const std::string&) = nullptr;

std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The script's answer in a string of our own (it writes at most size bytes).
template <typename Call>
std::string Text(Call call) {
    char buffer[512] = {};
    call(buffer, static_cast<int>(sizeof buffer));
    return buffer;
}

}  // namespace

}  // namespace platform

extern "C" {

// ---- the save's storage (storage.js) ----------------------------------------
// The page stays the browser's while these wait: on the storage, on another
// tab handing the game over, or on the player's choice.
EM_ASYNC_JS(void, tappaloo_storage_open, (const char* folder), {
    await Module.tappalooStorage.open(UTF8ToString(folder));
});
// 0 taken; 1 without storage, with the reason.
EM_ASYNC_JS(int, tappaloo_storage_claim, (char* reason, int size), {
    const claim = await Module.tappalooStorage.claim();
    if (claim.ok) return 0;
    stringToUTF8(claim.error, reason, size);
    return 1;
});
EM_JS(void, tappaloo_storage_write, (const char* name, const char* bytes, int size, int leaving), {
    Module.tappalooStorage.write(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size), leaving !== 0);
});
EM_JS(int, tappaloo_storage_failing, (char* reason, int size), {
    const why = Module.tappalooStorage.failing();
    if (why === null) return 0;
    stringToUTF8(why, reason, size);
    return 1;
});
EM_JS(int, tappaloo_storage_outcome, (char* reason, int size), {
    const outcome = Module.tappalooStorage.takeOutcome();
    if (!outcome) return 0;
    if (outcome.ok) return 1;
    stringToUTF8(outcome.error, reason, size);
    return 2;
});
EM_JS(int, tappaloo_storage_earlier_size, (const char* name), {
    const bytes = Module.tappalooStorage.earlier(UTF8ToString(name));
    return bytes ? bytes.length : -1;
});
EM_JS(void, tappaloo_storage_earlier_copy, (const char* name, char* to), {
    HEAPU8.set(Module.tappalooStorage.earlier(UTF8ToString(name)), to);
});
EM_JS(int, tappaloo_stop_requested, (), {
    return Module.tappalooStorage.stopRequested ? 1 : 0;
});
EM_JS(void, tappaloo_watch_leaving, (), {
    Module.tappalooStorage.watchLeaving();
});
// 0 a damaged save (its ways are the storage's), else the game's files: 1
// altered, 2 missing, 3 anything else (the page's).
EM_JS(void, tappaloo_offer_ways_on, (int what), {
    if (what === 0) Module.tappalooStorage.offerWaysPastDamagedSave();
    else if (Module.tappalooPage) Module.tappalooPage.refused(['', 'altered', 'missing', 'other'][what]);
});

// ---- the pictures' worker (decoding.js) -------------------------------------
EM_JS(int, tappaloo_decoding_start, (const char* paths, const char* animated), {
    const list = UTF8ToString(paths).split('\n');
    const flags = UTF8ToString(animated).split('').map((c) => c === '1');
    return Module.tappalooDecoding.start(list, flags) ? 1 : 0;
});
// The page's thread is the browser's while the game waits for the worker.
EM_ASYNC_JS(int, tappaloo_decoding_take, (int index, int* shape), {
    const got = await Module.tappalooDecoding.take(index);
    if (!got) return -1;
    HEAP32[shape >> 2] = got.width;
    HEAP32[(shape >> 2) + 1] = got.height;
    HEAP32[(shape >> 2) + 2] = got.format;
    HEAP32[(shape >> 2) + 3] = got.frames;
    return got.pixels.length;
});
EM_JS(void, tappaloo_decoding_copy, (void* to), {
    Module.tappalooDecoding.copy(to);
});
EM_JS(void, tappaloo_decoding_stop, (), {
    Module.tappalooDecoding.stop();
});
EM_JS(int, tappaloo_decoding_checking, (), {
    return Module.tappalooDecoding.checking ? 1 : 0;
});
EM_JS(void, tappaloo_decoding_report, (const char* path, int frames, int same), {
    Module.tappalooDecoding.report(UTF8ToString(path), frames, same !== 0);
});

// ---- the songs that come later (songs.js) -----------------------------------
// 0 here, 1 coming, 2 failed, 3 altered.
EM_JS(int, tappaloo_songs_ask, (const char* name), {
    return ['here', 'coming', 'failed', 'altered'].indexOf(Module.tappalooSongs.ask(UTF8ToString(name)));
});
EM_JS(double, tappaloo_songs_bytes_to_come, (), {
    return Module.tappalooSongs.bytesToCome();
});
EM_JS(void, tappaloo_songs_fetch_the_rest, (), {
    Module.tappalooSongs.fetchTheRest();
});

// ---- the page's own controls (full_screen.js, web/page/) --------------------
EM_JS(void, tappaloo_toggle_full_screen, (), {
    Module.tappalooFullScreen.toggle();
});
EM_JS(void, tappaloo_place_top_band, (double height), {
    if (Module.tappalooPage && Module.tappalooPage.placeTopBand) Module.tappalooPage.placeTopBand(height);
});

// Called by the script when the tab is hidden, closed or frozen, when
// another tab takes the game over and when the graphics are lost: between
// two frames, while the frame loop is suspended, so it must not sleep.
EMSCRIPTEN_KEEPALIVE void tappaloo_leaving() {
    if (platform::leavingSave != nullptr) platform::leavingSave();
}

// Called by the script with a file the player picked: whether the game
// takes it as a save.
EMSCRIPTEN_KEEPALIVE int tappaloo_save_acceptable(const char* bytes, int size) {
    if (platform::acceptsSave == nullptr || bytes == nullptr || size < 0) return 0;
    return platform::acceptsSave(std::string(bytes, static_cast<size_t>(size))) ? 1 : 0;
}

}  // extern "C"

namespace platform {

// ---- what every system does ---------------------------------------------------

Locations FindLocations() {
    return Locations{};  // images/ (the page's packed pictures) and data/ under /
}

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& error,
                 SaveKind kind) {
    if (!ReplaceLocalFile(path, bytes, error)) return false;
    tappaloo_storage_write(FileName(path).c_str(), bytes.data(), static_cast<int>(bytes.size()),
                           kind == SaveKind::Leaving ? 1 : 0);
    // While the browser's storage refuses writes, each save fails until one
    // is stored again (TakeLateWriteOutcome tells when).
    const std::string refused = Text([](char* b, int n) { tappaloo_storage_failing(b, n); });
    if (!refused.empty()) {
        error = refused;
        return false;
    }
    return true;
}

LockResult LockForThisProcess(const std::string&, std::string& error) {
    // Claimed once: a later call (a game that plays without storage tries
    // again before each save) gives the same answer at once.
    static int result = -1;
    static std::string reason;
    if (result < 0) {
        reason = Text([](char* b, int n) { result = tappaloo_storage_claim(b, n); });
    }
    error = reason;
    return result == 0 ? LockResult::Taken : LockResult::Failed;
}

void OnDisplayLost(void (*)()) {}

bool WindowShown(void*) {
    return true;  // a hidden page is the browser's to slow
}

void InstallStopSignals() {}

bool StopRequested() {
    return tappaloo_stop_requested() != 0;
}

bool CanRunWorkers() {
    return false;  // built without threads
}

std::string WindowFailureReason() {
    return "WebGL baslatilamadi";
}

// ---- the page around the game ----------------------------------------------------

void OpenSaveStorage(const std::string& folder) {
    tappaloo_storage_open(folder.c_str());
}

bool TakeLateWriteOutcome(bool& ok, std::string& error) {
    int outcome = 0;
    error = Text([&outcome](char* b, int n) { outcome = tappaloo_storage_outcome(b, n); });
    if (outcome == 0) return false;
    ok = outcome == 1;
    return true;
}

bool ReadEarlierCopy(const std::string& path, std::string& bytes) {
    const std::string name = FileName(path);
    const int size = tappaloo_storage_earlier_size(name.c_str());
    if (size < 0) return false;
    bytes.assign(static_cast<size_t>(size), '\0');
    if (size > 0) tappaloo_storage_earlier_copy(name.c_str(), bytes.data());
    return true;
}

void SaveWhenLeaving(void (*save)()) {
    leavingSave = save;
    tappaloo_watch_leaving();
}

void CheckSavesBroughtIn(bool (*accepts)(const std::string& bytes)) {
    acceptsSave = accepts;
}

void OfferWaysOn(Refused what) {
    switch (what) {
        case Refused::DamagedSave: tappaloo_offer_ways_on(0); break;
        case Refused::AlteredAssets: tappaloo_offer_ways_on(1); break;
        case Refused::MissingAssets: tappaloo_offer_ways_on(2); break;
        case Refused::Other: tappaloo_offer_ways_on(3); break;
    }
}

Arrival AskForAssetFile(const std::string& path) {
    // Only files of the asset folder ever come later.
    if (path.rfind("images/", 0) != 0) return Arrival::Here;
    switch (tappaloo_songs_ask(FileName(path).c_str())) {
        case 1: return Arrival::Coming;
        case 2: return Arrival::Failed;
        case 3: return Arrival::Altered;
        default: return Arrival::Here;
    }
}

Arrival AwaitAssetFile(const std::string& path, double seconds) {
    const double until = emscripten_get_now() + seconds * 1000.0;
    Arrival arrival = AskForAssetFile(path);
    while (arrival == Arrival::Coming && emscripten_get_now() < until) {
        emscripten_sleep(20);  // the page's thread is the browser's meanwhile
        arrival = AskForAssetFile(path);
    }
    return arrival;
}

double AssetBytesToCome() {
    return tappaloo_songs_bytes_to_come();
}

void FetchAssetsToCome() {
    tappaloo_songs_fetch_the_rest();
}

bool StartPictureWorker(const std::vector<std::string>& paths, const std::vector<bool>& animated) {
    std::string list;
    std::string flags;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].find('\n') != std::string::npos) return false;  // not a name the list can carry
        list += (i > 0 ? "\n" : "") + paths[i];
        flags += animated[i] ? '1' : '0';
    }
    return !paths.empty() && tappaloo_decoding_start(list.c_str(), flags.c_str()) != 0;
}

bool TakeWorkerPicture(size_t index, WorkerPicture& picture) {
    int shape[4] = {};
    const int size = tappaloo_decoding_take(static_cast<int>(index), shape);
    if (size <= 0) return false;
    void* pixels = std::malloc(static_cast<size_t>(size));
    if (pixels == nullptr) return false;
    tappaloo_decoding_copy(pixels);
    picture = WorkerPicture{pixels, shape[0], shape[1], shape[2], shape[3]};
    return true;
}

void StopPictureWorker() {
    tappaloo_decoding_stop();
}

bool ComparingWorkerPictures() {
    return tappaloo_decoding_checking() != 0;
}

void ReportWorkerPicture(const std::string& path, int frames, bool same) {
    tappaloo_decoding_report(path.c_str(), frames, same ? 1 : 0);
}

void YieldToPage() {
    // The browser counts a task over 50 ms as long: once the program has
    // held the page that long since its last turn here, the page gets one
    // (a frame's end gives it one too, which this does not see: at worst a
    // turn comes a little early).
    constexpr double kTurnMs = 50.0;
    static double lastTurn = 0.0;
    if (emscripten_get_now() - lastTurn < kTurnMs) return;
    emscripten_sleep(0);
    lastTurn = emscripten_get_now();
}

bool TogglePageFullScreen() {
    tappaloo_toggle_full_screen();
    return true;
}

void PlaceTopBand(float height) {
    tappaloo_place_top_band(static_cast<double>(height));
}

}  // namespace platform
