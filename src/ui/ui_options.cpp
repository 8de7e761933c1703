/*
 * Builds the entry lists of the language and country choices and marks the one that matches the
 * current value. The selected index is read from the list's size just before the entry is pushed,
 * so it equals the position that entry is about to take. Country names are looked up during the
 * call, so a list keeps its old names after a language change until it is built again.
 */
#include "src/ui/ui_options.h"

#include "engine/core/strings.h"
#include "src/services/localization_service.h"

namespace zenvar {

ChoiceList language_choice(const LocalizationService& localization) {
    ChoiceList list;
    bool found = false;
    for (const LocalizationService::LanguageOption& option : localization.get_language_options()) {
        const std::string code = option.code.empty() ? std::string("en") : option.code;
        // An empty option code counts as "en". The first match wins, so a later entry with the
        // same code cannot move the selection.
        if (!found && code == localization.selected_locale()) {
            list.selected = list.entries.size();
            found = true;
        }
        list.entries.push_back({option.name, code});
    }
    return list;
}

ChoiceList country_choice(const LocalizationService& localization, std::string_view selected_code) {
    const std::string selected = engine::to_upper_ascii(selected_code);
    ChoiceList list;
    bool found = false;
    for (const CountryOption& option : COUNTRY_OPTIONS) {
        const std::string code(option.code);
        const std::string key = "COUNTRY_NAME_" + code;
        const std::string name =
            localization.has_text(key) ? localization.text(key) : std::string(option.name);
        if (code == selected) {
            list.selected = list.entries.size();
            found = true;
        }
        list.entries.push_back({code + " · " + name, code});
    }
    if (!found) {
        // A code outside the 24 options, such as "SE", becomes entry 24 and shows without a name;
        // otherwise the selection would stay on entry 0.
        list.selected = list.entries.size();
        list.entries.push_back({selected, selected});
    }
    return list;
}

}  // namespace zenvar
