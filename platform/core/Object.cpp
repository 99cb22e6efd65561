/*
 * Gives objects numbered slots that can be checked for reuse. Constructing an Object takes a slot
 * and its destructor frees it; markDestroyed can blank the slot's pointer earlier, while the slot
 * stays taken. The storage is a single function-local static with no locking, so calls must not
 * overlap across threads.
 */
#include "platform/core/Object.h"

#include <vector>

namespace platform {

namespace {
using Slot = ObjectTable::Slot;
struct Table {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeList;
    std::size_t live = 0;
};
Table& table() {
    static Table t;
    return t;
}
// The low half holds index + 1, so 0x0000000200000003 means slot 2, generation 2. A zero low half
// wraps to 0xffffffff, which the callers' size checks reject.
std::uint32_t indexOf(std::uint64_t h) { return static_cast<std::uint32_t>(h & 0xffffffffu) - 1u; }
std::uint32_t generationOf(std::uint64_t h) { return static_cast<std::uint32_t>(h >> 32); }
}  // namespace

std::uint64_t ObjectTable::acquire(Object* object) {
    auto& t = table();
    std::uint32_t i;
    if (!t.freeList.empty()) {
        i = t.freeList.back();
        t.freeList.pop_back();
    } else {
        i = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
        // Room for every slot to come free, taken while creating: releasing, which a destroying frame does, never
        // reaches the heap.
        if (t.freeList.capacity() < t.slots.capacity()) t.freeList.reserve(t.slots.capacity());
        // push_back may have moved the storage, so the pointer and count read by lookup are
        // refreshed; reusing a free slot moves nothing.
        slots_ = t.slots.data();
        count_ = static_cast<std::uint32_t>(t.slots.size());
    }
    Slot& s = t.slots[i];
    s.object = object;
    s.used = true;
    ++t.live;
    return (static_cast<std::uint64_t>(s.generation) << 32) | (static_cast<std::uint64_t>(i) + 1u);
}

void ObjectTable::kill(std::uint64_t handle) {
    auto& t = table();
    std::uint32_t i = indexOf(handle);
    if (i < t.slots.size() && t.slots[i].generation == generationOf(handle)) t.slots[i].object = nullptr;
}

void ObjectTable::release(std::uint64_t handle) {
    auto& t = table();
    std::uint32_t i = indexOf(handle);
    if (i >= t.slots.size() || t.slots[i].generation != generationOf(handle)) return;
    Slot& s = t.slots[i];
    s.object = nullptr;
    s.used = false;
    // Generation zero never appears, so a zero handle can never match a slot.
    if (++s.generation == 0) s.generation = 1;
    // The generation has already changed, so releasing the same handle again returns early and
    // cannot list the slot twice.
    t.freeList.push_back(i);
    --t.live;
}

std::size_t ObjectTable::liveCount() { return table().live; }

Object::Object() : handle_(ObjectTable::acquire(this)) {}

Object::~Object() { ObjectTable::release(handle_); }

void Object::markDestroyed() {
    destroyed_ = true;
    ObjectTable::kill(handle_);
}

}  // namespace platform
