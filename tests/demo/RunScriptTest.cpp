#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/TempDataDirectory.h"
#include "support/FileText.h"

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char ch : s) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return out + "'";
}

// Every entry under `dir`, relative to it.
std::vector<std::string> tree(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::recursive_directory_iterator(dir)) names.push_back(e.path().lexically_relative(dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The entry script run from another folder: the program's relative paths are the caller's, the build folder is
// found from the script's place. The script runs from a copy of the checkout with a build folder that holds the
// built demo, and cmake and ctest stand-ins that only record how they were called: the test builds nothing, so it
// never races the build folder the tests themselves run from.
TEST(RunScript, RunsTheProgramInTheCallersFolderAndFindsTheBuildFromItsOwnPlace) {
#ifndef MELEE_DEMO_BINARY
    GTEST_SKIP() << "the demo program is not built";
#else
    const fs::path script = fs::path(__FILE__).parent_path().parent_path().parent_path() / "run";
    if (!fs::path(__FILE__).is_absolute() || !fs::exists(script)) GTEST_SKIP() << "the run script is not at " << script;
    platform::TempDataDirectory temp;
    const fs::path root = temp.path(), checkout = root / "checkout", bin = root / "bin", caller = root / "caller";
    for (const fs::path& d : {checkout / "build", checkout / "out", bin, caller}) fs::create_directories(d);
    fs::copy_file(script, checkout / "run");
    for (const char* buildDir : {"build", "out"}) {
        writeFile(checkout / buildDir / "build.ninja", "");
        writeFile(checkout / buildDir / "CMakeCache.txt", "");
        fs::create_symlink(MELEE_DEMO_BINARY, checkout / buildDir / "demo");
    }
    writeFile(bin / "cmake", "#!/bin/sh\necho \"cmake $*\" >> \"$RUN_LOG\"\n");
    writeFile(bin / "ctest", "#!/bin/sh\necho \"ctest $* MELEE_DATA_DIR=$MELEE_DATA_DIR\" >> \"$RUN_LOG\"\n");
    writeFile(bin / "dpkg-query", "#!/bin/sh\nprintf 'install ok installed'\n");
    for (const fs::path& f : {checkout / "run", bin / "cmake", bin / "ctest", bin / "dpkg-query"})
        fs::permissions(f, fs::perms::owner_all);
    const std::vector<std::string> checkoutBefore = tree(checkout);

    const std::string c = checkout.string(), at = caller.string(), data = "MELEE_DATA_DIR=" + (root / "data").string();
    struct Case {
        std::string env;   // variables for the script
        std::string args;  // after the script's path, as called from the caller's folder
        int status;
        std::vector<std::string> log;    // how cmake and ctest were called
        std::vector<std::string> files;  // what the caller's folder holds after
        std::string err;                 // the start of standard error
    };
    const std::vector<Case> cases{
        {"JOBS=3 " + data, "../checkout/run demo ropes --svg pic.svg --quiet", 0,
         {"cmake --build " + c + "/build --target demo -- -j3"}, {"pic.svg"}, ""},
        {"JOBS=1 MELEE_DATA_DIR=data", c + "/run demo minigames --quiet", 0,
         {"cmake --build " + c + "/build --target demo -- -j1"}, {"data", "data/preferences.json"}, ""},
        {"JOBS=2 BUILD_DIR=out " + data, "../checkout/run demo ropes --svg=top.svg --quiet", 0,
         {"cmake --build " + c + "/out --target demo -- -j2"}, {"top.svg"}, ""},
        {"JOBS=2 MELEE_DATA_DIR=d", "../checkout/run test -R Name", 0,
         {"cmake --build " + c + "/build --target unit_tests -- -j2",
          "ctest --test-dir " + c + "/build --output-on-failure -j2 -R Name MELEE_DATA_DIR=" + at + "/d"},
         {}, ""},
        {"JOBS=4 BUILD_DIR=out", "../checkout/run test", 0,
         {"cmake --build " + c + "/out --target unit_tests -- -j4",
          "ctest --test-dir " + c + "/out --output-on-failure -j4 MELEE_DATA_DIR=" + c + "/out/test-data"},
         {}, ""},
        {"JOBS=0", "../checkout/run build", 2, {}, {}, "run: JOBS must be a positive whole number, not '0'"},
        {"JOBS=two", "../checkout/run build", 2, {}, {}, "run: JOBS must be a positive whole number, not 'two'"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.env + " " + k.args);
        fs::remove_all(caller);
        fs::create_directory(caller);
        fs::remove(root / "log");
        const std::string command = "cd " + quoted(at) +
                                    " && env -u MELEE_DATA_DIR -u BUILD_DIR -u BUILD_TYPE -u CMAKE_EXTRA -u JOBS PATH=" +
                                    quoted(bin.string()) + ":\"$PATH\" RUN_LOG=" + quoted((root / "log").string()) +
                                    " " + k.env + " " + k.args + " >" + quoted((root / "out.txt").string()) + " 2>" +
                                    quoted((root / "err.txt").string());
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), k.status) << readFile(root / "err.txt");
        std::vector<std::string> log;
        std::string line;
        for (std::istringstream in(readFile(root / "log")); std::getline(in, line);) log.push_back(line);
        EXPECT_EQ(log, k.log);
        EXPECT_EQ(tree(caller), k.files);
        EXPECT_EQ(readFile(root / "err.txt").substr(0, k.err.size()), k.err);
        EXPECT_EQ(tree(checkout), checkoutBefore);
    }
#endif
}
