// The Windows build, unzipped into a folder of its own and played under Wine
// on the X server: the same driver as the native game, the same save file,
// read with the native loader.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "draw/palette.h"
#include "support/driver.h"
#include "persistence/save.h"

using palette::kGreen;
using palette::kRed;

namespace fs = std::filesystem;

namespace {

std::string zipPath;  // dist/tappaloo-<version>-windows-x64.zip
std::string wineHome;

// A quiet, private Wine with a null sound output, made once for the run.
void PrepareWine() {
    wineHome = MakeTempFolder("wine");
    WriteFile(wineHome + "/.asoundrc",
              "pcm.!default { type null }\nctl.!default { type hw card 0 }\n");
    fs::create_directories(wineHome + "/run");
    fs::permissions(wineHome + "/run", fs::perms::owner_all);
    // What wineboot says is kept, and shown when it fails.
    const std::string log = wineHome + "/wineboot.log";
    const std::string boot = "HOME='" + wineHome + "' WINEPREFIX='" + wineHome +
                             "/prefix' XDG_RUNTIME_DIR='" + wineHome +
                             "/run' WINEDEBUG=-all wineboot -i >'" + log + "' 2>&1";
    ASSERT_EQ(std::system(boot.c_str()), 0) << ReadFile(log);
}

// The zip unpacked into a fresh folder; returns the game's folder.
std::string Unzip(const Folder& f) {
    const std::string cmd = "cd '" + f.dir + "' && cmake -E tar xf '" + zipPath + "'";
    if (std::system(cmd.c_str()) != 0) return "";
    for (const auto& e : fs::directory_iterator(f.dir)) {
        if (fs::exists(e.path() / "tappaloo.exe")) return e.path().string();
    }
    return "";
}

Launch UnderWine() {
    Launch l;
    // Sound through Wine's ALSA driver onto the null output in HOME's .asoundrc:
    // a runtime folder of its own keeps Wine away from the suite's PulseAudio.
    // Mesa's software renderer draws on the game's own thread: its drawing
    // threads, still running while Wine ends the process, fault there on a
    // busy machine (a fault of that renderer under Wine, not of the game,
    // which on Windows draws through the machine's own driver), and Wine's
    // debugger then holds the process and its window.
    // Wine's XInput is left out: the window library loads it for gamepads
    // (the game reads none) and frees it as the window closes, and Wine 8's
    // XInput thread, on a busy machine, still runs in the freed library then
    // (a page fault at an address inside xinput9_1_0.dll, after its unload,
    // with the same debugger holding the game). Without it the window
    // library plays on without gamepads, as it does on a Windows without
    // XInput.
    l.env = {{"HOME", wineHome},
             {"WINEPREFIX", wineHome + "/prefix"},
             {"WINEDEBUG", "-all"},
             {"XDG_RUNTIME_DIR", wineHome + "/run"},
             {"LP_NUM_THREADS", "0"},
             {"WINEDLLOVERRIDES", "xinput1_4,xinput1_3,xinput9_1_0,xinput1_2,xinput1_1=d"}};
    l.command = {"wine", "tappaloo.exe"};
    return l;
}

// What a save tool prints, less the line naming the file.
std::string ToolOutput(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        if (s.rfind("file: ", 0) != 0) out += s + "\n";
    }
    pclose(p);
    return out;
}

// The end of what the game wrote, for a failure's message.
std::string LogTail(const std::string& dir) {
    std::string text = ReadFile(dir + "/stdout.txt") + ReadFile(dir + "/stderr.txt");
    return text.size() > 1500 ? text.substr(text.size() - 1500) : text;
}

}  // namespace

TEST(Windows, PlaysSavesAndRestartsUnderWine) {
    Folder f(false);
    const std::string dir = Unzip(f);
    ASSERT_FALSE(dir.empty()) << "unzip " << zipPath;
    {
        GameProcess g = LaunchGame(dir, UnderWine());
        ASSERT_TRUE(WaitForWindow(g, 60));
        EXPECT_TRUE(WaitForPixel(g, 260, 551, kGreen, 30));  // the loading bar fills
        ASSERT_TRUE(WaitForMainScreen(g, 60));
        for (int i = 0; i < 3; ++i) Click(g, 640, 400);
        GameState s;
        EXPECT_TRUE(WaitUntil([&] { return ReadSave(g, s) && s.score == 3; }, 10));
        ASSERT_TRUE(QuitAndReadSave(g, s, "", 30)) << LogTail(dir);  // the native loader reads the Windows save
        EXPECT_EQ(s.score, 3);
    }
    {  // a restart keeps the score
        GameProcess g = LaunchGame(dir, UnderWine());
        ASSERT_TRUE(WaitForWindow(g, 60));
        ASSERT_TRUE(WaitForMainScreen(g, 60));
        Click(g, 640, 400);
        GameState s;
        EXPECT_TRUE(WaitUntil([&] { return ReadSave(g, s) && s.score == 4; }, 10));
        EXPECT_EQ(Quit(g, 30), 0) << LogTail(dir);
    }
    // The Windows save tool reads it as the native one does.
    const std::string wine = "cd '" + dir + "' && HOME='" + wineHome + "' WINEPREFIX='" + wineHome +
                             "/prefix' WINEDEBUG=-all wine tappaloo-save.exe data/save_data.txt";
    const std::string native =
        std::string("'") + TAPPALOO_SAVE_TOOL + "' '" + dir + "/data/save_data.txt'";
    const std::string fromWine = ToolOutput(wine);
    EXPECT_NE(fromWine.find("score: 4\n"), std::string::npos) << fromWine;
    EXPECT_EQ(fromWine, ToolOutput(native));
}

// Started from another working folder (a shortcut's "Start in", a launcher)
// that holds pictures of its own, from a folder named in Turkish: the game
// plays with the pictures beside it and saves beside it; the other folder is
// left as it was.
TEST(Windows, PlaysFromItsOwnFolderWhateverTheWorkingFolder) {
    Folder f(false);
    const std::string unzipped = Unzip(f);
    ASSERT_FALSE(unzipped.empty());
    const std::string dir = f.dir + "/Masa\xc3\xbc" "st\xc3\xbc G\xc3\xb6k\xc3\xa7" "e";  // Masaüstü Gökçe
    fs::rename(unzipped, dir);
    Folder elsewhere(false);  // the working folder, with a decoy images/
    fs::create_directories(elsewhere.dir + "/images");
    WriteFile(elsewhere.dir + "/images/Logo.png", "not a picture");
    Launch launch = UnderWine();
    launch.command = {"wine", dir + "/tappaloo.exe"};
    GameProcess g = LaunchGame(elsewhere.dir, launch);
    ASSERT_TRUE(WaitForWindow(g, 60));
    ASSERT_TRUE(WaitForMainScreen(g, 60));  // its own pictures: no refusal
    Click(g, 640, 400);
    GameState s;
    EXPECT_TRUE(WaitUntil([&] { return ReadSaveAt(dir + "/data/save_data.txt", s) && s.score == 1; }, 10))
        << LogTail(elsewhere.dir);
    EXPECT_EQ(Quit(g, 30), 0) << LogTail(elsewhere.dir);
    EXPECT_TRUE(ReadSaveAt(dir + "/data/save_data.txt", s));
    EXPECT_EQ(s.score, 1);
    EXPECT_FALSE(fs::exists(elsewhere.dir + "/data"));
    EXPECT_EQ(ReadFile(elsewhere.dir + "/images/Logo.png"), "not a picture");
}

TEST(Windows, ATamperedSaveShowsTheCorruptionScreen) {
    Folder f(false);
    const std::string dir = Unzip(f);
    ASSERT_FALSE(dir.empty());
    GameState s = NewGameState();
    s.score = 50;
    WriteSaveState(dir, s);
    std::string bytes = ReadFile(dir + "/data/save_data.txt");
    bytes[0] = static_cast<char>(bytes[0] ^ 0x01);  // the score's first digit changes
    WriteFile(dir + "/data/save_data.txt", bytes);
    GameProcess g = LaunchGame(dir, UnderWine());
    ASSERT_TRUE(WaitForWindow(g, 60));
    EXPECT_TRUE(WaitForPixel(g, 20, 20, kRed, 30)) << LogTail(dir);
    ASSERT_TRUE(WaitForExit(g, 30)) << LogTail(dir);
    EXPECT_EQ(g.exitStatus, 1);
    EXPECT_EQ(ReadFile(dir + "/data/save_data.txt"), bytes);  // left as it was
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: windows_tests <tappaloo-...-windows-x64.zip>\n");
        return 2;
    }
    zipPath = fs::absolute(argv[1]).string();
    if (!fs::exists(zipPath)) {
        // Skipped, by name, and not failed: a plain ctest in a build that has
        // not made the zip (scripts/test makes it first).
        std::printf("windows_tests skipped: %s is missing (scripts/windows makes it)\n",
                    zipPath.c_str());
        return 77;
    }
    PrepareWine();
    const int status = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(wineHome, ec);
    return status;
}
