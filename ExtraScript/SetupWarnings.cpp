/*
 * Reports missing setup references, remembering each reported field name so that a repeated call
 * still returns false but logs nothing.
 */
#include "ExtraScript/SetupWarnings.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

bool SetupWarnings::require(bool present, const char* component, const char* field, const char* consequence) {
    if (present) return true;
    bool seen = std::any_of(reported_.begin(), reported_.end(), [&](const char* f) { return std::strcmp(f, field) == 0; });
    if (!seen) {
        // Only the pointer is kept, so the name must outlive this object, as a string literal
        // does.
        reported_.push_back(field);
        platform::Log::warning(std::string(component) + ": '" + field + "' is not set; " + consequence + ".");
    }
    return false;
}
