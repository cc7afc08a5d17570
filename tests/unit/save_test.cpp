/*
 * Pins down the save format, from the hash functions through the text layout to the file on disk.
 * The text tests turn a state into lines, edit or cut them, and decode the result into a fresh
 * state. The disk tests enter a temporary folder before they save, because a default SavePlace
 * leads to data/save_data.txt under the working directory. They cover round trips, a write that
 * fails and a process killed while saving, and stored fixtures check that older saves still load.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <array>
#include <functional>
#include <random>

#include "persistence/hash.h"
#include "support/saves.h"

namespace {

using Edit = std::function<std::string(const GameState& played)>;

// Replaces one line of the saved text and leaves the stored hashes as they were, so a changed
// value no longer agrees with them. The line number counts from 1, as in the layout, and must
// exist: there is no bounds check.
std::string EditLine(const GameState& s, int line, const std::string& value) {
    auto lines = Lines(Plaintext(s));
    lines[line - 1] = value;
    return Join(lines, lines.size());
}

// Because the hashes agree with the changed values, a refusal of this text comes from the check on
// the value itself, which EditLine cannot show.
std::string WithState(std::function<void(GameState&)> change) {
    GameState s = PlayedState();
    change(s);
    return Plaintext(s);  // hashes recomputed for the changed values
}

}  // namespace

// The standard FNV-1a results; the empty string gives the start value, as no byte is mixed in. A
// different result here would mean that saves already written no longer match their hashes.
TEST(SaveHash, Fnv1aGoldenValues) {
    EXPECT_EQ(Fnv1a64(""), 14695981039346656037ull);
    EXPECT_EQ(Fnv1a64("a"), 12638187200555641996ull);
    EXPECT_EQ(Fnv1a64("foobar"), 9625390261332436968ull);
}

TEST(SaveHash, ChainAndSeparatorFreeInputs) {
    const GameState s = PlayedState();
    // Each hash takes the one before it as input: main, then miners, then click effects. That is
    // why flipping one shop flag, which belongs to the main section, has to change all three.
    auto hashes = [](const GameState& g) {
        const uint64_t m = CalculateHash(g);
        const uint64_t n = CalculateMinerHash(m, g);
        return std::array<uint64_t, 3>{m, n, CalculateClickEffectHash(n, g)};
    };
    const auto base = hashes(s);
    GameState flipped = s;
    flipped.shopItems[3].owned = true;
    const auto changed = hashes(flipped);
    for (int i = 0; i < 3; ++i) EXPECT_NE(base[i], changed[i]) << "hash " << i;

    // Parts are joined without separators: 12|3 and 1|23 read the same.
    GameState collided = s;
    collided.multiplierSecondsLeft = 1;
    collided.clickCounter = 23;
    EXPECT_EQ(hashes(collided)[0], base[0]);

    // Accumulators printing to the same six decimals hash the same.
    GameState a = s, b = s;
    a.minerAccumulator = 0.2500001f;
    b.minerAccumulator = 0.2500002f;
    EXPECT_EQ(hashes(a)[1], hashes(b)[1]);

    // With empty tables only the scalars remain.
    GameState bare;
    // A bare state has no rows, so the input is the previous hash followed by the scalars: 7 and
    // index -1 give "7-1", and for miners the accumulator follows, giving "7-10.500000".
    bare.minerAccumulator = 0.5f;
    EXPECT_EQ(CalculateClickEffectHash(7, bare), Fnv1a64("7-1"));
    EXPECT_EQ(CalculateMinerHash(7, bare), Fnv1a64("7-10.500000"));
}

TEST(SaveFile, FreshPlaintextLayout) {
    const auto lines = Lines(Plaintext(NewGameState()));
    ASSERT_EQ(lines.size(), 106u);
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(lines[1], "default.png");
    EXPECT_EQ(lines[2], "background.mp3");
    EXPECT_EQ(lines[85], "1");   // line 86: miner section marker
    EXPECT_EQ(lines[101], "1");  // line 102: click effect section marker
    EXPECT_EQ(lines[99], "0.000000");
    EXPECT_EQ(Plaintext(NewGameState()).back(), '\n');
}

TEST(SaveFile, LoadEdgeCases) {
    const struct {
        const char* name;
        Edit text;
        bool accepted;
    } cases[] = {
        {"whole file", [](const GameState& s) { return Plaintext(s); }, true},
        {"zero bytes", [](const GameState&) { return std::string(); }, false},
        {"only whitespace", [](const GameState&) { return std::string(" \n\r\t\n"); }, false},
        {"ends after the main hash",
         [](const GameState& s) { return Join(Lines(Plaintext(s)), 85); }, true},
        {"ends after the main hash, no final line feed",
         [](const GameState& s) { return Join(Lines(Plaintext(s)), 85, false); }, true},
        {"ends after the miner hash",
         [](const GameState& s) { return Join(Lines(Plaintext(s)), 101); }, true},
        {"cut inside the shop flags",
         [](const GameState& s) { return Join(Lines(Plaintext(s)), 40); }, false},
        {"cut inside the miner section",
         [](const GameState& s) { return Join(Lines(Plaintext(s)), 95); }, false},
        {"cut before the click effect hash",
         [](const GameState& s) { return Join(Lines(Plaintext(s)), 105); }, false},
        {"miner marker 2", [](const GameState& s) { return EditLine(s, 86, "2"); }, false},
        {"click effect marker 0", [](const GameState& s) { return EditLine(s, 102, "0"); }, false},
        {"owned flag 2", [](const GameState& s) { return EditLine(s, 4, "2"); }, false},
        {"owned flag -1", [](const GameState& s) { return EditLine(s, 90, "-1"); }, false},
        {"score changed",
         [](const GameState&) { return EditLine(PlayedState(), 1, "123456789013"); }, false},
        {"background changed", [](const GameState& s) { return EditLine(s, 2, "ap2.png"); }, false},
        {"multiplier count changed", [](const GameState& s) { return EditLine(s, 53, "4"); },
         false},
        {"miner flag changed", [](const GameState& s) { return EditLine(s, 87, "1"); }, false},
        {"accumulator changed", [](const GameState& s) { return EditLine(s, 100, "0.250001"); },
         false},
        {"click effect flag changed", [](const GameState& s) { return EditLine(s, 103, "1"); },
         false},
        {"trailing text ignored",
         [](const GameState& s) { return Plaintext(s) + "garbage 99 and more\n"; }, true},
        {"carriage returns are whitespace",
         [](const GameState& s) {
             std::string t;
             // Both characters separate tokens, so the values and their hashes read the same as
             // before.
             for (char c : Plaintext(s)) t += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return t;
         },
         true},
        {"another key",
         [](const GameState& s) {
             return EncryptDecrypt(ScrambledWith(Plaintext(s), "ABCDEFGHIJKLMNOPQRSTUVWX"),
                                   SaveFileKey());
         },
         false},
        {"score above 64 bits",
         [](const GameState& s) { return EditLine(s, 1, "9223372036854775808"); }, false},
        {"click counter above 32 bits",
         [](const GameState& s) { return EditLine(s, 84, "2147483648"); }, false},
        {"number with letters", [](const GameState& s) { return EditLine(s, 84, "3x"); }, false},
        {"plus sign", [](const GameState& s) { return EditLine(s, 84, "+3"); }, false},
        {"hash negative", [](const GameState& s) { return EditLine(s, 85, "-1"); }, false},
        {"miner index = miner count",
         [](const GameState&) { return WithState([](GameState& g) { g.activeMinerIndex = 12; }); },
         false},
        {"miner index -2",
         [](const GameState&) { return WithState([](GameState& g) { g.activeMinerIndex = -2; }); },
         false},
        {"miner index -1",
         [](const GameState&) { return WithState([](GameState& g) { g.activeMinerIndex = -1; }); },
         true},
        {"click effect index = count",
         [](const GameState&) {
             return WithState([](GameState& g) { g.activeClickEffectIndex = 2; });
         },
         false},
        {"click effect index -2",
         [](const GameState&) {
             return WithState([](GameState& g) { g.activeClickEffectIndex = -2; });
         },
         false},
        {"click effect index -1",
         [](const GameState&) {
             // -1 stands for no active effect, so it needs no owned row; with two effects the
             // other valid indexes are 0 and 1.
             return WithState([](GameState& g) { g.activeClickEffectIndex = -1; });
         },
         true},
        {"active miner not owned",
         [](const GameState&) {
             return WithState([](GameState& g) { g.miners[5].owned = false; });
         },
         false},
        {"active click effect not owned",
         [](const GameState&) {
             return WithState([](GameState& g) { g.clickEffects[1].owned = false; });
         },
         false},
        {"accumulator 1.000000",
         [](const GameState&) {
             // The accumulator holds the fraction of a point not yet credited, so 1 is already out
             // of range.
             return WithState([](GameState& g) { g.minerAccumulator = 1.0f; });
         },
         false},
        {"accumulator negative",
         [](const GameState&) {
             return WithState([](GameState& g) { g.minerAccumulator = -0.5f; });
         },
         false},
        {"accumulator nan", [](const GameState& s) { return EditLine(s, 100, "nan"); }, false},
        {"accumulator just below one is written so it reads back",
         [](const GameState&) {
             // Six decimals would round this to 1.000000, which the loader refuses as in the row
             // above. The writer has to keep the printed value below one, or the game could not
             // read its own save.
             return WithState([](GameState& g) { g.minerAccumulator = 0.9999996f; });
         },
         true},
        {"main section values the game never writes are refused",
         [](const GameState&) {
             return WithState([](GameState& g) {
                 g.activeMultiplier = -7;
                 g.clickCounter = 5000;
                 g.score = -42;
             });
         },
         false},
    };
    for (const auto& c : cases) {
        GameState s = NewGameState();
        EXPECT_EQ(DecodeText(c.text(PlayedState()), s), c.accepted) << c.name;
    }
}

TEST(SaveFile, SeparatorCollisionIsAccepted) {
    // 12 and 3 rewritten as 1 and 23 leave the main hash's input unchanged.
    auto lines = Lines(Plaintext(PlayedState()));
    lines[82] = "1";
    lines[83] = "23";
    GameState s = NewGameState();
    EXPECT_TRUE(DecodeText(Join(lines, lines.size()), s));
    EXPECT_EQ(s.multiplierSecondsLeft, 1);
    EXPECT_EQ(s.clickCounter, 23);
}

// A section the text does not have leaves its fields as they were in the state passed in, here
// those of a new game. The text cut at 101 still brings its miners, and just the click effects
// stay at their defaults.
TEST(SaveFile, EarlierLayoutsKeepTheDefaults) {
    GameState s = NewGameState();
    ASSERT_TRUE(DecodeText(Join(Lines(Plaintext(PlayedState())), 85), s));
    EXPECT_EQ(s.score, 123456789012);
    EXPECT_EQ(s.activeMinerIndex, -1);
    EXPECT_EQ(s.minerAccumulator, 0.0f);
    for (const auto& m : s.miners) EXPECT_FALSE(m.owned);
    EXPECT_EQ(s.activeClickEffectIndex, -1);

    GameState t = NewGameState();
    ASSERT_TRUE(DecodeText(Join(Lines(Plaintext(PlayedState())), 101), t));
    EXPECT_EQ(t.activeMinerIndex, 5);
    EXPECT_FLOAT_EQ(t.minerAccumulator, 0.25f);
    EXPECT_EQ(t.activeClickEffectIndex, -1);
    EXPECT_FALSE(t.clickEffects[1].owned);
}

// The random values keep to what the loader accepts: a factor from 1 to 4, a counter from 0 to
// 999, a background from the first 31 shop rows and music from the 17 after them.
TEST(SaveFile, RoundTripsThroughTheDisk) {
    TempFolder dir("test", TempFolder::Enter);
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        GameState s = NewGameState();
        s.score = static_cast<int64_t>(rng()) * 1000;
        for (auto& it : s.shopItems) it.owned = rng() % 2;
        for (auto& m : s.multipliers) m.count = static_cast<int>(rng() % 10);
        s.multiplierSecondsLeft = static_cast<int>(rng() % 3600);
        s.activeMultiplier = 1 + static_cast<int>(rng() % 4);
        s.clickCounter = static_cast<int>(rng() % 1000);
        s.currentBackground = s.shopItems[rng() % 31].fileName;
        s.currentMusic = s.shopItems[31 + rng() % 17].fileName;
        for (auto& m : s.miners) m.owned = rng() % 2;
        // Owned whatever the draw above gave, because the next line may make this miner the active
        // one and the loader refuses an active miner that is not owned. Every third round has none
        // active.
        s.miners[round % 12].owned = true;
        s.activeMinerIndex = round % 3 ? round % 12 : -1;
        // A whole number of millionths below one, so the six decimals in the file lose nothing and
        // the value reads back equal.
        s.minerAccumulator = static_cast<float>(rng() % 1000000) / 1000000.0f;
        s.clickEffects[round % 2].owned = true;
        // Round 3 gives 3 % 3 - 1 = -1, no effect; round 4 gives 0, so effect 4 % 2 = 0, which the
        // line above made owned.
        s.activeClickEffectIndex = round % 3 - 1 < 0 ? -1 : round % 2;
        SaveGame(SavePlace{}, s);
        GameState back = NewGameState();
        ASSERT_EQ(LoadGame(SavePlace{}, back).outcome, LoadOutcome::Loaded) << round;
        EXPECT_TRUE(SameSave(s, back)) << round;
    }
    // No temporary file stays behind.
    for (const auto& entry : std::filesystem::directory_iterator("data")) {
        EXPECT_EQ(entry.path().filename(), "save_data.txt");
    }
}

// Starts from a played state so that a load which reset or partly filled it would show: with no
// file, the caller's state stays as it is.
TEST(SaveFile, MissingFileIsANewPlayerAndReadingMakesNothing) {
    TempFolder dir("test", TempFolder::Enter);
    GameState s = PlayedState();
    EXPECT_EQ(LoadGame(SavePlace{}, s).outcome, LoadOutcome::NewGame);
    EXPECT_TRUE(SameSave(s, PlayedState()));
    EXPECT_FALSE(std::filesystem::exists("data"));
    EXPECT_TRUE(SaveGame(SavePlace{}, s).ok);  // saving makes the folder
    EXPECT_TRUE(std::filesystem::is_regular_file("data/save_data.txt"));
}

// The scrambling works byte for byte, so the size stays the same, and applying it again with the
// same key gives the text back.
TEST(SaveFile, FileIsScrambledWithTheKey) {
    TempFolder dir("test", TempFolder::Enter);
    SaveGame(SavePlace{}, PlayedState());
    const std::string bytes = ReadFile("data/save_data.txt");
    const std::string plain = Plaintext(PlayedState());
    ASSERT_EQ(bytes.size(), plain.size());
    EXPECT_NE(bytes, plain);
    EXPECT_EQ(EncryptDecrypt(bytes, SaveFileKey()), plain);
}

TEST(SaveFile, FailedWriteKeepsThePreviousSaveAndRetries) {
    TempFolder dir("test", TempFolder::Enter);
    GameState first = PlayedState();
    SaveGame(SavePlace{}, first);
    const std::string before = ReadFile("data/save_data.txt");
    // A full disk, as far as this process goes: the write cannot happen.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // The 106 line ends alone exceed 100 bytes, so the save cannot fit. Just the soft limit is
    // lowered; keeping the hard one lets the process raise it again afterwards.
    const rlimit small{100, old.rlim_max};
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that SaveGame can report.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    GameState second = PlayedState();
    second.score = 5;
    const SaveResult failed = SaveGame(SavePlace{}, second);
    // Put back before the checks, so that neither their output nor the retry below runs under the
    // small limit.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.path, "data/save_data.txt");
    // The step, the file that failed and the system's reason.
    EXPECT_EQ(failed.error.rfind("writing data/save_data.txt.", 0), 0u) << failed.error;
    // The failure names a temporary file beside the save, not the save itself, which is why the
    // old bytes are still there to compare.
    EXPECT_NE(failed.error.find(".tmp: File too large"), std::string::npos) << failed.error;
    EXPECT_EQ(ReadFile("data/save_data.txt"), before);
    for (const auto& entry : std::filesystem::directory_iterator("data")) {
        EXPECT_EQ(entry.path().filename(), "save_data.txt");  // the new file is removed
    }
    EXPECT_TRUE(SaveGame(SavePlace{}, second).ok);
    GameState back = NewGameState();
    ASSERT_EQ(LoadGame(SavePlace{}, back).outcome, LoadOutcome::Loaded);
    EXPECT_EQ(back.score, 5);
}

// A child saves in an endless loop and is killed after 200 to 3199 microseconds, at an arbitrary
// point of a save. Whatever the moment, the file must hold one complete save, the old or the new.
TEST(SaveFile, SurvivesBeingKilledWhileSaving) {
    TempFolder dir("test", TempFolder::Enter);
    // Needed before the first fork: a child may be killed before it finishes a single save, and
    // the load must still find one.
    SaveGame(SavePlace{}, PlayedState());
    std::mt19937 rng(42);
    for (int round = 0; round < 300; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            GameState s = PlayedState();
            for (int64_t i = 0;; ++i) {
                s.score = i;
                s.miners[i % 12].owned = true;
                SaveGame(SavePlace{}, s);
            }
        }
        usleep(200 + rng() % 3000);
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing writes to the folder during the load
        // and no dead processes pile up over the 300 rounds.
        waitpid(child, &status, 0);
        GameState back = NewGameState();
        ASSERT_EQ(LoadGame(SavePlace{}, back).outcome, LoadOutcome::Loaded)
            << "after kill " << round;
    }
}

namespace {

// Every row owned and every value at the far end of what the game writes.
GameState FullState() {
    GameState s = NewGameState();
    s.score = 9223372036854775000;
    // Each row overwrites the current file of its kind, so the last background and the last music
    // remain selected.
    for (ShopItem& item : s.shopItems) {
        item.owned = true;
        (item.kind == ShopKind::Background ? s.currentBackground : s.currentMusic) = item.fileName;
    }
    for (size_t i = 0; i < s.multipliers.size(); ++i) {
        // A different count in each row, 7, 1007, 2007 and so on, so that rows read in the wrong
        // order would show.
        s.multipliers[i].count = static_cast<int>(1000 * i + 7);
    }
    s.activeMultiplier = s.multipliers.back().factor;
    s.multiplierSecondsLeft = 59;
    s.clickCounter = 999;
    for (MinerItem& m : s.miners) m.owned = true;
    s.activeMinerIndex = static_cast<int>(s.miners.size()) - 1;
    s.minerAccumulator = 0.999999f;
    for (ClickEffectItem& e : s.clickEffects) e.owned = true;
    s.activeClickEffectIndex = static_cast<int>(s.clickEffects.size()) - 1;
    return s;
}

}  // namespace

// Saves written by the 2.1 build (tests/fixtures/saves): each loads to the state
// that wrote it, and those of today's layout are written again byte for byte.
TEST(SaveFile, SavesWrittenByEarlierBuildsLoad) {
    // What loading the 85-line layout should give: the played main section, with miners and click
    // effects as in a new game. A change to PlayedState or FullState has to go together with the
    // stored files.
    GameState mainOnly = PlayedState();
    const GameState fresh = NewGameState();
    mainOnly.miners = fresh.miners;
    mainOnly.activeMinerIndex = fresh.activeMinerIndex;
    mainOnly.minerAccumulator = fresh.minerAccumulator;
    mainOnly.clickEffects = fresh.clickEffects;
    mainOnly.activeClickEffectIndex = fresh.activeClickEffectIndex;
    GameState beforeEffects = PlayedState();
    beforeEffects.clickEffects = fresh.clickEffects;
    beforeEffects.activeClickEffectIndex = fresh.activeClickEffectIndex;
    const struct {
        const char* file;
        GameState state;
        // False for the shorter layouts: EncodeSave writes all three sections, so its bytes could
        // not equal a file that ends earlier.
        bool todaysLayout;
    } cases[] = {
        {"new-game.sav", NewGameState(), true},
        {"played.sav", PlayedState(), true},
        {"everything.sav", FullState(), true},
        {"played-main-only.sav", mainOnly, false},
        {"played-before-effects.sav", beforeEffects, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes =
            ReadFile(std::filesystem::path(TAPPALOO_SOURCE_DIR) / "tests/fixtures/saves" / c.file);
        ASSERT_FALSE(bytes.empty());
        GameState s = NewGameState();
        ASSERT_TRUE(DecodeSave(bytes, s));
        EXPECT_TRUE(SameSave(s, c.state));
        if (c.todaysLayout) {
            EXPECT_EQ(EncodeSave(s), bytes);
        }
    }
}
