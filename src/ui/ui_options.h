#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zenvar {

class LocalizationService;

// A country the player can choose in the ranked profile form: its two-letter
// code and the English name shown when the table has no COUNTRY_NAME_ text.
struct CountryOption {
    std::string_view code;
    std::string_view name;
};

inline constexpr std::array<CountryOption, 24> COUNTRY_OPTIONS = {{
    {"KR", "Korea"},     {"US", "United States"}, {"JP", "Japan"},          {"CN", "China"},
    {"BR", "Brazil"},    {"CA", "Canada"},        {"GB", "United Kingdom"}, {"FR", "France"},
    {"DE", "Germany"},   {"ES", "Spain"},         {"IT", "Italy"},          {"IN", "India"},
    {"ID", "Indonesia"}, {"TH", "Thailand"},      {"VN", "Vietnam"},        {"PH", "Philippines"},
    {"AU", "Australia"}, {"NL", "Netherlands"},   {"PL", "Poland"},         {"TR", "Türkiye"},
    {"RU", "Russia"},    {"MX", "Mexico"},        {"SG", "Singapore"},      {"MY", "Malaysia"},
}};

// One entry of a choice control: what it shows and the code it carries.
struct ChoiceEntry {
    std::string text;
    std::string code;
};

// The entries of a choice in order and the index of the selected one.
struct ChoiceList {
    std::vector<ChoiceEntry> entries;
    size_t selected = 0;
};

// The settings screen's language choice: one entry per language option
// ("auto" first), showing its name; the entry of the stored choice is
// selected, the first one when none matches.
ChoiceList language_choice(const LocalizationService& localization);

// The ranked profile form's country choice: the 24 options as "KR · name"
// (the COUNTRY_NAME_ text, else the English name), plus an entry for the
// selected code itself when it is none of them; the code (in capitals) is
// selected.
ChoiceList country_choice(const LocalizationService& localization, std::string_view selected_code);

}  // namespace zenvar
