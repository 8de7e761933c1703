/*
 * Owns plugins under unique, non-empty names. Null is refused on entry, so a null result from
 * find() means the name is not registered.
 */
#include "engine/platform/plugin_registry.h"

#include <utility>

namespace engine {

bool PluginRegistry::add(std::string name, std::unique_ptr<Plugin> plugin) {
    if (name.empty() || !plugin || plugins_.find(name) != plugins_.end()) {
        return false;
    }
    plugins_.emplace(std::move(name), std::move(plugin));
    return true;
}

std::unique_ptr<Plugin> PluginRegistry::remove(std::string_view name) {
    const auto found = plugins_.find(name);
    if (found == plugins_.end()) {
        return nullptr;
    }
    // Moved out before the erase, which would otherwise destroy the plugin.
    std::unique_ptr<Plugin> plugin = std::move(found->second);
    plugins_.erase(found);
    return plugin;
}

Plugin* PluginRegistry::find(std::string_view name) const {
    const auto found = plugins_.find(name);
    // The registry keeps ownership; the pointer is valid until the plugin is removed.
    return found == plugins_.end() ? nullptr : found->second.get();
}

}  // namespace engine
