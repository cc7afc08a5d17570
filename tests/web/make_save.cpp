// Writes to standard output a save file of a fresh player with the given
// score, made by the game's own save code (for the web tests); with a miner's
// row, that miner owned and working.
//   make_save <score> [miner]
#include <cstdio>
#include <cstdlib>

#include "persistence/save.h"

int main(int argc, char** argv) {
    GameState s = NewGameState();
    s.score = argc > 1 ? std::strtoll(argv[1], nullptr, 10) : 0;
    if (argc > 2) {
        const long miner = std::strtol(argv[2], nullptr, 10);
        if (miner < 0 || miner >= static_cast<long>(s.miners.size())) return 2;
        s.miners[static_cast<size_t>(miner)].owned = true;
        s.activeMinerIndex = static_cast<int>(miner);
    }
    const std::string bytes = EncodeSave(s);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return 0;
}
