#include "engine/net/https_link.h"

#include <algorithm>

#include "engine/core/strings.h"
#include "engine/net/curl_url_parts.h"

namespace engine {

namespace {

constexpr std::string_view HTTPS_PREFIX = "https://";
constexpr size_t MAX_HOST_CHARS = 253;
constexpr size_t MAX_LABEL_CHARS = 63;

// Printable ASCII only: no spaces, controls or raw non-ASCII bytes that a browser might drop,
// fold or show differently from what was checked.
bool is_printable_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7F;
    });
}

bool is_label_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// A host name of dot-separated labels (letters, digits, inner hyphens), in lower case.
bool is_host_name(std::string_view host) {
    if (host.empty() || host.size() > MAX_HOST_CHARS) {
        return false;
    }
    size_t start = 0;
    while (start <= host.size()) {
        const size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view label = host.substr(start, dot - start);
        if (label.empty() || label.size() > MAX_LABEL_CHARS || label.front() == '-' ||
            label.back() == '-' || !std::all_of(label.begin(), label.end(), is_label_char)) {
            return false;
        }
        start = dot + 1;
    }
    return true;
}

// The authority (what follows "https://" up to the path, query or fragment) written without
// escapes or backslashes, so every parser reads the same host from it.
bool has_literal_authority(std::string_view text) {
    const std::string_view rest = text.substr(HTTPS_PREFIX.size());
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    return authority.find_first_of("%\\") == std::string_view::npos;
}

}  // namespace

HttpsLink parse_https_link(std::string_view text) {
    HttpsLink link;
    if (text.substr(0, HTTPS_PREFIX.size()) != HTTPS_PREFIX || !is_printable_ascii(text) ||
        !has_literal_authority(text)) {
        return link;
    }
    const CurlUrl url = parse_curl_url(text);
    if (!url) {
        return link;
    }
    if (curl_url_part(url.get(), CURLUPART_SCHEME) != "https" ||
        curl_url_part(url.get(), CURLUPART_USER) || curl_url_part(url.get(), CURLUPART_PASSWORD) ||
        curl_url_part(url.get(), CURLUPART_OPTIONS)) {
        return link;
    }
    const std::string host = to_lower_ascii(curl_url_part(url.get(), CURLUPART_HOST).value_or(""));
    if (!is_host_name(host)) {
        return link;
    }
    link.ok = true;
    link.url = std::string(text);
    link.host = host;
    return link;
}

}  // namespace engine
