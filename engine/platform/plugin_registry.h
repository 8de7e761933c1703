#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/plugin.h"

namespace engine {

// The platform plugins of this build, by name. The game looks a plugin up when it needs it and
// treats a missing one as the feature being off. The desktop build registers none.
class PluginRegistry {
  public:
    // False (and the plugin is dropped) when the name is empty or taken, or the plugin is null.
    bool add(std::string name, std::unique_ptr<Plugin> plugin);
    // Hands the plugin back to the caller; null when there is none.
    std::unique_ptr<Plugin> remove(std::string_view name);

    bool has(std::string_view name) const { return find(name) != nullptr; }
    Plugin* find(std::string_view name) const;
    // The plugin under this name if it is a T, else null.
    template <class T>
    T* find_as(std::string_view name) const {
        return dynamic_cast<T*>(find(name));
    }
    size_t size() const { return plugins_.size(); }

  private:
    std::map<std::string, std::unique_ptr<Plugin>, std::less<>> plugins_;
};

}  // namespace engine
