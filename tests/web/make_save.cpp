// The game's own code for the web tests.
//   make_save <score> [miner] [owns=<song>] [plays=<song>]
//                                writes to standard output a save file of a
//                                fresh player with that score, made by the
//                                game's own save code; with a miner's row,
//                                that miner owned and working; with a song's
//                                file, that song owned (plays: and equipped)
//   make_save buttons <w> <h>    prints, as JSON, where the game's layout puts
//                                its buttons in a window of that size (CSS
//                                pixels in the browser)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "persistence/save.h"
#include "support/buttons.h"

namespace {

std::string Json(Vector2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "[%.1f, %.1f]", p.x, p.y);
    return text;
}

template <typename Points>
std::string JsonList(int count, Points points) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) out += (i ? ", " : "") + Json(points(i));
    return out + "]";
}

int PrintButtons(float width, float height) {
    if (width < 1 || height < 1) return 2;
    const Buttons at(width, height);
    const std::string json =
        "{\"market\": " + Json(at.Market()) + ", \"inventory\": " + Json(at.Inventory()) +
        ", \"sound\": " + Json(at.Sound()) + ", \"close\": " + Json(at.Close()) +
        ", \"yes\": " + Json(at.Yes()) + ", \"no\": " + Json(at.No()) +
        ", \"play\": " + Json(at.Play()) +
        ", \"tabs\": " + JsonList(kTabCount, [&](int k) { return at.Tab(k); }) +
        ", \"buy\": " + JsonList(6, [&](int r) { return at.Buy(r); }) +
        ", \"use\": " + JsonList(6, [&](int r) { return at.Use(r); }) +
        ", \"rows\": " + JsonList(6, [&](int r) { return at.Row(r); }) + "}\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "buttons") == 0) {
        if (argc != 4) return 2;
        return PrintButtons(std::strtof(argv[2], nullptr), std::strtof(argv[3], nullptr));
    }
    GameState s = NewGameState();
    s.score = argc > 1 ? std::strtoll(argv[1], nullptr, 10) : 0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool plays = arg.rfind("plays=", 0) == 0;
        if (plays || arg.rfind("owns=", 0) == 0) {
            const std::string song = arg.substr(arg.find('=') + 1);
            if (!IsCatalogueSong(s.shopItems, song)) return 2;
            s.shopItems[static_cast<size_t>(FindShopItem(s.shopItems, song))].owned = true;
            if (plays) s.currentMusic = song;
            continue;
        }
        const long miner = std::strtol(argv[i], nullptr, 10);
        if (miner < 0 || miner >= static_cast<long>(s.miners.size())) return 2;
        s.miners[static_cast<size_t>(miner)].owned = true;
        s.activeMinerIndex = static_cast<int>(miner);
    }
    const std::string bytes = EncodeSave(s);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return 0;
}
