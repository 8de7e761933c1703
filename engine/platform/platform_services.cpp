/*
 * Bundles the platform objects into one node that owns them. The accessors dereference the device
 * and store without a check, so both pointers passed to the constructor must be non-null.
 */
#include "engine/platform/platform_services.h"

#include <string>
#include <utility>

#include "engine/platform/desktop_device.h"
#include "engine/platform/file_secure_store.h"

namespace engine {

PlatformServices::PlatformServices(OsInfo os, std::unique_ptr<Device> device,
                                   std::unique_ptr<SecureStore> secure_store)
    : Node(std::string(SERVICE_NAME)),
      os_(std::move(os)),
      device_(std::move(device)),
      secure_store_(std::move(secure_store)) {}

std::unique_ptr<PlatformServices> PlatformServices::create_desktop(
    const Paths& paths, std::string_view credentials_file, std::function<void(int)> quit_handler) {
    // FileSecureStore only remembers its path here; the credentials file is first read when the
    // store is used.
    return std::make_unique<PlatformServices>(
        OsInfo::detect(), std::make_unique<DesktopDevice>(std::move(quit_handler)),
        std::make_unique<FileSecureStore>(paths.user_path(credentials_file)));
}

}  // namespace engine
