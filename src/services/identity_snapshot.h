#pragma once

#include <string>
#include <string_view>

namespace zenvar {

// The twelve fields of one server identity: the active identity of the online service, a section
// of the identity file, and an account slot all hold exactly these.
struct IdentitySnapshot {
    static constexpr std::string_view ROLE_PLAYER = "PLAYER";
    static constexpr std::string_view ROLE_OFFICIAL = "OFFICIAL";

    std::string installation_id;
    std::string server_base_url;
    std::string device_secret;
    std::string access_token;
    std::string user_id;
    std::string public_profile_id;
    std::string nickname;
    std::string country_code;
    bool ranked_profile_complete = false;
    std::string account_role = std::string(ROLE_PLAYER);
    std::string official_badge_code;
    bool account_deleted_locally = false;

    bool is_official() const { return account_role == ROLE_OFFICIAL; }

    // Upper-cased; anything but "PLAYER" or "OFFICIAL" becomes "PLAYER".
    static std::string normalized_role(std::string_view role);
};

}  // namespace zenvar
