// Stopping a component's routines reaches exactly its own, however the runner's list has moved since they
// started (routines ending in their first step, routines finishing, others stopped), and the rest keep their
// order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace platform;

namespace {
using Trace = std::vector<std::string>;

struct Ticker : Component {
    Trace* trace = nullptr;
    Trace* cleaned = nullptr;
    // Notes `tag` once a frame, `frames` times (forever when negative); its clean-up notes the tag too.
    Routine tick(std::string tag, int frames = -1) {
        struct Guard {
            Trace* cleaned;
            std::string tag;
            ~Guard() { cleaned->push_back(tag); }
        } guard{cleaned, tag};
        for (int i = 0; frames < 0 || i < frames; ++i) {
            trace->push_back(tag);
            co_await nextFrame();
        }
    }
    // Starts a routine on each of two others in its first step and ends there: its entry goes, theirs move.
    Routine spawn(Ticker& x, std::string xTag, Ticker& y, std::string yTag) {
        x.startRoutine(x.tick(std::move(xTag)));
        y.startRoutine(y.tick(std::move(yTag)));
        co_return;
    }
    // Destroys `victim` at its n-th step, then goes on.
    Routine destroyAt(Component& victim, int n, std::string tag) {
        for (int i = 0;; ++i) {
            if (i == n) engine().destroy(victim.gameObject());
            trace->push_back(tag);
            co_await nextFrame();
        }
    }
    Engine& engine() { return gameObject().engine(); }
};

// First base, so the traces outlive the engine, whose teardown runs the clean-ups still pending.
struct Traces {
    Trace trace, cleaned;
};

class RoutineOwnerTest : public Traces, public EngineFixture {
protected:
    Ticker& ticker(const char* name) {
        auto& t = make(name).addComponent<Ticker>();
        t.trace = &trace;
        t.cleaned = &cleaned;
        return t;
    }
    Trace frame() {
        trace.clear();
        step();
        return trace;
    }
};
}  // namespace

TEST_F(RoutineOwnerTest, DestroyingAnOwnerStopsAllItsRoutinesAfterTheListHasMoved) {
    Ticker& a = ticker("a");
    Ticker& b = ticker("b");
    Ticker& c = ticker("c");
    step();
    a.startRoutine(a.tick("a1"));
    b.startRoutine(b.tick("b1", 1));
    c.startRoutine(c.spawn(a, "a2", b, "b2"));
    a.startRoutine(a.tick("a3"));
    c.startRoutine(c.tick("c1"));
    b.startRoutine(b.tick("b3"));
    trace.clear();
    EXPECT_EQ(frame(), (Trace{"a1", "a2", "b2", "a3", "c1", "b3"}));  // b1 finished: the list closes up
    EXPECT_EQ(cleaned, (Trace{"b1"}));
    engine.destroy(a.gameObject());
    EXPECT_EQ(cleaned, (Trace{"b1", "a1", "a2", "a3"}));
    EXPECT_EQ(frame(), (Trace{"b2", "c1", "b3"}));
    b.stopAllRoutines();
    EXPECT_EQ(cleaned, (Trace{"b1", "a1", "a2", "a3", "b2", "b3"}));
    c.startRoutine(c.tick("c2"));
    EXPECT_EQ(frame(), (Trace{"c1", "c2"}));
    EXPECT_EQ(engine.routines().count(), 2u);
}

TEST_F(RoutineOwnerTest, AnOwnerDestroyedFromInsideARoutineLosesItsRoutinesAndItsOwnStopsAfterItsStep) {
    Ticker& a = ticker("a");
    Ticker& b = ticker("b");
    Ticker& self = ticker("self");
    step();
    a.startRoutine(a.tick("a1"));
    b.startRoutine(b.destroyAt(a, 2, "killer"));
    a.startRoutine(a.tick("a2"));
    self.startRoutine(self.tick("self1"));
    self.startRoutine(self.destroyAt(self, 2, "suicide"));
    self.startRoutine(self.tick("self2"));
    trace.clear();
    EXPECT_EQ(frame(), (Trace{"a1", "killer", "a2", "self1", "suicide", "self2"}));
    // The killer stops a's routines, one before it in the list and one after; the suicide stops its own, itself
    // once it has suspended.
    EXPECT_EQ(frame(), (Trace{"a1", "killer", "self1", "suicide"}));
    EXPECT_EQ(cleaned, (Trace{"a1", "a2", "self1", "self2"}));
    EXPECT_EQ(frame(), (Trace{"killer"}));
    EXPECT_EQ(engine.routines().count(), 1u);
}
