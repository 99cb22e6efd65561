#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

/// Generational handle to an engine object. Two tests, never confused:
/// `if (ref)` / `alive()` is the engine null test (false when never set or destroyed);
/// `isSet()` is the plain reference test (true once assigned, even after destruction).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : value_(p ? static_cast<const Object*>(p)->handleValue() : 0) {}
    Ref(T& p) : value_(static_cast<const Object&>(p).handleValue()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& o) : value_(o.handleValue()) {}

    /// The live object, or nullptr when never set or destroyed; never undefined behaviour.
    T* get() const { return static_cast<T*>(ObjectTable::lookup(value_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    /// Plain reference test: true once assigned, whatever became of the object.
    bool isSet() const { return value_ != 0; }
    void reset() { value_ = 0; }
    std::uint64_t handleValue() const { return value_; }

    /// The object as a U when it is one (checked downcast), else nullptr.
    template <class U>
    U* as() const {
        return dynamic_cast<U*>(get());
    }

    /// Same handle slot and generation, whatever its liveness (plain reference identity).
    bool sameHandle(const Ref& o) const { return value_ == o.value_; }

private:
    std::uint64_t value_ = 0;
};

/// Engine equality: the same live object, or both absent (destroyed counts as absent).
template <class A, class B>
bool operator==(const Ref<A>& a, const Ref<B>& b) {
    const Object* pa = a.get();
    const Object* pb = b.get();
    return pa == pb;
}
template <class A, class B>
bool operator!=(const Ref<A>& a, const Ref<B>& b) {
    return !(a == b);
}
template <class A>
bool operator==(const Ref<A>& a, std::nullptr_t) {
    return !a.alive();
}
template <class A>
bool operator!=(const Ref<A>& a, std::nullptr_t) {
    return a.alive();
}
template <class A, class B, class = std::enable_if_t<std::is_base_of_v<Object, B>>>
bool operator==(const Ref<A>& a, const B* b) {
    return static_cast<const Object*>(a.get()) == static_cast<const Object*>(b);
}

}  // namespace platform
