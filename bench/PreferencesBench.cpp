#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"

using namespace platform;

// One atomic save (read the file again, serialise, write, fsync, rename) of a store of 1,000 keys of mixed kinds.
// With `otherWriter`, another writer has changed one key of the file before each save, so the save parses it.
static void saveThousandKeys(benchmark::State& state, bool otherWriter) {
    std::string pattern = (std::filesystem::temp_directory_path() / "melee-prefs-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    Log::setFallbackEnabled(false);
    {
        Engine engine;
        Preferences::setDataDirectory(pattern);
        for (int i = 0; i < 1000; ++i) {
            std::string key = "key" + std::to_string(i);
            if (i % 3 == 0) Preferences::setInt(key, i);
            else if (i % 3 == 1) Preferences::setFloat(key, static_cast<float>(i) * 0.25f);
            else Preferences::setString(key, "value \"" + std::to_string(i) + "\"\n");
        }
        Preferences::save();
        const std::filesystem::path file = Preferences::filePath();
        std::string text;
        if (otherWriter) {
            std::ifstream in(file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        int round = 0;
        for (auto _ : state) {
            if (otherWriter) {
                state.PauseTiming();
                text[text.find("\"key0\": ") + 8] = static_cast<char>('0' + ++round % 10);
                std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
                state.ResumeTiming();
            }
            benchmark::DoNotOptimize(Preferences::save());
        }
        Preferences::setDataDirectory({});
    }
    Log::setFallbackEnabled(true);
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}

static void BM_PreferencesSave1000Keys(benchmark::State& state) { saveThousandKeys(state, false); }
static void BM_PreferencesSave1000KeysChangedByAnotherWriter(benchmark::State& state) { saveThousandKeys(state, true); }
// Wall time: the fsync waits for the disk, which processor time does not show.
BENCHMARK(BM_PreferencesSave1000Keys)->Unit(benchmark::kMicrosecond)->Iterations(50)->UseRealTime();
BENCHMARK(BM_PreferencesSave1000KeysChangedByAnotherWriter)->Unit(benchmark::kMicrosecond)->Iterations(50)->UseRealTime();
