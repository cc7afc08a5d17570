// Files for the tests: a temporary folder of the test's own, and whole files
// read, written and split into lines.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// A fresh folder /tmp/tappaloo-<name>-XXXXXX.
inline std::string MakeTempFolder(const std::string& name) {
    std::string templ = "/tmp/tappaloo-" + name + "-XXXXXX";
    if (mkdtemp(templ.data()) == nullptr) return "";
    return templ;
}

// A fresh folder that is removed with everything in it when the test is done
// with it; entered (made the working directory) for its lifetime when asked.
struct TempFolder {
    enum Mode { Stay, Enter };
    std::string dir;
    std::filesystem::path previous;
    explicit TempFolder(const std::string& name = "test", Mode mode = Stay)
        : dir(MakeTempFolder(name)) {
        if (mode == Enter) {
            previous = std::filesystem::current_path();
            std::filesystem::current_path(dir);
        }
    }
    ~TempFolder() {
        std::error_code ec;
        if (!previous.empty()) std::filesystem::current_path(previous, ec);
        std::filesystem::remove_all(dir, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The first count lines joined again, each ended by a line feed (the last
// one only when finalFeed is set).
inline std::string Join(const std::vector<std::string>& lines, size_t count,
                        bool finalFeed = true) {
    std::string out;
    for (size_t i = 0; i < count && i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < count || finalFeed) out += '\n';
    }
    return out;
}
