// SaveGame against its floor in the same run: writing the same bytes to a
// temporary file, fdatasync and rename, with nothing else.
//   save_bench [rounds]    (default 400 of each, interleaved)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "persistence/save.h"
#include "state/game_state.h"
#include "timing.h"

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;
    namespace fs = std::filesystem;
    char templ[] = "/tmp/tappaloo-save-bench-XXXXXX";
    const fs::path dir = mkdtemp(templ);
    const fs::path previous = fs::current_path();
    fs::current_path(dir);

    GameState s = NewGameState();
    s.score = 123456;
    s.miners[2].owned = true;
    s.activeMinerIndex = 2;
    s.minerAccumulator = 0.5f;
    const std::string bytes = EncryptDecrypt(BuildSavePlaintext(s), SaveFileKey());
    fs::create_directories("floor");

    std::vector<double> save, floor;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = timing::Clock::now();
        s.score += 1;
        SaveGame(s);
        save.push_back(timing::Seconds(t0, timing::Clock::now()));

        t0 = timing::Clock::now();
        const int fd = ::open("floor/f.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) < 0 || ::fdatasync(fd) != 0) return 1;
        ::close(fd);
        std::rename("floor/f.tmp", "floor/f.txt");
        floor.push_back(timing::Seconds(t0, timing::Clock::now()));
    }
    const double ms = timing::Median(save), mf = timing::Median(floor);
    std::printf(
        "SaveGame median %.1f us, floor (write + fdatasync + rename) median %.1f us, "
        "ratio %.2f (%d rounds, %s)\n",
        ms * 1e6, mf * 1e6, ms / mf, rounds, dir.c_str());
    fs::current_path(previous);
    fs::remove_all(dir);
    return 0;
}
