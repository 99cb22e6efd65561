#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {

class Component;

/// Steps the engine's routines. Owned by the engine; components reach it through startRoutine/stopRoutine.
class RoutineRunner {
public:
    RoutineRunner() = default;
    ~RoutineRunner();

    /// Runs the first step inside the call; an empty handle when the routine ended in that step.
    RoutineHandle start(Component* owner, Routine routine);
    /// Stops it (its frame is destroyed, so clean-up runs); stopping a finished routine does nothing.
    void stop(const RoutineHandle& handle);
    void stopAll(const Component* owner);
    bool running(std::uint64_t id) const;
    /// Resumes the routines whose next-frame or seconds wait is over (frame stage 5).
    void resumeTimed();
    /// Resumes the routines waiting for the end of the frame (frame stage 9).
    void resumeEndOfFrame();
    std::size_t count() const { return entries_.size(); }

    static RoutineRunner* current();

private:
    struct Entry {
        std::uint64_t id;
        Ref<Component> owner;
        bool hasOwner;
        Routine::Handle handle;
        bool stopped;
        // The owner's chain of running routines, in list order (places in entries_); only while not stopped.
        bool linked = false;
        Component* chainOwner = nullptr;  // the owner while linked (it unlinks all before it goes)
        std::uint32_t prevOfOwner = kNoEntry;
        std::uint32_t nextOfOwner = kNoEntry;
    };
    static constexpr std::uint32_t kNoEntry = UINT32_MAX;
    static bool due(const Routine::Handle& h, bool endOfFrameStage);
    static Routine::Handle innermost(Routine::Handle h);
    /// Resumes one entry; returns false when it has finished.
    bool step(std::size_t index);
    void resumeWhere(bool endOfFrameStage);
    void purge();
    /// Takes entry i out of its owner's chain (when in one).
    void unlink(std::size_t i);
    /// Entry w has just moved there (closing up the list in order): its chain neighbours and owner follow it.
    void relinkMoved(std::size_t w);

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    std::uint64_t executing_ = 0;
};

}  // namespace platform
