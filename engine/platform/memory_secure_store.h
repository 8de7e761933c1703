#pragma once

#include <map>
#include <string>

#include "engine/platform/secure_store.h"

namespace engine {

// A secure store held in memory only, for tests and headless runs. Tests can make it fail its
// writes, or read as absent, to walk the failure paths.
class MemorySecureStore : public SecureStore {
  public:
    std::optional<std::string> get(std::string_view section, std::string_view key) override;
    WriteResult set(std::string_view section, std::string_view key,
                    std::string_view value) override;
    WriteResult erase(std::string_view section, std::string_view key) override;
    WriteResult erase_section(std::string_view section) override;

    void set_fail_writes(bool fail) { fail_writes_ = fail; }
    void set_unreadable(bool unreadable) { unreadable_ = unreadable; }
    size_t size() const;

  private:
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> sections_;
    bool fail_writes_ = false;
    bool unreadable_ = false;
};

}  // namespace engine
