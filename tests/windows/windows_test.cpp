// The Windows build, unzipped into a folder of its own, and installed by its
// installer, played under Wine on the X server: the same driver as the native
// game, the same save file, read with the native loader.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
std::string prefixDir;  // the Wine prefix in use: the run's own, or a test's fresh copy

// The shell's words that run a Wine program in the prefix in use.
std::string WineEnv() {
    return "HOME='" + wineHome + "' WINEPREFIX='" + prefixDir + "' XDG_RUNTIME_DIR='" + wineHome +
           "/run' WINEDEBUG=-all ";
}

// A quiet, private Wine with a null sound output, made once for the run; a
// copy of the prefix as wineboot left it is kept for the tests that want a
// machine nothing was installed on (FreshPrefix).
void PrepareWine() {
    wineHome = MakeTempFolder("wine");
    WriteFile(wineHome + "/.asoundrc",
              "pcm.!default { type null }\nctl.!default { type hw card 0 }\n");
    fs::create_directories(wineHome + "/run");
    fs::permissions(wineHome + "/run", fs::perms::owner_all);
    // What wineboot says is kept, and shown when it fails.
    const std::string log = wineHome + "/wineboot.log";
    prefixDir = wineHome + "/prefix";
    const std::string boot = WineEnv() + "wineboot -i >'" + log + "' 2>&1";
    ASSERT_EQ(std::system(boot.c_str()), 0) << ReadFile(log);
    const std::string keep = WineEnv() + "wineserver -w && cp -a '" + prefixDir + "' '" + wineHome + "/booted'";
    ASSERT_EQ(std::system(keep.c_str()), 0);
}

// A Wine machine of the test's own, as wineboot left it, for its lifetime.
struct FreshPrefix {
    std::string previous = prefixDir;
    FreshPrefix() {
        static int made = 0;
        prefixDir = wineHome + "/prefix-" + std::to_string(++made);
        const std::string copy = "cp -a '" + wineHome + "/booted' '" + prefixDir + "'";
        EXPECT_EQ(std::system(copy.c_str()), 0);
    }
    ~FreshPrefix() {
        const std::string end = WineEnv() + "wineserver -k 2>/dev/null";
        if (std::system(end.c_str()) != 0) {}  // no server left running is fine
        std::error_code ec;
        fs::remove_all(prefixDir, ec);
        prefixDir = previous;
    }
};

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
             {"WINEPREFIX", prefixDir},
             {"WINEDEBUG", "-all"},
             {"XDG_RUNTIME_DIR", wineHome + "/run"},
             {"LP_NUM_THREADS", "0"},
             {"WINEDLLOVERRIDES", "xinput1_4,xinput1_3,xinput9_1_0,xinput1_2,xinput1_1=d"}};
    l.command = {"wine", "tappaloo.exe"};
    return l;
}

// A Wine program run to its end, and every process it left in the prefix
// too (an uninstaller runs on from a copy of itself), unless a game still
// runs there (alongsideAGame): its exit status.
int RunUnderWine(const std::string& args, bool alongsideAGame = false) {
    const std::string cmd = WineEnv() + "wine " + args + " >/dev/null 2>&1; s=$?; " +
                            (alongsideAGame ? "" : WineEnv() + "wineserver -w; ") + "exit $s";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

// The prefix's own user folder, named by Wine for this machine's user.
std::string WineUserFolder() {
    const passwd* pw = getpwuid(getuid());
    return prefixDir + "/drive_c/users/" + (pw != nullptr ? pw->pw_name : "root");
}

// A path of the prefix's drive C: as this machine sees it.
std::string OnDriveC(std::string windowsPath) {
    if (windowsPath.rfind("C:\\", 0) == 0 || windowsPath.rfind("c:\\", 0) == 0) windowsPath.erase(0, 3);
    for (char& c : windowsPath) {
        if (c == '\\') c = '/';
    }
    return prefixDir + "/drive_c/" + windowsPath;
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
    const std::string cmd = WineEnv() + "wine reg query '" + key + "' 2>/dev/null";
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

// The installed game's save: the player's own %APPDATA%\Tappaloo.
std::string InstalledSave() { return WineUserFolder() + "/AppData/Roaming/Tappaloo/save_data.txt"; }

// The installed game started as its shortcut does (from another working
// folder) and clicked once: the save then holds want, and the working
// folder nothing.
void PlayInstalledOnce(const std::string& program, int64_t want) {
    Folder elsewhere(false);
    Launch launch = UnderWine();
    launch.command = {"wine", program};
    GameProcess g = LaunchGame(elsewhere.dir, launch);
    ASSERT_TRUE(WaitForWindow(g, 60));
    ASSERT_TRUE(WaitForMainScreen(g, 60)) << LogTail(elsewhere.dir);
    Click(g, 640, 400);
    GameState s;
    EXPECT_TRUE(WaitUntil([&] { return ReadSaveAt(InstalledSave(), s) && s.score == want; }, 10))
        << LogTail(elsewhere.dir);
    EXPECT_EQ(Quit(g, 30), 0) << LogTail(elsewhere.dir);
    EXPECT_FALSE(fs::exists(elsewhere.dir + "/data"));
}

const std::string kMineKey = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tappaloo";
const std::string kAllKey = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tappaloo";

// One value of an Apps entry ("" when the entry or the value is missing).
std::string EntryValue(const std::string& key, const std::string& name) {
    const std::string text = RegistryKey(key);
    const std::string mark = "    " + name + "    REG_";
    const size_t at = text.find(mark);
    if (at == std::string::npos) return "";
    const size_t value = text.find("    ", at + mark.size());
    const size_t end = text.find_first_of("\r\n", value);
    return value == std::string::npos ? "" : text.substr(value + 4, end - value - 4);
}

// The Start-menu entries: the player's own install's, and the one for
// every user (named apart).
std::string MineShortcut() {
    return WineUserFolder() + "/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tappaloo v2.lnk";
}
std::string AllShortcut() {
    return prefixDir + "/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/"
                       "Tappaloo v2 (t\xc3\xbc" "m kullan\xc4\xb1" "c\xc4\xb1" "lar).lnk";  // tüm kullanıcılar
}

// The player's own default install folder, as Windows names it.
std::string MineDefaultFolder() {
    const passwd* pw = getpwuid(getuid());
    return std::string("C:\\users\\") + (pw != nullptr ? pw->pw_name : "root") + "\\AppData\\Local\\Programs\\Tappaloo";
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
    const std::string wine = "cd '" + dir + "' && " + WineEnv() + "wine tappaloo-save.exe data/save_data.txt";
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
    FreshPrefix machine;
    ASSERT_EQ(RunUnderWine("'" + setupPath + "' /S"), 0);
    const std::string menu = MineShortcut();
    ASSERT_TRUE(fs::exists(menu)) << menu;
    const std::string target = ShortcutTarget(menu);
    ASSERT_NE(target.find("AppData\\Local\\Programs\\Tappaloo\\tappaloo.exe"), std::string::npos) << target;
    const std::string installed = fs::path(OnDriveC(target)).parent_path().string();
    ASSERT_TRUE(fs::exists(installed + "/images/Logo.png")) << installed;
    const std::string entry = RegistryKey(kMineKey);
    EXPECT_NE(entry.find(std::string("DisplayVersion    REG_SZ    ") + TAPPALOO_VERSION), std::string::npos) << entry;
    EXPECT_NE(entry.find("DisplayName    REG_SZ    Tappaloo v2"), std::string::npos) << entry;
    // The installer's own version resource (UTF-16): "ProductVersion", then the version.
    std::string version16;
    for (char c : std::string("ProductVersion") + '\0' + TAPPALOO_VERSION) version16 += {c, '\0'};
    EXPECT_NE(ReadFile(setupPath).find(version16), std::string::npos);

    const std::string save = InstalledSave();
    const std::set<std::string> before = Listing(installed);
    PlayInstalledOnce(target, 1);
    EXPECT_EQ(Listing(installed), before) << "the installed game wrote into its install folder";
    const std::string read = ToolOutput(std::string("'") + TAPPALOO_SAVE_TOOL + "' '" + save + "'");
    EXPECT_NE(read.find("score: 1\n"), std::string::npos) << read;

    ASSERT_EQ(RunUnderWine("'" + installed + "/uninstall.exe' /S"), 0);
    EXPECT_FALSE(fs::exists(installed)) << "the program stays after its removal";
    EXPECT_FALSE(fs::exists(menu));
    EXPECT_EQ(RegistryKey(kMineKey).find("DisplayName"), std::string::npos);
    GameState kept;
    EXPECT_TRUE(ReadSaveAt(save, kept) && kept.score == 1) << "the save went with the program";

    ASSERT_EQ(RunUnderWine("'" + setupPath + "' /S"), 0);
    PlayInstalledOnce(target, 2);  // the second install plays on from the kept save
}

// An install over an earlier version's, which left a picture this version
// no longer ships and a marker of its own: the folder becomes exactly this
// version's, the second run needs no folder named (it is offered the one
// installed to), the save is left as it was, and the game plays (it refuses
// a picture folder of another size).
TEST(Windows, AnInstallOverAnEarlierOneIsExactlyThisVersionInTheSameFolder) {
    FreshPrefix machine;
    ASSERT_EQ(RunUnderWine("'" + setupPath + "' /S '/D=C:\\Oyunlar\\Tappaloo'"), 0);
    const std::string installed = OnDriveC("C:\\Oyunlar\\Tappaloo");
    ASSERT_TRUE(fs::exists(installed + "/tappaloo.exe")) << installed;
    const std::set<std::string> shipped = Listing(installed);
    WriteFile(installed + "/images/Eski Arka Plan.png", std::string(16461, 'x'));
    WriteFile(installed + "/tappaloo.installed", "Tappaloo v2 2.2\r\n");
    GameState s = NewGameState();
    s.score = 7;
    fs::create_directories(fs::path(InstalledSave()).parent_path());
    WriteFile(InstalledSave(), EncodeSave(s));
    const std::string saveBytes = ReadFile(InstalledSave());

    ASSERT_EQ(RunUnderWine("'" + setupPath + "' /S"), 0);
    EXPECT_EQ(Listing(installed), shipped) << "what the earlier version left is still there";
    EXPECT_FALSE(fs::exists(OnDriveC(MineDefaultFolder()))) << "the second run went to another folder";
    EXPECT_EQ(EntryValue(kMineKey, "InstallLocation"), "C:\\Oyunlar\\Tappaloo");
    EXPECT_EQ(ReadFile(InstalledSave()), saveBytes);
    PlayInstalledOnce("C:\\Oyunlar\\Tappaloo\\tappaloo.exe", 8);
}

// Installed for everyone in a folder of the administrator's choosing, then
// for the player in a folder of their own, then again in the usual one
// (the player's Apps entry and shortcut now name the second copy): the first
// copy's uninstaller removes only that copy. The install for everyone is
// named apart, and its own uninstaller leaves the player's install.
TEST(Windows, EachUninstallerRemovesOnlyWhatItsOwnInstallWrote) {
    FreshPrefix machine;
    ASSERT_EQ(RunUnderWine("'" + setupPath + "' /S /AllUsers '/D=C:\\Herkes\\Tappaloo'"), 0);
    ASSERT_EQ(RunUnderWine("'" + setupPath + "' /S '/D=C:\\Kendim\\Tappaloo'"), 0);
    ASSERT_EQ(RunUnderWine("'" + setupPath + "' /S '/D=" + MineDefaultFolder() + "'"), 0);
    ASSERT_EQ(EntryValue(kAllKey, "InstallLocation"), "C:\\Herkes\\Tappaloo");
    ASSERT_EQ(EntryValue(kMineKey, "InstallLocation"), MineDefaultFolder());
    EXPECT_EQ(EntryValue(kMineKey, "DisplayName"), "Tappaloo v2");
    EXPECT_EQ(EntryValue(kAllKey, "DisplayName").rfind("Tappaloo v2 (t", 0), 0u) << EntryValue(kAllKey, "DisplayName");
    const std::string everyone = RegistryKey(kAllKey), mine = RegistryKey(kMineKey);

    ASSERT_EQ(RunUnderWine("'" + OnDriveC("C:\\Kendim\\Tappaloo") + "/uninstall.exe' /S"), 0);
    EXPECT_FALSE(fs::exists(OnDriveC("C:\\Kendim\\Tappaloo")));
    EXPECT_EQ(RegistryKey(kAllKey), everyone);
    EXPECT_EQ(RegistryKey(kMineKey), mine);
    EXPECT_TRUE(fs::exists(AllShortcut()));
    EXPECT_TRUE(fs::exists(MineShortcut()));
    EXPECT_TRUE(fs::exists(OnDriveC("C:\\Herkes\\Tappaloo") + "/tappaloo.exe"));
    EXPECT_TRUE(fs::exists(OnDriveC(MineDefaultFolder()) + "/tappaloo.exe"));

    ASSERT_EQ(RunUnderWine("'" + OnDriveC("C:\\Herkes\\Tappaloo") + "/uninstall.exe' /S"), 0);
    EXPECT_FALSE(fs::exists(OnDriveC("C:\\Herkes\\Tappaloo")));
    EXPECT_FALSE(fs::exists(AllShortcut()));
    EXPECT_EQ(RegistryKey(kAllKey).find("DisplayName"), std::string::npos);
    EXPECT_EQ(RegistryKey(kMineKey), mine);
    EXPECT_TRUE(fs::exists(MineShortcut()));
}

// With the installed game open, neither a silent install nor a silent
// removal changes anything, and both say so by their exit status; once the
// game is closed, the removal goes ahead.
TEST(Windows, ARunningGameIsClosedBeforeAnInstallOrARemovalChangesAnything) {
    FreshPrefix machine;
    ASSERT_EQ(RunUnderWine("'" + setupPath + "' /S"), 0);
    const std::string installed = OnDriveC(MineDefaultFolder());
    Folder elsewhere(false);
    Launch launch = UnderWine();
    launch.command = {"wine", MineDefaultFolder() + "\\tappaloo.exe"};
    GameProcess g = LaunchGame(elsewhere.dir, launch);
    ASSERT_TRUE(WaitForWindow(g, 60));
    ASSERT_TRUE(WaitForMainScreen(g, 60)) << LogTail(elsewhere.dir);
    const std::set<std::string> before = Listing(installed);
    const std::string entry = RegistryKey(kMineKey);

    EXPECT_NE(RunUnderWine("'" + setupPath + "' /S", true), 0);
    EXPECT_EQ(Listing(installed), before);
    // In place (_?=), so that its own exit status is the one seen.
    EXPECT_NE(RunUnderWine("'" + installed + "/uninstall.exe' /S '_?=" + MineDefaultFolder() + "'", true), 0);
    EXPECT_EQ(Listing(installed), before);
    EXPECT_EQ(RegistryKey(kMineKey), entry);
    EXPECT_TRUE(fs::exists(MineShortcut()));

    EXPECT_EQ(Quit(g, 30), 0) << LogTail(elsewhere.dir);
    ASSERT_EQ(RunUnderWine("'" + installed + "/uninstall.exe' /S"), 0);
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_FALSE(fs::exists(MineShortcut()));
}

// A silent install, as a player without the rights, into a folder they
// cannot write: a non-zero exit, and no Apps entry, shortcut or file.
TEST(Windows, ASilentInstallThatCannotWriteFailsAndLeavesNoEntry) {
    uid_t uid = 0;
    gid_t gid = 0;
    if (geteuid() != 0 || !UnprivilegedUser(uid, gid)) GTEST_SKIP() << "runs the installer as another user: needs root";
    const passwd* pw = getpwuid(uid);
    ASSERT_NE(pw, nullptr);
    const std::string user = pw->pw_name;
    TempFolder home("wine-player");
    TempFolder locked("locked");  // the tests' own, which the player can read and not write
    ASSERT_EQ(chown(home.dir.c_str(), uid, gid), 0);
    ASSERT_EQ(chmod(locked.dir.c_str(), 0755), 0);
    fs::copy_file(setupPath, home.dir + "/setup.exe");
    ASSERT_EQ(chmod((home.dir + "/setup.exe").c_str(), 0644), 0);
    std::string target = "Z:" + locked.dir + "/Tappaloo";
    for (char& c : target) {
        if (c == '/') c = '\\';
    }
    // A Wine of the player's own (its prefix must be theirs), without a display.
    auto asPlayer = [&](const std::string& script) {
        const std::string cmd = "runuser -u '" + user + "' -- env -i PATH=/usr/bin:/bin HOME='" + home.dir +
                                "' WINEPREFIX='" + home.dir + "/prefix' WINEDEBUG=-all sh -c '" + script + "'";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    };
    ASSERT_EQ(asPlayer("wineboot -i >/dev/null 2>&1"), 0);
    const int status = asPlayer("wine \"$HOME/setup.exe\" /S \"/D=" + target + "\" >/dev/null 2>&1; s=$?; wineserver -w; exit $s");
    EXPECT_NE(status, 0);
    EXPECT_NE(asPlayer("wine reg query \"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tappaloo\" "
                       ">/dev/null 2>&1; s=$?; wineserver -w; exit $s"),
              0)
        << "an Apps entry for an install that did not happen";
    const std::string menu = home.dir + "/prefix/drive_c/users/" + user +
                             "/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tappaloo v2.lnk";
    EXPECT_FALSE(fs::exists(menu));
    EXPECT_TRUE(fs::is_empty(locked.dir));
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
