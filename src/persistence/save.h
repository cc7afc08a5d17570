// The save file: save_data.txt in the save's folder, a list of decimal lines
// in three sections (main values, miners, click effects), each closed by a
// hash chained from the one before, scrambled with the build's key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "build_settings.h"
#include "platform/platform.h"
#include "state/game_state.h"

// Where the save is kept: a folder, "data" under the working directory unless
// start-up chooses another (an installed game keeps it in the player's data
// folder; empty when there is nowhere to keep it), and whether to make that
// folder readable by its owner only.
struct SavePlace {
    std::string folder = "data";
    bool privateFolder = false;
};
std::string SaveFilePath(const SavePlace& place);
// Creates the save's folder, with its parents, when it is missing (saving
// does; loading never does). False with the reason when it cannot.
bool MakeSaveFolder(const SavePlace& place, std::string& error);

// One game per save: the game holds a lock in the save's folder for as long
// as it runs. HeldByAnother: another copy of the game is playing on this save
// (error names the lock file); Unavailable: no lock could be made (no folder,
// a read-only one): the game plays on, and its saves fail and say so.
enum class SaveLock { Taken, HeldByAnother, Unavailable };
SaveLock LockSaveFolder(const SavePlace& place, std::string& error);

// A save is about 300 bytes; a file larger than this (a build setting the
// browser's storage script shares) is refused unread.
inline constexpr size_t kMaxSaveBytes = MAX_SAVE_BYTES;

// Each section's hash over the values it holds; the later ones start from
// the hash stored at the end of the section before.
uint64_t CalculateHash(const GameState& s);
uint64_t CalculateMinerHash(uint64_t previousHash, const GameState& s);
uint64_t CalculateClickEffectHash(uint64_t previousHash, const GameState& s);

// The save file's key: the build setting SAVE_FILE_KEY, 24 bytes.
std::string_view SaveFileKey();
// Byte i of text XOR byte (i mod its length) of a key that is never empty:
// the file is the save's text after this with SaveFileKey(), and the same
// call gives the text back.
std::string EncryptDecrypt(std::string_view text, std::string_view key);

// What a load found, for the maintainer's save tool.
struct LoadReport {
    // One per section of the file's layout, in its order ("main", "miner",
    // "click effect"): whether it was read whole, and then whether its hash
    // holds.
    struct Section {
        std::string name;
        bool read = false;
        bool hashHolds = false;
    };
    std::vector<Section> sections;
    std::string failure;  // empty when accepted
};

// The save file's bytes for a state.
std::string EncodeSave(const GameState& state);
// Reads a save file's bytes into state, which holds the built-in catalogue's
// rows (only the fields the file holds change). False when the game would
// refuse the file. With a report, a hash mismatch is recorded there and
// reading goes on (the result is still false).
bool DecodeSave(std::string_view bytes, GameState& state, LoadReport* report = nullptr);
// Whether two states hold the same progress: they write the same save.
bool SameSave(const GameState& a, const GameState& b);

// Each value a save holds, by name, in the file's order, for the save tool:
// "score", "shopItems[3] ap3.png owned", ...
using SavedValueList = std::function<void(const std::string& name, std::string_view value)>;
void ListSavedValues(const GameState& state, const SavedValueList& list);

// What a save did: on failure the previous file is whole and error holds the
// system's reason.
struct SaveResult {
    bool ok = true;
    std::string path;
    std::string error;
};

// Writes the save so that the file on disk is always either the previous
// complete save or the new one. kind: a leaving save (the system may end the
// program right after it).
SaveResult SaveGame(const SavePlace& place, const GameState& state,
                    platform::SaveKind kind = platform::SaveKind::Normal);

// The lock a running game holds on its save's folder. A game that could not
// take it at start (no folder yet, or one it could not write to) tries again
// before each save: once taken, it saves as usual; if another copy took it
// meanwhile, this game never saves again (the save is that copy's), fails
// every save from then on, and says why once on standard error.
struct SaveGuard {
    SaveLock lock = SaveLock::Unavailable;
};
SaveResult GuardedSave(SaveGuard& guard, const SavePlace& place, const GameState& state,
                       platform::SaveKind kind = platform::SaveKind::Normal);

// Whether the latest save failed, for the main screen's notice.
struct SaveStatus {
    bool failing = false;
    SaveResult last;
};
// Records a save's result. When saving goes from working to failing it says
// so on standard error, once: "Kayit yapilamadi: <file>: <reason>".
void NoteSaveResult(SaveStatus& status, const SaveResult& result);
// Where the system tells a save's outcome only later (the browser's storage
// answers after the frame that saved), records the newest one, as
// NoteSaveResult does; call once a frame.
void NoteLateSaveOutcome(SaveStatus& status, const SavePlace& place);
// The same line for a save whose failure must be told whatever came before
// (the last save at exit).
void ReportSaveFailure(const SaveResult& result);

enum class LoadOutcome {
    NewGame,     // no save file: the defaults stand
    Loaded,      // an accepted file
    Damaged,     // present but altered or damaged: refused
    Unreadable,  // present but cannot be read: refused, error holds why
};
struct LoadResult {
    LoadOutcome outcome = LoadOutcome::NewGame;
    std::string path;
    std::string error;
    platform::ReadProblem problem = platform::ReadProblem::NoProblem;  // for Unreadable
};
// With no save file, a copy an earlier version kept elsewhere (see
// platform::ReadEarlierCopy) is loaded and stored in its place when the game
// accepts it.
LoadResult LoadGame(const SavePlace& place, GameState& state);
