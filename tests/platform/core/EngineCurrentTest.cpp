/*
 * Checks that only one Engine can exist at a time, and what the static facades do when there is
 * none. The helper logicError turns a thrown std::logic_error into its text, so one string
 * comparison covers both whether a call throws and what it says. The first two tests hold their
 * engines as locals, which are gone when each test ends, so the facade test can start without an
 * engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/QualitySettings.h"
#include "platform/app/SceneManager.h"
#include "platform/app/SystemInfo.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugDraw.h"
#include "platform/storage/Preferences.h"
#include "platform/tween/Tween.h"
#include "platform/ui/GuiLabels.h"

using namespace platform;

namespace {

// The message of the std::logic_error `call` throws, or "" when it throws none.
std::string logicError(const std::function<void()>& call) {
    // An exception of another type passes through and fails the calling test, so it is not
    // mistaken for a call that returned normally.
    try {
        call();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(OneEngine, ASecondEngineIsRefusedAndTheFirstKeepsWorking) {
    Engine first;
    first.frame(0.5f);
    EXPECT_EQ(logicError([] { Engine second; }),
              "one engine at a time: destroy the current platform::Engine before creating another");
    // The refused constructor must leave the current engine as it was; had it registered itself
    // before throwing, this would point at a dead object.
    EXPECT_EQ(&Engine::current(), &first);
    first.frame(0.25f);
    // 0.5 + 0.25 = 0.75 over two frames: the refused engine neither restarts the clock nor adds a
    // frame.
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.75f);
    EXPECT_EQ(Time::frameCount(), 2);
}

TEST(OneEngine, ANewEngineMayFollowOneThatIsGone) {
    { Engine first; }
    // The braces above end the first engine's life; without them this constructor would throw.
    Engine next;
    EXPECT_EQ(&Engine::current(), &next);
    EXPECT_EQ(Time::frameCount(), 0);
}

// Facades that would read through a missing engine throw; those that have always had a defined answer without one
// (input reads released, debug drawing, GUI labels, the audio source list and tween counts are empty) keep it.
TEST(NoEngine, FacadesThatNeedAnEngineThrowSayingToCreateOne) {
    // An assertion, not an expectation: with an engine alive the calls below would not throw, and
    // the table would show nothing.
    ASSERT_EQ(Engine::currentOrNull(), nullptr);
    const std::string create = "no engine: create a platform::Engine before using ";
    struct Case {
        const char* call;
        std::function<void()> fn;
        // The exact text expected; empty means the call must return without throwing a
        // logic_error.
        std::string message;
    };
    std::vector<Case> cases{
        {"Time::time", [] { Time::time(); }, create + "the clock (Time)"},
        {"Time::deltaTime", [] { Time::deltaTime(); }, create + "the clock (Time)"},
        {"Time::setTimeScale", [] { Time::setTimeScale(0.5f); }, create + "the clock (Time)"},
        {"Physics::raycast",
         [] {
             // Only completes the argument list, since the call is expected to throw.
             RaycastHit hit;
             Physics::raycast(Vector3(0, 1, 0), Vector3(0, -1, 0), hit);
         },
         create + "physics (Physics)"},
        {"Physics::syncTransforms", [] { Physics::syncTransforms(); }, create + "physics (Physics)"},
        {"Application::quit", [] { Application::quit(); }, create + "Application"},
        {"QualitySettings::getQualityLevel", [] { QualitySettings::getQualityLevel(); }, create + "QualitySettings"},
        {"SystemInfo::systemMemorySize", [] { SystemInfo::systemMemorySize(); }, create + "SystemInfo"},
        {"SceneManager::activeSceneName", [] { SceneManager::activeSceneName(); }, create + "scenes (SceneManager)"},
        {"Preferences::getInt", [] { Preferences::getInt("QualityLevel", 0); }, create + "the engine"},
        {"Engine::current", [] { Engine::current(); }, create + "the engine"},
        // Defined without an engine.
        {"Input::getKey", [] { EXPECT_FALSE(Input::getKey("F")); }, ""},
        {"Input::setAxis", [] { Input::setAxis("Horizontal", 1.0f); }, ""},
        {"AudioSource::allSources", [] { EXPECT_TRUE(AudioSource::allSources(true).empty()); }, ""},
        {"GuiLabels::label", [] { GuiLabels::label(0, 0, 10, 10, "x"); }, ""},
        {"DebugDraw::shapes", [] { EXPECT_TRUE(DebugDraw::shapes().empty()); }, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(logicError(c.fn), c.message) << c.call;
}
