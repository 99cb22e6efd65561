#include "ExtraScript/OutfitManager.h"

#include <string>

#include "platform/core/Log.h"

void OutfitManager::SelectOutfit(int index) {
    if (index < 0 || index >= static_cast<int>(outfits.size())) return;
    // Checked before anything is switched off, so an empty slot never leaves the character without an outfit.
    platform::GameObject* chosen = outfits[static_cast<std::size_t>(index)].get();
    if (!chosen) {
        platform::Log::warning("OutfitManager: outfit slot " + std::to_string(index) +
                               " is empty; the outfit is unchanged.");
        return;
    }
    for (auto& outfit : outfits)
        if (outfit) outfit->setActive(false);
    chosen->setActive(true);
    currentOutfit = index;
}
