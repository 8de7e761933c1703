/*
 * Drives the result card with JSON results, verdicts and notices, then reads back its label texts,
 * button visibility, signals and geometry. A test usually begins with show_game_over, which puts a
 * run on the card and clears what the last one left; verdict, submission and reward calls then
 * change that card. The player's identity and share link come from the profile given to the home
 * screen beforehand, and queue messages appear on the home screen's status line. Expected texts
 * are built through the same translation lookup, so the checks are about which message and values
 * are chosen, not about wording. The last tests compare rectangles and drawn pixels.
 */
#include "src/ui/screens/result_card_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "src/services/localization_service.h"
#include "src/ui/ui_format.h"
#include "src/ui/widgets/country_flag.h"
#include "src/ui/widgets/safe_area_container.h"
#include "tests/ui/screen_test_support.h"

namespace zenvar::test {
namespace {

using engine::Json;

// The text has to be well-formed JSON, because the parse result is dereferenced directly. It is
// meant for the literals in these tests.
Json json(const char* text) {
    return *engine::parse_json(text);
}

class ResultCardScreenTest : public ScreenTest {
  protected:
    // The card can be looked up only once the screens have started. A failed assertion here is
    // fatal, so the test body is not run with a null card.
    void SetUp() override {
        ScreenTest::SetUp();
        start_screens();
        card = ui->screen_as<ResultCardScreen>();
        ASSERT_NE(card, nullptr);
    }

    // An official climb of 640 m on the card, with the player's home profile known.
    void official_climb_on_card(const char* profile = R"({"nickname":"Joon","countryCode":"KR"})") {
        Json state = Json::object();
        state["profile"] = json(profile);
        // The home state goes in before the result, so the profile is already known when the card
        // is filled.
        home_screen()->show_online_home(state);
        // The run id given here is the one the reward test later expects back from the double-coin
        // button.
        card->show_game_over(json(R"({"height_m":640,"personal_best_m":700,"official":true,
            "submission":{"runId":"run-7"}})"));
    }

    // Returns the captions in child order, so tests can check the order as well as the content.
    // The cast relies on the box holding nothing but buttons.
    std::vector<std::string> profile_buttons() const {
        std::vector<std::string> texts_shown;
        for (const auto& child : card->profiles_box()->children()) {
            texts_shown.push_back(static_cast<engine::Button*>(child.get())->text());
        }
        return texts_shown;
    }

    // Looked up from ui in SetUp and not owned by the fixture.
    ResultCardScreen* card = nullptr;
};

TEST_F(ResultCardScreenTest, APracticeCardShowsHowFarTheRunStayedBelowTheBest) {
    // The gap is the distance to the best, and its direction depends on the event. A climb of 120
    // m against 450 m leaves 330 m, and a dodge of 30000 ms against 45500 ms leaves 15.5 s, but in
    // a sprint less is better, so 65000 ms against 62500 ms leaves 2.5 s. The ski jump best is in
    // hundredths of a metre despite its key: 10000 reads 100.00 m, and 9050 is 9.50 m short. The
    // gap stays empty without a best, on a new record, in an unfinished sprint and in an official
    // run.
    const struct {
        const char* name;
        const char* result;
        std::string value;
        std::string best;
        std::string state;
        std::string gap;
    } cases[] = {
        {"climb below its best", R"({"height_m":120,"personal_best_m":450})", "120 m",
         t("BEST_METERS", {std::string("450 m")}), "",
         t("PRACTICE_BEST_TO_GO", {std::string("330 m")})},
        {"first climb: no best yet", R"({"height_m":120,"personal_best_m":0})", "120 m",
         t("BEST_METERS", {std::string("0 m")}), "", ""},
        {"a new record: no gap", R"({"height_m":500,"personal_best_m":500,"is_new_record":true})",
         "500 m", t("BEST_METERS", {std::string("500 m")}), t("NEW_PERSONAL_RECORD"), ""},
        {"completed sprint slower than its best",
         R"({"mode_code":"SPRINT","duration_ms":65000,"personal_best_ms":62500,"completed":true})",
         "01:05.000", t("BEST_TIME", {std::string("01:02.500")}), "",
         t("PRACTICE_BEST_TIME_TO_GO", {std::string("00:02.500")})},
        {"unfinished sprint",
         R"({"mode_code":"SPRINT","duration_ms":65000,"personal_best_ms":62500})", "01:05.000",
         t("BEST_TIME", {std::string("01:02.500")}), t("SPRINT_DNF"), ""},
        {"archery two rank-value steps short",
         R"({"mode_code":"ARCHERY","rank_value":1995000000,"personal_best_m":1995798000})", "50.00",
         t("BEST_SCORE", {std::string("50.02")}), "",
         t("PRACTICE_BEST_TO_GO", {std::string("0.02")})},
        {"dodge short of its best",
         R"({"mode_code":"DODGE","survival_ms":30000,"personal_best_ms":45500})", "00:30.000",
         t("BEST_TIME", {std::string("00:45.500")}), "",
         t("PRACTICE_BEST_TIME_TO_GO", {std::string("00:15.500")})},
        {"ski jump short of its best",
         R"({"mode_code":"SKI_JUMP","distance_cm":9050,"personal_best_m":10000})", "90.50 m",
         t("BEST_METERS", {std::string("100.00 m")}), "",
         t("PRACTICE_BEST_TO_GO", {std::string("9.50 m")})},
        {"an official run shows no practice gap",
         R"({"height_m":120,"personal_best_m":450,"official":true})", "120 m",
         t("BEST_METERS", {std::string("450 m")}), "", ""},
    };
    // One card serves all cases in turn, so a text left over from the previous result would fail
    // the next case. The first climb, for instance, has to hide the gap that the case before it
    // showed. An empty state or gap must also hide its label, not just blank it.
    for (const auto& c : cases) {
        card->show_game_over(json(c.result));
        EXPECT_EQ(card->height_label()->text(), c.value) << c.name;
        EXPECT_EQ(card->best_label()->text(), c.best) << c.name;
        EXPECT_EQ(card->state_label()->text(), c.state) << c.name;
        EXPECT_EQ(card->state_label()->is_visible(), !c.state.empty()) << c.name;
        EXPECT_EQ(card->next_goal_label()->text(), c.gap) << c.name;
        EXPECT_EQ(card->next_goal_label()->is_visible(), !c.gap.empty()) << c.name;
    }
    // Nothing in this test shows the screen explicitly, so showing a result has to be enough.
    EXPECT_TRUE(ui->is_screen_visible(ScreenId::GameOver));
}

TEST_F(ResultCardScreenTest, TheDetailLineDescribesEachEvent) {
    // Missing or unknown fields have defined results: a dodge without counts reads 0 and 0, and an
    // unlisted failure reason falls back to the unknown text. Ski jump offsets carry a sign even
    // at zero, hence "+0". In archery, 1234 becomes 12.34. The practice cases above put 0.01
    // points at 399000 of rank value (798000 apart reads 0.02), so 1965466999 is about 4925.98
    // steps and shows as 49.25: it is cut down, not rounded.
    const struct {
        const char* result;
        std::string detail;
    } cases[] = {
        {R"({"height_m":10})", ""},
        {R"({"mode_code":"DODGE"})", t("DODGE_NEAR_MISS_RESULT", {int64_t{0}, int64_t{0}})},
        {R"({"mode_code":"SPRINT","collision_count":2,"failure_reason":"time_limit"})",
         t("SPRINT_COLLISION_RESULT", {int64_t{2}, t("SPRINT_FAIL_TIME_LIMIT")})},
        {R"({"mode_code":"SPRINT","collision_count":1,"failure_reason":"lost"})",
         t("SPRINT_COLLISION_RESULT", {int64_t{1}, t("SPRINT_FAIL_UNKNOWN")})},
        {R"({"mode_code":"SPRINT","collision_count":3,"completed":true})",
         t("SPRINT_HIT_RESULT", {int64_t{3}})},
        {R"({"mode_code":"SPRINT","completed":true})", t("SPRINT_CLEAN_RUN")},
        {R"({"mode_code":"SKI_JUMP","speed_offset_ms":0,"takeoff_offset_ms":-7,
            "landing_offset_ms":12,"landing_quality":"TELEMARK","bonus_round_count":2})",
         keep_parts_together(
             t("SKI_JUMP_RESULT_DETAIL", {std::string("+0"), std::string("-7"), std::string("+12"),
                                          t("SKI_JUMP_LANDING_TELEMARK")})) +
             "\n" + t("SKI_JUMP_BONUS_RESULT", {int64_t{2}})},
        {R"({"mode_code":"ARCHERY","rank_value":1965466999,"total_error_q":1234})",
         t("ARCHERY_RESULT_DETAIL", {std::string("49.25"), 12.34})},
    };
    for (const auto& c : cases) {
        card->show_game_over(json(c.result));
        EXPECT_EQ(card->detail_label()->text(), c.detail) << c.result;
        EXPECT_EQ(card->detail_label()->is_visible(), !c.detail.empty()) << c.result;
    }
}

TEST_F(ResultCardScreenTest, TheSkiJumpTimingLineBreaksOnlyBetweenItsParts) {
    // Long numbers in all three places make the line wide, so that it has reason to wrap.
    const Json result = json(R"({"mode_code":"SKI_JUMP","speed_offset_ms":534,
        "takeoff_offset_ms":-118,"landing_offset_ms":-1250,"landing_quality":"FALL"})");
    for (const auto& language : LocalizationService::languages()) {
        SCOPED_TRACE(language.code);
        // The language is set before the result is shown, so that the detail text is built in it.
        texts->set_language(language.code);
        card->show_game_over(result);
        // The label's width is used for wrapping below, so it has to be laid out for this
        // language's text first.
        ui->update_layout();
        engine::Label* line = card->detail_label();
        const std::string fall = t("SKI_JUMP_LANDING_FALL");
        // Repeats the wrapping with the label's own text, font size and width, to see where the
        // lines break.
        const std::vector<std::string> lines = text_server->wrap(
            line->text(), line->theme_font_size(engine::ThemeFontSize::FONT_SIZE, 19), false,
            line->size().x);
        bool fall_whole = false;
        for (const std::string& wrapped : lines) {
            std::string plain = wrapped;
            // Removes the word joiners, invisible characters that forbid a break, so the lines can
            // be compared with plain translations. U+2060 takes three bytes in UTF-8, hence the 3.
            for (size_t at; (at = plain.find("\u2060")) != std::string::npos;) {
                plain.erase(at, 3);
            }
            // A line that begins with the unit, in Latin or Chinese script, means a number was
            // parted from its "ms".
            EXPECT_FALSE(plain.starts_with("ms") || plain.starts_with("\u6beb\u79d2")) << plain;
            // The landing name has to appear unbroken on at least one of the lines; if it were
            // split across two, no line would contain it.
            fall_whole = fall_whole || plain.find(fall) != std::string::npos;
        }
        EXPECT_TRUE(fall_whole) << fall;
    }
}

TEST_F(ResultCardScreenTest, PassedProfilesBecomeButtonsWithTheTargetFirst) {
    std::vector<std::string> opened;
    ui->public_profile_requested.connect([&](const std::string& id) { opened.push_back(id); });
    // The list mixes good and bad entries. The bare 7 and the entry with an empty id give no
    // button, and a missing nickname shows as "--". The target t1 is also in the list but appears
    // once, at the front. That leaves t1, a, b and c, of which the first three become buttons.
    card->show_game_over(json(R"({"height_m":900,"official":true,"competition":{
        "overtakenCount":4,"targetProfileId":"t1","targetName":"Mina","targetCountry":"KR",
        "overtakenProfiles":[{"profileId":"t1","nickname":"Mina","countryCode":"KR"}, 7,
            {"profileId":"","nickname":"Ghost"},{"profileId":"a","countryCode":"JP"},
            {"profileId":"b","nickname":"Bo","countryCode":"US"},
            {"profileId":"c","nickname":"Cy","countryCode":"DE"}]}})"));
    EXPECT_EQ(card->overtake_label()->text(), t("PASSED_PLAYERS", {int64_t{4}}));
    EXPECT_TRUE(card->profiles_box()->is_visible());
    EXPECT_EQ(profile_buttons(),
              (std::vector<std::string>{"KR \u00b7 Mina", "JP \u00b7 --", "US \u00b7 Bo"}));
    // The buttons were only just made, so they are laid out before one is tapped.
    ui->update_layout();
    // The second button belongs to profile "a", so its id, not its caption, has to arrive with the
    // signal.
    tap(static_cast<engine::Control*>(card->profiles_box()->children()[1].get()));
    EXPECT_EQ(opened, std::vector<std::string>{"a"});

    // A result without competition data has to take away the buttons and the passed-players line
    // of the previous run.
    card->show_game_over(json(R"({"height_m":900})"));
    EXPECT_FALSE(card->profiles_box()->is_visible());
    EXPECT_TRUE(profile_buttons().empty());
    EXPECT_FALSE(card->overtake_label()->is_visible());
}

TEST_F(ResultCardScreenTest, NoticesOfTheOfficialRoad) {
    card->show_game_over(json(R"({"height_m":10})"));
    card->show_practice_result();
    EXPECT_EQ(card->verification_label()->text(), t("PRACTICE_NOT_RANKED"));
    EXPECT_TRUE(card->verification_label()->is_visible());

    // Puts a fresh official run on the card, then walks it through the notices in turn: pending,
    // deferred, kept for sending again, and refused. The card is not reset between them, so each
    // notice has to replace the one before.
    official_climb_on_card();
    card->show_verification_pending();
    EXPECT_EQ(card->state_label()->text(), t("VERIFYING_OFFICIAL_RUN"));
    EXPECT_EQ(card->verification_label()->text(), t("SERVER_CHECK_PROGRESS"));
    card->show_verification_deferred();
    EXPECT_EQ(card->verification_label()->text(), t("OFFICIAL_VERIFICATION_SAVED"));
    // A run kept for sending again says only that: nothing asks the player to try again.
    card->show_submission_error("network_unavailable", true);
    EXPECT_EQ(card->state_label()->text(), t("OFFICIAL_SUBMISSION_SAVED"));
    EXPECT_FALSE(card->verification_label()->is_visible());
    // Without the second argument the run counts as refused. The raw code is not shown; the
    // generic error text stands in for it, and the label hidden by the notice before has to come
    // back.
    card->show_submission_error("http_403");
    EXPECT_EQ(card->state_label()->text(), t("RECORD_REJECTED"));
    EXPECT_EQ(card->verification_label()->text(), t("SUBMISSION_FAILED", {t("ERROR_GENERIC")}));
    EXPECT_TRUE(card->verification_label()->is_visible());
}

TEST_F(ResultCardScreenTest, TheVerdictFillsRankGoalAndCoins) {
    // An empty verdict counts as a rejection, since nothing says it was verified. World rank 1
    // without a next goal shows the final-goal text, while no rank at all shows the unranked text
    // and no goal. A coinBalance that is a bare number instead of an object reads as 0, so the 5
    // does not appear. The bonus of 250 basis points is 2.5 percent and is shown as a whole 2.
    // Thousands are grouped, as in "1,234".
    const struct {
        const char* name;
        const char* verdict;
        std::string state;
        std::string rank;
        std::string goal;
        std::string coins;
        bool double_button;
    } cases[] = {
        {"a rejection without a reason", R"({})", t("RECORD_REJECTED"), "", "", "", false},
        {"the world number one, no next goal",
         R"({"verified":true,"newWorldKing":true,"worldRank":1,"countryRank":1,"coinEarned":40,
            "coinBalance":{"balance":1040}})",
         t("NEW_WORLD_RECORD_KING"), t("RANK_FIRST", {std::string("1"), std::string("1")}),
         t("ZENVAR_REACHED"), t("COIN_RESULT", {std::string("40"), std::string("1,040")}), true},
        {"unranked: no goal and no zenvar", R"({"verified":true,"coinEarned":0,"coinBalance":5})",
         t("OFFICIAL_RECORD_VERIFIED"), t("UNRANKED"), "",
         t("COIN_RESULT", {std::string("0"), std::string("0")}), false},
        {"a rank change with a goal, a bonus and unlocks",
         R"({"verified":true,"newPersonalRecord":true,"worldRank":1234,"previousWorldRank":2000,
            "countryRank":12,"nextGoal":{"rank":1000,"remainingM":1500},"coinEarned":3000,
            "coinBalance":{"balance":9000},"coinBonusBps":250,"coinBonusAmount":1500,
            "unlockedCosmetics":["a","b"]})",
         t("NEW_PERSONAL_RECORD"),
         t("RANK_CHANGE", {std::string("2,000"), std::string("1,234"), std::string("12")}),
         t("TOP_TO_GO", {std::string("1,000"), std::string("1,500")}),
         t("COIN_RESULT", {std::string("3,000"), std::string("9,000")}) + "\n" +
             t("COIN_BONUS_RESULT", {int64_t{2}, std::string("1,500")}) + "\n" +
             t("HEIGHT_REWARDS_UNLOCKED", {int64_t{2}}),
         true},
    };
    // Ads are offered throughout, so the double-coin button depends only on the verdict: 40 or
    // 3000 coins show it, while 0 coins or a rejection do not.
    card->set_rewarded_ads_offered(true);
    for (const auto& c : cases) {
        // Each case starts from a new official run, so no rank, goal or coins of the previous
        // verdict can carry over.
        official_climb_on_card();
        card->apply_verified_result(json(c.verdict));
        EXPECT_EQ(card->state_label()->text(), c.state) << c.name;
        EXPECT_TRUE(card->state_label()->is_visible()) << c.name;
        EXPECT_EQ(card->rank_label()->text(), c.rank) << c.name;
        EXPECT_EQ(card->next_goal_label()->text(), c.goal) << c.name;
        EXPECT_EQ(card->coin_label()->text(), c.coins) << c.name;
        EXPECT_EQ(card->reward_double_button()->is_visible(), c.double_button) << c.name;
        // Sharing goes with the rank line: a verified but unranked run still has rank text and can
        // be shared, a rejected one cannot.
        EXPECT_EQ(card->share_button()->is_visible(), !c.rank.empty()) << c.name;
    }
    // The table does not look at the explanation, so this repeats the bare rejection and expects
    // the validation error as the default reason.
    official_climb_on_card();
    card->apply_verified_result(json("{}"));
    EXPECT_EQ(card->verification_label()->text(), texts->error_text("validation_failed"));
}

TEST_F(ResultCardScreenTest, TheVerifiedCardCarriesIdentityCaptionAndShareData) {
    // The link and its host name come with the home profile, not with the verdict, and have to
    // reach both the caption and the share data.
    official_climb_on_card(R"({"nickname":"Joon","countryCode":"KR",
        "shareExternalUrl":"https://zenvar.example/p/joon","shareLinkHostname":"zenvar.example"})");
    card->apply_verified_result(json(R"({"verified":true,"worldRank":5,"countryRank":2,
        "nextGoal":{"rank":3,"remainingM":40},"coinEarned":10})"));
    EXPECT_TRUE(card->flag()->is_visible());
    EXPECT_EQ(card->flag()->country_code(), "KR");
    EXPECT_EQ(card->identity_label()->text(), "KR \u00b7 Joon");
    // The run names no mode, so the caption and the share data use "UP" and the height record
    // label.
    const std::string caption =
        t("OFFICIAL_RECORD_SHARE_CARD",
          {std::string("UP"), std::string("Joon"), std::string("KR"), std::string("640 m"),
           std::string("5"), t("OFFICIAL_RECORD_VERIFIED")});
    // The profile link follows the caption on a line of its own.
    EXPECT_EQ(card->share_text(), caption + "\nhttps://zenvar.example/p/joon");
    const Json& data = card->share_data();
    EXPECT_EQ(engine::get_string(data, "mode"), "UP");
    EXPECT_EQ(engine::get_string(data, "record_label"), t("UP_HEIGHT_RECORD"));
    EXPECT_EQ(engine::get_string(data, "record"), "640 m");
    EXPECT_EQ(engine::get_string(data, "world_rank"), "5");
    EXPECT_EQ(engine::get_string(data, "nickname"), "Joon");
    EXPECT_EQ(engine::get_string(data, "next_goal"),
              t("TOP_TO_GO", {std::string("3"), std::string("40")}));
    EXPECT_EQ(engine::get_string(data, "profile_link_hostname"), "zenvar.example");
    // These entries only have to exist; their values are not fixed here, so changing a colour or a
    // picture does not break the test.
    for (const char* key :
         {"art_path", "accent", "secondary", "verified_label", "rank_label", "country", "state"}) {
        EXPECT_TRUE(engine::has_key(data, key)) << key;
    }

    // The next run's card starts clean.
    card->show_game_over(json(R"({"height_m":5})"));
    EXPECT_TRUE(card->share_text().empty());
    EXPECT_TRUE(card->share_data().empty());
    EXPECT_FALSE(card->flag()->is_visible());
    EXPECT_FALSE(card->share_button()->is_visible());
    // This result has no submission, so the id run-7 of the run before must not remain.
    EXPECT_TRUE(card->current_run_id().empty());
}

TEST_F(ResultCardScreenTest, TheVerifiedCardFitsTheDisplayInEveryLanguage) {
    for (const auto& language : LocalizationService::languages()) {
        texts->set_language(language.code);
        official_climb_on_card();
        // Fills many lines at once: a rank change, coins with their balance, and a bonus line,
        // which makes the panel tall.
        card->apply_verified_result(json(R"({"verified":true,"worldRank":1234,
            "previousWorldRank":2048,"countryRank":56,"coinEarned":120,
            "coinBalance":{"balance":12620},"coinBonusBps":250,"coinBonusAmount":3})"));
        ui->update_layout();
        // Makes sure the share button counts towards the measured panel; with it hidden, the panel
        // could fit for the wrong reason.
        EXPECT_TRUE(card->share_button()->is_visible_in_tree());
        EXPECT_TRUE(card->global_rect().encloses(card->panel()->global_rect())) << language.code;
    }
}

TEST_F(ResultCardScreenTest, OnlyHttpsProfileLinksReachACaption) {
    const struct {
        const char* profile;
        std::string caption;
    } cases[] = {
        {R"({"shareExternalUrl":"http://plain.example"})", "C"},
        {R"({"shareExternalUrl":"HTTPS://upper.example"})", "C"},
        {R"({"shareExternalUrl":"https://ok.example/x"})", "C\nhttps://ok.example/x"},
        {R"({"shareExternalUrl":"","isSelf":true,"editable":{"externalUrl":"https://me.example"}})",
         "C\nhttps://me.example"},
        {R"({"shareExternalUrl":"","editable":{"externalUrl":"https://me.example"}})", "C"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResultCardScreen::append_validated_profile_link("C", json(c.profile)), c.caption)
            << c.profile;
    }
}

TEST_F(ResultCardScreenTest, TheOwnersLinkIsCachedFromHomeStates) {
    home_screen()->show_online_home(json(
        R"({"profile":{"shareExternalUrl":"https://a.example","shareLinkHostname":"a.example"}})"));
    EXPECT_EQ(card->own_share_external_url(), "https://a.example");
    // A home state that does not mention the link leaves the cached link and host name alone,
    // which differs from one that sends an empty link.
    home_screen()->show_online_home(json(R"({"profile":{"nickname":"Joon"}})"));
    EXPECT_EQ(card->own_share_external_url(), "https://a.example");
    EXPECT_EQ(card->own_share_link_hostname(), "a.example");
    // A link that is not https clears the cached one instead of leaving the old link in use.
    home_screen()->show_online_home(json(R"({"profile":{"shareExternalUrl":"http://b.example"}})"));
    EXPECT_EQ(card->own_share_external_url(), "");
    // Fills the cache again, so that the clearing by an empty link can be seen; after the http
    // case it was already empty.
    home_screen()->show_online_home(json(
        R"({"profile":{"shareExternalUrl":"https://a.example","shareLinkHostname":"a.example"}})"));
    home_screen()->show_online_home(json(R"({"profile":{"shareExternalUrl":""}})"));
    EXPECT_EQ(card->own_share_external_url(), "");
    EXPECT_EQ(card->own_share_link_hostname(), "");
}

TEST_F(ResultCardScreenTest, TheDoubleCoinButtonAsksForTheRunsReward) {
    std::vector<std::string> asked;
    ui->rewarded_coin_pressed.connect([&](const std::string& id) { asked.push_back(id); });
    // Without ads there is no button to press; it shows once ads become available.
    official_climb_on_card();
    card->apply_verified_result(json(R"({"verified":true,"coinEarned":25})"));
    EXPECT_FALSE(card->reward_double_button()->is_visible());
    // Offering ads after the verdict has to update the card at once, without the verdict being
    // applied again.
    card->set_rewarded_ads_offered(true);
    ASSERT_TRUE(card->reward_double_button()->is_visible());
    ui->update_layout();
    tap(card->reward_double_button());
    EXPECT_EQ(asked, std::vector<std::string>{"run-7"});

    card->show_reward_pending();
    EXPECT_EQ(card->verification_label()->text(), t("REWARD_PENDING"));
    // A failed reward keeps the button, so the player can try again; only success takes it away.
    card->show_reward_result(false, "ad_not_verified");
    EXPECT_EQ(card->verification_label()->text(), texts->error_text("ad_not_verified"));
    EXPECT_TRUE(card->reward_double_button()->is_visible());
    card->show_reward_result(true);
    EXPECT_EQ(card->verification_label()->text(), t("REWARD_VERIFIED"));
    EXPECT_FALSE(card->reward_double_button()->is_visible());

    // A practice card never offers it.
    card->show_game_over(json(R"({"height_m":40})"));
    // Ads are still offered and the verdict earns coins, so only the run not being official keeps
    // the button hidden.
    card->apply_verified_result(json(R"({"verified":true,"coinEarned":25})"));
    EXPECT_FALSE(card->reward_double_button()->is_visible());
}

TEST_F(ResultCardScreenTest, RetryAndHomeReportTheirIntents) {
    int retries = 0;
    int homes = 0;
    ui->retry_pressed.connect([&] { ++retries; });
    ui->home_pressed.connect([&] { ++homes; });
    card->show_game_over(json(R"({"height_m":40})"));
    tap(card->retry_button());
    tap(card->home_button());
    // Both counts are checked after both taps, so a button that also raised the other's signal
    // would be caught.
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(homes, 1);
}

TEST_F(ResultCardScreenTest, QueueMessagesGoToTheEventHomesStatusLine) {
    engine::Label* status = home_screen()->status_label();
    // Three messages are possible: both counts together, or just the one that is not zero. Numbers
    // are grouped, so 1200 reads "1,200".
    const struct {
        int64_t submissions;
        int64_t verifications;
        std::string text;
    } cases[] = {
        {2, 3, t("OFFICIAL_QUEUE_STATUS", {std::string("2"), std::string("3")})},
        {1200, 0, t("OFFICIAL_SUBMISSIONS_PENDING", {std::string("1,200")})},
        {0, 4, t("OFFICIAL_VERIFICATIONS_PENDING", {std::string("4")})},
    };
    for (const auto& c : cases) {
        card->show_official_queue_status(c.submissions, c.verifications);
        EXPECT_EQ(status->text(), c.text);
        EXPECT_TRUE(status->is_visible());
    }
    // With nothing queued the call leaves the status line as it is, so the last case's text still
    // stands.
    card->show_official_queue_status(0, 0);
    EXPECT_EQ(status->text(), cases[2].text);

    // The numbers are runs sent, rejected and still pending. Pending outranks rejected, and
    // rejected outranks sent: 1, 2, 0 reports the two rejections, 3, 0, 0 the three sent, and 3,
    // 1, 5 only the five pending. Without an error code, the rejection is explained by the
    // validation error.
    card->show_official_submission_retry_result(1, 2, 0);
    EXPECT_EQ(status->text(), t("OFFICIAL_SUBMISSIONS_REJECTED",
                                {std::string("2"), texts->error_text("validation_failed")}));
    card->show_official_submission_retry_result(3, 0, 0);
    EXPECT_EQ(status->text(), t("OFFICIAL_SUBMISSIONS_SENT", {std::string("3")}));
    card->show_official_submission_retry_result(3, 1, 5, "x");
    EXPECT_EQ(status->text(), t("OFFICIAL_SUBMISSIONS_PENDING", {std::string("5")}));
    card->show_official_verification_updated();
    EXPECT_EQ(status->text(), t("OFFICIAL_VERIFICATIONS_UPDATED"));

    // While official runs are switched off, the paused message replaces the counts, even with runs
    // in the queue.
    home_screen()->show_online_home(json(R"({"operations":{"officialRunsEnabled":false}})"));
    card->show_official_queue_status(2, 3);
    EXPECT_EQ(status->text(), texts->error_text("official_runs_paused"));
}

// The shade dims the whole view, under the safe-area margins too, and reaches no further (a
// larger shade could not be kept as one picture), whatever the margins become.
TEST_F(ResultCardScreenTest, TheShadeCoversTheWholeViewAndNoMore) {
    platform->os().os_name = "Android";
    card->show();
    auto* shade = card->find_child_as<engine::Control>("Shade", false);
    ASSERT_NE(shade, nullptr);
    // Taken once, before the margins change, since the view itself must stay the same under all of
    // them.
    const engine::Rect2 view = ui->root_panel()->global_rect();
    // The empty insets come last, to check that the card and shade return after larger margins.
    for (const engine::SafeAreaInsets insets :
         {engine::SafeAreaInsets{0, 96, 0, 48}, engine::SafeAreaInsets{30, 0, 12, 300},
          engine::SafeAreaInsets{}}) {
        device->set_safe_area_insets(insets);
        ui->safe_area()->update_safe_area_margins();
        ui->update_layout();
        // The card moves with the margins, 20 units inside them, so a left inset of 30 puts it at
        // x = 50. The shade is its child and has to make up for that shift to keep covering the
        // view.
        EXPECT_EQ(card->global_rect().position,
                  engine::Vector2(20.0 + insets.left, 20.0 + insets.top));
        EXPECT_EQ(shade->global_rect(), view);
    }
}

// Held still, the card with its shade is drawn from kept pictures alone, and comes out as
// drawing it item by item does (within the rounding of blends).
TEST_F(ResultCardScreenTest, AStillCardIsKeptAndDrawsAsItemByItem) {
    ui->show_only_screen(ScreenId::GameOver);
    card->show_game_over(json(R"({"height_m":120,"personal_best_m":450})"));
    auto kept = engine::Renderer::create_software(720, 1280, text_server);
    auto plain = engine::Renderer::create_software(720, 1280, text_server);
    ASSERT_TRUE(kept && plain);
    // This renderer draws everything anew and serves as the reference for the other one.
    plain->set_retained_drawing(false);
    // Its pictures are made over a few frames.
    for (int i = 0; i < 8; ++i) {
        frame();
        kept->draw_tree(tree);
    }
    // No frame runs between the last retained draw and this one, so both renderers see the tree in
    // the same state.
    plain->draw_tree(tree);
    EXPECT_EQ(kept->last_triangle_count(), 0u);
    // Zero triangles alone would also be true of an empty picture, so some copies must have been
    // drawn.
    EXPECT_GT(kept->last_retained_copies(), 0u);
    const auto a = kept->read_pixels();
    const auto b = plain->read_pixels();
    ASSERT_TRUE(a && b);
    // Holds the largest difference found in a red, green or blue value over the whole picture. The
    // limit is 3 steps of 255: 200 against 203 passes, 200 against 204 fails.
    int worst = 0;
    for (int y = 0; y < a->height(); ++y) {
        for (int x = 0; x < a->width(); ++x) {
            const engine::Color p = a->get_pixel(x, y), q = b->get_pixel(x, y);
            worst = std::max({worst, std::abs(p.r8() - q.r8()), std::abs(p.g8() - q.g8()),
                              std::abs(p.b8() - q.b8())});
        }
    }
    EXPECT_LE(worst, 3);
}

}  // namespace
}  // namespace zenvar::test
