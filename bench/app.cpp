// Whole runs of the program as a process: from its start to its first frame drawn on a 540 x 960 screen, and
// sixty seconds of game time on the play screen of level 600, headless. Both count loading the program,
// start-up and the way out.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct DataDir {
    fs::path path = fs::temp_directory_path() / ("larkspire-bench-" + std::to_string(::getpid()));
    DataDir() { fs::create_directories(path); }
    ~DataDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The game program of the same build (build/<preset>/larkspire, beside the bench folder).
fs::path program() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "larkspire";
}

// Runs the program on a script, headless, on a fresh data folder; false when it did not end well.
bool runProgram(const DataDir& dir, const std::string& script, const std::vector<std::string>& extra) {
    const fs::path scriptFile = dir.path / "run.script";
    std::ofstream(scriptFile) << script;
    fs::remove_all(dir.path / "data");
    std::vector<std::string> args = {program().string(), "--headless",
                                     "--script",         scriptFile.string(),
                                     "--data-dir",       (dir.path / "data").string(),
                                     "--seed",           "1",
                                     "--clock",          "2024-01-01T09:00:00",
                                     "--size",           "540x960"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void runEach(benchmark::State& state, const std::string& script, const std::vector<std::string>& extra) {
    DataDir dir;
    for (auto _ : state)
        if (!runProgram(dir, script, extra)) {
            state.SkipWithError(("the program did not run: " + program().string()).c_str());
            break;
        }
}

// The first frame is the one a screenshot draws at once: start-up, the loading page, drawn and encoded.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    const DataDir shots;
    runEach(state, "screenshot " + (shots.path / "first.png").string() + "\nkill\n", {});
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SixtySecondsOfGameTime(benchmark::State& state) {
    runEach(state, "wait 60\nkill\n", {"--level", "600"});
    state.counters["frames"] = 3600;
}
BENCHMARK(BM_SixtySecondsOfGameTime)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
