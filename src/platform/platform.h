// What every system the game runs on does its own way: files, where they
// live, one game per save, stop signals, threads and memory, and why a window
// could not be opened. Nothing here knows the game; every folder may use it.
// One implementation file per system: platform_posix.cpp (Linux),
// platform_windows.cpp, platform_web.cpp (the browser, with its scripts in
// web/); posix_files.cpp holds the files Linux and the browser share. What
// only the browser does, the page around the game, is in page.h.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Where the game's folders are.
struct Locations {
    std::string images = "images";  // the asset folder
    std::string saves = "data";     // the save's folder
    bool installed = false;         // then saves is the player's own (absolute, private)
};
// For a game run from its build tree: images/ and data/ under the working
// directory. For an installed game, decided from where the executable lies
// (in <prefix>/games or <prefix>/bin, with <prefix>/share/games/tappaloo/images
// beside it), never from the working directory: the installed pictures, and
// the player's data folder ($XDG_DATA_HOME/tappaloo, by default
// ~/.local/share/tappaloo). On Windows the game's own folder, whatever the
// working folder was: it becomes the working folder, with the images folder
// in it, and the data folder too unless the installer's marker
// (tappaloo.installed) lies beside the executable: an installed game saves in
// %APPDATA%\Tappaloo.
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

// A save made as the system may end the program (a browser tab going:
// closed, hidden, frozen, losing its graphics, handed to another tab), whose
// write must not wait on anything the program does afterwards; elsewhere
// written as any other.
enum class SaveKind { Normal, Leaving };

// Replaces path with bytes so that the file on disk is always either the old
// complete file or the new one: a new file of its own beside it (made
// exclusively, never through a link), written, flushed to the disk, then
// renamed over it. A path that is a link is written through to the file it
// points to, and the link stays; the file keeps its mode. On failure the old
// file is untouched, the new one removed, and error names the step, the
// file and the system's reason.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& error,
                 SaveKind kind = SaveKind::Normal);

// An exclusive lock on path (made if missing) for as long as this process
// runs; the system releases it when the process ends, however it ends.
// Busy: another process holds it. In the browser the lock is the save's, for
// this tab (a second tab asks the player whether to take the game over), and
// taking it brings the stored save into the folder (page.h: OpenSaveStorage
// first).
enum class LockResult { Taken, Busy, Failed };
LockResult LockForThisProcess(const std::string& path, std::string& error);

// When the connection to the display breaks, says so on standard error,
// calls lastSave and ends the process with status 1 (where the system can
// tell; elsewhere nothing).
void OnDisplayLost(void (*lastSave)());

// Whether the window system shows the window whose native handle this is
// (raylib's GetWindowHandle): false while it is minimized. True where it
// cannot tell.
bool WindowShown(void* window);

// SIGTERM, SIGHUP and SIGINT (where the system has them) only set a flag
// that StopRequested reports, so the frame loop can end as a close does. In
// the browser StopRequested says the game moved to another tab or lost its
// graphics.
void InstallStopSignals();
bool StopRequested();

// Whether work may run on a thread of its own (the browser build has none).
bool CanRunWorkers();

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
