// Every run of every level tells its story as the game played it: whole, at the frame lengths the level is
// written for; and at any frame length, no scripted line claims a step the game did not take.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "LevelRegistry.h"
#include "platform/storage/TempDataDirectory.h"
#include "support/LevelRuns.h"

namespace {

// One test parameter: a run of a level and the frame length, in seconds, to play it at.
struct StoryRun {
    LevelRun run;
    float dt;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in StoryRun's namespace; a
// failure then names the run and its dt instead of dumping bytes.
void PrintTo(const StoryRun& r, std::ostream* os) { *os << r.run.label() << " at --dt " << r.dt; }

// The lines each story of a run is made of, in order (a run may tell stories side by side).
using Stories = std::vector<std::vector<std::string>>;
// Keyed by the run's label, so a variant such as "traversal/cancel" has an entry of its own. The
// map is a function-local static: WholeStory compares an iterator from one call with end() from
// another, which is valid only because both calls return the same object.
const std::map<std::string, Stories>& storyLines() {
    static const std::map<std::string, Stories> lines = {
        {"arena",
         {{"input: press F (grab)", "grapple: grabbed and carrying Enemy A", "spot: player entered", "input: press E (finisher)",
           "finisher: started", "finisher: ended", "input: press E (release)", "script: Enemy A goes down (finished)",
           "script: Enemy B is beaten", "script: Enemy C is beaten", "counter: all enemies finished"}}},
        {"traversal",
         {{"key G", "pull starts", "grapple stopped", "aim moves to the wall", "key G", "pull starts", "grapple stopped",
           "mount RopeA", "ride RopeA: far end reached", "input: Jump", "dismount RopeA", "mount RopeB",
           "scene binding: ForceExitRope", "dismount RopeB", "rope course: done"}}},
        {"traversal/cancel", {{"key G", "pull starts", "key V (mid-pull)", "CancelGrapple called.", "grapple stopped"}}},
        {"ropes",
         {{"mount RopeA", "input: stick right (toward RopeA's far end)", "ride RopeA: far end reached",
           "input: stick left (turn back)", "input: Jump", "dismount RopeA", "mount RopeB", "input: stick right along RopeB",
           "scene binding: ForceExitRope", "dismount RopeB", "rope course: done"}}},
        {"minigames",
         {{"tap circle 1 early", "feedback: Good", "tap circle 2 on time", "feedback: Perfect", "tap circle 3 late",
           "score text: Score: 200", "feedback: Good", "tap circle 4 far too early", "feedback: Miss", "feedback: Miss"},
          {"Player enters the submission volume", "press E inside the volume", "paired action: Player snapped",
           "the player escaped the hold"},
          {R"(stored PLAYER_SKILLS = {"ids":["dash","kick"]})"}}},
        {"menu",
         {{"log: Target FPS set to 90", "music at full volume", "outfit shown: Outfit_Armor", "outfit shown: Outfit_Ninja",
           "music stopped", "scene 'yard'", "hands on the sword's grips", "Sparring Partner faces the player",
           "crate teleported", "log: Quitting game..."}}},
    };
    return lines;
}

// A scripted line and what the game must have done before it (or, for a tap, the judgement that must follow it).
struct Claim {
    std::string line;
    std::string before;
    // Whole text of the next "feedback: " line after the claim; empty means no judgement is
    // checked.
    std::string after;
};
// The list is applied to every run, whatever its level; a claim whose line never appears in a
// timeline checks nothing there.
const std::vector<Claim>& claims() {
    static const std::vector<Claim> list = {
        {"input: carry the enemy toward the finisher spot", "grapple: grabbed and carrying Enemy A", ""},
        {"input: press E (finisher)", "spot: highlight on", ""},
        {"script: Enemy A goes down (finished)", "finisher: ended", ""},
        {"script: Enemy B is beaten", "grapple: released the enemy", ""},
        {"counter: all enemies finished", "script: Enemy C is beaten", ""},
        {"aim moves to the wall", "grapple stopped", ""},
        {"key V (mid-pull)", "pull starts", ""},
        {"input: stick right (toward RopeA's far end)", "mount RopeA", ""},
        {"input: stick left (turn back)", "ride RopeA: far end reached", ""},
        {"input: Jump", "on RopeA", ""},
        {"rope course: player walks north into RopeB's volume", "dismount RopeA", ""},
        {"input: stick right along RopeB", "mount RopeB", ""},
        {"scene binding: ForceExitRope", "mount RopeB", ""},
        {"rope course: done", "dismount RopeB", ""},
        {"press E inside the volume", "Player enters the submission volume", ""},
        {"tap circle 1 early", "", "feedback: Good"},
        {"tap circle 2 on time", "", "feedback: Perfect"},
        {"tap circle 3 late", "", "feedback: Good"},
        {"tap circle 4 far too early", "", "feedback: Miss"},
    };
    return list;
}

// Returns the timeline by value because the runner that recorded it is destroyed on return.
Timeline play(const StoryRun& r, int& code) {
    DemoOptions options;
    options.quiet = true;
    options.dt = r.dt;
    options.variant = r.run.variant;
    DemoRunner runner(options);
    code = runDemoLevel(*findDemoLevel(r.run.level), runner);
    runner.close();
    // The runner's own exit code counts only when the level returned 0, so a level's failure code
    // is never overwritten.
    if (code == 0) code = runner.exitCode();
    return runner.timeline();
}

class WholeStory : public ::testing::TestWithParam<StoryRun> {};
class TrueStory : public ::testing::TestWithParam<StoryRun> {};

}  // namespace

TEST_P(WholeStory, PlaysEveryStepInOrderWithoutAWarningOfTheScript) {
    platform::TempDataDirectory data;
    int code = -1;
    const Timeline t = play(GetParam(), code);
    EXPECT_EQ(code, 0);
    const auto story = storyLines().find(GetParam().run.label());
    // Stops the test here because the iterator is dereferenced next. A run added to allLevelRuns()
    // fails at this point until its label has an entry in storyLines().
    ASSERT_NE(story, storyLines().end()) << "no story lines for " << GetParam().run.label();
    for (const std::vector<std::string>& steps : story->second) {
        // Each story searches from the first line again, so stories may interleave in the timeline
        // while each keeps its own order.
        int at = 0;
        for (const std::string& step : steps) {
            const int i = t.find(step, at);
            ASSERT_GE(i, 0) << "missing or out of order: " << step;
            // The search resumes after the match, so a repeated step needs a line of its own: one
            // line cannot satisfy both "feedback: Miss" steps that end the first minigames story.
            at = i + 1;
        }
    }
    // Only warnings about script steps fail the run; the menu level logs "warning: No next scene
    // found in Build Settings!" as an expected line.
    EXPECT_EQ(t.find("warning: script step"), -1);
}

TEST_P(TrueStory, ClaimsOnlyWhatTheGameDid) {
    platform::TempDataDirectory data;
    int code = -1;
    const Timeline t = play(GetParam(), code);
    // A step the game did not allow is a warning of the timeline, not a failed run.
    EXPECT_EQ(code, 0);
    const auto& lines = t.lines();
    for (const Claim& c : claims()) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // With position 0, rfind can match only at the start, so this is a prefix test and the
            // line may go on after the claim's words.
            if (lines[i].text.rfind(c.line, 0) != 0) continue;
            if (!c.before.empty()) {
                const bool seen = std::any_of(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i),
                                              [&c](const Timeline::Line& l) { return l.text.find(c.before) != std::string::npos; });
                EXPECT_TRUE(seen) << "'" << lines[i].text << "' without '" << c.before << "' before it";
            }
            if (!c.after.empty()) {
                const int judged = t.find("feedback: ", static_cast<int>(i) + 1);
                // Has to stop the test: a result of -1 would become a huge index in the next
                // statement.
                ASSERT_GE(judged, 0) << c.line;
                EXPECT_EQ(lines[static_cast<std::size_t>(judged)].text, c.after) << lines[i].text;
            }
        }
    }
}

namespace {

// 60, 30 and 10 frames a second, and the longest frame each level says its stories play whole at.
std::vector<StoryRun> wholeRuns() {
    std::vector<StoryRun> out;
    for (const LevelRun& run : allLevelRuns()) {
        std::vector<float> dts = {1.0f / 60.0f, 1.0f / 30.0f, 0.1f};
        const float longest = findDemoLevel(run.level)->wholeStoryUpToDt;
        // A level whose limit is already in the list, say 0.1f, must not add it twice: the two
        // tests would get the same name, which GoogleTest rejects.
        if (std::find(dts.begin(), dts.end(), longest) == dts.end()) dts.push_back(longest);
        for (float dt : dts) out.push_back({run, dt});
    }
    return out;
}

std::vector<StoryRun> longFrameRuns() {
    std::vector<StoryRun> out;
    for (const LevelRun& run : allLevelRuns())
        for (float dt : {0.1f, 0.25f, 0.5f, 1.0f}) out.push_back({run, dt});
    return out;
}

std::string runName(const ::testing::TestParamInfo<StoryRun>& i) {
    // Adding 0.5 rounds to whole milliseconds: 1/60 s gives 17 and 1/30 s gives 33, the two values
    // named by frame rate below, while 0.25 s becomes "250ms".
    const int ms = static_cast<int>(i.param.dt * 1000.0f + 0.5f);
    return i.param.run.id() + "_" + (ms == 17 ? std::string("60fps") : ms == 33 ? std::string("30fps") : std::to_string(ms) + "ms");
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Levels, WholeStory, ::testing::ValuesIn(wholeRuns()), runName);
// Shares only the 0.1 s length with the fixed lengths of WholeStory; at longer frames steps may be
// missing, so just the claims are checked.
INSTANTIATE_TEST_SUITE_P(Levels, TrueStory, ::testing::ValuesIn(longFrameRuns()), runName);
