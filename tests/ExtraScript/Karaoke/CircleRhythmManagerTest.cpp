/*
 * Plays through the circle rhythm game with the music held still: a test sets the playback
 * position, steps a frame or clicks a circle, then reads the labels, score and live circles.
 * Spawning and judging follow the music's position, while the fade and the feedback reset follow
 * game time, and the tests move the two clocks separately. A default step is 0.02 s. The last
 * suite breaks one reference at a time and expects a single warning.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "ExtraScript/Karaoke/CircleNoteObject.h"
#include "ExtraScript/Karaoke/CircleRythmManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// The template of a circle: the circle component, its image (half-transparent red, to see the fade keep rgb) and
// a button that taps it.
GameObject& buildCircle(Engine& e, Transform* parent) {
    GameObject& go = e.createObject("Circle", parent);
    // A place no note uses, so a circle that kept the template's position, or just its z, would
    // show up in the placement test.
    go.transform().setLocalPosition({50, 60, 7});
    auto& circle = go.addComponent<CircleNoteObject>();
    go.addComponent<Image>().color = Color{1, 0, 0, 0.5f};
    // Bound by name, so a click goes through the button to the circle's OnClick as a scene binding
    // would.
    go.addComponent<Button>().onClick.addOperation(circle, "OnClick");
    return go;
}
}  // namespace

// The music is held (paused) after the start step, so each test sets the playback position by hand.
class CircleRhythmManagerTest : public EngineFixture {
protected:
    // Members are built in the order they are declared: the managerObject before its components
    // and the canvas before the labels parented to it. Reordering them would use a reference
    // before it is set.
    GameObject& managerObject = make("Rhythm");
    AudioSource& music = managerObject.addComponent<AudioSource>();
    CircleRhythmManager& manager = managerObject.addComponent<CircleRhythmManager>();
    GameObject& canvas = make("Canvas");
    Text& scoreText = make("Score", &canvas.transform()).addComponent<Text>();
    Text& feedbackText = make("Feedback", &canvas.transform()).addComponent<Text>();

    // All wiring is done before any step, so the manager finds its references set when it starts.
    // A test can still replace them before calling start.
    CircleRhythmManagerTest() {
        music.clip = AudioClip::create("song", 100);
        manager.audioSource = &music;
        manager.circlePrefab = buildCircle;
        manager.canvasTransform = &canvas.transform();
        manager.scoreText = &scoreText;
        manager.feedbackText = &feedbackText;
    }

    // Note i gets x = i, which is how circle(i) finds it again. The step has to come before the
    // pause, because the manager starts the music in it.
    void start(std::vector<float> times) {
        for (std::size_t i = 0; i < times.size(); ++i)
            manager.notes.push_back({times[i], {static_cast<float>(i), 0}});
        step();
        music.pause();
    }
    // Moves the music first and then runs one frame, so spawning and missing are decided at
    // exactly this position.
    void at(float position) {
        music.setTime(position);
        step();
    }
    // The live circle of note i (its x position is its index).
    CircleNoteObject* circle(int i) {
        // Returns null once the circle is judged or while it has not spawned; tests use both.
        // Small whole numbers are exact as floats, so comparing with == is fine.
        for (auto* c : engine.findObjectsOfType<CircleNoteObject>())
            if (c->transform().localPosition().x == static_cast<float>(i)) return c;
        return nullptr;
    }
    std::size_t circleCount() { return engine.findObjectsOfType<CircleNoteObject>().size(); }
    // Clicks without a step, so the judgement reads the position set here and no frame can declare
    // a miss first. A failed ASSERT leaves only this helper, not the calling test.
    void tap(int i, float position) {
        music.setTime(position);
        ASSERT_NE(circle(i), nullptr) << "no circle for note " << i;
        circle(i)->getComponent<Button>()->click();
    }
};

TEST_F(CircleRhythmManagerTest, StartPlaysTheMusicAndShowsScoreZeroWhateverTheScoreField) {
    manager.score = 500;
    feedbackText.text = "old";
    step();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(scoreText.text, "Score: 0");
    EXPECT_EQ(feedbackText.text, "");
    // The field keeps its preset 500 although the label shows 0; starting does not reset it.
    EXPECT_EQ(manager.score, 500);
}

TEST_F(CircleRhythmManagerTest, CirclesAppearSpawnOffsetAheadUnderTheCanvasAtTheirPlace) {
    start({0.5f, 1.0f, 1.5f, 3.0f});
    EXPECT_EQ(circleCount(), 2u);  // times at most spawnOffset appear at position 0
    ASSERT_NE(circle(1), nullptr);
    EXPECT_EQ(&circle(1)->transform().parent()->gameObject(), &canvas);
    EXPECT_TRUE(circle(1)->transform().localPosition() == Vector3(1, 0, 0));
    // The note at 1.5 is due at 1.5 - 1 = 0.5 with the spawn offset of 1, so 0.49 is too early and
    // 0.5 exactly is enough.
    at(0.49f);
    EXPECT_EQ(circle(2), nullptr);
    at(0.5f);
    EXPECT_NE(circle(2), nullptr);
    EXPECT_EQ(circle(3), nullptr);
}

struct TapCase {
    float offset;  // tap position minus the note's time
    bool justPast;  // one float step further from the note's time
    const char* feedback;
    int score;
};

// The distance counts in both directions and both edges are inclusive; the next float beyond an
// edge falls to the next judgement. Three Perfect and three Good taps bring the score to 3 * 100 +
// 3 * 50 = 450, and misses add nothing.
TEST_F(CircleRhythmManagerTest, TapsAreJudgedByDistanceIncludingTheWindowEdges) {
    // Windows exact in binary, so the edges are exact.
    manager.perfectWindow = 0.125f;
    manager.goodWindow = 0.25f;
    const TapCase cases[] = {
        {0.0f, false, "Perfect", 100}, {0.125f, false, "Perfect", 100}, {-0.125f, false, "Perfect", 100},
        {0.125f, true, "Good", 50},    {0.25f, false, "Good", 50},     {-0.25f, false, "Good", 50},
        {0.25f, true, "Miss", 0},      {-0.25f, true, "Miss", 0},
    };
    std::vector<float> times;
    // Four seconds between notes keep one circle alive at a time, so a neighbour's miss cannot
    // overwrite the feedback being checked.
    for (std::size_t i = 0; i < std::size(cases); ++i) times.push_back(2.0f + 4.0f * static_cast<float>(i));
    start(times);
    int expected = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].offset);
        // Early enough to be outside the good window, late enough for the circle to have spawned.
        at(times[i] - 0.75f);
        float hit = times[i] + cases[i].offset;
        // Moves away from the note on either side: 14.125 for the note at 14 goes to the next
        // float above, 29.75 for the note at 30 to the next one below.
        if (cases[i].justPast) hit = std::nextafter(hit, cases[i].offset > 0 ? 1e9f : -1e9f);
        tap(static_cast<int>(i), hit);
        expected += cases[i].score;
        EXPECT_EQ(feedbackText.text, cases[i].feedback);
        EXPECT_EQ(manager.score, expected);
        EXPECT_EQ(scoreText.text, "Score: " + std::to_string(expected));
        step();
        EXPECT_EQ(circle(static_cast<int>(i)), nullptr) << "a judged circle is gone, whatever the judgement";
    }
}

TEST_F(CircleRhythmManagerTest, DefaultWindowsJudgeAnEarlyTapByTheSameDistanceAndColourTheFeedback) {
    start({2.0f, 3.0f, 4.0f});
    at(1.5f);
    // 0.25 early is Good under the default windows, the 0.05 late tap below is Perfect, and 0.4
    // early is a Miss, so the total stays at 100 + 50.
    tap(0, 1.75f);
    EXPECT_EQ(feedbackText.text, "Good");
    EXPECT_TRUE(feedbackText.color == (Color{1, 235.0f / 255.0f, 4.0f / 255.0f, 1}));
    EXPECT_TRUE(feedbackText.transform().localScale() == Vector3(1.3f, 1.3f, 1.3f));
    at(2.5f);
    tap(1, 3.05f);
    EXPECT_EQ(feedbackText.text, "Perfect");
    EXPECT_TRUE(feedbackText.color == Color::green);
    EXPECT_EQ(scoreText.text, "Score: 150");
    at(3.5f);
    tap(2, 3.6f);
    EXPECT_EQ(feedbackText.text, "Miss");
    EXPECT_TRUE(feedbackText.color == Color::red);
    EXPECT_EQ(scoreText.text, "Score: 150");
}

TEST_F(CircleRhythmManagerTest, AnUntappedCircleIsMissedOnceJustPastTheGoodWindow) {
    manager.goodWindow = 0.25f;
    start({0.5f});
    at(0.75f);
    ASSERT_NE(circle(0), nullptr) << "at the edge the circle stays";
    // 0.75 - 0.5 equals the window and is still in time; one float step later the circle is missed
    // and removed in the same frame.
    at(std::nextafter(0.75f, 1.0f));
    EXPECT_EQ(feedbackText.text, "Miss");
    EXPECT_EQ(circle(0), nullptr);
    feedbackText.text = "";
    at(2.0f);
    EXPECT_EQ(feedbackText.text, "") << "judged once";
}

// Notes spawn in list order and the first one not yet due stops the rest. The note at 3.0 is due
// at 2.0, so those at 1.0 and 1.2 wait behind it and all three appear together.
TEST_F(CircleRhythmManagerTest, ALaterNoteOutOfOrderHoldsBackTheNotesBehindIt) {
    start({0.5f, 3.0f, 1.0f, 1.2f});
    EXPECT_EQ(circleCount(), 1u);
    at(1.9f);
    EXPECT_EQ(circleCount(), 0u) << "note 0 was missed; notes 2 and 3 are held back";
    at(2.0f);
    EXPECT_NE(circle(1), nullptr);
    EXPECT_NE(circle(2), nullptr);
    EXPECT_NE(circle(3), nullptr);
    feedbackText.text = "";
    // Circles are not judged in the frame that spawns them, hence the second frame at the same
    // position.
    at(2.0f);  // the held-back circles are past their window in their first frame
    EXPECT_EQ(feedbackText.text, "Miss");
    EXPECT_NE(circle(1), nullptr);
    EXPECT_EQ(circleCount(), 1u);
}

TEST_F(CircleRhythmManagerTest, FeedbackClearsAfterPointThreeSecondsOfGameTimeFromTheLastJudgement) {
    start({2.0f, 2.2f});
    at(1.5f);
    tap(0, 2.0f);
    // The music is paused, so these steps pass game time only and note 1 is not missed meanwhile.
    step(10);  // 0.2 s
    tap(1, 2.2f);
    EXPECT_EQ(feedbackText.text, "Perfect");
    // By now 24 steps, 0.48 s, have passed since the first judgement; the text is still there
    // because the second one restarted the 0.3 s.
    step(14);  // 0.28 s after the second judgement
    EXPECT_EQ(feedbackText.text, "Perfect");
    step(2);  // 0.32 s
    EXPECT_EQ(feedbackText.text, "");
    EXPECT_TRUE(feedbackText.transform().localScale() == Vector3(1, 1, 1));
    EXPECT_TRUE(feedbackText.color == Color::green) << "the colour stays";
}

TEST_F(CircleRhythmManagerTest, WithTimeScaleZeroJudgingGoesOnButFadeAndFeedbackResetWait) {
    start({1.5f, 3.0f});
    Time::setTimeScale(0);
    at(0.5f);
    at(1.0f);
    Image* image = circle(0)->getComponent<Image>();
    // The fade starts from 0, not from the template's alpha of 0.5.
    EXPECT_EQ(image->color.a, 0.0f);
    at(1.5f);
    EXPECT_EQ(image->color.a, 0.0f) << "no game time, no fade";
    tap(0, 1.5f);
    EXPECT_EQ(feedbackText.text, "Perfect");
    at(2.0f);
    EXPECT_NE(circle(1), nullptr) << "spawning follows the music";
    step(60);
    EXPECT_EQ(feedbackText.text, "Perfect");
    Time::setTimeScale(1);
    // 0.4 s of game time, more than the 0.3 s that the reset was still waiting for.
    step(20);
    EXPECT_EQ(feedbackText.text, "");
}

TEST_F(CircleRhythmManagerTest, CirclesFadeInOverOneSecondKeepingTheirColour) {
    start({5.0f});
    at(4.0f);
    Image* image = circle(0)->getComponent<Image>();
    step(25);  // 0.5 s
    // The tolerance leaves room for one step of 0.02 more or less.
    EXPECT_NEAR(image->color.a, 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(image->color.r, 1.0f);
    EXPECT_FLOAT_EQ(image->color.g, 0.0f);
    // 65 steps make 1.3 s, so this also checks that alpha stops at 1. The music stands at 4.0 all
    // along, so the note at 5.0 is never missed.
    step(40);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
}

TEST_F(CircleRhythmManagerTest, LabelsAreOptional) {
    manager.scoreText = nullptr;
    manager.feedbackText = nullptr;
    start({0.5f, 0.6f});
    tap(0, 0.5f);
    // Note 1 is missed here with no label to write to; the score of 100 comes from the tap alone.
    at(2.0f);
    EXPECT_EQ(manager.score, 100);
    EXPECT_EQ(circleCount(), 0u);
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(CircleRhythmManagerTest, ATemplateWithoutImageOrButtonWarnsOnceEachAndItsCirclesAreStillJudged) {
    manager.circlePrefab = [](Engine& e, Transform* parent) -> GameObject& {
        GameObject& go = e.createObject("Bare", parent);
        go.addComponent<CircleNoteObject>();
        return go;
    };
    start({0.5f, 0.6f});
    EXPECT_EQ(circleCount(), 2u);
    music.setTime(0.5f);
    circle(0)->OnClick();  // a scene binding can still tap it
    EXPECT_EQ(feedbackText.text, "Perfect");
    at(2.0f);
    EXPECT_EQ(feedbackText.text, "Miss");
    EXPECT_EQ(circleCount(), 0u);
    // Two circles were spawned from this template, yet each missing part is reported once.
    EXPECT_EQ(log.warnings(),
              (std::vector<std::string>{
                  "CircleRhythmManager: 'the Image of circlePrefab' is not set; circles do not fade in.",
                  "CircleRhythmManager: 'the Button of circlePrefab' is not set; circles cannot be tapped and are all "
                  "missed.",
              }));
}

struct BrokenSetup {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything; what they
    // need comes in as arguments.
    void (*breakIt)(CircleRhythmManager&, GameObject& canvas, GameObject& elsewhere);
    const char* warning;
};
// Cases print as their name, not as raw bytes.
void PrintTo(const BrokenSetup& c, std::ostream* os) { *os << c.name; }

// Wires its own scene and leaves the labels unset, which must add no warning to the one expected.
class CircleRhythmMissingSetupTest : public EngineFixture, public ::testing::WithParamInterface<BrokenSetup> {};

TEST_P(CircleRhythmMissingSetupTest, WarnsOnceAndSpawnsNothing) {
    GameObject& owner = make("Rhythm");
    AudioSource& music = owner.addComponent<AudioSource>();
    music.clip = AudioClip::create("song", 100);
    auto& manager = owner.addComponent<CircleRhythmManager>();
    GameObject& canvas = make("Canvas");
    GameObject& elsewhere = make("Elsewhere");
    manager.audioSource = &music;
    manager.circlePrefab = buildCircle;
    manager.canvasTransform = &canvas.transform();
    // Two notes are due at once and a third after half a second of music, so a warning repeated
    // per note or per frame would show in the log.
    manager.notes = {{0.5f, {}}, {0.6f, {}}, {1.5f, {}}};
    GetParam().breakIt(manager, canvas, elsewhere);
    // 1.2 s with the music left running, unlike in the tests above.
    step(60);
    EXPECT_TRUE(engine.findObjectsOfType<CircleNoteObject>().empty());
    EXPECT_EQ(engine.find("Blank"), nullptr) << "copies without a circle are removed";
    EXPECT_EQ(log.warnings(), std::vector<std::string>{GetParam().warning});
}

// The canvas case destroys the object instead of clearing the field: a reference to a destroyed
// transform has to count as not set.
INSTANTIATE_TEST_SUITE_P(
    Cases, CircleRhythmMissingSetupTest,
    ::testing::Values(
        BrokenSetup{"audioSource", [](CircleRhythmManager& m, GameObject&, GameObject&) { m.audioSource = nullptr; },
                    "CircleRhythmManager: 'audioSource' is not set; no music and no circles."},
        BrokenSetup{"circlePrefab", [](CircleRhythmManager& m, GameObject&, GameObject&) { m.circlePrefab = nullptr; },
                    "CircleRhythmManager: 'circlePrefab' is not set; no circles spawn."},
        BrokenSetup{"canvasTransform",
                    [](CircleRhythmManager& m, GameObject& canvas, GameObject&) { m.gameObject().engine().destroy(canvas); },
                    "CircleRhythmManager: 'canvasTransform' is not set; no circles spawn."},
        BrokenSetup{"templateWithoutCircle",
                    [](CircleRhythmManager& m, GameObject&, GameObject&) {
                        // The name Blank is what the test searches for afterwards, to see that
                        // copies without a circle do not pile up in the scene.
                        m.circlePrefab = [](Engine& e, Transform* parent) -> GameObject& {
                            GameObject& go = e.createObject("Blank", parent);
                            go.addComponent<Image>();
                            return go;
                        };
                    },
                    "CircleRhythmManager: 'the CircleNoteObject of circlePrefab' is not set; its copies are removed "
                    "and their notes skipped."},
        BrokenSetup{"musicOnAnotherObject",
                    [](CircleRhythmManager& m, GameObject&, GameObject& elsewhere) {
                        auto& other = elsewhere.addComponent<AudioSource>();
                        other.clip = AudioClip::create("song", 100);
                        // Removes the manager's own source while audioSource still points to it,
                        // then switches to the other one. The music is set and has a clip, yet no
                        // circles spawn without a source on the manager's object.
                        m.gameObject().engine().destroy(*m.audioSource);
                        m.audioSource = &other;
                    },
                    "CircleRhythmManager: 'the AudioSource on the manager's object' is not set; no circles spawn."}),
    [](const auto& param) { return std::string(param.param.name); });
