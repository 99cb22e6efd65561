#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// JSON text of plain records (nlohmann-json underneath).
class JsonRecord {
public:
    /// Compact JSON of an object with one field holding the strings, e.g. {"ids":["dash","kick"]}: no spaces,
    /// JSON escapes, non-ASCII kept as UTF-8 (invalid UTF-8 bytes become U+FFFD).
    static std::string writeStringList(const std::string& field, const std::vector<std::string>& values);
    /// The strings of `field` when `json` is a JSON object whose `field` is an array of strings (any spacing,
    /// key order and extra fields); nullopt for anything else. Never throws.
    static std::optional<std::vector<std::string>> readStringList(const std::string& json, const std::string& field);
};

}  // namespace platform
