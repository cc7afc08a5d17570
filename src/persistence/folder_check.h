// The start-up check of the asset folder.
#pragma once

#include <string>

// Total size in bytes of the regular files under folder (symlinks to files
// count, symlinked folders are not entered), or -1.0 when it cannot be walked.
double GetFolderSizeBytes(const std::string& folder);

// Whether a measured size is close enough to the expected one.
bool FolderSizeAccepted(double measured, double expected, double tolerance);

enum class AssetCheck { Ok, Missing, Altered };

// Measures the asset folder (with the shipped size of each file that comes
// after start-up, where some do) and prints the lines the player sees;
// start-up shows the corruption screen for Altered.
AssetCheck CheckAssetFolder(const std::string& folder);
