/*
 * Reduces a role text to two constants: "official" gives "OFFICIAL", while "admin" or empty text
 * gives "PLAYER".
 */
#include "src/services/identity_snapshot.h"

#include "engine/core/strings.h"

namespace zenvar {

std::string IdentitySnapshot::normalized_role(std::string_view role) {
    std::string upper = engine::to_upper_ascii(role);
    return upper == ROLE_OFFICIAL ? std::string(ROLE_OFFICIAL) : std::string(ROLE_PLAYER);
}

}  // namespace zenvar
