/*
 * Shares text or a record card by the first route that works: the platform's share intent, then
 * the share plugins, then the clipboard. A card is first written as a PNG into the share folder
 * under a name made from the current time, and the saved path is returned with the result. Each
 * successful save also clears out old cards, whose age is read back from their names, so
 * card_file_name() and card_time_ms() must stay in step.
 */
#include "src/services/share_service.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/io/file_io.h"
#include "engine/io/paths.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/share_intent_bridge.h"
#include "engine/platform/share_plugin.h"
#include "engine/render/texture.h"

namespace zenvar {

namespace {

namespace fs = std::filesystem;

// The first flag means success and the second that a share sheet took the content. A clipboard
// copy sets only the first, so callers can tell the two apart.
ShareService::Result shared_on_sheet(std::string card_path = "") {
    return {true, true, "", std::move(card_path)};
}

ShareService::Result failed(std::string_view error, std::string card_path = "") {
    return {false, false, std::string(error), std::move(card_path)};
}

// The handset's share sheet through the platform bridge, when it has an activity to start it.
engine::ShareIntentBridge* intent_bridge(const ShareService::Environment& environment) {
    if (environment.platform == nullptr) {
        return nullptr;
    }
    auto* bridge = environment.platform->plugins().find_as<engine::ShareIntentBridge>(
        engine::ShareIntentBridge::NAME);
    return bridge != nullptr && bridge->has_current_activity() ? bridge : nullptr;
}

engine::SharePlugin* share_plugin(const ShareService::Environment& environment,
                                  std::string_view name) {
    if (environment.platform == nullptr) {
        return nullptr;
    }
    return environment.platform->plugins().find_as<engine::SharePlugin>(name);
}

// Tried in this order by both the text and the card route.
constexpr std::string_view PLUGIN_NAMES[] = {engine::SharePlugin::PRIMARY_NAME,
                                             engine::SharePlugin::FALLBACK_NAME};

// The last resort of both routes. It carries text only; `card_path` is passed through on success
// and on failure, so the caller still learns where a saved card lies.
ShareService::Result copy_to_clipboard(const ShareService::Environment& environment,
                                       std::string_view text, std::string card_path = "") {
    if (environment.platform == nullptr ||
        !environment.platform->device().set_clipboard_text(text)) {
        return failed(ShareService::CLIPBOARD_FAILED, std::move(card_path));
    }
    return {true, false, "", std::move(card_path)};
}

// True means that the card was handed to the bridge or a plugin, not that the user finished
// sharing. False means that no route could take an image, and nothing was started.
bool share_card_on_sheet(const ShareService::Environment& environment, const std::string& path,
                         std::string_view text, std::string_view title) {
    if (engine::ShareIntentBridge* bridge = intent_bridge(environment)) {
        engine::ShareIntent intent;
        intent.mime_type = ShareService::CARD_MIME_TYPE;
        intent.text = text;
        intent.stream_path = path;
        // The provider authority is formed from the running app's package name, so it must match
        // the provider declared for that package.
        intent.file_provider_authority =
            bridge->package_name() + std::string(ShareService::FILE_PROVIDER_SUFFIX);
        intent.granted_folder = engine::parent_dir(path);
        intent.clip_label = ShareService::CARD_CLIP_LABEL;
        intent.grant_read_permission = true;
        intent.chooser_title = title;
        bridge->start_chooser(intent);
        return true;
    }
    const std::string caption(text);
    const std::string heading(title);
    // The order of the plugins outweighs the kind of call: if the first plugin offers only
    // share_file and the second offers share_image, the first one's share_file is used.
    for (std::string_view name : PLUGIN_NAMES) {
        engine::SharePlugin* plugin = share_plugin(environment, name);
        if (plugin == nullptr) {
            continue;
        }
        if (plugin->offers_share_image()) {
            plugin->share_image(path, caption, heading);
            return true;
        }
        if (plugin->offers_share_file()) {
            plugin->share_file(path, std::string(ShareService::CARD_MIME_TYPE), caption, heading);
            return true;
        }
    }
    return false;
}

std::string absolute_path(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    // When the path cannot be made absolute it is used as given. Normalizing is purely textual:
    // "a/../b" becomes "b" without looking at links on the disk.
    return error ? path : absolute.lexically_normal().string();
}

}  // namespace

ShareService::Result ShareService::share_text(const Environment& environment, std::string_view text,
                                              std::string_view title) {
    // Only the test uses the trimmed text; what is shared keeps its original spacing.
    if (engine::strip_edges(text).empty()) {
        return failed(SHARE_TEXT_EMPTY);
    }
    if (engine::ShareIntentBridge* bridge = intent_bridge(environment)) {
        engine::ShareIntent intent;
        intent.mime_type = TEXT_MIME_TYPE;
        intent.text = text;
        intent.chooser_title = title;
        bridge->start_chooser(intent);
        return shared_on_sheet();
    }
    for (std::string_view name : PLUGIN_NAMES) {
        engine::SharePlugin* plugin = share_plugin(environment, name);
        if (plugin != nullptr && plugin->offers_share_text()) {
            plugin->share_text(std::string(text), std::string(title));
            return shared_on_sheet();
        }
    }
    return copy_to_clipboard(environment, text);
}

ShareService::Result ShareService::share_image(const Environment& environment,
                                               const std::shared_ptr<engine::Texture>& image,
                                               std::string_view text, std::string_view title) {
    // Without a drawable image the call becomes a plain text share, with the result codes of
    // share_text().
    if (!image || image->width() <= 0 || image->height() <= 0) {
        return share_text(environment, text, title);
    }
    // The clock supplies both the card's name and the reference for the age of old cards, so no
    // card is written without one.
    if (environment.clock == nullptr) {
        return failed(CARD_SAVE_FAILED);
    }
    const std::string folder = absolute_path(share_directory(environment.user_data_dir));
    const SavedCard saved = save_card(*image, folder, environment.clock->unix_ms());
    if (!saved.ok) {
        engine::log_warn("share: the record card could not be saved: " + saved.error);
        return failed(CARD_SAVE_FAILED);
    }
    if (share_card_on_sheet(environment, saved.path, text, title)) {
        return shared_on_sheet(saved.path);
    }
    // The card stays on disk although only the text reaches the clipboard.
    return copy_to_clipboard(environment, text, saved.path);
}

std::string ShareService::share_directory(std::string_view user_data_dir) {
    return engine::join_path(user_data_dir, SHARE_DIRECTORY);
}

ShareService::SavedCard ShareService::save_card(const engine::Texture& image,
                                                const std::string& folder, int64_t now_unix_ms) {
    if (const engine::WriteResult made = engine::make_dirs(folder); !made.ok) {
        return {false, made.error, ""};
    }
    // Two cards saved in the same millisecond want the same name, so later attempts add a number.
    // The loop ends with an error after MAX_NAME_ATTEMPTS taken names.
    for (int attempt = 1; attempt <= MAX_NAME_ATTEMPTS; ++attempt) {
        const std::string path = engine::join_path(folder, card_file_name(now_unix_ms, attempt));
        std::error_code error;
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // a taken name and is not written through.
        if (fs::exists(fs::symlink_status(path, error))) {
            continue;
        }
        const engine::Texture::SaveResult written = image.save_png(path);
        // A failed write ends the save at once; only a taken name leads to another attempt.
        if (!written.ok) {
            return {false, written.error, ""};
        }
        // Tidying runs after the write, with the same time as the new card's name. That card's age
        // is therefore 0 and it survives. The result of the tidying does not affect the save.
        remove_old_cards(folder, now_unix_ms);
        return {true, "", path};
    }
    return {false, "no free card name", ""};
}

size_t ShareService::remove_old_cards(const std::string& folder, int64_t now_unix_ms) {
    // What a write cut short by a crash left behind goes too.
    size_t removed = engine::remove_stale_temp_files(folder);
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        return 0;
    }
    for (const fs::directory_entry& entry : entries) {
        std::error_code type_error;
        if (!entry.is_regular_file(type_error) || type_error) {
            continue;
        }
        // Age comes from the name and not from the file's own timestamp. Files whose names do not
        // parse are left alone, and so are cards dated in the future, since their age is negative.
        // A card exactly CARD_MAX_AGE_MS old is kept.
        const std::optional<int64_t> made_ms = card_time_ms(entry.path().filename().string());
        if (made_ms && now_unix_ms - *made_ms > CARD_MAX_AGE_MS &&
            engine::remove_file(entry.path().string()).ok) {
            ++removed;
        }
    }
    return removed;
}

// Between prefix and suffix, time 1700 gives "1700" on the first attempt and "1700_2" on the
// second.
std::string ShareService::card_file_name(int64_t unix_ms, int attempt) {
    std::string name = std::string(CARD_FILE_PREFIX) + std::to_string(unix_ms);
    if (attempt > 1) {
        name += "_" + std::to_string(attempt);
    }
    return name + std::string(CARD_FILE_SUFFIX);
}

// Reverses card_file_name(): "1700" and "1700_2" between prefix and suffix both give 1700.
// Anything else gives nullopt, which keeps foreign files in the folder from being deleted.
std::optional<int64_t> ShareService::card_time_ms(std::string_view file_name) {
    if (!file_name.starts_with(CARD_FILE_PREFIX) || !file_name.ends_with(CARD_FILE_SUFFIX)) {
        return std::nullopt;
    }
    std::string_view stem =
        file_name.substr(CARD_FILE_PREFIX.size(),
                         file_name.size() - CARD_FILE_PREFIX.size() - CARD_FILE_SUFFIX.size());
    int64_t made_ms = 0;
    const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), made_ms);
    // Covers a stem that does not start with a number and a number too large for int64_t.
    if (error != std::errc{} || end == stem.data()) {
        return std::nullopt;
    }
    std::string_view rest(end, stem.data() + stem.size() - end);
    if (!rest.empty()) {
        int attempt = 0;
        // The rest must be "_" followed by a number that reaches the end: "1700_" and "1700_2x"
        // are both rejected. The attempt number is only checked for form, and its value is not
        // used.
        const auto [attempt_end, attempt_error] =
            rest.size() > 1 && rest[0] == '_'
                ? std::from_chars(rest.data() + 1, rest.data() + rest.size(), attempt)
                : std::from_chars_result{rest.data(), std::errc::invalid_argument};
        if (attempt_error != std::errc{} || attempt_end != rest.data() + rest.size()) {
            return std::nullopt;
        }
    }
    return made_ms;
}

}  // namespace zenvar
