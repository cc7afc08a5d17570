// What the Linux game and the browser build share: files in a POSIX folder.
#pragma once

#include <string>

namespace platform {

// Replaces the file at path with bytes in the folder itself (see
// ReplaceFile); the browser build then writes it through to its storage.
bool ReplaceLocalFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace platform
