#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

/// An ordered list of listeners that scenes fill: functions, or a component's named operation.
/// Listeners added during an invoke wait for the next one; a destroyed target is skipped.
template <class... Args>
class EventHook {
public:
    void addListener(std::function<void(Args...)> fn) {
        listeners_.push_back(std::make_shared<const Listener>(Listener{std::move(fn), {}, {}}));
    }
    /// Calls `operation` on `target` (by name, without arguments) when raised.
    void addOperation(Component& target, std::string operation) {
        listeners_.push_back(std::make_shared<const Listener>(Listener{{}, Ref<Component>(target), std::move(operation)}));
    }
    void clear() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) const {
        std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
            // Held for the call: a listener may clear the hook. Sharing it keeps raising free of allocation.
            std::shared_ptr<const Listener> l = listeners_[i];
            if (l->fn) l->fn(args...);
            else if (Component* c = l->target.get()) c->callOperation(l->operation);
        }
    }

private:
    struct Listener {
        std::function<void(Args...)> fn;
        Ref<Component> target;
        std::string operation;
    };
    std::vector<std::shared_ptr<const Listener>> listeners_;
};

}  // namespace platform
