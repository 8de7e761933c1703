/*
 * Checks the entries and the preselected index of the country and language pickers. Each list is
 * built from a localization service with a small table, so both translated names and fallbacks
 * occur.
 */
#include "src/ui/ui_options.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/ui_test_localization.h"

namespace zenvar {
namespace {

// Only two countries are translated, so US has to take its English name from the built-in options.
constexpr const char* TABLE = R"({
  "COUNTRY_NAME_KR": {"en": "Korea", "ko": "대한민국"},
  "COUNTRY_NAME_BR": {"en": "Brazil", "ko": "브라질"}
})";

TEST(UiOptionsTest, CountryOptionsAreTheTwentyFourInOrder) {
    ASSERT_EQ(COUNTRY_OPTIONS.size(), 24u);
    EXPECT_EQ(COUNTRY_OPTIONS[0].code, "KR");
    EXPECT_EQ(COUNTRY_OPTIONS[4].code, "BR");
    EXPECT_EQ(COUNTRY_OPTIONS[19].name, "Türkiye");
    EXPECT_EQ(COUNTRY_OPTIONS[23].code, "MY");
}

TEST(UiOptionsTest, CountryChoiceUsesTranslatedNamesElseEnglish) {
    test::TestLocalization korean(TABLE, "ko");
    // The lowercase code still selects BR, at index 4.
    const ChoiceList list = country_choice(korean.service(), "br");
    ASSERT_EQ(list.entries.size(), 24u);
    EXPECT_EQ(list.selected, 4u);
    EXPECT_EQ(list.entries[0].text, "KR · 대한민국");
    EXPECT_EQ(list.entries[4].text, "BR · 브라질");
    EXPECT_EQ(list.entries[4].code, "BR");
    EXPECT_EQ(list.entries[1].text, "US · United States");
}

TEST(UiOptionsTest, CountryChoiceAddsAnUnknownSelectedCode) {
    test::TestLocalization localization(TABLE);
    // A code outside the 24 options is appended at index 24 with the code as its text, so the
    // selection has an entry to point at. The empty code below is treated the same way.
    const ChoiceList ar = country_choice(localization.service(), "AR");
    ASSERT_EQ(ar.entries.size(), 25u);
    EXPECT_EQ(ar.selected, 24u);
    EXPECT_EQ(ar.entries[24].text, "AR");
    EXPECT_EQ(ar.entries[24].code, "AR");

    const ChoiceList empty = country_choice(localization.service(), "");
    ASSERT_EQ(empty.entries.size(), 25u);
    EXPECT_EQ(empty.selected, 24u);
    EXPECT_EQ(empty.entries[24].text, "");
}

TEST(UiOptionsTest, LanguageChoiceSelectsTheStoredChoice) {
    test::TestLocalization localization(TABLE, "ko");
    ChoiceList list = language_choice(localization.service());
    ASSERT_EQ(list.entries.size(), 7u);
    // Korean is active here, but the picker follows the stored choice, which is still auto.
    EXPECT_EQ(list.selected, 0u) << "auto is stored";
    EXPECT_EQ(list.entries[0].code, "auto");
    EXPECT_EQ(list.entries[2].text, "한국어");

    localization.service().set_language("pt_BR");
    list = language_choice(localization.service());
    // Auto takes index 0 and moves the six languages to 1 through 6.
    EXPECT_EQ(list.selected, 5u);
    EXPECT_EQ(list.entries[5].code, "pt_BR");
}

}  // namespace
}  // namespace zenvar
