#pragma once

#include <string>
#include <string_view>

#include "engine/platform/plugin.h"

namespace engine {

// A native share sheet. Each operation is optional; a caller uses one only when the plugin
// offers it. Calls return at once: the sheet opens afterwards, and whether the player shared
// anything is not reported.
class SharePlugin : public Plugin {
  public:
    // Looked up under these names, in this order.
    static constexpr std::string_view PRIMARY_NAME = "NativeShare";
    static constexpr std::string_view FALLBACK_NAME = "Share";

    virtual bool offers_share_text() const = 0;
    virtual void share_text(const std::string& text, const std::string& title) = 0;
    virtual bool offers_share_image() const = 0;
    virtual void share_image(const std::string& absolute_path, const std::string& text,
                             const std::string& title) = 0;
    virtual bool offers_share_file() const = 0;
    virtual void share_file(const std::string& absolute_path, const std::string& mime_type,
                            const std::string& text, const std::string& title) = 0;
};

}  // namespace engine
