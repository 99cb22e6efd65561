// Routines started in steady play reuse the frames of routines that ended: no heap allocation once warmed up.
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
struct Attacker : Component {
    int swings = 0;
    Routine swing(float seconds) {
        co_await waitSeconds(seconds);
        ++swings;
    }
    Routine combo() {
        co_await swing(0.02f);  // a child routine: a second frame
        co_await nextFrame();
        ++swings;
    }
};

class RoutineFrameAllocation : public EngineFixture {};
}  // namespace

TEST_F(RoutineFrameAllocation, StartingRoutinesAgainReusesTheirFrames) {
    if (!AllocationCounter::available()) GTEST_SKIP() << "the sanitizer owns malloc in this build, so allocations are not counted";
    auto& a = make("attacker").addComponent<Attacker>();
    step();
    auto play = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            a.startRoutine(a.combo());
            RoutineHandle stopped = a.startRoutine(a.swing(1.0f));
            step(2);
            a.stopRoutine(stopped);  // stopped before its end: its frame goes back as well
            step(2);
        }
    };
    play(2);  // warm up: the free lists and the runner's list reach their size
    const int before = a.swings;
    const std::uint64_t allocations = AllocationCounter::count();
    play(50);
    EXPECT_EQ(AllocationCounter::count() - allocations, 0u);
    EXPECT_EQ(a.swings - before, 100);  // both steps of every combo ran
}
