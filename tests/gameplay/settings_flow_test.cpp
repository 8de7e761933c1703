// The settings and news roads of the whole game against the local game server: opening and
// leaving settings, the account operations, the policy pages, support reports, deleting the
// account, news and rewards with their claims, the urgent notice of start-up, and replies
// that come after the player moved on.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/io/file_io.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/confirmation_dialog.h"
#include "engine/ui/label.h"
#include "src/gameplay/flows/news_flow.h"
#include "src/gameplay/flows/settings_flow.h"
#include "src/gameplay/flows/support_report_flow.h"
#include "src/ui/screens/live_ops_screen.h"
#include "src/ui/screens/settings_screen.h"
#include "src/ui/screens/world_hub_screen.h"
#include "tests/gameplay/online_flow_support.h"

namespace zenvar::test {
namespace {

using engine::Json;

// The tests act as the player by emitting the interface's signals or pressing its buttons, then
// run frames until a label, a flow or the server's state shows the outcome. Each reads the result
// from up to three sides: the text on screen, the online service on the device, and the requests
// and accounts the local server recorded. SetUp only prepares settings and the server, so a test
// can still change either before it calls start(). Checks placed straight after an emit, with no
// frame between, see the state before any answer.
constexpr const char* LINK_CODE = "OFFICIAL-LINK-CODE-0042";

class SettingsFlowTest : public OnlineFlowTest {
  protected:
    // The game is not started here. The link code and the policy host are in place first, and a
    // test may overwrite the host or enable Google sign-in before its own start().
    void SetUp() override {
        OnlineFlowTest::SetUp();
        game.set_official_link_code(LINK_CODE);
        MainTest::settings.set(std::string(SettingsFlow::POLICY_HOST_SETTING),
                               "zenvarup.example.com");
    }
    GameUI& ui() const { return *main->game_ui(); }
    SettingsScreen& settings() const { return *ui().screen_as<SettingsScreen>(); }
    LiveOpsScreen& news() const { return *ui().screen_as<LiveOpsScreen>(); }
    // A hidden label reads as empty, so text left over in a label no longer shown cannot satisfy a
    // wait for a status.
    std::string settings_status() const {
        return settings().status_label()->is_visible() ? settings().status_label()->text() : "";
    }
    // Starts the game and waits for the start-up refresh and the urgent notice to settle.
    void start() {
        start_game();
        // A failed ASSERT_TRUE leaves only this helper and not the test that called it; the same
        // holds for the other helpers that wait.
        ASSERT_TRUE(run_until([&] { return news().urgent_notice()->is_open(); }));
        // The notice is hidden and not confirmed, since confirming is the step after which the
        // server records the announcement as seen.
        news().urgent_notice()->hide();
    }
    // Whether a label at or below `node` reads `text`.
    static bool shows_text(const engine::Node& node, const std::string& text) {
        // The cast gives null for any node that is not a label, and the search then goes on to its
        // children. The text must match in full.
        const auto* label = dynamic_cast<const engine::Label*>(&node);
        if (label != nullptr && label->text() == text) {
            return true;
        }
        for (const auto& child : node.children()) {
            if (shows_text(*child, text)) {
                return true;
            }
        }
        return false;
    }
    void open_settings() {
        ui().settings_pressed.emit();
        ASSERT_TRUE(run_until([&] { return settings().is_settings_visible(); }));
    }
    void open_news() {
        ui().live_ops_pressed.emit();
        // The news screen shows as soon as the signal is emitted, before its data has come.
        // Waiting for the flow to be idle as well is what makes the lists and buttons ready to
        // read.
        ASSERT_TRUE(run_until([&] {
            return news().is_live_ops_visible() && !main->flow<NewsFlow>()->is_in_flight();
        }));
    }
    // No badge and a hidden badge both read as "", so a test can compare with "" to say that
    // nothing is left to claim.
    std::string hub_badge() const {
        engine::Label* badge = ui().screen_as<WorldHubScreen>()->live_ops_badge();
        return badge->is_visible() ? badge->text() : "";
    }
    void wait_idle(const OnlineFlow* flow) {
        ASSERT_TRUE(run_until([&] { return !flow->is_in_flight(); }));
    }
};

TEST_F(SettingsFlowTest, SettingsReturnWhereTheyWereOpenedFromAndDropALateAnswer) {
    start();
    open_settings();
    EXPECT_TRUE(main->flow<SettingsFlow>()->opened_from_hub());
    EXPECT_EQ(settings().account_label()->text(),
              ui().t("PLAYER_ACCOUNT_ACTIVE", {online()->nickname()}));
    // The way back depends on where settings were opened: from the hub it leads to the hub, and
    // after show_home() below the same signal leads to the home.
    ui().settings_back_pressed.emit();
    EXPECT_TRUE(ui().is_screen_visible(ScreenId::WorldHub));

    main->show_home();
    open_settings();
    ui().settings_back_pressed.emit();
    EXPECT_TRUE(ui().is_screen_visible(ScreenId::Home));

    // Pressed, then the player goes back to the hub before the answer: settings stay away.
    ui().settings_pressed.emit();
    main->show_world_hub();
    wait_idle(main->flow<SettingsFlow>());
    // The flow is idle by now; the extra frames give a late screen change the chance to show
    // itself before the checks.
    frames(3);
    EXPECT_FALSE(settings().is_settings_visible());
    EXPECT_TRUE(ui().is_screen_visible(ScreenId::WorldHub));
}

TEST_F(SettingsFlowTest, TheOfficialLinkAndTheSwitchBackEndOnSettingsWithTheirStatus) {
    start();
    open_settings();
    // A refused code must leave the active account as it was, which is checked before the right
    // code is sent from the same open screen.
    ui().official_account_link_submitted.emit("WRONG-CODE-0000000000");
    ASSERT_TRUE(run_until(
        [&] { return settings_status() == ui().error_text("official_link_code_invalid"); }));
    EXPECT_FALSE(online()->identity().active().is_official());

    ui().official_account_link_submitted.emit(LINK_CODE);
    ASSERT_TRUE(run_until([&] { return settings_status() == text("OFFICIAL_ACCOUNT_LINKED"); }));
    EXPECT_TRUE(online()->identity().active().is_official());
    EXPECT_EQ(settings().switch_button()->text(), text("SWITCH_TO_PERSONAL"));
    // While the official account is active, settings offer neither the Google connection nor the
    // deletion; the switch button is the way back to the personal account.
    EXPECT_FALSE(settings().google_button()->is_visible());
    EXPECT_FALSE(settings().delete_button()->is_visible());

    settings().switch_button()->pressed.emit();
    ASSERT_TRUE(run_until([&] { return settings_status() == text("ACCOUNT_SWITCHED"); }));
    EXPECT_FALSE(online()->identity().active().is_official());
    // After the switch back the button offers the official account again and stays enabled, so the
    // link made above is still there to return to.
    EXPECT_EQ(settings().switch_button()->text(), text("SWITCH_TO_OFFICIAL"));
    EXPECT_FALSE(settings().switch_button()->is_disabled());
}

TEST_F(SettingsFlowTest, ALinkAnsweredAfterThePlayerLeftChangesTheAccountButNotTheScreen) {
    start();
    open_settings();
    // Counted before the code is sent, so that exactly one more fetch can be put down to the
    // change of account.
    const size_t news_fetches = server.requests_to("GET", "/v1/live-ops").size();
    ui().official_account_link_submitted.emit(LINK_CODE);
    // No frame runs between the two emits, so the player has already left when the server's answer
    // arrives. The account must still change; only the screen stays as it is.
    ui().settings_back_pressed.emit();
    ASSERT_TRUE(run_until([&] { return online()->identity().active().is_official(); }));
    wait_idle(main->flow<SettingsFlow>());
    frames(3);
    EXPECT_FALSE(settings().is_settings_visible());
    EXPECT_TRUE(ui().is_screen_visible(ScreenId::WorldHub));
    // The badges follow the account now active.
    ASSERT_TRUE(run_until(
        [&] { return server.requests_to("GET", "/v1/live-ops").size() == news_fetches + 1; }));
    // The count alone would not tell whose news was fetched. The newest request must carry the
    // access token of the account active after the link.
    EXPECT_EQ(engine::find_header(server.requests_to("GET", "/v1/live-ops").back().headers,
                                  "Authorization"),
              "Bearer " + online()->identity().active().access_token);
}

TEST_F(SettingsFlowTest, DeletionLeavesNothingToClaim) {
    start();
    // Two mails and today's attendance make three. The starting value matters, because the empty
    // badge after the deletion would otherwise prove nothing.
    ASSERT_EQ(hub_badge(), "3");
    open_settings();
    // Waits for a home state from the server, so that the name read next belongs to the account
    // and its absence later means something.
    ASSERT_TRUE(run_until(
        [&] { return engine::get_string(home_screen().last_home_state(), "modeCode") == "UP"; }));
    const std::string name = home_screen().player_name_button()->text();
    ui().account_delete_confirmed.emit();
    ASSERT_TRUE(run_until([&] { return settings().deleted_notice()->is_open(); }));
    EXPECT_EQ(hub_badge(), "");
    // The home says why it shows no account, and keeps nothing of the deleted one; a refresh
    // before the next official start says the same.
    for (int refresh = 0; refresh < 2; ++refresh) {
        SCOPED_TRACE(refresh);
        EXPECT_EQ(status_text(), text("ACCOUNT_DELETED_MESSAGE"));
        EXPECT_NE(home_screen().player_name_button()->text(), name);
        EXPECT_EQ(home_screen().coin_label()->text(), ui().t("COIN_AMOUNT", {std::string("0")}));
        // A home refresh sent before the deletion may still be on its way to the server.
        frames(30);
        // The count is taken after the wait above, so an older request that arrives late is not
        // mistaken for one caused by the home button.
        const size_t homes = server.requests_to("GET", "/v1/home").size();
        ui().home_pressed.emit();
        frames(30);
        EXPECT_EQ(server.requests_to("GET", "/v1/home").size(), homes) << "nothing is sent";
    }
}

TEST_F(SettingsFlowTest, GoogleOnTheDesktopAnswersAndLeavesTheButtonUsable) {
    // Has to come before start(). The connect button then shows its normal text although the
    // desktop cannot finish the sign-in.
    game.enable_google_sign_in("client-desktop");
    start();
    open_settings();
    EXPECT_EQ(settings().google_button()->text(), text("CONNECT_GOOGLE_ACCOUNT"));
    settings().google_button()->pressed.emit();
    settings().google_connect_dialog()->confirm();
    ASSERT_TRUE(run_until(
        [&] { return settings_status() == ui().error_text("google_sign_in_android_only"); }));
    EXPECT_FALSE(settings().google_button()->is_disabled());
    // The sign-in is turned down without a nonce ever being asked of the server.
    EXPECT_TRUE(server.requests_to("POST", "/v1/account/google/nonce").empty());
}

TEST_F(SettingsFlowTest, PolicyPagesOpenOnlyUnderTheConfiguredHost) {
    start();
    open_settings();
    // The list compared below fixes both the order of the buttons and the page behind each code.
    // The page name is not always the code: deletion_info opens account-deletion.html.
    for (size_t i = 0; i < SettingsScreen::POLICY_LINK_CODES.size(); ++i) {
        settings().policy_button(i)->pressed.emit();
    }
    EXPECT_EQ(device->opened_urls,
              (std::vector<std::string>{"https://zenvarup.example.com/privacy.html",
                                        "https://zenvarup.example.com/terms.html",
                                        "https://zenvarup.example.com/account-deletion.html",
                                        "https://zenvarup.example.com/support.html"}));
    // An unknown code and a device that fails to open a page give different errors, and both leave
    // the player on the settings screen.
    ui().policy_link_pressed.emit("refunds");
    EXPECT_EQ(settings_status(), ui().error_text("policy_link_invalid"));
    device->set_open_url_succeeds(false);
    ui().policy_link_pressed.emit("terms");
    EXPECT_EQ(settings_status(), ui().error_text("policy_link_failed"));
    // Still the four pages opened by the buttons: neither the unknown code nor the failed opening
    // added one.
    EXPECT_EQ(device->opened_urls.size(), 4u);
    EXPECT_TRUE(settings().is_settings_visible());
}

TEST(PolicyAddress, OnlyAPlainHostAndAKnownPageMakeAnAddress) {
    struct Case {
        const char* host;
        const char* code;
        const char* address;
    };
    // An empty address means refused. Codes match by exact case, so PRIVACY is unknown. A slash in
    // the host would end it early and turn the rest into a path, and an @ would turn what stands
    // before it into user information; a port, a query or a leading dot is refused as well.
    const Case cases[] = {
        {"zenvarup.example.com", "privacy", "https://zenvarup.example.com/privacy.html"},
        {"zenvarup.example.com", "deletion_info",
         "https://zenvarup.example.com/account-deletion.html"},
        {"zenvarup.example.com", "PRIVACY", ""},
        {"zenvarup.example.com", "", ""},
        {"", "privacy", ""},
        {"evil.example/@zenvarup.example.com", "privacy", ""},
        {"user@zenvarup.example.com", "privacy", ""},
        {"zenvarup.example.com:8443", "privacy", ""},
        {"zenvarup.example.com/x?", "terms", ""},
        {".example.com", "terms", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + c.code);
        EXPECT_EQ(SettingsFlow::policy_address(c.host, c.code), c.address);
    }
}

// The first argument marks a disconnection and wins over whatever action the reply names.
// Otherwise only the exact text RESTORED counts as restored; lower case, another action or no
// action at all reads as connected.
TEST(GoogleStatus, OnlyARestoredActionSaysRestored) {
    EXPECT_EQ(SettingsFlow::google_status_key(false, Json{{"action", "RESTORED"}}),
              "GOOGLE_ACCOUNT_RESTORED");
    EXPECT_EQ(SettingsFlow::google_status_key(false, Json{{"action", "LINKED"}}),
              "GOOGLE_ACCOUNT_CONNECTED");
    EXPECT_EQ(SettingsFlow::google_status_key(false, Json{{"action", "restored"}}),
              "GOOGLE_ACCOUNT_CONNECTED");
    EXPECT_EQ(SettingsFlow::google_status_key(false, Json::object()), "GOOGLE_ACCOUNT_CONNECTED");
    EXPECT_EQ(SettingsFlow::google_status_key(true, Json{{"action", "RESTORED"}}),
              "GOOGLE_ACCOUNT_DISCONNECTED");
}

TEST_F(SettingsFlowTest, AnUnsafePolicyHostSettingOpensNothing) {
    // Replaces the host that SetUp stored, before the game starts.
    MainTest::settings.set(std::string(SettingsFlow::POLICY_HOST_SETTING),
                           "evil.example/@zenvarup.example.com");
    start();
    open_settings();
    ui().policy_link_pressed.emit("privacy");
    EXPECT_TRUE(device->opened_urls.empty());
    // The code is a known one here, so the refusal comes from the host alone; the player reads the
    // same error as for an unknown code.
    EXPECT_EQ(settings_status(), ui().error_text("policy_link_invalid"));
}

TEST_F(SettingsFlowTest, ASupportReportCarriesOnlyItsDiagnosticsAndADuplicateIsNoticed) {
    start();
    open_settings();
    ui().support_report_submitted.emit("RANKING", "My run did not show in the ranking.");
    // Checked before any frame runs: the button is off and the sending status is up as soon as the
    // report is submitted, and the button comes back with the answer.
    EXPECT_TRUE(settings().report_button()->is_disabled());
    EXPECT_EQ(settings_status(), text("SUPPORT_REPORT_SENDING"));
    ASSERT_TRUE(run_until([&] { return settings_status() == text("SUPPORT_REPORT_RECEIVED"); }));
    EXPECT_FALSE(settings().report_button()->is_disabled());

    const Json reports = game.state()["supportReports"];
    ASSERT_EQ(reports.size(), 1u);
    const Json body = reports[0]["report"];
    // The whole list of keys is compared, not just the presence of the expected ones, so a field
    // added to the report fails here until it is listed.
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items()) {
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"category", "clientBuild", "diagnostics", "locale",
                                              "message", "modeCode", "platform"}));
    EXPECT_EQ(body["diagnostics"].size(), 3u);
    EXPECT_EQ(body["diagnostics"]["screenWidth"], 720);
    EXPECT_EQ(body["diagnostics"]["screenHeight"], 1280);
    EXPECT_EQ(body["diagnostics"]["renderer"], "unknown");
    EXPECT_EQ(body["category"], "RANKING");
    // The report is searched as one text, so the access token and the path of the user's files
    // would be found in any field, however deeply nested.
    const std::string sent = body.dump();
    EXPECT_EQ(sent.find(online()->identity().active().access_token), std::string::npos);
    EXPECT_EQ(sent.find(dir.path()), std::string::npos);

    // The same category and message a second time: the server's answer is shown as a duplicate,
    // not as a new report.
    ui().support_report_submitted.emit("RANKING", "My run did not show in the ranking.");
    ASSERT_TRUE(run_until([&] { return settings_status() == text("SUPPORT_REPORT_DUPLICATE"); }));
}

TEST_F(SettingsFlowTest, TheServiceSendsNoDiagnosticBeyondTheListedOnes) {
    start();
    // The coroutine writes to this local by reference, so the test has to wait for the reply
    // before it may return.
    std::optional<Response> reply;
    // Three listed diagnostics and three that are not. The service is called directly, past the
    // settings screen, so the filter has to be in the service and cannot rest on what the screen
    // chooses to send.
    const Json diagnostics = {{"screenWidth", 720},     {"screenHeight", 1280},
                              {"renderer", "software"}, {"accessToken", "secret-token"},
                              {"userFile", "/home/me"}, {"linkCode", LINK_CODE}};
    tree.spawn(engine::task_from([&]() -> engine::Task<void> {
        reply = co_await online()->accounts().submit_support_report("BUG", "Something broke here.",
                                                                    diagnostics);
    }));
    ASSERT_TRUE(run_until([&] { return reply.has_value(); }));
    const Json sent = game.state()["supportReports"][0]["report"]["diagnostics"];
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent["screenWidth"], 720);
    EXPECT_EQ(sent["screenHeight"], 1280);
    EXPECT_EQ(sent["renderer"], "software");
}

TEST_F(SettingsFlowTest, DeletionWipesTheAccountOnlyAfterTheServerConfirmed) {
    start();
    // Keeps the queued run from being delivered while the test goes on; otherwise the queue could
    // be empty before the deletion and its clearing would show nothing.
    game.set_submissions_unreachable(true);
    online()->queue_official_submission(Json{{"runId", "run-kept"}, {"modeCode", "UP"}});
    online()->queue_official_verification("run-checked", "UP");
    std::optional<Response> storefront;
    tree.spawn(engine::task_from([&]() -> engine::Task<void> {
        storefront = co_await online()->shop().fetch_storefront();
    }));
    ASSERT_TRUE(run_until([&] { return storefront.has_value(); }));
    const std::string cache = paths.user_path(ShopClient::STOREFRONT_CACHE_FILE);
    // Fetching the storefront left this file behind. Its presence is asserted so that its absence
    // after the deletion counts.
    ASSERT_TRUE(engine::file_exists(cache));
    open_settings();

    // Refused first: nothing on the device changes.
    server.route("DELETE", "/v1/account", LoopbackHttpServer::error(503, "maintenance_mode"));
    ui().account_delete_confirmed.emit();
    // The button goes off as soon as the deletion is confirmed, before the server has answered,
    // and comes back on only because the request is refused.
    EXPECT_TRUE(settings().delete_button()->is_disabled());
    ASSERT_TRUE(
        run_until([&] { return settings_status() == ui().error_text("maintenance_mode"); }));
    EXPECT_FALSE(settings().delete_button()->is_disabled());
    EXPECT_FALSE(online()->has_locally_deleted_account());
    EXPECT_TRUE(online()->holds_device_secret());
    EXPECT_EQ(online()->get_pending_submission_count(), 1u);
    EXPECT_EQ(online()->get_pending_verification_count(), 1u);
    EXPECT_TRUE(engine::file_exists(cache));

    // The new route takes the place of the refusal for the same address, and this time the server
    // confirms.
    server.route("DELETE", "/v1/account",
                 LoopbackHttpServer::json_value(200, Json{{"deleted", true}}));
    ui().account_delete_confirmed.emit();
    ASSERT_TRUE(run_until([&] { return settings().deleted_notice()->is_open(); }));
    EXPECT_TRUE(ui().is_screen_visible(ScreenId::Home));
    EXPECT_EQ(status_text(), text("ACCOUNT_DELETED_MESSAGE"));
    EXPECT_TRUE(online()->has_locally_deleted_account());
    EXPECT_FALSE(online()->holds_device_secret());
    EXPECT_TRUE(online()->user_id().empty());
    EXPECT_EQ(online()->get_pending_submission_count(), 0u);
    EXPECT_EQ(online()->get_pending_verification_count(), 0u);
    // The queue must be empty in its file too: "[]" shows that the run would not come back from
    // disk at the next start.
    EXPECT_EQ(engine::read_file(paths.user_path(OnlineService::PENDING_OFFICIAL_RUNS_FILE)).bytes,
              "[]");
    EXPECT_FALSE(engine::file_exists(cache));
    EXPECT_TRUE(online()->last_home_state().empty());
    // The delete button stays off for the rest of the process.
    open_settings();
    EXPECT_TRUE(settings().delete_button()->is_disabled());
}

TEST_F(SettingsFlowTest, MailAttendanceAndCouponsPayOnceEach) {
    start();
    // Taken before any claim; the sum at the end is measured from here.
    const int64_t coins = game.coins();
    open_news();
    EXPECT_EQ(news().announcement_list()->child_count(), 2u);
    ASSERT_NE(news().mail_button("welcome"), nullptr);
    ASSERT_NE(news().mail_button("founder-trail"), nullptr);
    // The server names the mailed trail by its id only: the catalog's name shows instead.
    EXPECT_TRUE(shows_text(*news().mailbox_list(), ui().t("MAIL_REWARD_COSMETIC", {"Comet"})));

    ui().mail_claim_pressed.emit("welcome");
    ASSERT_TRUE(run_until([&] {
        return news().mail_status()->text() == ui().t("MAIL_RECEIVED_COIN", {std::string("200")});
    }));
    // A claimed mail is gone for the server, so claiming it again is answered as not found and not
    // as already claimed.
    ui().mail_claim_pressed.emit("welcome");
    ASSERT_TRUE(run_until(
        [&] { return news().mail_status()->text() == ui().error_text("mail_not_found"); }));
    ui().mail_claim_pressed.emit("founder-trail");
    ASSERT_TRUE(
        run_until([&] { return news().mail_status()->text() == text("MAIL_RECEIVED_COSMETIC"); }));
    EXPECT_TRUE(game.owns("trail_comet"));

    ui().attendance_claim_pressed.emit();
    ASSERT_TRUE(run_until([&] {
        // rfind from position 0 is a test for a prefix: the status has to begin with the received
        // amount, and more text may follow it.
        return news().attendance_status()->text().rfind(
                   ui().t("ATTENDANCE_RECEIVED", {std::string("10")}), 0) == 0;
    }));
    EXPECT_TRUE(news().attendance_button()->is_disabled());
    EXPECT_EQ(news().attendance_button()->text(), text("ATTENDANCE_CLAIMED_TODAY"));
    // The button is already off, so the signal is emitted directly to reach the server's own
    // refusal. The refusal must not turn the button on again.
    ui().attendance_claim_pressed.emit();
    ASSERT_TRUE(run_until([&] {
        return news().attendance_status()->text() == ui().error_text("attendance_already_claimed");
    }));
    EXPECT_TRUE(news().attendance_button()->is_disabled());

    ui().coupon_redeem_pressed.emit("ZENVAR2027");
    ASSERT_TRUE(run_until([&] {
        return news().coupon_status()->text() ==
               ui().t("COUPON_REDEEMED_COIN", {std::string("150")});
    }));
    ui().coupon_redeem_pressed.emit("ZENVAR2027");
    ASSERT_TRUE(run_until([&] {
        return news().coupon_status()->text() == ui().error_text("coupon_already_redeemed");
    }));
    // The mail, the attendance and the coupon add 360 coins together. The repeated claims in
    // between must have added nothing.
    EXPECT_EQ(game.coins(), coins + 200 + 10 + 150);

    // The next day the calendar opens again.
    game.set_server_date("2027-01-02");
    open_news();
    EXPECT_FALSE(news().attendance_button()->is_disabled());
    // Both mails were claimed above, so of the three things counted at the start only the new
    // day's attendance is left.
    EXPECT_EQ(hub_badge(), "1");
}

TEST_F(SettingsFlowTest, TheUrgentNoticeOfStartUpIsReportedSeenOnce) {
    // start() is not used here because it would hide the notice this test has to confirm.
    start_game();
    ASSERT_TRUE(run_until([&] { return news().urgent_notice()->is_open(); }));
    EXPECT_EQ(news().urgent_notice()->title(), "Season one is open");
    EXPECT_EQ(hub_badge(), "3");  // two mails and today's attendance
    news().urgent_notice()->confirm();
    // Waits for the server's own record of the account, since the seen report is sent without any
    // sign on the screen that the test could wait for.
    ASSERT_TRUE(
        run_until([&] { return !game.state()["accounts"][online()->user_id()]["seen"].empty(); }));
    EXPECT_EQ(server.requests_to("POST", "/v1/announcements/season-one/seen").size(), 1u);
    open_news();
    // Opening the news fetches the announcements again, and one already reported seen must not
    // bring its notice back.
    EXPECT_FALSE(news().urgent_notice()->is_open());
}

TEST_F(SettingsFlowTest, NewsOpenedFromSettingsReturnsThereAfterALanguageChange) {
    start();
    open_settings();
    settings().news_button()->pressed.emit();
    ASSERT_TRUE(run_until(
        [&] { return news().is_live_ops_visible() && !main->flow<NewsFlow>()->is_in_flight(); }));
    ui().language_selected.emit("es");
    // The change of language must not overwrite the origin, or the back button below would no
    // longer lead to settings.
    EXPECT_EQ(main->flow<NewsFlow>()->origin(), NewsFlow::Origin::Settings);
    wait_idle(main->flow<NewsFlow>());
    EXPECT_TRUE(news().is_live_ops_visible());
    EXPECT_EQ(news().back_button()->text(), "Volver");
    ui().live_ops_back_pressed.emit();
    // The news lead back to settings, and settings must in turn still lead to the hub: each screen
    // keeps its own origin although one was opened from the other.
    ASSERT_TRUE(run_until([&] { return settings().is_settings_visible(); }));
    ui().settings_back_pressed.emit();
    EXPECT_TRUE(ui().is_screen_visible(ScreenId::WorldHub));
}

TEST_F(SettingsFlowTest, ANewsAnswerAfterThePlayerLeftIsDropped) {
    start();
    ui().live_ops_pressed.emit();
    EXPECT_TRUE(news().is_live_ops_visible());
    ui().live_ops_back_pressed.emit();
    EXPECT_TRUE(ui().is_screen_visible(ScreenId::WorldHub));
    wait_idle(main->flow<NewsFlow>());
    frames(3);
    EXPECT_FALSE(news().is_live_ops_visible());
    // A claim ignored while the load is out.
    ui().live_ops_pressed.emit();
    // The claim is dropped and not kept for later: once the load has ended, the server has still
    // received no claim.
    ui().mail_claim_pressed.emit("welcome");
    wait_idle(main->flow<NewsFlow>());
    EXPECT_TRUE(server.requests_to("POST", "/v1/reward-mails/welcome/claim").empty());
}

}  // namespace
}  // namespace zenvar::test
