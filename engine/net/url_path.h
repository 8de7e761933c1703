#pragma once

#include <string>
#include <string_view>

namespace engine {

// Percent-encodes every byte except the unreserved characters A-Z a-z 0-9 - . _ ~ (upper-case
// hex). A "/", "?", "#" or "%" in the input can never act as a delimiter in the result.
std::string percent_encode(std::string_view text);

// Builds the path and query of a request from a fixed prefix written in code and values that may
// come from a reply or a file. Every value is percent-encoded, so an id such as "../x" or "a/b"
// stays one segment of the endpoint it was meant for:
//   UrlPath("/v1/profiles").segment(id).query("mode", code).str()
class UrlPath {
  public:
    // `prefix` is trusted text from the code, used as given ("/v1/runs").
    explicit UrlPath(std::string prefix);

    // Appends "/" and the encoded value. The dot segments "." and ".." are encoded completely
    // ("%2E%2E") so that no layer folds them into the parent path. An empty value would name
    // another endpoint (the collection), so it makes the path invalid.
    UrlPath& segment(std::string_view value);
    // Appends "?key=value" or "&key=value", both encoded.
    UrlPath& query(std::string_view key, std::string_view value);

    bool valid() const { return valid_; }
    // The path with its query; meaningful only while valid().
    const std::string& str() const { return text_; }

  private:
    std::string text_;
    bool has_query_ = false;
    bool valid_ = true;
};

}  // namespace engine
