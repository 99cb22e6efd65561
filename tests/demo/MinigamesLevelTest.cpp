/*
 * Plays the minigames level to its end, once or twice over the same temporary data directory, and
 * checks the timeline text. The first run starts with both skill flags false and stores the
 * skills; the second finds them there and starts with both flags true. The order of the runs
 * therefore matters, and the directory object has to outlive both.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelRegistry.h"
#include "platform/storage/TempDataDirectory.h"

DemoLevel minigamesLevel();

namespace {
// Runs the level to its end in a runner of its own, as one run of the demo program.
std::vector<std::string> runOnce() {
    DemoOptions options;
    options.quiet = true;
    DemoRunner runner(options);
    EXPECT_EQ(runDemoLevel(minigamesLevel(), runner), 0);
    std::vector<std::string> lines;
    for (auto& l : runner.timeline().lines()) lines.push_back(l.text);
    return lines;
}
// Compares whole lines, so the expected text must be complete: "feedback: Good" would not match a
// line that goes on after it.
bool has(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}
}  // namespace

TEST(MinigamesLevelTest, PlaysEveryJudgementTheEscapeAndKeepsTheSkillsForTheNextRun) {
    platform::TempDataDirectory dir;
    auto first = runOnce();
    for (const char* line : {"feedback: Perfect", "feedback: Good", "feedback: Miss", "score text: Score: 200",
                             "log: [SubmissionEscape] ESCAPE!", "the player escaped the hold",
                             "player skill flags: CanDash = false, CanKick = false",
                             R"(stored PLAYER_SKILLS = {"ids":["dash","kick"]})"})
        EXPECT_TRUE(has(first, line)) << line;
    // Only a line that begins with "warning:" fails; the word further along a line is accepted.
    for (auto& l : first) EXPECT_EQ(l.rfind("warning:", 0), std::string::npos) << l;

    auto second = runOnce();
    EXPECT_TRUE(has(second, "player skill flags: CanDash = true, CanKick = true"));
}

TEST(MinigamesLevelTest, AsksForASecondRunOnlyWhileTheStoreHoldsSkillsNotYetSeen) {
    platform::TempDataDirectory dir;
    const std::string hint = "run again with the same data directory to see them set from the store";
    // Searches inside each line, unlike has(), because the hint is only part of a longer line.
    auto mentions = [&hint](const std::vector<std::string>& lines) {
        return std::any_of(lines.begin(), lines.end(), [&hint](const std::string& l) { return l.find(hint) != std::string::npos; });
    };
    EXPECT_TRUE(mentions(runOnce()));
    auto second = runOnce();
    EXPECT_FALSE(mentions(second));
    EXPECT_TRUE(has(second, "skill flags stay as the bridge set them at start (CanDash = true, CanKick = true), from "
                            "the skills stored by an earlier run"));
}
