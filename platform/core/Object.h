#pragma once
#include <cstdint>
#include <string>

namespace platform {

/// Base of every engine object (game objects and components). Each owns one slot of the object table,
/// so handles to it can tell when it has been destroyed.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The handle value of this object's slot (index and generation); never zero.
    std::uint64_t handleValue() const { return handle_; }
    /// True once destroy() reached this object (its handles already read absent).
    bool isDestroyed() const { return destroyed_; }

protected:
    friend class Engine;
    /// Makes every handle to this object absent at once; memory stays until the object is deleted.
    void markDestroyed();

private:
    std::uint64_t handle_;
    bool destroyed_ = false;
};

/// The table of object slots behind every handle. A slot's generation changes when its object dies.
class ObjectTable {
public:
    /// The live object of a handle value, or nullptr for zero, a destroyed object or a reused slot.
    static Object* lookup(std::uint64_t handle);
    static std::uint64_t acquire(Object* object);
    static void kill(std::uint64_t handle);
    static void release(std::uint64_t handle);
    /// Number of slots in use (tests check that destroyed objects are reclaimed).
    static std::size_t liveCount();
};

}  // namespace platform
