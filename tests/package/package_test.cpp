// The packaged game, extracted as it would be installed, played from a folder
// of its own: pictures from the package, the save in the player's data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/driver.h"

namespace fs = std::filesystem;

namespace {

std::string packageOut;  // what build_and_check.sh left

// Every file under a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        files[e.path().string()] = e.is_regular_file() ? ReadFile(e.path()) : "<folder>";
    }
    return files;
}

// Plays one click and quits; returns what the save holds at savePath.
void PlayOnce(const std::string& binary,
              const std::vector<std::pair<std::string, std::string>>& env,
              const std::string& savePath) {
    Folder here;  // holds a decoy images/ folder the game must not read
    WriteFile(here.dir + "/images/decoy.png", "not a picture");
    Folder logs(false);
    const auto before = Snapshot(here.dir);
    GameProcess g = LaunchGame(here.dir, Launch{.logs = logs.dir, .binary = binary, .env = env});
    ASSERT_TRUE(WaitForWindow(g)) << ReadFile(logs.dir + "/stderr.txt");
    ASSERT_TRUE(WaitForMainScreen(g));
    Click(g, 640, 400);
    GameState s;
    ASSERT_TRUE(QuitAndReadSave(g, s, savePath)) << ReadFile(logs.dir + "/stderr.txt");
    EXPECT_EQ(s.score, 1);
    EXPECT_EQ(Snapshot(here.dir), before) << "the working folder is left as it was";
    EXPECT_EQ(fs::status(fs::path(savePath).parent_path()).permissions() & fs::perms::all,
              fs::perms::owner_all);
}

}  // namespace

TEST(Package, TheInstalledGameSavesInThePlayersDataFolder) {
    const std::string binary = packageOut + "/root/usr/games/tappaloo";
    ASSERT_TRUE(fs::exists(binary));
    Folder home(false);
    PlayOnce(binary, {{"HOME", home.dir}}, home.dir + "/.local/share/tappaloo/save_data.txt");
    Folder data(false);
    PlayOnce(binary, {{"HOME", home.dir}, {"XDG_DATA_HOME", data.dir}},
             data.dir + "/tappaloo/save_data.txt");
}

TEST(Package, ASecondInstalledCopyLeavesThePlayersSaveAlone) {
    const std::string binary = packageOut + "/root/usr/games/tappaloo";
    Folder home(false), here(false), logsOne(false), logsTwo(false);
    const std::vector<std::pair<std::string, std::string>> env = {{"HOME", home.dir}};
    GameProcess first =
        LaunchGame(here.dir, Launch{.logs = logsOne.dir, .binary = binary, .env = env});
    ASSERT_TRUE(WaitUntilPlaying(first));
    Click(first, 640, 400);
    const std::string save = home.dir + "/.local/share/tappaloo/save_data.txt";
    GameState s;
    ASSERT_TRUE(WaitUntil([&] { return ReadSaveAt(save, s) && s.score == 1; }, 10));
    GameProcess second =
        LaunchGame(here.dir, Launch{.logs = logsTwo.dir, .binary = binary, .env = env});
    ASSERT_TRUE(WaitForExit(second, 30));
    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_NE(ReadFile(logsTwo.dir + "/stderr.txt").find("HATA: oyun zaten acik"),
              std::string::npos);
    Click(first, 640, 400);
    PressKey(first, "Escape");
    ASSERT_TRUE(WaitForExit(first));
    ASSERT_TRUE(ReadSaveAt(save, s));
    EXPECT_EQ(s.score, 2);
}

TEST(Package, TheTarballPlaysFromWhereverItIsUnpacked) {
    std::string binary;
    for (const auto& e : fs::directory_iterator(packageOut + "/unpacked")) {
        binary = (e.path() / "games" / "tappaloo").string();
    }
    ASSERT_TRUE(fs::exists(binary));
    Folder home(false);
    PlayOnce(binary, {{"HOME", home.dir}}, home.dir + "/.local/share/tappaloo/save_data.txt");
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: package_tests <folder left by build_and_check.sh>\n");
        return 2;
    }
    packageOut = argv[1];
    return RUN_ALL_TESTS();
}
