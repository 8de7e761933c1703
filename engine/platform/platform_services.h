#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/node.h"
#include "engine/io/paths.h"
#include "engine/platform/device.h"
#include "engine/platform/os_info.h"
#include "engine/platform/plugin_registry.h"
#include "engine/platform/secure_store.h"

namespace engine {

// The global service through which the game reaches the platform: system facts, the device,
// the secure store and the optional plugins. Found as
// tree.service<PlatformServices>(). Tests build one from doubles.
class PlatformServices : public Node {
  public:
    static constexpr std::string_view SERVICE_NAME = "PlatformServices";

    PlatformServices(OsInfo os, std::unique_ptr<Device> device,
                     std::unique_ptr<SecureStore> secure_store);

    // The desktop set: detected system facts, a DesktopDevice, the credentials file named
    // `credentials_file` in the user data folder, and no plugins.
    static std::unique_ptr<PlatformServices> create_desktop(
        const Paths& paths, std::string_view credentials_file,
        std::function<void(int)> quit_handler = {});

    OsInfo& os() { return os_; }
    const OsInfo& os() const { return os_; }
    Device& device() { return *device_; }
    SecureStore& secure_store() { return *secure_store_; }
    PluginRegistry& plugins() { return plugins_; }
    const PluginRegistry& plugins() const { return plugins_; }

  private:
    OsInfo os_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<SecureStore> secure_store_;
    PluginRegistry plugins_;
};

}  // namespace engine
