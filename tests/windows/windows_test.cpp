// The Windows build, unzipped into a folder of its own, and installed by its
// installer, played under Wine on the X server: the same driver as the native
// game, the same save file, read with the native loader.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>

#include "build_settings.h"
#include "draw/palette.h"
#include "support/driver.h"
#include "persistence/save.h"

using palette::kGreen;
using palette::kRed;

namespace fs = std::filesystem;

namespace {

std::string zipPath;    // dist/tappaloo-<version>-windows-x64.zip
std::string setupPath;  // dist/tappaloo-<version>-windows-x64-setup.exe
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

// A Wine program run to its end, and every process it left in the prefix
// too (an uninstaller runs on from a copy of itself): its exit status.
int RunUnderWine(const std::string& args) {
    const std::string cmd = "HOME='" + wineHome + "' WINEPREFIX='" + wineHome + "/prefix' XDG_RUNTIME_DIR='" +
                            wineHome + "/run' WINEDEBUG=-all wine " + args + " >/dev/null 2>&1; s=$?; HOME='" +
                            wineHome + "' WINEPREFIX='" + wineHome + "/prefix' wineserver -w; exit $s";
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
}

// The prefix's own user folder, named by Wine for this machine's user.
std::string WineUserFolder() {
    const passwd* pw = getpwuid(getuid());
    return wineHome + "/prefix/drive_c/users/" + (pw != nullptr ? pw->pw_name : "root");
}

// A path of the prefix's drive C: as this machine sees it.
std::string OnDriveC(std::string windowsPath) {
    if (windowsPath.rfind("C:\\", 0) == 0 || windowsPath.rfind("c:\\", 0) == 0) windowsPath.erase(0, 3);
    for (char& c : windowsPath) {
        if (c == '\\') c = '/';
    }
    return wineHome + "/prefix/drive_c/" + windowsPath;
}

// The program a shortcut (.lnk) starts: the local path of its link
// information (the shell link format's LinkInfo, LocalBasePath).
std::string ShortcutTarget(const std::string& lnk) {
    const std::string b = ReadFile(lnk);
    auto u16 = [&b](size_t at) { return at + 2 <= b.size() ? uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 : 0u; };
    auto u32 = [&](size_t at) { return at + 4 <= b.size() ? u16(at) | u16(at + 2) << 16 : 0u; };
    if (b.size() < 0x4c || u32(0) != 0x4c) return "";
    const uint32_t flags = u32(0x14);
    size_t at = 0x4c;
    if (flags & 0x1) at += 2 + u16(at);  // the target's ID list
    if (!(flags & 0x2)) return "";       // no link information
    const size_t path = at + u32(at + 16);
    return path < b.size() ? std::string(b.c_str() + path) : "";
}

// What the prefix's registry holds under a key (reg query's lines).
std::string RegistryKey(const std::string& key) {
    std::string out;
    const std::string cmd = "HOME='" + wineHome + "' WINEPREFIX='" + wineHome +
                            "/prefix' WINEDEBUG=-all wine reg query '" + key + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char line[512];
    while (std::fgets(line, sizeof line, p)) out += line;
    pclose(p);
    return out;
}

// Every file under a folder, with its size.
std::set<std::string> Listing(const std::string& dir) {
    std::set<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
        files.insert(e.path().string() + " " + (e.is_regular_file() ? std::to_string(e.file_size()) : "/"));
    }
    return files;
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

// Installed by its installer, silently, for the player alone: the
// Start-menu entry starts the game from another working folder, which plays
// and keeps its save in the player's own folder, writing nothing into the
// install folder; the Apps entry and the installer's version resource carry
// the game's version; removed silently, the program and its entries go and
// the save stays, and a second install plays on from it.
TEST(Windows, TheInstallerInstallsForThePlayerAndTheSaveOutlivesTheUninstaller) {
    ASSERT_EQ(RunUnderWine("'" + setupPath + "' /S"), 0);
    const std::string menu =
        WineUserFolder() + "/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tappaloo v2.lnk";
    ASSERT_TRUE(fs::exists(menu)) << menu;
    const std::string target = ShortcutTarget(menu);
    ASSERT_NE(target.find("AppData\\Local\\Programs\\Tappaloo\\tappaloo.exe"), std::string::npos) << target;
    const std::string installed = fs::path(OnDriveC(target)).parent_path().string();
    ASSERT_TRUE(fs::exists(installed + "/images/Logo.png")) << installed;
    const std::string key = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tappaloo";
    const std::string entry = RegistryKey(key);
    EXPECT_NE(entry.find(std::string("DisplayVersion    REG_SZ    ") + TAPPALOO_VERSION), std::string::npos) << entry;
    EXPECT_NE(entry.find("DisplayName    REG_SZ    Tappaloo v2"), std::string::npos) << entry;
    // The installer's own version resource (UTF-16): "ProductVersion", then the version.
    std::string version16;
    for (char c : std::string("ProductVersion") + '\0' + TAPPALOO_VERSION) version16 += {c, '\0'};
    EXPECT_NE(ReadFile(setupPath).find(version16), std::string::npos);

    const std::string save =
        WineUserFolder() + "/AppData/Roaming/Tappaloo/save_data.txt";
    const std::set<std::string> before = Listing(installed);
    auto playOnce = [&](int64_t want) {
        Folder elsewhere(false);  // the shortcut started from another folder
        Launch launch = UnderWine();
        launch.command = {"wine", target};
        GameProcess g = LaunchGame(elsewhere.dir, launch);
        ASSERT_TRUE(WaitForWindow(g, 60));
        ASSERT_TRUE(WaitForMainScreen(g, 60));
        Click(g, 640, 400);
        GameState s;
        EXPECT_TRUE(WaitUntil([&] { return ReadSaveAt(save, s) && s.score == want; }, 10))
            << LogTail(elsewhere.dir);
        EXPECT_EQ(Quit(g, 30), 0) << LogTail(elsewhere.dir);
        EXPECT_FALSE(fs::exists(elsewhere.dir + "/data"));
    };
    playOnce(1);
    EXPECT_EQ(Listing(installed), before) << "the installed game wrote into its install folder";
    const std::string read = ToolOutput(std::string("'") + TAPPALOO_SAVE_TOOL + "' '" + save + "'");
    EXPECT_NE(read.find("score: 1\n"), std::string::npos) << read;

    ASSERT_EQ(RunUnderWine("'" + installed + "/uninstall.exe' /S"), 0);
    EXPECT_FALSE(fs::exists(installed)) << "the program stays after its removal";
    EXPECT_FALSE(fs::exists(menu));
    EXPECT_EQ(RegistryKey(key).find("DisplayName"), std::string::npos);
    GameState kept;
    EXPECT_TRUE(ReadSaveAt(save, kept) && kept.score == 1) << "the save went with the program";

    ASSERT_EQ(RunUnderWine("'" + setupPath + "' /S"), 0);
    playOnce(2);  // the second install plays on from the kept save
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: windows_tests <tappaloo-...-windows-x64.zip> <...-setup.exe>\n");
        return 2;
    }
    zipPath = fs::absolute(argv[1]).string();
    setupPath = fs::absolute(argv[2]).string();
    for (const std::string& made : {zipPath, setupPath}) {
        if (fs::exists(made)) continue;
        // Skipped, by name, and not failed: a plain ctest in a build that has
        // not made the zip and the installer (scripts/test makes them first).
        std::printf("windows_tests skipped: %s is missing (scripts/windows makes it)\n", made.c_str());
        return 77;
    }
    PrepareWine();
    const int status = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(wineHome, ec);
    return status;
}
