// tappaloo-save: decodes a save file with this build's key, prints every
// value by name and says which of the three hashes hold.
//
//   tappaloo-save [path]     (default: the game's own save: data/save_data.txt,
//                             or the player's data folder for an installed game)
//   tappaloo-save --version
//
// Exit status: 0 when the game would accept the file, 1 when it would refuse
// it, 2 when the file cannot be read.
#include <cstdio>
#include <string>

#include "build_settings.h"
#include "persistence/save.h"
#include "platform/platform.h"
#include "state/game_state.h"

namespace {

const char* Verdict(bool present, bool ok) {
    if (!present) return "absent (earlier layout)";
    return ok ? "holds" : "DOES NOT HOLD";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::printf("tappaloo-save %s\n", TAPPALOO_VERSION);
        return 0;
    }
    if (argc > 2 || (argc == 2 && std::string(argv[1]) == "--help")) {
        std::fprintf(stderr, "usage: tappaloo-save [save file]\n       tappaloo-save --version\n");
        return 2;
    }
    const std::string path =
        argc == 2 ? argv[1] : platform::FindLocations().saves + "/save_data.txt";
    // Read as the game reads it: never blocking, never more than a save can be.
    std::string bytes, error;
    switch (platform::ReadWholeFile(path, bytes, error, kMaxSaveBytes)) {
        case platform::ReadResult::Ok: break;
        case platform::ReadResult::Missing:
            std::fprintf(stderr, "tappaloo-save: cannot open %s: no such file\n", path.c_str());
            return 2;
        case platform::ReadResult::Failed:
            std::fprintf(stderr, "tappaloo-save: cannot read %s: %s\n", path.c_str(),
                         error.c_str());
            return 2;
    }
    GameState s = NewGameState();
    LoadReport report;
    const bool accepted = DecodeSave(bytes, s, &report);

    std::printf("file: %s (%zu bytes)\n", path.c_str(), bytes.size());
    ListSavedValues(s, [](const std::string& name, std::string_view value) {
        std::printf("%s: %.*s\n", name.c_str(), static_cast<int>(value.size()), value.data());
    });
    for (const LoadReport::Section& section : report.sections) {
        std::printf("%s hash: %s\n", section.name.c_str(),
                    Verdict(section.read, section.hashHolds));
    }
    if (accepted) {
        std::printf("verdict: accepted\n");
    } else {
        std::printf("verdict: refused (%s)\n", report.failure.c_str());
    }
    return accepted ? 0 : 1;
}
