/*
 * Holds the sections in nested maps that live as long as the object. Two independent switches
 * simulate failures: one makes reads answer as absent, the other makes every change fail before it
 * touches the maps. Stored values survive both and show again once the switch is turned off.
 */
#include "engine/platform/memory_secure_store.h"

namespace engine {

namespace {

WriteResult write_failure() {
    return {false, "secure store write refused"};
}

}  // namespace

std::optional<std::string> MemorySecureStore::get(std::string_view section, std::string_view key) {
    if (unreadable_) {
        return std::nullopt;
    }
    const auto s = sections_.find(section);
    if (s == sections_.end()) {
        return std::nullopt;
    }
    const auto k = s->second.find(key);
    if (k == s->second.end()) {
        return std::nullopt;
    }
    return k->second;
}

WriteResult MemorySecureStore::set(std::string_view section, std::string_view key,
                                   std::string_view value) {
    // Checked ahead of the lookup in each changing method, so even erasing something absent
    // reports failure while the switch is on.
    if (fail_writes_) {
        return write_failure();
    }
    sections_[std::string(section)][std::string(key)] = std::string(value);
    return {true, ""};
}

WriteResult MemorySecureStore::erase(std::string_view section, std::string_view key) {
    if (fail_writes_) {
        return write_failure();
    }
    const auto s = sections_.find(section);
    if (s != sections_.end()) {
        const auto k = s->second.find(key);
        if (k != s->second.end()) {
            s->second.erase(k);
        }
        // Drops a section emptied by the erase, as FileSecureStore does.
        if (s->second.empty()) {
            sections_.erase(s);
        }
    }
    return {true, ""};
}

WriteResult MemorySecureStore::erase_section(std::string_view section) {
    if (fail_writes_) {
        return write_failure();
    }
    const auto s = sections_.find(section);
    if (s != sections_.end()) {
        sections_.erase(s);
    }
    return {true, ""};
}

size_t MemorySecureStore::size() const {
    // Counts keys, not sections: two keys in one section and one in another give 3.
    size_t count = 0;
    for (const auto& [name, keys] : sections_) {
        count += keys.size();
    }
    return count;
}

}  // namespace engine
