#include "persistence/save.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include "build_settings.h"
#include "persistence/hash.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Relative to the working directory, never resolved through it: when the
// working directory is gone, saving fails instead of going anywhere else.
std::string saveFolder = "data";
bool saveFolderPrivate = false;

}  // namespace

bool MakeSaveFolder(std::string& error) {
    return platform::MakeFolder(saveFolder, saveFolderPrivate, error);
}

SaveLock LockSaveFolder(std::string& error) {
    if (saveFolder.empty()) return SaveLock::Unavailable;
    if (!MakeSaveFolder(error)) return SaveLock::Unavailable;
    const std::string path = saveFolder + "/tappaloo.lock";
    switch (platform::LockForThisProcess(path, error)) {
        case platform::LockResult::Taken: return SaveLock::Taken;
        case platform::LockResult::Busy: error = path; return SaveLock::HeldByAnother;
        case platform::LockResult::Failed: return SaveLock::Unavailable;
    }
    return SaveLock::Unavailable;
}

void UseSaveFolder(const std::string& folder, bool privateFolder) {
    saveFolder = folder;
    saveFolderPrivate = privateFolder;
}

std::string SaveFilePath() {
    return saveFolder + "/save_data.txt";
}

std::string SaveFileKey() {
    return std::string(SAVE_FILE_KEY, 24);
}

std::string EncryptDecrypt(const std::string& text, const std::string& key) {
    std::string out(text);
    const size_t k = key.size();
    for (size_t i = 0, j = 0; i < out.size(); ++i) {
        out[i] = static_cast<char>(out[i] ^ key[j]);
        if (++j == k) j = 0;
    }
    return out;
}

std::string BuildSavePlaintext(const GameState& state) {
    const GameState& s = state;
    const uint64_t mainHash =
        CalculateHash(s.score, s.shopItems, s.currentBackground, s.currentMusic, s.multipliers,
                      s.multiplierSecondsLeft, s.clickCounter, s.activeMultiplier);
    const uint64_t minerHash =
        CalculateMinerHash(mainHash, s.miners, s.activeMinerIndex, s.minerAccumulator);
    const uint64_t effectHash =
        CalculateClickEffectHash(minerHash, s.clickEffects, s.activeClickEffectIndex);

    std::string out;
    out.reserve(512);
    auto line = [&out](const std::string& s) {
        out += s;
        out += '\n';
    };
    auto flag = [&out](bool b) {
        out += b ? '1' : '0';
        out += '\n';
    };
    line(std::to_string(s.score));
    line(s.currentBackground);
    line(s.currentMusic);
    for (const ShopItem& item : s.shopItems) flag(item.owned);
    for (const MultiplierItem& m : s.multipliers) {
        line(std::to_string(m.factor));
        line(std::to_string(m.count));
    }
    line(std::to_string(s.activeMultiplier));
    line(std::to_string(s.multiplierSecondsLeft));
    line(std::to_string(s.clickCounter));
    line(std::to_string(mainHash));
    line("1");
    for (const MinerItem& m : s.miners) flag(m.owned);
    line(std::to_string(s.activeMinerIndex));
    line(FormatAccumulator(s.minerAccumulator));
    line(std::to_string(minerHash));
    line("1");
    for (const ClickEffectItem& e : s.clickEffects) flag(e.owned);
    line(std::to_string(s.activeClickEffectIndex));
    line(std::to_string(effectHash));
    return out;
}

SaveResult SaveGame(const GameState& state) {
    SaveResult result;
    result.path = SaveFilePath();
    if (saveFolder.empty()) {
        result.ok = false;
        result.error = "no folder to save in (no home folder)";
        return result;
    }
    if (!MakeSaveFolder(result.error)) {
        result.ok = false;
        return result;
    }
    const std::string bytes = EncryptDecrypt(BuildSavePlaintext(state), SaveFileKey());
    result.ok = platform::ReplaceFile(result.path, bytes, result.error);
    return result;
}

void ReportSaveFailure(const SaveResult& result) {
    std::fprintf(stderr, "Kayit yapilamadi: %s: %s\n", result.path.c_str(), result.error.c_str());
    std::fflush(stderr);
}

void NoteSaveResult(SaveStatus& status, const SaveResult& result) {
    if (!result.ok && !status.failing) ReportSaveFailure(result);
    status.failing = !result.ok;
    status.last = result;
}

namespace {

// Whitespace-separated tokens over the plaintext.
struct Tokens {
    const std::string& text;
    size_t pos = 0;

    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void SkipSpace() {
        while (pos < text.size() && IsSpace(text[pos])) ++pos;
    }
    bool AtEnd() {
        SkipSpace();
        return pos >= text.size();
    }
    bool Next(std::string_view& token) {
        SkipSpace();
        if (pos >= text.size()) return false;
        size_t start = pos;
        while (pos < text.size() && !IsSpace(text[pos])) ++pos;
        token = std::string_view(text).substr(start, pos - start);
        return true;
    }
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
        const size_t digits = !t.empty() && t[0] == '-' ? 1 : 0;
        if (t.size() <= digits || t[digits] == '+' ||
            (t.size() > digits + 1 && t[digits] == '0' && (t[digits + 1] | 0x20) == 'x')) {
            return false;
        }
        const std::string text(t);
        char* end = nullptr;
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
    bool Text(std::string& out) {
        std::string_view t;
        if (!Next(t)) return false;
        out.assign(t);
        return true;
    }
};

bool Fail(LoadReport* report, const char* why) {
    if (report) report->failure = why;
    return false;
}

}  // namespace

bool LoadGameFromText(const std::string& plaintext, GameState& state, LoadReport* report,
                      bool keepGoing) {
    int64_t& score = state.score;
    std::vector<ShopItem>& shopItems = state.shopItems;
    std::string& currentBackground = state.currentBackground;
    std::string& currentMusic = state.currentMusic;
    std::vector<MultiplierItem>& multipliers = state.multipliers;
    int& multiplierSecondsLeft = state.multiplierSecondsLeft;
    int& clickCounter = state.clickCounter;
    int& activeMultiplier = state.activeMultiplier;
    std::vector<MinerItem>& miners = state.miners;
    int& activeMinerIndex = state.activeMinerIndex;
    float& minerAccumulator = state.minerAccumulator;
    std::vector<ClickEffectItem>& clickEffects = state.clickEffects;
    int& activeClickEffectIndex = state.activeClickEffectIndex;
    Tokens in{plaintext};
    bool hashesHold = true;

    // Main section.
    if (!in.Number(score)) return Fail(report, "score");
    if (!in.Text(currentBackground)) return Fail(report, "currentBackground");
    if (!in.Text(currentMusic)) return Fail(report, "currentMusic");
    for (ShopItem& item : shopItems) {
        if (!in.Flag(item.owned)) return Fail(report, "shop item owned flag");
    }
    for (MultiplierItem& m : multipliers) {
        int factor = 0, count = 0;
        if (!in.Number(factor) || !in.Number(count)) return Fail(report, "multiplier row");
        m.factor = factor;
        m.count = count;
    }
    if (!in.Number(activeMultiplier)) return Fail(report, "activeMultiplier");
    if (!in.Number(multiplierSecondsLeft)) return Fail(report, "multiplierSecondsLeft");
    if (!in.Number(clickCounter)) return Fail(report, "clickCounter");
    // Values the game never writes, whatever the hash says: a build's key is
    // in every copy of the game, so a hash alone proves little.
    if (score < 0) return Fail(report, "score out of range");
    for (const MultiplierItem& m : multipliers) {
        if (m.count < 0 || m.factor < 1) return Fail(report, "multiplier row out of range");
    }
    if (activeMultiplier < 1) return Fail(report, "activeMultiplier out of range");
    if (multiplierSecondsLeft < 0) return Fail(report, "multiplierSecondsLeft out of range");
    if (clickCounter < 0 || clickCounter > 999) return Fail(report, "clickCounter out of range");
    uint64_t storedMain = 0;
    if (!in.Number(storedMain)) return Fail(report, "main hash");
    const bool mainOk =
        CalculateHash(score, shopItems, currentBackground, currentMusic, multipliers,
                      multiplierSecondsLeft, clickCounter, activeMultiplier) == storedMain;
    if (report) {
        report->sectionsRead = 1;
        report->mainHashOk = mainOk;
    }
    if (!mainOk) {
        if (!keepGoing) return Fail(report, "main hash does not match");
        hashesHold = false;
    }

    // Miner section, absent in the earliest layout.
    if (in.AtEnd()) return hashesHold || Fail(report, "main hash does not match");
    int marker = 0;
    if (!in.Number(marker) || marker != 1) return Fail(report, "miner section marker");
    for (MinerItem& m : miners) {
        if (!in.Flag(m.owned)) return Fail(report, "miner owned flag");
    }
    if (!in.Number(activeMinerIndex)) return Fail(report, "activeMinerIndex");
    if (!in.Number(minerAccumulator)) return Fail(report, "minerAccumulator");
    uint64_t storedMiner = 0;
    if (!in.Number(storedMiner)) return Fail(report, "miner hash");
    const int minerCount = static_cast<int>(miners.size());
    if (activeMinerIndex < -1 || activeMinerIndex >= minerCount) {
        return Fail(report, "activeMinerIndex out of range");
    }
    if (!(minerAccumulator >= 0.0f && minerAccumulator < 1.0f)) {
        return Fail(report, "minerAccumulator out of range");
    }
    if (activeMinerIndex >= 0 && !miners[activeMinerIndex].owned) {
        return Fail(report, "active miner not owned");
    }
    const bool minerOk =
        CalculateMinerHash(storedMain, miners, activeMinerIndex, minerAccumulator) == storedMiner;
    if (report) {
        report->sectionsRead = 2;
        report->minerHashOk = minerOk;
    }
    if (!minerOk) {
        if (!keepGoing) return Fail(report, "miner hash does not match");
        hashesHold = false;
    }

    // Click-effect section, absent in the layout before it.
    if (in.AtEnd()) return hashesHold || Fail(report, "a hash does not match");
    if (!in.Number(marker) || marker != 1) return Fail(report, "click effect section marker");
    for (ClickEffectItem& e : clickEffects) {
        if (!in.Flag(e.owned)) return Fail(report, "click effect owned flag");
    }
    if (!in.Number(activeClickEffectIndex)) return Fail(report, "activeClickEffectIndex");
    uint64_t storedEffect = 0;
    if (!in.Number(storedEffect)) return Fail(report, "click effect hash");
    const int effectCount = static_cast<int>(clickEffects.size());
    if (activeClickEffectIndex < -1 || activeClickEffectIndex >= effectCount) {
        return Fail(report, "activeClickEffectIndex out of range");
    }
    if (activeClickEffectIndex >= 0 && !clickEffects[activeClickEffectIndex].owned) {
        return Fail(report, "active click effect not owned");
    }
    const bool effectOk =
        CalculateClickEffectHash(storedMiner, clickEffects, activeClickEffectIndex) == storedEffect;
    if (report) {
        report->sectionsRead = 3;
        report->clickEffectHashOk = effectOk;
    }
    if (!effectOk) return Fail(report, "click effect hash does not match");
    return hashesHold || Fail(report, "a hash does not match");
}

LoadResult LoadGame(GameState& state) {
    LoadResult result;
    result.path = SaveFilePath();
    if (saveFolder.empty()) return result;  // nowhere to look: a new game
    std::string bytes;
    switch (platform::ReadWholeFile(result.path, bytes, result.error, kMaxSaveBytes,
                                    &result.problem)) {
        case platform::ReadResult::Missing: result.outcome = LoadOutcome::NewGame; return result;
        case platform::ReadResult::Failed: result.outcome = LoadOutcome::Unreadable; return result;
        case platform::ReadResult::Ok: break;
    }
    result.outcome = LoadGameFromText(EncryptDecrypt(bytes, SaveFileKey()), state)
                         ? LoadOutcome::Loaded
                         : LoadOutcome::Damaged;
    return result;
}
