#pragma once
#include <cstddef>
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
    /// One slot: the object (null once destroyed) and the generation its handles must carry.
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
        bool used = false;
    };

    /// The live object of a handle value, or nullptr for zero, a destroyed object or a reused slot.
    static Object* lookup(std::uint64_t handle) {
        // Zero wraps to the largest index, which no table reaches.
        std::uint32_t i = static_cast<std::uint32_t>(handle & 0xffffffffu) - 1u;
        if (i >= count_) return nullptr;
        const Slot& s = slots_[i];
        if (s.generation != static_cast<std::uint32_t>(handle >> 32)) return nullptr;
        return s.object;
    }
    /// Takes a slot for a new object and returns its handle value.
    static std::uint64_t acquire(Object* object);
    /// Makes the handle's object absent; the slot stays taken until release.
    static void kill(std::uint64_t handle);
    /// Frees the slot and changes its generation, so old handles stay dead.
    static void release(std::uint64_t handle);
    /// Number of slots in use (tests check that destroyed objects are reclaimed).
    static std::size_t liveCount();

private:
    // The table's storage, read inline by every handle lookup; republished whenever the table grows.
    static inline const Slot* slots_ = nullptr;
    static inline std::uint32_t count_ = 0;
};

}  // namespace platform
