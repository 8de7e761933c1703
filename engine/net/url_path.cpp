/*
 * Builds a request path in one growing string: segments and query pairs are appended as they
 * arrive, and the calls return the object so they can be chained. Segments must come before the
 * first query pair, since one added later marks the path invalid, and nothing here clears that
 * mark.
 */
#include "engine/net/url_path.h"

#include <utility>

namespace engine {

namespace {

bool is_unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void append_escaped(std::string& out, unsigned char c) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    out.push_back('%');
    out.push_back(HEX[c >> 4]);
    out.push_back(HEX[c & 0x0F]);
}

}  // namespace

std::string percent_encode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that the shift and mask in append_escaped give table indexes from 0 to 15
        // for bytes of 0x80 and up too.
        const auto c = static_cast<unsigned char>(ch);
        if (is_unreserved(c)) {
            out.push_back(ch);
        } else {
            append_escaped(out, c);
        }
    }
    return out;
}

UrlPath::UrlPath(std::string prefix) : text_(std::move(prefix)) {}

UrlPath& UrlPath::segment(std::string_view value) {
    if (value.empty() || has_query_) {
        valid_ = false;
        return *this;
    }
    text_.push_back('/');
    // percent_encode leaves dots as they are, so these two are escaped by hand.
    if (value == "." || value == "..") {
        for (char ch : value) {
            append_escaped(text_, static_cast<unsigned char>(ch));
        }
    } else {
        text_ += percent_encode(value);
    }
    return *this;
}

UrlPath& UrlPath::query(std::string_view key, std::string_view value) {
    text_.push_back(has_query_ ? '&' : '?');
    has_query_ = true;
    text_ += percent_encode(key);
    text_.push_back('=');
    text_ += percent_encode(value);
    return *this;
}

}  // namespace engine
