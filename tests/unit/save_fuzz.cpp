// Damaged save files against the loader: no crash, no hang, no sanitizer
// report, and whatever is accepted has hashes that match its values.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <set>

#include "persistence/hash.h"
#include "rules/click.h"
#include "rules/miners.h"
#include "rules/multipliers.h"
#include "support/saves.h"

namespace {

// Returns four undamaged save texts for Mutate to start from: a fresh game, a played one, and the
// played one cut to its first 85 and first 101 lines. The callers step through them with i % size,
// so each layout gets an equal share of the variants, 25000 of 100000.
std::vector<std::string> BaseSaves() {
    std::vector<std::string> out;
    GameState fresh = NewGameState();
    out.push_back(Plaintext(fresh));
    out.push_back(Plaintext(PlayedState()));
    // Split while the full played save is still the last entry; after the next push_back,
    // out.back() would be the 85-line text and the 101-line layout could not be cut from it.
    const auto lines = Lines(out.back());
    out.push_back(Join(lines, 85));   // earliest layout
    out.push_back(Join(lines, 101));  // layout before click effects
    return out;
}

// Applies one to three kinds of damage in a row, each to the result of the one before, so a later
// step must cope with text that is already empty or has no lines. The text is taken by value,
// which leaves the caller's base untouched.
std::string Mutate(std::string text, std::mt19937& rng) {
    // An index below n, or 0 when n is 0, which avoids a modulo by zero. Callers that index into
    // the text or its lines check for emptiness first; insert may use 0 on an empty string.
    auto pick = [&rng](size_t n) { return n ? rng() % n : 0; };
    const int kinds = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < kinds; ++k) {
        switch (rng() % 9) {
            case 0:  // flip bits
                if (!text.empty()) text[pick(text.size())] ^= static_cast<char>(1 << (rng() % 8));
                break;
            case 1:  // cut
                // The + 1 lets the new length be anything from 0 to the full size, so a cut can
                // empty the text or leave it whole.
                text.resize(pick(text.size() + 1));
                break;
            case 2: {  // insert random bytes
                std::string junk(1 + rng() % 8, '\0');
                for (char& c : junk) c = static_cast<char>(rng());
                text.insert(pick(text.size() + 1), junk);
                break;
            }
            case 3: {  // duplicate a line
                auto lines = Lines(text);
                if (!lines.empty()) {
                    const size_t i = pick(lines.size());
                    lines.insert(lines.begin() + static_cast<long>(i), lines[i]);
                }
                text = Join(lines, lines.size());
                break;
            }
            case 4: {  // scrambled with another key
                std::string key(24, 'a');
                // 33 + 0..93 gives the characters 33 to 126, printable ASCII without the space.
                for (char& c : key) c = static_cast<char>(33 + rng() % 94);
                text = EncryptDecrypt(ScrambledWith(text, key), SaveFileKey());
                break;
            }
            case 5: {  // a huge number on a random line
                auto lines = Lines(text);
                if (!lines.empty()) {
                    // Both values are outside the range of int64_t: the first far above it, the
                    // second exactly one below its minimum.
                    lines[pick(lines.size())] = rng() % 2 ? "99999999999999999999999999999999999999"
                                                          : "-9223372036854775809";
                }
                text = Join(lines, lines.size());
                break;
            }
            case 6: {  // a very long token
                auto lines = Lines(text);
                if (!lines.empty())
                    lines[pick(lines.size())] = std::string(1000 + rng() % 20000, '7');
                text = Join(lines, lines.size());
                break;
            }
            case 7: {  // a value replaced by a plausible other number
                auto lines = Lines(text);
                if (!lines.empty()) {
                    lines[pick(lines.size())] =
                        std::to_string(static_cast<int>(rng() % 2000) - 1000);
                }
                text = Join(lines, lines.size());
                break;
            }
            case 8: {  // whitespace games
                // The zero byte is not whitespace to a stream: it becomes part of a token, while
                // the other five separate tokens.
                const char ws[] = {' ', '\t', '\r', '\n', '\v', '\0'};
                text.insert(pick(text.size() + 1), 1, ws[rng() % 6]);
                break;
            }
        }
    }
    return text;
}

// Recomputes the main hash from the decoded values and looks for it as a whole token anywhere in
// the text. Where it stands is not checked, so this holds for every layout and for variants with
// extra whitespace.
bool HashesMatch(const GameState& s, const std::string& text) {
    const uint64_t main = CalculateHash(s);
    std::set<std::string> tokens;
    for (const auto& line : Lines(text)) {
        std::stringstream in(line);
        for (std::string t; in >> t;) tokens.insert(t);
    }
    return tokens.count(std::to_string(main)) == 1;
}

}  // namespace

TEST(SaveFuzz, DamagedVariantsNeverCrashAndAcceptedOnesMatch) {
    const auto bases = BaseSaves();
    // The fixed seed gives the same variants on each run of a build, so the index in a failure
    // message is enough to find the variant again.
    std::mt19937 rng(20261215);
    int accepted = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::string variant = Mutate(bases[i % bases.size()], rng);
        GameState s = NewGameState();
        if (DecodeText(variant, s)) {
            ++accepted;
            ASSERT_TRUE(HashesMatch(s, variant)) << "variant " << i;
            GameState again = NewGameState();
            // An accepted state must also survive being written and read once more, not just match
            // the hash it came with.
            ASSERT_TRUE(DecodeText(Plaintext(s), again)) << "variant " << i;
        }
    }
    // Some variants only touch whitespace or trailing text and stay valid.
    EXPECT_GT(accepted, 0);
    // The upper bound fails if the loader stops noticing damage: at most 24999 of the 100000
    // variants may pass.
    EXPECT_LT(accepted, 100000 / 4);
}

TEST(SaveFuzz, DamagedFilesThroughTheRealLoader) {
    // The test works inside its own temporary folder, so the relative path written below and the
    // default SavePlace both stay within it.
    TempFolder dir("test", TempFolder::Enter);
    const auto bases = BaseSaves();
    std::mt19937 rng(7);
    int damaged = 0;
    for (int i = 0; i < 3000; ++i) {
        WriteFile("data/save_data.txt",
                  EncryptDecrypt(Mutate(bases[i % bases.size()], rng), SaveFileKey()));
        GameState s = NewGameState();
        const LoadResult loaded = LoadGame(SavePlace{}, s);
        // A file that is there and readable is loaded or refused as
        // damaged: never a new game over it, never unreadable.
        ASSERT_TRUE(loaded.outcome == LoadOutcome::Loaded || loaded.outcome == LoadOutcome::Damaged)
            << "variant " << i << ": outcome " << static_cast<int>(loaded.outcome) << " " << loaded.error;
        if (loaded.outcome == LoadOutcome::Damaged) {
            ++damaged;
        } else {
            GameState again = NewGameState();
            ASSERT_TRUE(DecodeText(Plaintext(s), again)) << "variant " << i << ": what it loaded saves again";
        }
    }
    // More than 1500 of the 3000 files must be refused, otherwise the loop would mostly have
    // exercised good saves.
    EXPECT_GT(damaged, 3000 / 2);
}

// Saves forged with a copy of the key: correctly hashed, with values the game
// never writes or at the edge of their types. Each is refused, or played
// without undefined behaviour (this test runs under the sanitizers), its
// values stopping at their maximum, and what the game then writes loads again.
const int64_t kMaxScore = std::numeric_limits<int64_t>::max();
const int kMaxInt = std::numeric_limits<int>::max();

TEST(SaveFuzz, ForgedValuesAreRefusedOrSaturate) {
    const struct {
        const char* what;
        std::function<void(GameState&)> forge;
        bool accepted;
        // Null in the rows that are refused, and called only after the play steps in the accepted
        // ones.
        std::function<void(const GameState&)> afterPlay;
    } cases[] = {
        {"negative score", [](GameState& s) { s.score = -1; }, false, nullptr},
        {"clickCounter past 999", [](GameState& s) { s.clickCounter = 1000; }, false, nullptr},
        {"clickCounter at the int's end", [](GameState& s) { s.clickCounter = kMaxInt; }, false,
         nullptr},
        {"negative clickCounter", [](GameState& s) { s.clickCounter = -1; }, false, nullptr},
        {"negative multiplier count", [](GameState& s) { s.multipliers[3].count = -1; }, false,
         nullptr},
        {"negative seconds left", [](GameState& s) { s.multiplierSecondsLeft = -5; }, false,
         nullptr},
        {"a factor of 0", [](GameState& s) { s.multipliers[0].factor = 0; }, false, nullptr},
        {"an active factor of 0", [](GameState& s) { s.activeMultiplier = 0; }, false, nullptr},
        {"a score one below the end", [](GameState& s) { s.score = kMaxScore - 1; }, true,
         [](const GameState& s) { EXPECT_EQ(s.score, kMaxScore); }},
        {"the largest factor at the largest score",
         [](GameState& s) {
             // Three clicks at factor 1 would stop at the maximum less 2, so reaching the maximum
             // shows that the large factor was applied and the sum was held at the end.
             s.score = kMaxScore - 5;
             s.activeMultiplier = kMaxInt;
             // Without seconds left the factor would fall back to 1 before the first click.
             s.multiplierSecondsLeft = 60;
         },
         true, [](const GameState& s) { EXPECT_EQ(s.score, kMaxScore); }},
        {"seconds left at the int's end",
         [](GameState& s) {
             s.multiplierSecondsLeft = kMaxInt;
             s.activeMultiplier = 2;
         },
         true,
         [](const GameState& s) {
             EXPECT_EQ(s.multiplierSecondsLeft, kMaxInt);
             EXPECT_EQ(s.activeMultiplier, 2);
         }},
        {"a count at the int's end, used while it runs",
         [](GameState& s) {
             s.multipliers[0].count = kMaxInt;
             s.multiplierSecondsLeft = kMaxInt;
             // Row 0 also has factor 2, so its unit is stacked at once. With a different factor
             // the request would only open the question and leave the count as it was.
             s.activeMultiplier = 2;
         },
         true, [](const GameState& s) { EXPECT_EQ(s.multipliers[0].count, kMaxInt - 1); }},
        {"a working miner at the largest score",
         [](GameState& s) {
             s.score = kMaxScore;
             s.miners[11].owned = true;
             s.activeMinerIndex = 11;
             // Almost a whole point is waiting, and this miner earns 50 a second, so the very
             // first frame already tries to add to a full score.
             s.minerAccumulator = 0.999f;
         },
         true, [](const GameState& s) { EXPECT_EQ(s.score, kMaxScore); }},
        {"the 999th click counted", [](GameState& s) { s.clickCounter = 999; }, true,
         [](const GameState& s) { EXPECT_EQ(s.clickCounter, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameState forged = NewGameState();
        c.forge(forged);
        GameState s = NewGameState();
        ASSERT_EQ(DecodeText(Plaintext(forged), s), c.accepted);
        // Calling the empty afterPlay of a refused row would throw, so those rows end here.
        if (!c.accepted) continue;

        // Play it: resume, use a unit, click three times, a second of frames.
        Rules rules;
        // The running countdown lives in rules, not in the save, and has to be filled from the
        // saved seconds before anything below uses it.
        RestoreMultiplier(s, rules.multiplier);
        // A step of zero seconds uses up no time, but drops the factor to 1 if the save had no
        // seconds left.
        UpdateMultiplierCountdown(s, rules.multiplier, 0.0f);
        if (s.multipliers[0].count > 0) RequestMultiplierUse(s, rules.multiplier, rules.hooks, 0);
        // From a counter of 999, the first click is the 1000th and resets it to 0, and the other
        // two bring it to the 2 expected in the last row.
        for (int i = 0; i < 3; ++i) CountClick(s, rules, {}, Vector2{640, 400});
        for (int i = 0; i < 60; ++i) {
            UpdateMinerIncome(s, rules, 1.0f / 60.0f);
            UpdateMultiplierCountdown(s, rules.multiplier, 1.0f / 60.0f);
        }
        c.afterPlay(s);
        GameState again = NewGameState();
        EXPECT_TRUE(DecodeText(Plaintext(s), again)) << "what the game writes loads again";
    }
}
