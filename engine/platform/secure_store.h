#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/io/file_io.h"

namespace engine {

// Credential storage by (section, key): device secrets and access tokens. The desktop keeps
// them in a file only its owner can read; Android and iOS builds put the platform keystore
// behind the same interface. A store that cannot be read answers "absent", never an error the
// caller has to handle, and no implementation logs a value.
class SecureStore {
  public:
    virtual ~SecureStore() = default;

    virtual std::optional<std::string> get(std::string_view section, std::string_view key) = 0;
    virtual WriteResult set(std::string_view section, std::string_view key,
                            std::string_view value) = 0;
    // Erasing what is not there succeeds.
    virtual WriteResult erase(std::string_view section, std::string_view key) = 0;
    virtual WriteResult erase_section(std::string_view section) = 0;
};

}  // namespace engine
