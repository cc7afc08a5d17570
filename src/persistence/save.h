// The save file: data/save_data.txt under the working directory, a list of
// decimal lines with three chained hashes, scrambled with the build's key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "state/game_state.h"

// The save's folder is "data" under the working directory unless start-up
// chooses another (an installed game keeps it in the player's data folder);
// privateFolder: create it readable by its owner only.
void UseSaveFolder(const std::string& folder, bool privateFolder);
// Creates the save's folder, with its parents, when it is missing (saving
// does; loading never does). False with the reason when it cannot.
bool MakeSaveFolder(std::string& error);

// One game per save: the game holds a lock in the save's folder for as long
// as it runs. HeldByAnother: another copy of the game is playing on this save
// (error names the lock file); Unavailable: no lock could be made (no folder,
// a read-only one): the game plays on, and its saves fail and say so.
enum class SaveLock { Taken, HeldByAnother, Unavailable };
SaveLock LockSaveFolder(std::string& error);

// A save is about 300 bytes; a file larger than this is refused unread.
inline constexpr size_t kMaxSaveBytes = 64 * 1024;
std::string SaveFilePath();
std::string EncryptDecrypt(const std::string& text, const std::string& key);
std::string SaveFileKey();

// The plaintext that SaveGame scrambles and writes.
std::string BuildSavePlaintext(const GameState& state);

// What a save did: on failure the previous file is whole and error holds the
// system's reason.
struct SaveResult {
    bool ok = true;
    std::string path;
    std::string error;
};

// Writes the save so that the file on disk is always either the previous
// complete save or the new one.
SaveResult SaveGame(const GameState& state);

// Whether the latest save failed, for the main screen's notice.
struct SaveStatus {
    bool failing = false;
    SaveResult last;
};
// Records a save's result. When saving goes from working to failing it says
// so on standard error, once: "Kayit yapilamadi: <file>: <reason>".
void NoteSaveResult(SaveStatus& status, const SaveResult& result);
// The same line for a save whose failure must be told whatever came before
// (the last save at exit).
void ReportSaveFailure(const SaveResult& result);

// What a load found, for the maintainer's save tool.
struct LoadReport {
    int sectionsRead = 0;  // 1 to 3 complete sections
    bool mainHashOk = false;
    bool minerHashOk = false;
    bool clickEffectHashOk = false;
    std::string failure;  // empty when accepted
};

// Reads a save from its plaintext into state, which holds the built-in
// catalogue's rows (only the fields the file holds change). With keepGoing
// set, a hash mismatch is recorded in the report and reading goes on (the
// result is still false).
bool LoadGameFromText(const std::string& plaintext, GameState& state, LoadReport* report = nullptr,
                      bool keepGoing = false);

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
LoadResult LoadGame(GameState& state);
