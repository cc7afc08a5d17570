// SaveGame against its floor, in the same run: writing the same bytes to a
// temporary file, fdatasync and rename, with nothing else. Google Benchmark,
// with repetitions and their median:
//   save_bench [--benchmark_repetitions=N ...]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchmark_main.h"
#include "persistence/save.h"
#include "state/game_state.h"
#include "support/files.h"
#include "support/saves.h"

namespace {

namespace fs = std::filesystem;

void SaveGameBench(benchmark::State& state) {
    GameState s = PlayedState();
    for (auto _ : state) {
        s.score += 1;
        benchmark::DoNotOptimize(SaveGame(SavePlace{}, s));
    }
}
BENCHMARK(SaveGameBench)->Name("SaveGame");

// The floor: the same bytes through write, fdatasync and rename alone.
void FloorBench(benchmark::State& state) {
    const std::string bytes = EncodeSave(PlayedState());
    fs::create_directories("floor");
    for (auto _ : state) {
        const int fd = ::open("floor/f.tmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) < 0 || ::fdatasync(fd) != 0) {
            state.SkipWithError("cannot write the floor's file");
            break;
        }
        ::close(fd);
        std::rename("floor/f.tmp", "floor/f.txt");
    }
}
BENCHMARK(FloorBench)->Name("floor (write + fdatasync + rename)");

}  // namespace

int main(int argc, char** argv) {
    // Both in a temporary folder of their own, on the same disk.
    const TempFolder dir("save-bench", TempFolder::Enter);
    return RunBenchmarks(argc, argv);
}
