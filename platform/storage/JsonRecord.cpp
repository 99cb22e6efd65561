/*
 * Converts a list of strings to a one-field JSON object and back, accepting a list whole or not at
 * all.
 */
#include "platform/storage/JsonRecord.h"

#include <nlohmann/json.hpp>

namespace platform {

using nlohmann::json;

std::string JsonRecord::writeStringList(const std::string& field, const std::vector<std::string>& values) {
    json j = json::object();
    j[field] = values;
    // Without the replace handler, dump would throw on invalid UTF-8.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<std::vector<std::string>> JsonRecord::readStringList(const std::string& text, const std::string& field) {
    try {
        // The false turns parse exceptions off, so malformed text comes back as a discarded value.
        json j = json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return std::nullopt;
        auto it = j.find(field);
        if (it == j.end() || !it->is_array()) return std::nullopt;
        std::vector<std::string> out;
        out.reserve(it->size());
        for (const auto& v : *it) {
            // One element of another kind rejects the list: ["a",1] gives nullopt, not ["a"].
            if (!v.is_string()) return std::nullopt;
            out.push_back(v.get<std::string>());
        }
        return out;
    } catch (...) {
        // Allocation failure on huge input: reject rather than escape.
        return std::nullopt;
    }
}

}  // namespace platform
