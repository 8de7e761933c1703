#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/strings.h"
#include "engine/io/paths.h"
#include "engine/records/json.h"
#include "src/services/preference_files.h"

namespace zenvar {

// Turns text keys into the texts of the interface language. One global
// service node: at its start it loads the translations table from the
// packaged data and the player's language choice from its preference file,
// then picks the active language. Everything that shows text asks it by key
// and listens to locale_changed to redraw.
class LocalizationService : public engine::Node {
  public:
    static constexpr std::string_view SERVICE_NAME = "LocalizationService";
    // Packaged translations, relative to the data root.
    static constexpr std::string_view TRANSLATIONS_PATH = "localization/translations.json";
    // The language choice, in the user data folder (beside the interface's
    // own file, see preference_files.h).
    static constexpr std::string_view PREFERENCES_FILE = LANGUAGE_PREFERENCES_FILE;
    static constexpr std::string_view PREFERENCES_SECTION = "localization";
    static constexpr std::string_view PREFERENCES_KEY = "language";
    static constexpr std::string_view AUTO_LOCALE = "auto";
    static constexpr std::string_view FALLBACK_LOCALE = "en";
    static constexpr std::string_view ERROR_KEY_PREFIX = "ERROR_";
    static constexpr std::string_view GENERIC_ERROR_KEY = "ERROR_GENERIC";

    struct LanguageOption {
        std::string code;
        std::string name;
    };

    // The six interface languages in list order.
    static const std::vector<LanguageOption>& languages();
    static bool is_supported_locale(std::string_view code);
    // A device locale text ("pt-PT", "zh_TW", "de") as one of the six codes.
    static std::string map_device_locale(std::string_view device_locale);
    // The value placeholders of a text in order ("%s", "%d", "%+d", "%.2f",
    // "%0.2f"), as the safe formatter reads them; "%%" takes no value and is
    // not listed.
    static std::vector<std::string> placeholders_of(std::string_view text);

    struct Config {
        std::string translations_file;  // full path of the packaged table
        std::string preferences_file;   // full path of the language preference file
        std::string device_locale;      // the platform's locale text, such as "ko-KR"
        // Receives the active language each time it is applied; the platform
        // layer makes it the process locale. May be empty.
        std::function<void(const std::string&)> apply_platform_locale;
    };

    // The packaged table and the preference file of these folders.
    static Config default_config(const engine::Paths& paths, std::string device_locale);

    explicit LocalizationService(Config config);

    // Loads the table and the preference and applies the language without
    // raising locale_changed. Runs once: on entering the tree, or when called.
    void start();

    // The text of key in the active language, else in English, else the key.
    // With values, its placeholders are filled in order by the safe formatter;
    // missing values fill as empty text and extra values are dropped (both
    // logged once per key). Without values the text is returned as it stands.
    std::string text(std::string_view key,
                     const std::vector<engine::FormatValue>& values = {}) const;
    // Whether the table holds key (in any language).
    bool has_text(std::string_view key) const;
    // The text of "ERROR_" + the code in capitals, else that of ERROR_GENERIC.
    std::string error_text(std::string_view error_code) const;
    // Changes, stores and applies the choice ("auto" or a language code; any
    // other code becomes "en"). The same choice again does nothing.
    void set_language(std::string_view locale_code);
    // "auto" first, then the six languages.
    std::vector<LanguageOption> get_language_options() const;

    // The stored choice: "auto" or a code, kept as read even when unknown.
    const std::string& selected_locale() const { return selected_locale_; }
    // The language in use: always one of the six codes.
    const std::string& active_locale() const { return active_locale_; }
    // The locale made the process locale: what the server client sends.
    const std::string& platform_locale() const { return platform_locale_; }

    // Raised with the new active language when the player's choice changes.
    engine::Signal<std::string> locale_changed;

  protected:
    void enter_tree() override;

  private:
    void load_translations();
    void load_preference();
    void save_preference() const;
    void apply_language(bool notify);
    const std::string* find_text(std::string_view key) const;

    Config config_;
    bool started_ = false;
    std::string selected_locale_ = std::string(AUTO_LOCALE);
    std::string active_locale_ = std::string(FALLBACK_LOCALE);
    std::string platform_locale_;
    engine::Json translations_ = engine::Json::object();
};

}  // namespace zenvar
