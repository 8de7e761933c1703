// The ranked profile form over the packaged texts: what a profile record opens with, the local
// checks on a save, and the saving and refused states.

#include "src/ui/screens/ranked_profile_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "src/ui/widgets/country_flag.h"
#include "tests/ui/screen_test_support.h"

namespace zenvar {
namespace {

using engine::Json;

// Starts the screens and keeps the last nickname and country the form submitted. Because submitted
// is an optional, a test can tell a save that was refused from one that sent empty strings.
class RankedProfileScreenTest : public test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        start_screens();
        form = ui->screen_as<RankedProfileScreen>();
        ASSERT_NE(form, nullptr);
        ui->ranked_profile_submit_pressed.connect(
            ui, [this](const std::string& nickname, const std::string& country) {
                submitted = std::make_pair(nickname, country);
            });
    }
    RankedProfileScreen* form = nullptr;
    std::optional<std::pair<std::string, std::string>> submitted;
};

TEST_F(RankedProfileScreenTest, OpensWithTheCountryLockedOnlyWhenTheServerSaysSo) {
    struct Case {
        const char* name;
        Json profile;
        const char* status_key;
        bool country_disabled;
        std::string status;
    };
    // A complete profile has its country locked unless countryChangeAllowed is true, so a missing
    // flag locks it too. The date shown is the first ten characters of the timestamp:
    // "2027-03-04T05:06:07Z" gives 2027-03-04, while "2027-01" is too short and gives "--". The
    // lock notice takes precedence over a status key, which shows only while the country is open
    // to change.
    const Case cases[] = {
        {"incomplete", Json{{"nickname", "Mina"}, {"countryCode", "jp"}}, "", false, ""},
        {"incomplete with a status key", Json{{"rankedProfileComplete", false}}, "NICKNAME", false,
         t("NICKNAME")},
        {"complete without a change flag or date", Json{{"rankedProfileComplete", true}}, "", true,
         t("COUNTRY_CHANGE_LOCKED", {"--"})},
        {"complete with a short date",
         Json{{"rankedProfileComplete", true}, {"countryChangeAvailableAt", "2027-01"}}, "", true,
         t("COUNTRY_CHANGE_LOCKED", {"--"})},
        {"complete and locked until a date",
         Json{{"rankedProfileComplete", true},
              {"countryChangeAllowed", false},
              {"countryChangeAvailableAt", "2027-03-04T05:06:07Z"}},
         "NICKNAME", true, t("COUNTRY_CHANGE_LOCKED", {"2027-03-04"})},
        {"complete but allowed to change",
         Json{{"rankedProfileComplete", true}, {"countryChangeAllowed", true}}, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Text left in the field must give way to the record's nickname, also when the record has
        // none.
        form->nickname_field()->set_text("typed before");
        form->show_ranked_profile_setup(c.profile, true, c.status_key);
        EXPECT_TRUE(ui->is_screen_visible(ScreenId::RankedProfile));
        EXPECT_FALSE(ui->is_screen_visible(ScreenId::Home));
        EXPECT_EQ(form->nickname_field()->text(), engine::get_string(c.profile, "nickname"));
        EXPECT_EQ(form->country_choice()->is_disabled(), c.country_disabled);
        EXPECT_EQ(form->status_label()->text(), c.status);
    }
}

TEST_F(RankedProfileScreenTest, SaveSendsTheTrimmedNicknameAndChosenCodeOrSaysWhatIsMissing) {
    struct Case {
        const char* nickname;
        const char* country;
        std::optional<std::pair<std::string, std::string>> sent;
        const char* refusal;
    };
    // The nickname is trimmed first and then counted in characters, with two as the least that is
    // accepted here: "  A  " is refused and "  Bo  " is sent as "Bo". Country codes are sent in
    // upper case, so "jp" becomes "JP".
    const Case cases[] = {
        {"  A  ", "KR", std::nullopt, "NICKNAME_REQUIRED"},
        {"", "KR", std::nullopt, "NICKNAME_REQUIRED"},
        // One character written in three bytes is still one character.
        {" 한 ", "KR", std::nullopt, "NICKNAME_REQUIRED"},
        {"  Bo  ", "jp", std::make_pair("Bo", "JP"), ""},
        {"한국", "KR", std::make_pair("한국", "KR"), ""},
        // A code outside the list stays selectable as its own entry and is sent as it is.
        {"Lucia", "ar", std::make_pair("Lucia", "AR"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nickname);
        // Clears the previous case's submission, so that a refused save cannot be mistaken for a
        // sent one or the other way round.
        submitted.reset();
        form->show_ranked_profile_setup(Json{{"nickname", c.nickname}, {"countryCode", c.country}});
        form->save_button()->pressed.emit();
        EXPECT_EQ(submitted, c.sent);
        // An empty refusal means the save went through, and then the status line must be empty as
        // well.
        EXPECT_EQ(form->status_label()->text(), *c.refusal != '\0' ? t(c.refusal) : "");
        if (c.sent) {
            EXPECT_EQ(form->country_flag()->country_code(), c.sent->second);
        }
    }
    // Removes the country choice while the nickname from the last case, "Lucia", stays valid. The
    // save therefore gets past the nickname check and stops at the country.
    form->country_choice()->select(-1);
    submitted.reset();
    form->save_button()->pressed.emit();
    EXPECT_FALSE(submitted.has_value());
    EXPECT_EQ(form->status_label()->text(), t("COUNTRY_REQUIRED"));
}

TEST_F(RankedProfileScreenTest, SavingLocksBothButtonsAndARefusalShowsItsTextWithTheInputKept) {
    form->show_ranked_profile_setup(Json{{"nickname", "Mina"}, {"countryCode", "BR"}});
    // While a save is pending neither saving again nor leaving the form is possible, and the save
    // button says so.
    form->set_ranked_profile_pending(true);
    EXPECT_TRUE(form->save_button()->is_disabled());
    EXPECT_TRUE(form->cancel_button()->is_disabled());
    EXPECT_EQ(form->save_button()->text(), t("SAVING"));
    // The pending state is cleared before the error is shown. Both buttons must work again and the
    // typed nickname and chosen country must still be there, so the player can correct them and
    // retry.
    form->set_ranked_profile_pending(false);
    form->show_ranked_profile_error("nickname_invalid");
    EXPECT_FALSE(form->save_button()->is_disabled());
    EXPECT_FALSE(form->cancel_button()->is_disabled());
    EXPECT_EQ(form->save_button()->text(), t("SAVE_PROFILE"));
    EXPECT_EQ(form->status_label()->text(), ui->error_text("nickname_invalid"));
    EXPECT_EQ(form->nickname_field()->text(), "Mina");
    EXPECT_EQ(form->country_choice()->selected_metadata(), "BR");
}

}  // namespace
}  // namespace zenvar
