// What differs between the systems the game runs on: files, where they live,
// signals and why a window could not be opened. Nothing here knows the game;
// every folder may use it. One implementation file per system:
// platform_posix.cpp (Linux), platform_windows.cpp, platform_web.cpp (the
// browser, with its scripts in web/); posix_files.cpp holds the files
// Linux and the browser share.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Where the game's folders are.
struct Locations {
    std::string images = "images";  // the asset folder
    std::string saves = "data";     // the save's folder
    bool installed = false;         // then both are absolute, and saves is private
};
// For a game run from its build tree: images/ and data/ under the working
// directory. For an installed game, decided from where the executable lies
// (in <prefix>/games or <prefix>/bin, with <prefix>/share/games/tappaloo/images
// beside it), never from the working directory: the installed pictures, and
// the player's data folder ($XDG_DATA_HOME/tappaloo, by default
// ~/.local/share/tappaloo). On Windows the game's own folder, whatever the
// working folder was: it becomes the working folder, with the images and data
// folders in it.
Locations FindLocations();

enum class ReadResult { Ok, Missing, Failed };
// Why a read failed, for what the player is told.
enum class ReadProblem { NoProblem, NoPermission, NotAFile, TooLarge, Other };

// Reads a whole file of at most maxBytes. Missing: there is no such file (nor
// its folder); Failed: it exists but cannot be read, with the reason in
// error. Opened without blocking and checked before any byte is read: what
// is not a regular file (a FIFO, a device, a folder) or is larger fails.
ReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                         size_t maxBytes, ReadProblem* problem = nullptr);

// Whether path is a regular file (links followed). Pictures and sounds that
// are not are never opened: a FIFO would block the reader.
bool IsRegularFile(const std::string& path);

// Makes a folder and its parents (ownerOnly: a folder it makes is readable by
// its owner only); error names the folder and the reason.
bool MakeFolder(const std::string& path, bool ownerOnly, std::string& error);

// Replaces path with bytes so that the file on disk is always either the old
// complete file or the new one: a new file of its own beside it (made
// exclusively, never through a link), written, flushed to the disk, then
// renamed over it. A path that is a link is written through to the file it
// points to, and the link stays; the file keeps its mode. On failure the old
// file is untouched, the new one removed, and error names the step, the
// file and the system's reason.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& error);

// Where a write reaches the system's storage only after ReplaceFile has
// returned (the browser's storage answers later), the outcome of the newest
// write that finished since the last call: true, with ok and the reason when
// it failed. Elsewhere every write has finished in ReplaceFile: false.
bool TakeLateWriteOutcome(bool& ok, std::string& error);

// A copy of the file at path that an earlier version of the game kept in
// another place (the browser build's older shared database), for the game to
// check before it takes it; false where there is none.
bool ReadEarlierCopy(const std::string& path, std::string& bytes);

// Where the system may end the game without going through its frame loop (a
// browser tab hidden, closed, frozen or losing its graphics), calls save
// first; it must neither wait nor sleep. Elsewhere nothing.
void OnLeaving(void (*save)());

// Where the player can hand the game a save file from outside (the browser
// page's "Kayıt yükle"), the game's own check of it, made before anything is
// replaced. Elsewhere nothing: a desktop save is a file the player copies.
void CheckOfferedSaves(bool (*accepts)(const std::string& bytes));

// What stopped the game, once its screen has shown (at start, or an altered
// song while playing). Where the player cannot reach the game's files (the
// browser), offers the ways on there are: for a damaged save, keep the
// damaged bytes as a file, bring another save, or start a new game with the
// damaged save kept aside; for the game's own files, take them afresh from
// the server, or keep the save as a file. Elsewhere nothing: the screen's
// advice is the way on.
enum class Refused { DamagedSave, AlteredAssets, MissingAssets, Other };
void OfferWaysOn(Refused what);

// An exclusive lock on path (made if missing) for as long as this process
// runs; the system releases it when the process ends, however it ends.
// Busy: another process holds it. In the browser the lock is the save's, for
// this tab: the browser's storage is opened and the stored save brought into
// the folder; a second tab asks the player whether to take the game over.
enum class LockResult { Taken, Busy, Failed };
LockResult LockForThisProcess(const std::string& path, std::string& error);

// When the connection to the display breaks, says so on standard error,
// calls lastSave and ends the process with status 1 (where the system can
// tell; elsewhere nothing).
void OnDisplayLost(void (*lastSave)());

// SIGTERM, SIGHUP and SIGINT (where the system has them) only set a flag
// that StopRequested reports, so the frame loop can end as a close does. In
// the browser StopRequested says the game moved to another tab or lost its
// graphics.
void InstallStopSignals();
bool StopRequested();

// Whether work may run on a thread of its own (the browser build has none).
bool CanRunWorkers();

// Pictures decoded outside the program where it cannot run threads of its
// own: the browser's Web Worker, running raylib's own loaders on the file's
// bytes. Starts on files (paths, each a still picture or, when animated, the
// frames of a GIF) in their order; false where there is no such worker (or
// the browser cannot start it), and then each picture is decoded when taken.
bool StartDecodingElsewhere(const std::vector<std::string>& paths,
                            const std::vector<bool>& animated);
// What raylib's loader made of the index-th file: pixels from malloc (the
// caller frees them) laid out as a raylib Image of that format, frames one
// after another. Waits for it, giving the system its turn meanwhile. False
// when it could not be decoded there: the caller then decodes it itself.
struct DecodedElsewhere {
    void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int format = 0;
    int frames = 0;
};
bool TakeDecodedElsewhere(size_t index, DecodedElsewhere& picture);
// Nothing more is decoded and whatever was decoded but not taken is dropped.
void StopDecodingElsewhere();
// Whether the page asked that every picture decoded elsewhere be compared
// with the game's own decoding of it (?check-decoding), and where the
// outcome goes: what was compared, and whether every byte matched.
bool CheckingDecodedElsewhere();
void ReportDecodedElsewhere(const std::string& path, int frames, bool same);

// Where some asset files come after start-up (the browser fetches each song
// but the two start-up plays when it is first played), what has become of
// the file at path, asking for it when it is neither here nor coming:
//   Here     in the asset folder as shipped (every file, elsewhere)
//   Coming   asked for and not yet arrived
//   Failed   could not be fetched: the player has been told, once, and
//            the next call asks for it afresh
//   Altered  arrived, but not as shipped (its size or digest differs)
enum class Arrival { Here, Coming, Failed, Altered };
Arrival AskForAssetFile(const std::string& path);
// The same, waiting while it is Coming, for at most seconds, with the
// system given its turns meanwhile.
Arrival AwaitAssetFile(const std::string& path, double seconds);
// The shipped sizes of the asset files that have not arrived yet (0
// elsewhere): the asset folder check counts them as there.
double AssetBytesToCome();
// Once the game plays: every file still to come is fetched, one after
// another, behind what the game itself asks for (elsewhere nothing).
void FetchAssetsToCome();

// Where the program shares one thread with the system's own work (the
// browser's page, which draws, reads input and runs timers between the
// program's turns), hands that thread back for a moment when the program has
// held it for a while; called between the steps of long work (start-up's
// uploads). Elsewhere nothing.
void YieldToSystem();

// Where full screen belongs to something other than the game's window (the
// browser's page, through its Fullscreen API), toggles it and returns true;
// elsewhere returns false and the window toggles its own.
bool ToggleFullScreenOutsideWindow();
// Called once, first thing, before any thread starts: all threads take their
// memory from one heap, so what a worker allocated is reused by the main
// thread once freed. (glibc otherwise gives threads heaps of their own, and
// a finished worker's heap stays resident; elsewhere nothing to do.)
void ShareOneHeap();

// Gives the memory the program has freed back to the system, when more than
// `bytes` of it are held. (glibc keeps freed memory for reuse, and what a
// loader's large temporary buffers leave between the pictures it keeps may
// never be reused; elsewhere nothing to do.)
void ReleaseFreedMemoryOver(size_t bytes);

// Why the game window could not be opened, as far as the system can tell.
std::string WindowFailureReason();

}  // namespace platform
