/*
 * Settles on one active language and answers text lookups from a JSON table that is read once. The
 * start order matters: translations, then the stored preference, then apply_language, which turns
 * selected_locale_ (the choice, possibly automatic) into active_locale_ (a supported code).
 * set_language changes the choice, stores it and repeats the last step, this time with the signal.
 * A lookup tries the active language, then the fallback language, and at last gives the key
 * itself. Load failures are logged and do not stop the service.
 */
#include "src/services/localization_service.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/io/config_file.h"
#include "engine/io/file_io.h"

namespace zenvar {

const std::vector<LocalizationService::LanguageOption>& LocalizationService::languages() {
    // The codes are also the keys inside each translation entry, and map_device_locale answers
    // with some of them, so a changed code has to change in those places too. The order is the one
    // get_language_options shows.
    static const std::vector<LanguageOption> LANGUAGES = {
        {"en", "English"},
        {"ko", "한국어"},
        {"ja", "日本語"},
        {"es", "Español"},
        {"pt_BR", "Português (Brasil)"},
        {"zh_CN", "简体中文"},
    };
    return LANGUAGES;
}

bool LocalizationService::is_supported_locale(std::string_view code) {
    for (const LanguageOption& language : languages()) {
        if (language.code == code) {
            return true;
        }
    }
    return false;
}

std::string LocalizationService::map_device_locale(std::string_view device_locale) {
    std::string normalized(device_locale);
    for (char& c : normalized) {
        if (c == '-') {
            c = '_';
        }
    }
    // Only the part before the first separator counts: "pt-PT" becomes "pt" and so "pt_BR", and
    // "zh-TW" gives "zh_CN". Without a separator, find gives npos and substr takes the whole text.
    // "en" has no branch of its own and gets the fallback, as "fr" does.
    const std::string language = engine::to_lower_ascii(normalized.substr(0, normalized.find('_')));
    if (language == "ko" || language == "ja" || language == "es") {
        return language;
    }
    if (language == "pt") {
        return "pt_BR";
    }
    if (language == "zh") {
        return "zh_CN";
    }
    return std::string(FALLBACK_LOCALE);
}

std::vector<std::string> LocalizationService::placeholders_of(std::string_view text) {
    return engine::text_placeholders(text);
}

LocalizationService::Config LocalizationService::default_config(const engine::Paths& paths,
                                                                std::string device_locale) {
    Config config;
    config.translations_file = paths.data_path(TRANSLATIONS_PATH);
    config.preferences_file = paths.user_path(PREFERENCES_FILE);
    // apply_platform_locale is not set here; apply_language skips it while it is empty.
    config.device_locale = std::move(device_locale);
    return config;
}

LocalizationService::LocalizationService(Config config)
    : engine::Node(std::string(SERVICE_NAME)), config_(std::move(config)) {}

void LocalizationService::enter_tree() {
    start();
}

void LocalizationService::start() {
    if (started_) {
        return;
    }
    // Set first, so a start() called by hand and a later enter_tree load the files only once.
    started_ = true;
    load_translations();
    load_preference();
    // No signal at the start: locale_changed tells of later choices only.
    apply_language(false);
}

void LocalizationService::load_translations() {
    // The table is an empty object before anything can fail, so after either error lookups simply
    // find nothing and text() answers with the keys.
    translations_ = engine::Json::object();
    const engine::ReadResult read = engine::read_file(config_.translations_file);
    if (!read.ok) {
        engine::log_error("Localization data is missing: " + config_.translations_file);
        return;
    }
    std::optional<engine::Json> parsed = engine::parse_json(read.bytes);
    if (!parsed || !parsed->is_object()) {
        engine::log_error("Localization data is invalid JSON.");
        return;
    }
    translations_ = std::move(*parsed);
}

void LocalizationService::load_preference() {
    engine::ConfigFile file;
    const engine::LoadResult loaded = file.load(config_.preferences_file);
    const std::optional<engine::ConfigFile::Value> stored =
        loaded.ok ? file.get_value(PREFERENCES_SECTION, PREFERENCES_KEY) : std::nullopt;
    // A value of another type is told apart from an absent key. A missing file or an absent key is
    // the normal state before a first choice and gives no warning.
    const bool mistyped = stored && !std::holds_alternative<std::string>(*stored);
    if ((!loaded.ok && !loaded.missing) || mistyped) {
        engine::log_warn("LocalizationService cannot read the language preference file " +
                         config_.preferences_file + " (" +
                         (mistyped ? "its language is not a text" : loaded.error) +
                         "); the device's language is used until the next choice rewrites it");
    }
    if (!loaded.ok) {
        return;
    }
    // The stored code is not checked here. If it is unsupported, apply_language uses the fallback
    // as the active language and leaves selected_locale_ as it was read.
    selected_locale_ =
        file.get_string(PREFERENCES_SECTION, PREFERENCES_KEY, std::string(AUTO_LOCALE));
}

void LocalizationService::save_preference() const {
    // Starts from an empty file object and does not load the old file, so what is saved holds this
    // one key. A failed save is only logged, and the choice still holds for this run.
    engine::ConfigFile file;
    file.set_string(PREFERENCES_SECTION, PREFERENCES_KEY, selected_locale_);
    const engine::WriteResult written = file.save(config_.preferences_file);
    if (!written.ok) {
        engine::log_warn("Could not save language preference: " + written.error);
    }
}

void LocalizationService::apply_language(bool notify) {
    std::string active = selected_locale_ == AUTO_LOCALE ? map_device_locale(config_.device_locale)
                                                         : selected_locale_;
    if (!is_supported_locale(active)) {
        active = std::string(FALLBACK_LOCALE);
    }
    // The fields are set before the callback and the signal, so a listener that calls text() from
    // locale_changed already gets the new language.
    active_locale_ = active;
    platform_locale_ = active;
    if (config_.apply_platform_locale) {
        config_.apply_platform_locale(platform_locale_);
    }
    if (notify) {
        locale_changed.emit(active_locale_);
    }
}

const std::string* LocalizationService::find_text(std::string_view key) const {
    const engine::Json* entry = engine::find_value(translations_, key);
    if (entry == nullptr || !entry->is_object()) {
        return nullptr;
    }
    // An entry that is absent or not a string in the active language falls through to the
    // fallback; an empty string counts as found. The returned pointer points into translations_
    // and holds only while that table is unchanged.
    for (const std::string_view language : {std::string_view(active_locale_), FALLBACK_LOCALE}) {
        const engine::Json* text = engine::find_value(*entry, language);
        if (text != nullptr && text->is_string()) {
            return text->get_ptr<const std::string*>();
        }
    }
    return nullptr;
}

std::string LocalizationService::text(std::string_view key,
                                      const std::vector<engine::FormatValue>& values) const {
    const std::string* found = find_text(key);
    if (found == nullptr) {
        return std::string(key);
    }
    // Without values the text is returned as stored, so its placeholders, if it has some, stay
    // visible and no warning is given.
    if (values.empty()) {
        return *found;
    }
    const size_t wanted = placeholders_of(*found).size();
    if (wanted == values.size()) {
        return engine::format_text(*found, values);
    }
    engine::warn_once("text_values:" + std::string(key),
                      "Text " + std::string(key) + " takes " + std::to_string(wanted) +
                          " values but was given " + std::to_string(values.size()));
    // The values are cut or filled up to the number of placeholders. For a text with two, three
    // values lose the last one, and a single value "A" becomes "A" and an empty text. The min
    // keeps the copied range inside the given values.
    std::vector<engine::FormatValue> fitted(values.begin(),
                                            values.begin() + std::min(wanted, values.size()));
    fitted.resize(wanted, std::string());
    return engine::format_text(*found, fitted);
}

bool LocalizationService::has_text(std::string_view key) const {
    const engine::Json* entry = engine::find_value(translations_, key);
    if (entry == nullptr || !entry->is_object()) {
        return false;
    }
    // A string in one language is enough, whichever it is; the active language plays no part here.
    for (const auto& item : entry->items()) {
        if (item.value().is_string()) {
            return true;
        }
    }
    return false;
}

std::string LocalizationService::error_text(std::string_view error_code) const {
    // The code "mail_not_found" is looked up as the prefix followed by "MAIL_NOT_FOUND". The
    // has_text check comes first because text() would answer an unknown key with the key itself,
    // which would then be shown to the player.
    const std::string key = std::string(ERROR_KEY_PREFIX) + engine::to_upper_ascii(error_code);
    return text(has_text(key) ? std::string_view(key) : GENERIC_ERROR_KEY);
}

void LocalizationService::set_language(std::string_view locale_code) {
    std::string choice(locale_code);
    if (choice != AUTO_LOCALE && !is_supported_locale(choice)) {
        choice = std::string(FALLBACK_LOCALE);
    }
    // Choices are compared, not active languages: going from automatic to the very language the
    // device already uses is still saved and signalled, while repeating a choice does neither.
    if (choice == selected_locale_) {
        return;
    }
    selected_locale_ = choice;
    save_preference();
    apply_language(true);
}

std::vector<LocalizationService::LanguageOption> LocalizationService::get_language_options() const {
    std::vector<LanguageOption> options;
    // The automatic choice comes first, and its code is one set_language accepts besides the
    // supported ones.
    options.push_back({std::string(AUTO_LOCALE), "Auto / 자동"});
    for (const LanguageOption& language : languages()) {
        options.push_back(language);
    }
    return options;
}

}  // namespace zenvar
