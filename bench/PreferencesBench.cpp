#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"

using namespace platform;

// One atomic save (serialise, write, fsync, rename) of a store of 1,000 keys of mixed kinds.
static void BM_PreferencesSave1000Keys(benchmark::State& state) {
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
        for (auto _ : state) benchmark::DoNotOptimize(Preferences::save());
        Preferences::setDataDirectory({});
    }
    Log::setFallbackEnabled(true);
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
// Wall time: the fsync waits for the disk, which processor time does not show.
BENCHMARK(BM_PreferencesSave1000Keys)->Unit(benchmark::kMicrosecond)->Iterations(50)->UseRealTime();
