/*
 * Turns a GameState into the save file's bytes and back, and moves those bytes to and from disk
 * through the platform layer. The table kSections drives encoding, decoding and the save tool's
 * listing: a row holds a section's writer, reader, range check and hash, and a hash is handed on
 * to the next row, so rows are handled in table order. Readers take values in exactly the order
 * the writers put them. Saving runs from GuardedSave through SaveGame and EncodeSave; loading runs
 * from LoadGame to DecodeSave, by way of LoadEarlierCopy when there is no file. The lock and the
 * failure flag live in the caller's SaveGuard and SaveStatus.
 */
#include "persistence/save.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <system_error>
#include <type_traits>

#include "build_settings.h"
#include "persistence/hash.h"
#include "platform/page.h"
#include "platform/platform.h"

bool MakeSaveFolder(const SavePlace& place, std::string& error) {
    return platform::MakeFolder(place.folder, place.privateFolder, error);
}

// What error holds depends on the result: the lock file's path for HeldByAnother, which
// GuardedSave prints, and nothing new when the place has no folder.
SaveLock LockSaveFolder(const SavePlace& place, std::string& error) {
    if (place.folder.empty()) return SaveLock::Unavailable;
    // The lock file lies inside the save's folder, so the folder has to exist before the lock can
    // be tried.
    if (!MakeSaveFolder(place, error)) return SaveLock::Unavailable;
    const std::string path = place.folder + "/tappaloo.lock";
    switch (platform::LockForThisProcess(path, error)) {
        case platform::LockResult::Taken: return SaveLock::Taken;
        case platform::LockResult::Busy: error = path; return SaveLock::HeldByAnother;
        case platform::LockResult::Failed: return SaveLock::Unavailable;
    }
    return SaveLock::Unavailable;
}

std::string SaveFilePath(const SavePlace& place) {
    return place.folder + "/" + SAVE_FILE_NAME;
}

std::string_view SaveFileKey() {
    // The explicit length takes 24 bytes even if one of them is zero. The string is static because
    // callers get a view into it that must outlive this call.
    static const std::string key(SAVE_FILE_KEY, 24);
    return key;
}

std::string EncryptDecrypt(std::string_view text, std::string_view key) {
    std::string out(text);
    const size_t k = key.size();
    for (size_t i = 0, j = 0; i < out.size(); ++i) {
        out[i] = static_cast<char>(out[i] ^ key[j]);
        // j wraps at the key's length, which gives i mod k without a division: with 24 bytes, i =
        // 23 uses key[23], then j goes back to 0 and i = 24 uses key[0].
        if (++j == k) j = 0;
    }
    return out;
}

namespace {

// A number's decimal digits, without allocating.
struct Decimal {
    // Room enough for a 64-bit integer, which takes at most 20 characters with its sign. to_chars
    // writes no terminator, so size alone marks the end.
    char digits[24];
    size_t size = 0;
    template <typename T>
    explicit Decimal(T value) {
        size =
            static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    }
    // The view points into this object. A temporary Decimal lives until the end of the full
    // expression, so whoever receives the view must copy the characters, as Put's text branch
    // does.
    operator std::string_view() const { return {digits, size}; }
};

std::string_view Flag(bool owned) {
    return owned ? "1" : "0";
}

// Where a section's writer puts its values: the file's text, one value a
// line, or the save tool's listing, each value by name.
struct ValueOut {
    // One of the two pointers is set: text by SaveText, list by ListSavedValues. Put calls through
    // list unchecked when text is null.
    std::string* text = nullptr;
    const SavedValueList* list = nullptr;

    void Put(std::string_view name, std::string_view value) const {
        if (text) {
            *text += value;
            *text += '\n';
        } else {
            (*list)(std::string(name), value);
        }
    }
    // A value of one row of a table: "shopItems[3] ap3.png owned".
    void PutRow(std::string_view table, size_t row, std::string_view label, std::string_view part,
                std::string_view value) const {
        // The file holds no names, so a save returns here before a name is built.
        if (text) {
            Put({}, value);
            return;
        }
        std::string name(table);
        name += '[' + std::to_string(row) + "] ";
        name += label;
        name += ' ';
        name += part;
        (*list)(name, value);
    }
};

// Whitespace-separated tokens over the plaintext.
struct Tokens {
    // Tokens are views into this text, which must stay alive and unchanged while they are used.
    std::string_view text;
    size_t pos = 0;

    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void SkipSpace() {
        while (pos < text.size() && IsSpace(text[pos])) ++pos;
    }
    bool AtEnd() {
        SkipSpace();
        return pos >= text.size();
    }
    // False at the end of the text, with token left as it was.
    bool Next(std::string_view& token) {
        SkipSpace();
        if (pos >= text.size()) return false;
        size_t start = pos;
        while (pos < text.size() && !IsSpace(text[pos])) ++pos;
        token = std::string_view(text).substr(start, pos - start);
        return true;
    }
    // The whole token must be the number, and out changes only on success. "12x" is refused
    // because from_chars stops at the x, and a value too large for T comes back as an error.
    template <typename T>
    bool Number(T& out) {
        std::string_view t;
        if (!Next(t)) return false;
        T value{};
        if constexpr (std::is_floating_point_v<T>) {
            if (!ParseFloat(t, value)) return false;
        } else {
            auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
            if (ec != std::errc() || ptr != t.data() + t.size()) return false;
        }
        out = value;
        return true;
    }
    // The decimal forms from_chars takes ("-0.25", "1e-3"; no sign "+", no
    // hexadecimal), through strtof: not every standard library has from_chars
    // for floats. The game never sets a locale, so the point is '.'.
    static bool ParseFloat(std::string_view t, float& out) {
        // Index of the first character after an optional minus sign: 1 for "-0.25", 0 for "0.25".
        const size_t digits = !t.empty() && t[0] == '-' ? 1 : 0;
        // Turns away what strtof would take but from_chars would not: "+1", "-+1" and "0x10". The
        // | 0x20 folds 'X' to 'x'. A lone "-" fails the length test.
        if (t.size() <= digits || t[digits] == '+' ||
            (t.size() > digits + 1 && t[digits] == '0' && (t[digits + 1] | 0x20) == 'x')) {
            return false;
        }
        // strtof needs a terminated string, and a view into the plaintext has no terminator after
        // the token.
        const std::string text(t);
        char* end = nullptr;
        // strtof sets errno on a range error but does not clear it on success, so an old ERANGE
        // would refuse a good number.
        errno = 0;
        const float value = std::strtof(text.c_str(), &end);
        if (end != text.c_str() + text.size() || errno == ERANGE) return false;
        out = value;
        return true;
    }
    bool Flag(bool& out) {
        int v = 0;
        if (!Number(v) || (v != 0 && v != 1)) return false;
        out = v == 1;
        return true;
    }
    // Reads one token, so a text value must be non-empty and free of whitespace: "a b" would come
    // back as "a", with "b" taken for the next value.
    bool Text(std::string& out) {
        std::string_view t;
        if (!Next(t)) return false;
        out.assign(t);
        return true;
    }
};

// The three sections of a save, each a writer, a reader and the values it
// refuses; one driver below holds what they share (markers, hashes, reports).

void WriteMain(const GameState& s, const ValueOut& out) {
    // The order of these calls is the file format; ReadMain must change in step with it.
    out.Put("score", Decimal(s.score));
    out.Put("currentBackground", s.currentBackground);
    out.Put("currentMusic", s.currentMusic);
    for (size_t i = 0; i < s.shopItems.size(); ++i) {
        out.PutRow("shopItems", i, s.shopItems[i].fileName, "owned", Flag(s.shopItems[i].owned));
    }
    for (size_t i = 0; i < s.multipliers.size(); ++i) {
        const MultiplierItem& m = s.multipliers[i];
        out.PutRow("multipliers", i, m.name, "factor", Decimal(m.factor));
        out.PutRow("multipliers", i, m.name, "count", Decimal(m.count));
    }
    out.Put("activeMultiplier", Decimal(s.activeMultiplier));
    out.Put("multiplierSecondsLeft", Decimal(s.multiplierSecondsLeft));
    out.Put("clickCounter", Decimal(s.clickCounter));
}

// Returns the name of the first field that cannot be read, or null. Fields read before that one
// have already changed in s.
const char* ReadMain(Tokens& in, GameState& s) {
    if (!in.Number(s.score)) return "score";
    if (!in.Text(s.currentBackground)) return "currentBackground";
    if (!in.Text(s.currentMusic)) return "currentMusic";
    // The file does not store how many rows a table has; the state's catalogue decides. With one
    // more shop item than the file was written with, the first multiplier's factor would be read
    // as an owned flag.
    for (ShopItem& item : s.shopItems) {
        if (!in.Flag(item.owned)) return "shop item owned flag";
    }
    for (MultiplierItem& m : s.multipliers) {
        int factor = 0, count = 0;
        if (!in.Number(factor) || !in.Number(count)) return "multiplier row";
        m.factor = factor;
        m.count = count;
    }
    if (!in.Number(s.activeMultiplier)) return "activeMultiplier";
    if (!in.Number(s.multiplierSecondsLeft)) return "multiplierSecondsLeft";
    if (!in.Number(s.clickCounter)) return "clickCounter";
    return nullptr;
}

// Runs after ReadMain and before the hash is compared. The text returned becomes the report's
// failure reason.
const char* RefuseMain(const GameState& s) {
    if (s.score < 0) return "score out of range";
    for (const MultiplierItem& m : s.multipliers) {
        if (m.count < 0 || m.factor < 1) return "multiplier row out of range";
    }
    if (s.activeMultiplier < 1) return "activeMultiplier out of range";
    if (s.multiplierSecondsLeft < 0) return "multiplierSecondsLeft out of range";
    if (s.clickCounter < 0 || s.clickCounter > 999) return "clickCounter out of range";
    return nullptr;
}

}  // namespace

// Each section's hash, beside the section's writer and reader. The order of
// its input is the hash's own (the saves already written depend on it), not
// the order in which the writer puts the values.
uint64_t CalculateHash(const GameState& s) {
    // For example, activeMultiplier is written before multiplierSecondsLeft but hashed last.
    std::string in;
    // Only an estimate: one character per owned flag, eight per multiplier, 64 for the other
    // numbers. A longer text still fits, at the cost of another allocation.
    in.reserve(64 + s.shopItems.size() + s.multipliers.size() * 8 + s.currentBackground.size() +
               s.currentMusic.size());
    in += std::to_string(s.score);
    in += s.currentBackground;
    in += s.currentMusic;
    in += std::to_string(s.multiplierSecondsLeft);
    in += std::to_string(s.clickCounter);
    for (const ShopItem& item : s.shopItems) in += item.owned ? '1' : '0';
    for (const MultiplierItem& m : s.multipliers) {
        in += std::to_string(m.factor);
        in += std::to_string(m.count);
    }
    in += std::to_string(s.activeMultiplier);
    return Fnv1a64(in);
}

namespace {

void WriteMiners(const GameState& s, const ValueOut& out) {
    for (size_t i = 0; i < s.miners.size(); ++i) {
        out.PutRow("miners", i, s.miners[i].name, "owned", Flag(s.miners[i].owned));
    }
    out.Put("activeMinerIndex", Decimal(s.activeMinerIndex));
    // The miner hash uses this same text. A value such as 0.99999999 must not be written as
    // 1.000000, because RefuseMiners would turn the file away on the next load.
    out.Put("minerAccumulator", FormatAccumulator(s.minerAccumulator));
}

const char* ReadMiners(Tokens& in, GameState& s) {
    for (MinerItem& m : s.miners) {
        if (!in.Flag(m.owned)) return "miner owned flag";
    }
    if (!in.Number(s.activeMinerIndex)) return "activeMinerIndex";
    if (!in.Number(s.minerAccumulator)) return "minerAccumulator";
    return nullptr;
}

const char* RefuseMiners(const GameState& s) {
    // -1 means no active miner. With 5 miners the accepted indexes are -1 to 4. The size is cast
    // to int because comparing -1 with an unsigned size would turn it into a huge number.
    if (s.activeMinerIndex < -1 || s.activeMinerIndex >= static_cast<int>(s.miners.size())) {
        return "activeMinerIndex out of range";
    }
    // Written as a negated range so that NaN is refused too: both comparisons are false for it,
    // and ParseFloat lets "nan" through.
    if (!(s.minerAccumulator >= 0.0f && s.minerAccumulator < 1.0f)) {
        return "minerAccumulator out of range";
    }
    // Relies on the range check above; before it, this index could lie outside the table.
    if (s.activeMinerIndex >= 0 && !s.miners[static_cast<size_t>(s.activeMinerIndex)].owned) {
        return "active miner not owned";
    }
    return nullptr;
}

}  // namespace

uint64_t CalculateMinerHash(uint64_t previousHash, const GameState& s) {
    // The previous hash goes in first, as decimal text, and this ties the miner section to the
    // main section it was saved with.
    std::string in = std::to_string(previousHash);
    in += std::to_string(s.activeMinerIndex);
    in += FormatAccumulator(s.minerAccumulator);
    for (const MinerItem& m : s.miners) in += m.owned ? '1' : '0';
    return Fnv1a64(in);
}

namespace {

void WriteClickEffects(const GameState& s, const ValueOut& out) {
    for (size_t i = 0; i < s.clickEffects.size(); ++i) {
        out.PutRow("clickEffects", i, s.clickEffects[i].name, "owned",
                   Flag(s.clickEffects[i].owned));
    }
    out.Put("activeClickEffectIndex", Decimal(s.activeClickEffectIndex));
}

const char* ReadClickEffects(Tokens& in, GameState& s) {
    for (ClickEffectItem& e : s.clickEffects) {
        if (!in.Flag(e.owned)) return "click effect owned flag";
    }
    if (!in.Number(s.activeClickEffectIndex)) return "activeClickEffectIndex";
    return nullptr;
}

const char* RefuseClickEffects(const GameState& s) {
    const int count = static_cast<int>(s.clickEffects.size());
    if (s.activeClickEffectIndex < -1 || s.activeClickEffectIndex >= count) {
        return "activeClickEffectIndex out of range";
    }
    // As with the miners, the index is used only after its range has been checked.
    if (s.activeClickEffectIndex >= 0 &&
        !s.clickEffects[static_cast<size_t>(s.activeClickEffectIndex)].owned) {
        return "active click effect not owned";
    }
    return nullptr;
}

}  // namespace

uint64_t CalculateClickEffectHash(uint64_t previousHash, const GameState& s) {
    std::string in = std::to_string(previousHash);
    in += std::to_string(s.activeClickEffectIndex);
    for (const ClickEffectItem& e : s.clickEffects) in += e.owned ? '1' : '0';
    return Fnv1a64(in);
}

namespace {

// A new section needs these five entries and a row at the end of kSections; SaveText,
// ListSavedValues and DecodeSave then pick it up from the table.
struct Section {
    const char* name;  // in the reasons a file is refused
    void (*write)(const GameState&, const ValueOut&);
    const char* (*read)(Tokens&, GameState&);  // the field that cannot be read, or null
    // Values the game never writes, whatever the hash says: a build's key is
    // in every copy of the game, so a hash alone proves little.
    const char* (*refuse)(const GameState&);
    uint64_t (*hash)(uint64_t previous, const GameState&);
};

// Gives CalculateHash the table's signature. The first section has no predecessor, so the previous
// hash is ignored.
uint64_t MainSectionHash(uint64_t, const GameState& s) {
    return CalculateHash(s);
}

// In the file's order. A later section starts with the marker line "1"; files
// of the layouts before it end after the section before.
constexpr Section kSections[] = {
    {"main", WriteMain, ReadMain, RefuseMain, MainSectionHash},
    {"miner", WriteMiners, ReadMiners, RefuseMiners, CalculateMinerHash},
    {"click effect", WriteClickEffects, ReadClickEffects, RefuseClickEffects,
     CalculateClickEffectHash},
};

// Returns false so that a caller can record the reason and give up in one statement. Works without
// a report.
bool Fail(LoadReport* report, const std::string& why) {
    if (report) report->failure = why;
    return false;
}

std::string SaveText(const GameState& state) {
    std::string text;
    text.reserve(512);
    const ValueOut out{&text};
    uint64_t hash = 0;
    for (const Section& section : kSections) {
        // True for all rows but the first. The address comparison needs the loop variable to be a
        // reference; a copy would have an address of its own.
        if (&section != kSections) text += "1\n";
        section.write(state, out);
        // Passes the chain on: 0 into main, main's hash into miner, miner's hash into click
        // effect.
        hash = section.hash(hash, state);
        text += Decimal(hash);
        text += '\n';
    }
    return text;
}

}  // namespace

std::string EncodeSave(const GameState& state) {
    return EncryptDecrypt(SaveText(state), SaveFileKey());
}

// Differences that the file cannot show do not count: accumulators 0.25 and 0.2500001 both print
// as 0.250000.
bool SameSave(const GameState& a, const GameState& b) {
    return SaveText(a) == SaveText(b);
}

void ListSavedValues(const GameState& state, const SavedValueList& list) {
    const ValueOut out{nullptr, &list};
    for (const Section& section : kSections) section.write(state, out);
}

// Values go straight into state as they are read, so after a false result it may be partly
// overwritten. A caller that needs its old values passes a copy, as LoadEarlierCopy does.
bool DecodeSave(std::string_view bytes, GameState& state, LoadReport* report) {
    if (report) {
        report->sections.clear();
        for (const Section& section : kSections) report->sections.push_back({section.name});
    }
    // Kept in a named string because the tokens view into it for the rest of the function.
    const std::string text = EncryptDecrypt(bytes, SaveFileKey());
    Tokens in{text};
    uint64_t stored = 0;
    std::string mismatch;  // the first section whose hash does not hold
    for (const Section& section : kSections) {
        const std::string name = section.name;
        if (&section != kSections) {
            // Text that ends after a complete section is an older layout, not an error; the fields
            // of the sections left out keep the values state came with.
            if (in.AtEnd()) break;
            int marker = 0;
            if (!in.Number(marker) || marker != 1) return Fail(report, name + " section marker");
        }
        if (const char* field = section.read(in, state)) return Fail(report, field);
        if (const char* why = section.refuse(state)) return Fail(report, why);
        // Saved before the next read overwrites stored. The chain goes on from the hash in the
        // file, not the recomputed one, so with a report a mismatch in main does not by itself
        // make the miner hash fail.
        const uint64_t previous = stored;
        if (!in.Number(stored)) return Fail(report, name + " hash");
        // Computed from the parsed values rather than the file's characters, so the section must
        // be fully read first.
        const bool holds = section.hash(previous, state) == stored;
        if (report) {
            // The row's position in kSections is its index here; the report's list was filled in
            // the same order above.
            LoadReport::Section& seen = report->sections[static_cast<size_t>(&section - kSections)];
            seen.read = true;
            seen.hashHolds = holds;
        }
        // Only the save tool reads on past a hash that does not hold.
        if (!holds && mismatch.empty()) mismatch = name + " hash does not match";
        if (!holds && !report) return false;
    }
    return mismatch.empty() || Fail(report, mismatch);
}

SaveResult SaveGame(const SavePlace& place, const GameState& state, platform::SaveKind kind) {
    SaveResult result;
    // Set before the checks so that a failed result still names the file.
    result.path = SaveFilePath(place);
    if (place.folder.empty()) {
        result.ok = false;
        result.error = "no folder to save in (no home folder)";
        return result;
    }
    if (!MakeSaveFolder(place, result.error)) {
        result.ok = false;
        return result;
    }
    result.ok = platform::ReplaceFile(result.path, EncodeSave(state), result.error, kind);
    return result;
}

SaveResult GuardedSave(SaveGuard& guard, const SavePlace& place, const GameState& state,
                       platform::SaveKind kind) {
    // Only a missing lock is tried again. If it stays Unavailable, the save below is still
    // attempted and its result tells what happened.
    if (guard.lock == SaveLock::Unavailable) {
        std::string error;
        guard.lock = LockSaveFolder(place, error);
        // Printed once: the guard now stays HeldByAnother, so later calls skip the outer test.
        if (guard.lock == SaveLock::HeldByAnother) {
            std::fprintf(stderr,
                         "HATA: oyun zaten acik: %s baska bir Tappaloo kullaniyor; bu oyun "
                         "artik kaydetmiyor\n",
                         error.c_str());
            std::fflush(stderr);
        }
    }
    // Covers both a lock just found taken and one found taken earlier.
    if (guard.lock == SaveLock::HeldByAnother) {
        return SaveResult{false, SaveFilePath(place),
                          "another Tappaloo took the save; this game no longer saves"};
    }
    return SaveGame(place, state, kind);
}

void ReportSaveFailure(const SaveResult& result) {
    std::fprintf(stderr, "Kayit yapilamadi: %s: %s\n", result.path.c_str(), result.error.c_str());
    std::fflush(stderr);
}

void NoteSaveResult(SaveStatus& status, const SaveResult& result) {
    // Must come before failing is updated, since it compares with the previous save. For the
    // results fail, fail, ok, fail, the first and the fourth are printed.
    if (!result.ok && !status.failing) ReportSaveFailure(result);
    status.failing = !result.ok;
    status.last = result;
}

namespace {

// No save here: one an earlier version kept elsewhere is taken when the
// game accepts it, and stored here from then on; otherwise a new game, and
// the other copy is left as it is.
LoadResult LoadEarlierCopy(GameState& state, LoadResult& result) {
    result.outcome = LoadOutcome::NewGame;
    std::string bytes;
    if (!platform::ReadEarlierCopy(result.path, bytes) || bytes.size() > kMaxSaveBytes)
        return result;
    // Decoded into a copy, so a refused file leaves the caller's defaults untouched.
    GameState earlier = state;
    if (!DecodeSave(bytes, earlier)) return result;
    state = earlier;
    result.outcome = LoadOutcome::Loaded;
    SaveResult stored{true, result.path, ""};
    // Stores the bytes as they were found, not encoded anew. If that fails, the game still counts
    // as Loaded, and the failure is only reported.
    stored.ok = platform::ReplaceFile(result.path, bytes, stored.error);
    if (!stored.ok) ReportSaveFailure(stored);
    return result;
}

}  // namespace

void NoteLateSaveOutcome(SaveStatus& status, const SavePlace& place) {
    SaveResult result;
    // With no outcome to take, status stays as it is. The call fills only ok and error, so the
    // path is added afterwards.
    if (!platform::TakeLateWriteOutcome(result.ok, result.error)) return;
    result.path = SaveFilePath(place);
    NoteSaveResult(status, result);
}

LoadResult LoadGame(const SavePlace& place, GameState& state) {
    LoadResult result;
    result.path = SaveFilePath(place);
    if (place.folder.empty()) return result;  // nowhere to look: a new game
    std::string bytes;
    switch (
        platform::ReadWholeFile(result.path, bytes, result.error, kMaxSaveBytes, &result.problem)) {
        // Only a missing file leads to the earlier copy; one that is unreadable or damaged is
        // reported as such and not replaced here.
        case platform::ReadResult::Missing: return LoadEarlierCopy(state, result);
        case platform::ReadResult::Failed: result.outcome = LoadOutcome::Unreadable; return result;
        case platform::ReadResult::Ok: break;
    }
    result.outcome = DecodeSave(bytes, state) ? LoadOutcome::Loaded : LoadOutcome::Damaged;
    return result;
}
