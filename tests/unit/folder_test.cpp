/*
 * Checks how a folder's size is measured and when a measured size is close enough to the expected
 * one. The first test works on real files in a temporary folder it enters first; the files it adds
 * under images stay in place, so later expected sizes build on earlier ones. The second runs a
 * table of plain numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "persistence/folder_check.h"
#include "support/saves.h"

namespace fs = std::filesystem;

TEST(FolderSize, WalksRegularFilesAndFileLinks) {
    TempFolder dir("test", TempFolder::Enter);
    EXPECT_EQ(GetFolderSizeBytes("images"), -1.0);  // missing

    WriteFile("images", "12345");  // a file named images
    EXPECT_EQ(GetFolderSizeBytes("images"), -1.0);
    fs::remove("images");

    fs::create_directory("images");
    EXPECT_EQ(GetFolderSizeBytes("images"), 0.0);  // empty

    WriteFile("images/a.png", std::string(100, 'a'));
    WriteFile("images/sub/deeper/b.gif", std::string(250, 'b'));
    EXPECT_EQ(GetFolderSizeBytes("images"), 350.0);

    // A symlink to a file counts as that file; a symlink to a folder is not entered.
    WriteFile("outside/c.mp3", std::string(40, 'c'));
    // Were big-link entered, these 5000 bytes would show: 350 + 40 gives 390, not 5390.
    WriteFile("outside/big/d.mp3", std::string(5000, 'd'));
    fs::create_symlink(fs::absolute("outside/c.mp3"), "images/c-link.mp3");
    fs::create_directory_symlink(fs::absolute("outside/big"), "images/big-link");
    EXPECT_EQ(GetFolderSizeBytes("images"), 390.0);

    // A dangling link adds nothing.
    fs::create_symlink("/nonexistent/file", "images/dangling");
    EXPECT_EQ(GetFolderSizeBytes("images"), 390.0);
}

// A difference equal to the tolerance passes: 1100 against 1000 differs by 100, while 1101 differs
// by 101.
TEST(FolderSize, ToleranceIsInclusive) {
    const struct {
        double measured, expected, tolerance;
        bool accepted;
    } cases[] = {
        {1000, 1000, 0, true},    {1100, 1000, 100, true}, {900, 1000, 100, true},
        {1101, 1000, 100, false}, {899, 1000, 100, false}, {0, 1000, 100, false},
        {0, 50, 100, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderSizeAccepted(c.measured, c.expected, c.tolerance), c.accepted)
            << c.measured << " vs " << c.expected;
    }
}
