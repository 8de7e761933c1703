#pragma once

#include <string>
#include <string_view>

#include "engine/platform/plugin.h"

namespace engine {

// A send intent for the handset's share sheet, as the bridge to the platform's classes builds
// it: the action is always "send", the chooser carries the title.
struct ShareIntent {
    std::string mime_type;  // "text/plain" or "image/png"
    std::string text;       // the text extra
    // The file the intent streams (absolute path); empty for a text. The file provider named
    // by `file_provider_authority` hands out a content link to it, granting read access to
    // `granted_folder` alone.
    std::string stream_path;
    std::string file_provider_authority;
    std::string granted_folder;
    // The clip data's label for the streamed file, and the read grant on its link.
    std::string clip_label;
    bool grant_read_permission = false;
    std::string chooser_title;
};

// The bridge through which the game starts the handset's own share sheet. Registered as a
// plugin under NAME only on a handset that has one; the desktop build has none.
class ShareIntentBridge : public Plugin {
  public:
    static constexpr std::string_view NAME = "ShareIntentBridge";

    // Whether the application has a current activity to start the chooser from.
    virtual bool has_current_activity() const = 0;
    // The application's package name (the file provider's authority starts with it).
    virtual std::string package_name() const = 0;
    // Queues the chooser for the intent on the platform's interface thread and returns at
    // once; whether the player shares anything is not reported.
    virtual void start_chooser(const ShareIntent& intent) = 0;
};

}  // namespace engine
