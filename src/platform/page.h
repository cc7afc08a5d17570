// The page around the game: what only the browser does, where the game runs
// inside a web page that shares its thread, keeps its save in the browser's
// storage, fetches songs after start-up, decodes pictures in a worker of its
// own and can end the game between two frames. Nothing here knows the game;
// every folder may use it. On the desktop there is no page: each call is a
// no-op, written once in page_none.cpp; the browser's are in
// platform_web.cpp, which forwards them to its scripts in web/.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// ---- the save, in the browser's storage ------------------------------------

// Opens the storage the save is kept in besides the folder (the browser's
// database, asking the player when it does not answer), before the save's
// folder is locked (LockForThisProcess then brings the stored save into it).
void OpenSaveStorage(const std::string& folder);

// Where a write reaches the storage only after ReplaceFile has returned, the
// outcome of the newest write that finished since the last call: true, with
// ok and the reason when it failed. Without a page every write has finished
// in ReplaceFile: false.
bool TakeLateWriteOutcome(bool& ok, std::string& error);

// A copy of the file at path that an earlier version of the game kept in
// another place (an older shared database), for the game to check before it
// takes it; false where there is none.
bool ReadEarlierCopy(const std::string& path, std::string& bytes);

// The page may end the game between frames (its tab hidden, closed, frozen,
// losing its graphics, or handed to another tab): save is then called first,
// as a leaving save; it must neither wait nor sleep.
void SaveWhenLeaving(void (*save)());

// The page can hand the game a save file the player brought ("Kayıt
// yükle"): the game's own check of it, made before anything is replaced.
void CheckSavesBroughtIn(bool (*accepts)(const std::string& bytes));

// What stopped the game, once its screen has shown (at start, or an altered
// song while playing). The page offers the ways on a browser player has: for
// a damaged save, keep the damaged bytes as a file, bring another save, or
// start a new game with the damaged save kept aside; for the game's own
// files, take them afresh from the server, or keep the save as a file.
// Without a page the screen's advice is the way on.
enum class Refused { DamagedSave, AlteredAssets, MissingAssets, Other };
void OfferWaysOn(Refused what);

// ---- songs that come after start-up -----------------------------------------

// What has become of the asset file at path, asking for it when it is
// neither here nor coming (the page fetches each song but the two start-up
// plays when it is first played):
//   Here     in the asset folder as shipped (every file, without a page)
//   Coming   asked for and not yet arrived
//   Failed   could not be fetched: the player has been told, once, and
//            the next call asks for it afresh
//   Altered  arrived, but not as shipped (its size or digest differs)
enum class Arrival { Here, Coming, Failed, Altered };
Arrival AskForAssetFile(const std::string& path);
// The same, waiting while it is Coming, for at most seconds, with the page
// given its turns meanwhile.
Arrival AwaitAssetFile(const std::string& path, double seconds);
// The shipped sizes of the asset files that have not arrived yet: the asset
// folder check counts them as there.
double AssetBytesToCome();
// Once the game plays: every file still to come is fetched, one after
// another, behind what the game itself asks for.
void FetchAssetsToCome();

// ---- pictures decoded in the page's worker ----------------------------------

// Where the game has no threads of its own, the page's worker decodes
// start-up's pictures with raylib's own loaders on the files' bytes. Starts
// on files (paths, each a still picture or, when animated, the frames of a
// GIF) in their order; false where there is no such worker, and then each
// picture is decoded when taken.
bool StartPictureWorker(const std::vector<std::string>& paths, const std::vector<bool>& animated);
// What raylib's loader made of the index-th file: pixels from malloc (the
// caller frees them) laid out as a raylib Image of that format, frames one
// after another. Waits for it, giving the page its turn meanwhile. False when
// it could not be decoded there: the caller then decodes it itself.
struct WorkerPicture {
    void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int format = 0;
    int frames = 0;
};
bool TakeWorkerPicture(size_t index, WorkerPicture& picture);
// Nothing more is decoded and whatever was decoded but not taken is dropped.
void StopPictureWorker();
// Whether the page asked that every picture from the worker be compared with
// the game's own decoding of it (?check-decoding), and where each outcome
// goes: what was compared, and whether every byte matched.
bool ComparingWorkerPictures();
void ReportWorkerPicture(const std::string& path, int frames, bool same);

// ---- the page's own turns and controls --------------------------------------

// The program shares one thread with the page's own work (drawing, input,
// timers, between the program's turns): hands it back for a moment when the
// program has held it for a while. Called between the steps of long work
// (start-up's uploads).
void YieldToPage();
// Full screen belongs to the page (the Fullscreen API): toggles it and
// returns true; without a page returns false and the window toggles its own.
bool TogglePageFullScreen();
// The height of the band at the top of the game where a press means nothing
// to it: the page keeps its own controls inside it.
void PlaceTopBand(float height);

}  // namespace platform
