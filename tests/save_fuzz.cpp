// Damaged save files against the loader: no crash, no hang, no sanitizer
// report, and whatever is accepted has hashes that match its values.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "persistence/hash.h"
#include "test_support.h"

namespace {

std::vector<std::string> BaseSaves() {
    std::vector<std::string> out;
    GameState fresh = NewGameState();
    out.push_back(Plaintext(fresh));
    out.push_back(Plaintext(PlayedState()));
    const auto lines = Lines(out.back());
    out.push_back(Join(lines, 85));   // earliest layout
    out.push_back(Join(lines, 101));  // layout before click effects
    return out;
}

std::string Mutate(std::string text, std::mt19937& rng) {
    auto pick = [&rng](size_t n) { return n ? rng() % n : 0; };
    const int kinds = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < kinds; ++k) {
        switch (rng() % 9) {
            case 0:  // flip bits
                if (!text.empty()) text[pick(text.size())] ^= static_cast<char>(1 << (rng() % 8));
                break;
            case 1:  // cut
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
                for (char& c : key) c = static_cast<char>(33 + rng() % 94);
                text = EncryptDecrypt(EncryptDecrypt(text, key), SaveFileKey());
                break;
            }
            case 5: {  // a huge number on a random line
                auto lines = Lines(text);
                if (!lines.empty()) {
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
                const char ws[] = {' ', '\t', '\r', '\n', '\v', '\0'};
                text.insert(pick(text.size() + 1), 1, ws[rng() % 6]);
                break;
            }
        }
    }
    return text;
}

bool HashesMatch(const GameState& s, const std::string& text) {
    const uint64_t main =
        CalculateHash(s.score, s.shopItems, s.currentBackground, s.currentMusic, s.multipliers,
                      s.multiplierSecondsLeft, s.clickCounter, s.activeMultiplier);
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
    std::mt19937 rng(20261215);
    int accepted = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::string variant = Mutate(bases[i % bases.size()], rng);
        GameState s = NewGameState();
        if (LoadGameFromText(variant, s)) {
            ++accepted;
            ASSERT_TRUE(HashesMatch(s, variant)) << "variant " << i;
            GameState again = NewGameState();
            ASSERT_TRUE(LoadGameFromText(Plaintext(s), again)) << "variant " << i;
        }
    }
    // Some variants only touch whitespace or trailing text and stay valid.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, 100000 / 4);
}

TEST(SaveFuzz, DamagedFilesThroughTheRealLoader) {
    TempDir dir;
    const auto bases = BaseSaves();
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        WriteFile("data/save_data.txt",
                  EncryptDecrypt(Mutate(bases[i % bases.size()], rng), SaveFileKey()));
        GameState s = NewGameState();
        LoadGame(s);
    }
}
