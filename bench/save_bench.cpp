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

#include "persistence/save.h"
#include "state/game_state.h"

namespace {

namespace fs = std::filesystem;

GameState Played() {
    GameState s = NewGameState();
    s.score = 123456;
    s.miners[2].owned = true;
    s.activeMinerIndex = 2;
    s.minerAccumulator = 0.5f;
    return s;
}

void SaveGameBench(benchmark::State& state) {
    GameState s = Played();
    for (auto _ : state) {
        s.score += 1;
        benchmark::DoNotOptimize(SaveGame(SavePlace{}, s));
    }
}
BENCHMARK(SaveGameBench)->Name("SaveGame");

// The floor: the same bytes through write, fdatasync and rename alone.
void FloorBench(benchmark::State& state) {
    const std::string bytes = EncodeSave(Played());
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
    char templ[] = "/tmp/tappaloo-save-bench-XXXXXX";
    const fs::path dir = mkdtemp(templ);
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=9",
                aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {reps.data(), aggregates.data()});  // defaults; later flags win
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::current_path(previous);
    fs::remove_all(dir);
    return 0;
}
