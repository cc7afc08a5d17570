// The corruption screen: red, with what went wrong and how to mend it, shown
// when the asset folder or the save file has been altered.
#pragma once

// Shows it in the open window for five seconds or until the window is asked
// to close.
void ShowCorruptionScreen();
