#include <cstdio>
#include <cstdlib>
#include <string>

#include "LevelRegistry.h"

namespace {
void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: demo [level] [options]\n"
                 "Runs a demo level headless and prints its timeline.\n\n"
                 "levels:\n");
    for (auto& l : demoLevels()) {
        std::fprintf(out, "  %-12s %s", l.name.c_str(), l.description.c_str());
        if (!l.variants.empty()) {
            std::fprintf(out, " (variants:");
            for (auto& v : l.variants) std::fprintf(out, " %s", v.c_str());
            std::fprintf(out, ")");
        }
        std::fprintf(out, "%s\n", &l == &demoLevels().front() ? " [default]" : "");
    }
    std::fprintf(out,
                 "\noptions:\n"
                 "  --seconds N      simulated seconds to run (default: the level's own length)\n"
                 "  --dt S           frame length in seconds (default 1/60)\n"
                 "  --variant NAME   an alternative script of the level\n"
                 "  --svg FILE       write a top-down picture of the level\n"
                 "  --side-svg FILE  write a side picture of the level (where the level has one)\n"
                 "  --quiet          print nothing but errors\n"
                 "  --help           this text\n");
}

bool parseFloat(const char* s, float& out) {
    char* end = nullptr;
    out = std::strtof(s, &end);
    return end && *end == '\0' && end != s;
}
}  // namespace

int main(int argc, char** argv) {
    DemoOptions options;
    std::string levelName;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "demo: %s needs a value\n", what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (a == "--seconds") {
            if (!parseFloat(value("--seconds"), options.seconds) || options.seconds < 0) {
                std::fprintf(stderr, "demo: --seconds needs a number of seconds >= 0\n");
                return 2;
            }
        } else if (a == "--dt") {
            if (!parseFloat(value("--dt"), options.dt) || options.dt <= 0 || options.dt > 1) {
                std::fprintf(stderr, "demo: --dt needs a frame length in (0, 1] seconds\n");
                return 2;
            }
        } else if (a == "--variant") {
            options.variant = value("--variant");
        } else if (a == "--svg") {
            options.svgPath = value("--svg");
        } else if (a == "--side-svg") {
            options.sideSvgPath = value("--side-svg");
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "demo: unknown option '%s' (see --help)\n", a.c_str());
            return 2;
        } else if (levelName.empty()) {
            levelName = a;
        } else {
            std::fprintf(stderr, "demo: unexpected argument '%s' (see --help)\n", a.c_str());
            return 2;
        }
    }
    const DemoLevel* level = levelName.empty() ? &demoLevels().front() : findDemoLevel(levelName);
    if (!level) {
        std::fprintf(stderr, "demo: unknown level '%s'; levels:", levelName.c_str());
        for (auto& l : demoLevels()) std::fprintf(stderr, " %s", l.name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    if (!options.variant.empty()) {
        bool known = false;
        for (auto& v : level->variants) known = known || v == options.variant;
        if (!known) {
            std::fprintf(stderr, "demo: level '%s' has no variant '%s'\n", level->name.c_str(), options.variant.c_str());
            return 2;
        }
    }
    if (!options.quiet) std::printf("demo level '%s': %s\n", level->name.c_str(), level->description.c_str());
    DemoRunner runner(options);
    return runDemoLevel(*level, runner);
}
