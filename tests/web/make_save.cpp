// Writes to standard output a save file of a fresh player with the given
// score, made by the game's own save code (for the web tests).
//   make_save <score>
#include <cstdio>
#include <cstdlib>

#include "persistence/save.h"

int main(int argc, char** argv) {
    GameState s = NewGameState();
    s.score = argc > 1 ? std::strtoll(argv[1], nullptr, 10) : 0;
    const std::string bytes = EncodeSave(s);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return 0;
}
