/*
 * Checks that the registry of text keys, the packaged translations table and the literals used in
 * the game's sources agree with one another. The registry is the reference: one test looks each of
 * its entries up in the table, another walks the table for entries it lacks, and the last scans
 * source files for keys it has not been told of. The table is read afresh from the source tree by
 * each test that needs it, so the tests share no state and run in any order.
 */
#include "src/services/text_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/io/file_io.h"
#include "engine/records/json.h"
#include "src/services/localization_service.h"
#include "src/ui/ui_options.h"

namespace zenvar {
namespace {

// The same list serves both directions: each registered key needs a text in these languages, and
// the table may hold no other language. A new language therefore has to be added here as well as
// to the table.
const std::vector<std::string> LANGUAGES = {"en", "ko", "ja", "es", "pt_BR", "zh_CN"};

// A failed read or parse is recorded without ending the test, and an empty object comes back so
// that callers can still iterate or look up keys.
engine::Json packaged_table() {
    const std::string path =
        std::string(ZENVAR_SOURCE_DIR) + "/" + std::string(LocalizationService::TRANSLATIONS_PATH);
    const engine::ReadResult read = engine::read_file(path);
    EXPECT_TRUE(read.ok) << path << ": " << read.error;
    auto parsed = engine::parse_json(read.bytes);
    EXPECT_TRUE(parsed && parsed->is_object()) << path << " is not a JSON object";
    return parsed && parsed->is_object() ? *parsed : engine::Json::object();
}

// Joins the placeholders with single spaces in the order placeholders_of yields them, so one
// comparison covers their number, spelling and order. A text without placeholders gives an empty
// string.
std::string joined_placeholders(const std::string& text) {
    std::string joined;
    for (const std::string& placeholder : LocalizationService::placeholders_of(text)) {
        joined += (joined.empty() ? "" : " ") + placeholder;
    }
    return joined;
}

// A set drops repeated keys silently, which is why the duplicate test walks the registry itself.
std::set<std::string> registered_keys() {
    std::set<std::string> keys;
    for (const TextKey& entry : registered_text_keys()) {
        keys.emplace(entry.key);
    }
    return keys;
}

TEST(TextKeysTest, RegistryHasNoDuplicates) {
    std::set<std::string> seen;
    for (const TextKey& entry : registered_text_keys()) {
        EXPECT_TRUE(seen.emplace(entry.key).second) << "listed twice: " << entry.key;
    }
}

TEST(TextKeysTest, EveryRegisteredKeyHasSixTextsWithItsPlaceholders) {
    const engine::Json table = packaged_table();
    for (const TextKey& entry : registered_text_keys()) {
        const std::string key(entry.key);
        const engine::Json* texts = engine::find_value(table, key);
        if (texts == nullptr || !texts->is_object()) {
            ADD_FAILURE() << key << " is missing from the translations table";
            // Goes on to the next key, since the lines below dereference texts.
            continue;
        }
        const std::string english = engine::get_string(*texts, "en");
        EXPECT_EQ(joined_placeholders(english), entry.placeholders)
            << key << ": the English text does not take the registered values";
        for (const std::string& language : LANGUAGES) {
            const std::string text = engine::get_string(*texts, language);
            EXPECT_FALSE(text.empty()) << key << " has no " << language << " text";
            EXPECT_EQ(joined_placeholders(text), joined_placeholders(english))
                << key << " in " << language << ": \"" << text << "\"";
            if (entry.placeholders.empty()) {
                // Texts shown without values are never formatted, so a
                // "%%" would show as it stands.
                EXPECT_EQ(text.find('%'), std::string::npos) << key << " in " << language;
            }
        }
    }
}

TEST(TextKeysTest, TableHoldsOnlyRegisteredKeysAndKnownLanguages) {
    const std::set<std::string> keys = registered_keys();
    const std::set<std::string> languages(LANGUAGES.begin(), LANGUAGES.end());
    const engine::Json table = packaged_table();
    for (const auto& item : table.items()) {
        EXPECT_TRUE(keys.count(item.key())) << item.key() << " is not in the key registry";
        for (const auto& text : item.value().items()) {
            EXPECT_TRUE(languages.count(text.key()))
                << item.key() << " has language " << text.key();
        }
    }
}

TEST(TextKeysTest, EveryCountryOptionHasAName) {
    const std::set<std::string> keys = registered_keys();
    for (const CountryOption& option : COUNTRY_OPTIONS) {
        // These keys are put together from a prefix and a code, so the scan for literals further
        // down cannot see them.
        EXPECT_TRUE(keys.count("COUNTRY_NAME_" + std::string(option.code))) << option.code;
    }
}

// Literal keys handed straight to a lookup anywhere in the game's sources
// must be registered, so a new screen cannot ship a text that has no entry:
// keys passed to a lookup, keys that keyed labels and buttons remember (they
// come after the control and the text source), and named key constants.
TEST(TextKeysTest, KeysLookedUpInTheSourcesAreRegistered) {
    const std::set<std::string> keys = registered_keys();
    // Each pattern captures the key as group 1. The second skips earlier arguments but stops at a
    // semicolon or the first quote, and so takes only the first literal of a call, across line
    // breaks too. The raw strings need the "re" delimiter because the patterns themselves contain
    // a parenthesis followed by a quote.
    const std::vector<std::regex> lookups = {
        std::regex(R"re(\b(?:_t|t|text|has_text|tr)\(\s*"([A-Z][A-Z0-9_]*)")re"),
        std::regex(
            R"re(\b(?:set_keyed_text|make_keyed_label|make_keyed_button|make_i18n_label|make_i18n_button)\([^;"]*"([A-Z][A-Z0-9_]*)")re"),
        std::regex(R"re(\b[A-Z][A-Z0-9_]*_KEY\s*=\s*"([A-Z][A-Z0-9_]*)")re"),
    };
    const std::filesystem::path src = std::filesystem::path(ZENVAR_SOURCE_DIR) / "src";
    size_t files = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(src)) {
        const std::string ext = file.path().extension().string();
        if (!file.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
            continue;
        }
        ++files;
        // The text needs a named string that outlives the loops, because the regex iterators point
        // into it.
        const std::string content = engine::read_file(file.path().string()).bytes;
        for (const std::regex& lookup : lookups) {
            for (std::sregex_iterator it(content.begin(), content.end(), lookup), end; it != end;
                 ++it) {
                EXPECT_TRUE(keys.count((*it)[1].str()))
                    << (*it)[1].str() << " used in " << file.path().string()
                    << " is not registered";
            }
        }
    }
    // Without this, a walk that met no source file would pass with nothing checked.
    EXPECT_GT(files, 0u);
}

}  // namespace
}  // namespace zenvar
