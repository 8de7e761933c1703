#pragma once

#include <string>
#include <string_view>

namespace engine {

// An address from outside (another player's profile, a reply) checked before anything offers to
// open it. `ok` only for an "https" address of printable ASCII without user-info whose host is a
// name of letters, digits, hyphens and dots; `host` is then the host as the address itself names
// it (lower case), which is the host a browser will actually reach.
struct HttpsLink {
    bool ok = false;
    // The address as given, when ok.
    std::string url;
    std::string host;
};

HttpsLink parse_https_link(std::string_view text);

}  // namespace engine
