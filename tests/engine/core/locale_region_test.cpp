/*
 * Checks which two-letter region locale_region extracts from a locale name, and which strings
 * is_country_code accepts.
 */
#include "engine/core/locale_region.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(LocaleRegion, TheRegionFollowsTheLanguageAndAnOptionalScript) {
    struct Case {
        std::string locale;
        const char* region;
    };
    // The region comes back in upper case and without encoding or modifier. A missing language is
    // tolerated, while three digits or a lone script yield an empty region.
    const Case cases[] = {
        {"ko-KR", "KR"},
        {"en_us", "US"},
        {"de_DE.UTF-8", "DE"},
        {"sr_RS@latin", "RS"},
        {"zh-Hant-TW", "TW"},
        {"fr-ca-x-private", "CA"},
        {"en", ""},
        {"C", ""},
        {"C.UTF-8", ""},
        {"es-419", ""},
        {"en-", ""},
        {"_DE", "DE"},
        {"zh-Hant", ""},
        {"en-1A", ""},
        {"en-\xC3\xA9\xC3\xA9", ""},
        {"", ""},
        {std::string(100000, 'a') + "-NZ", "NZ"},
    };
    for (const Case& c : cases) {
        // Shortened so that the very long case cannot flood a failure message.
        EXPECT_EQ(locale_region(c.locale), c.region) << c.locale.substr(0, 40);
    }
}

TEST(LocaleRegion, ACountryCodeIsTwoLettersOfEitherCase) {
    EXPECT_TRUE(is_country_code("KR"));
    EXPECT_TRUE(is_country_code("de"));
    // The last string is one accented letter, but two bytes in UTF-8, so a check of length alone
    // would accept it.
    for (const char* bad : {"", "K", "KOR", "1A", "K-", "\xC3\xA9"}) {
        EXPECT_FALSE(is_country_code(bad)) << bad;
    }
}

}  // namespace
}  // namespace engine
