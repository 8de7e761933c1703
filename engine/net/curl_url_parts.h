#pragma once

// Reading addresses with libcurl's own URL parser, so what is checked is exactly what a
// request made from the same text would reach.

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct CurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

// Parses `text` (no NUL inside) as an absolute URL, the path kept as written when `path_as_is`;
// null when it does not parse.
CurlUrl parse_curl_url(std::string_view text, bool path_as_is = false);
// Parses `text` into an existing handle; false when it does not parse.
bool set_curl_url(CURLU* url, std::string_view text, bool path_as_is);
// One part of a parsed URL; none when the URL has no such part.
std::optional<std::string> curl_url_part(CURLU* url, CURLUPart part);

}  // namespace engine
