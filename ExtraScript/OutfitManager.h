#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

/// Keeps exactly one outfit object of a list switched on; the first at start, others chosen by index.
class OutfitManager : public platform::Component {
public:
    /// Outfit objects in slot order from 0 (set by the scene; slots may be empty).
    std::vector<platform::Ref<platform::GameObject>> outfits;

    /// Switches slot `index` on and every other outfit off. An index outside the list is ignored; an empty slot
    /// warns and leaves the outfits as they are.
    void SelectOutfit(int index);
    /// Slot of the outfit last switched on; -1 until a selection succeeds.
    int GetCurrentOutfit() const { return currentOutfit; }

    void onStart() override { SelectOutfit(0); }

private:
    int currentOutfit = -1;
};
