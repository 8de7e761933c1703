#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Clock;
class PlatformServices;
class Texture;
}  // namespace engine

namespace zenvar {

// Hands a text, or a record card image with its caption, to the handset's share sheet: the
// platform's send intent where the bridge to it is registered, else a native share plugin
// ("NativeShare", then "Share"), else the clipboard (the desktop). Static operations with no
// state; the caller passes what they reach.
//
// A card is saved as a PNG in the share cards folder of the user data folder, under a name
// no other card has; writing one removes the cards older than a day. Only that folder is ever
// handed to a share sheet. A card that cannot be saved is a failure of its own: the caption
// is then not shared alone.
class ShareService {
  public:
    static constexpr std::string_view SHARE_DIRECTORY = "share_cards";
    static constexpr std::string_view CARD_FILE_PREFIX = "zenvar_record_";
    static constexpr std::string_view CARD_FILE_SUFFIX = ".png";
    static constexpr std::string_view CARD_MIME_TYPE = "image/png";
    static constexpr std::string_view TEXT_MIME_TYPE = "text/plain";
    static constexpr std::string_view CARD_CLIP_LABEL = "Zenvar record";
    static constexpr std::string_view FILE_PROVIDER_SUFFIX = ".fileprovider";
    static constexpr int64_t CARD_MAX_AGE_MS = int64_t{24} * 60 * 60 * 1000;
    // More cards than this within one millisecond is not a real case; the save gives up.
    static constexpr int MAX_NAME_ATTEMPTS = 1000;

    // Error codes (the interface shows the error text of the code).
    static constexpr std::string_view SHARE_TEXT_EMPTY = "share_text_empty";
    static constexpr std::string_view CARD_SAVE_FAILED = "share_card_save_failed";
    static constexpr std::string_view CLIPBOARD_FAILED = "share_clipboard_failed";

    // What a share reaches.
    struct Environment {
        // The device (clipboard) and the plugins; null: nothing can be reached.
        engine::PlatformServices* platform = nullptr;
        std::string user_data_dir;
        // The wall clock that names the cards; null: cards cannot be named.
        const engine::Clock* clock = nullptr;
    };

    struct Result {
        bool ok = false;
        // True: a share sheet was asked to open (not that the player shared anything).
        // False with ok: the text went to the clipboard.
        bool share_sheet = false;
        std::string error;
        // The saved card; empty when none was saved.
        std::string card_path;
    };

    struct SavedCard {
        bool ok = false;
        std::string error;
        std::string path;
    };

    // A text that is blank after trimming fails with SHARE_TEXT_EMPTY and leaves the
    // clipboard alone.
    static Result share_text(const Environment& environment, std::string_view text,
                             std::string_view title);
    // No image (or one without pixels): share_text. A card that cannot be saved fails with
    // CARD_SAVE_FAILED and shares nothing.
    static Result share_image(const Environment& environment,
                              const std::shared_ptr<engine::Texture>& image, std::string_view text,
                              std::string_view title);

    // The share cards folder of a user data folder.
    static std::string share_directory(std::string_view user_data_dir);
    // Saves the card under a new name in `folder` (created with its parents), then removes
    // the cards there older than a day.
    static SavedCard save_card(const engine::Texture& image, const std::string& folder,
                               int64_t now_unix_ms);
    // Removes the cards in `folder` whose names date them more than a day before now, and the
    // leftovers of interrupted card writes; other files are left alone. Answers how many went.
    static size_t remove_old_cards(const std::string& folder, int64_t now_unix_ms);
    // "zenvar_record_<ms>.png" for the first card of a millisecond, then "..._<ms>_2.png" ...
    static std::string card_file_name(int64_t unix_ms, int attempt);
    // The millisecond a card's file name carries; nothing for any other name.
    static std::optional<int64_t> card_time_ms(std::string_view file_name);
};

}  // namespace zenvar
