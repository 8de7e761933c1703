/*
 * Wraps libcurl's URL handles so that callers get owned handles and plain strings.
 */
#include "engine/net/curl_url_parts.h"

namespace engine {

bool set_curl_url(CURLU* url, std::string_view text, bool path_as_is) {
    // The view may lack a final NUL; an inner one would silently cut the text short.
    const std::string copy(text);
    return url != nullptr && copy.find('\0') == std::string::npos &&
           curl_url_set(url, CURLUPART_URL, copy.c_str(), path_as_is ? CURLU_PATH_AS_IS : 0) ==
               CURLUE_OK;
}

CurlUrl parse_curl_url(std::string_view text, bool path_as_is) {
    CurlUrl url(curl_url());
    if (!set_curl_url(url.get(), text, path_as_is)) {
        return nullptr;
    }
    return url;
}

std::optional<std::string> curl_url_part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    std::optional<std::string> value;
    if (curl_url_get(url, part, &text, 0) == CURLUE_OK && text != nullptr) {
        value = text;
    }
    // libcurl allocated the text, so it is freed after copying.
    curl_free(text);
    return value;
}

}  // namespace engine
