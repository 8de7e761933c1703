/*
 * Gives HTTP methods their wire names and looks up headers by name in a list that keeps order and
 * duplicates.
 */
#include "engine/net/http_types.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string_view http_method_name(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Delete:
            return "DELETE";
    }
    // Reached only by a value outside the enum's names.
    return "GET";
}

std::optional<std::string> find_header(const HttpHeaders& headers, std::string_view name) {
    auto same = [name](const std::string& candidate) {
        // Comparing both ranges to their ends also compares lengths, so "Content" does not match
        // "Content-Type".
        return std::equal(candidate.begin(), candidate.end(), name.begin(), name.end(),
                          [](char a, char b) {
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    };
    for (const auto& [key, value] : headers) {
        if (same(key)) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace engine
