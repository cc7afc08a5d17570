// The start-up check of the asset folder, and the corruption screen shown
// when the folder or the save file has been altered.
#pragma once

#include <string>

// Total size in bytes of the regular files under folder (symlinks to files
// count, symlinked folders are not entered), or -1.0 when it cannot be walked.
double GetFolderSizeBytes(const std::string& folder);

// Whether a measured size is close enough to the expected one.
bool FolderSizeAccepted(double measured, double expected, double tolerance);

// Shows the red corruption screen in the open window for five seconds or
// until the window is asked to close.
void ShowCheatingWarning();

enum class AssetCheck { Ok, Missing, Altered };

// Measures the asset folder, prints the lines the player sees, and shows the
// corruption screen when the size is out of tolerance. Closes nothing.
AssetCheck CheckAssetFolder(const std::string& folder);
