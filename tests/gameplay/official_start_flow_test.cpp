// The official-run road of the whole game against the local game server: from the official-run
// button through the quick start or the ranked access overlay to a started official run, the
// refusals on the way, and answers that come back after the player backed out.

#include "src/gameplay/flows/official_start_flow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "src/gameplay/run_manager.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/quick_start_screen.h"
#include "src/ui/screens/ranked_access_screen.h"
#include "src/ui/screens/ranked_profile_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/ui_format.h"
#include "tests/gameplay/online_flow_support.h"

namespace zenvar {
namespace {

using engine::Json;

// Tests built on this fixture act by emitting the UI's signals, let frames pass in run_until until
// a condition holds, and then judge the outcome by the visible screen, the active session and the
// requests the server recorded.
class OfficialStartFlowTest : public test::OnlineFlowTest {
  protected:
    void SetUp() override {
        OnlineFlowTest::SetUp();
        // The default for each test, so the official-run button gets past the profile form;
        // open_profile_form turns it off again.
        game.set_ranked_profile_complete(true);
    }
    // Starts the game and waits for the first home refresh of the event home.
    void start_at_home(const std::string& mode = "UP") {
        start_game();
        // One full home refresh counts as four requests here; the waits for homes + 4 further down
        // rest on the same number.
        ASSERT_TRUE(run_until([&] { return home_requests().size() == 4; }));
        main->game_ui()->mode_selected.emit(mode);
        // Waits for the state the screen was last given, not for the request, so a test that
        // presses the official-run button next does so with the chosen event's home in place.
        ASSERT_TRUE(run_until([&] {
            return engine::get_string(home_screen().last_home_state(), "modeCode") == mode;
        }));
    }
    void press_official() { main->game_ui()->climb_pressed.emit(); }
    QuickStartScreen& quick_start() const {
        return *main->game_ui()->screen_as<QuickStartScreen>();
    }
    RankedAccessScreen& ranked_access() const {
        return *main->game_ui()->screen_as<RankedAccessScreen>();
    }
    RankedProfileScreen& profile_form() const {
        return *main->game_ui()->screen_as<RankedProfileScreen>();
    }
    // Counts save requests as the server received them, including those it answered with an error,
    // so a refused save raises the number too.
    size_t profile_saves() const { return server.requests_to("PUT", "/v1/profile/ranked").size(); }
    // Opens the ranked profile form from the official-run button of a player without one.
    void open_profile_form(const std::string& mode) {
        // Turned off before the game starts, so the first home state already reports the
        // unfinished profile.
        game.set_ranked_profile_complete(false);
        start_at_home(mode);
        press_official();
        ASSERT_TRUE(run_until([&] { return showing(ScreenId::RankedProfile); }));
        EXPECT_TRUE(profile_form().is_profile_mandatory());
    }
    bool showing(ScreenId id) const { return main->game_ui()->is_screen_visible(id); }
    EventSession* active() const { return main->active_session(); }
    // Asks for the session's kind and not whether it is being played; with no active session the
    // answer is false.
    bool official_run_playing() const { return active() != nullptr && active()->is_official(); }
    // Builds the expected message the way the player reads it: the error code is turned into its
    // text, which is then set into the start-failed sentence. Tests can so compare whole status
    // lines without spelling out any wording.
    std::string start_error(std::string_view code) const {
        return main->game_ui()->t("OFFICIAL_START_FAILED", {main->game_ui()->error_text(code)});
    }
};

TEST_F(OfficialStartFlowTest, AFreeClimbOffersTheQuickStartThenRunsToAVerifiedCard) {
    game.set_polls_until_verified(1);
    start_at_home();
    press_official();
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::QuickStart); }));
    // No official best yet: only the ground start and the way back.
    EXPECT_FALSE(quick_start().coin_button()->is_visible());
    EXPECT_EQ(quick_start().status_label()->text(), text("QUICK_START_UNAVAILABLE"));
    EXPECT_FALSE(quick_start().rule_label()->is_visible()) << "no official best to start below";
    quick_start().zero_button()->pressed.emit();
    ASSERT_TRUE(run_until([&] { return official_run_playing(); }));
    const std::string run_id(active()->current_run_id());
    // The id held by the session has to be one the server issued to this very player, which an id
    // made up on the client would not pass.
    EXPECT_EQ(game.run_owner(run_id), online()->user_id());
    const Json sent = server.requests_to("POST", "/v1/runs").back().body_json();
    // The ground start still names both choices: no quick start, and an attempt method left to
    // AUTO because the player was never asked how to pay. After the ranked access overlay's coin
    // button the method is COIN instead.
    EXPECT_EQ(sent["quickStartMethod"], "NONE");
    EXPECT_EQ(sent["rankedAttemptMethod"], "AUTO");

    // Ten frames of 1/60 s give the run about 0.17 s of play before it is finished directly,
    // without needing a fall.
    frames(10);
    main->finish_run();
    auto& card = *main->game_ui()->screen_as<ResultCardScreen>();
    ASSERT_TRUE(
        run_until([&] { return card.verification_label()->text() == text("SERVER_VERIFIED"); }));
}

TEST_F(OfficialStartFlowTest, AnotherEventWithAFreeAttemptGoesStraightToItsRun) {
    start_at_home("DODGE");
    press_official();
    ASSERT_TRUE(run_until([&] { return official_run_playing(); }));
    // The event is checked at both ends, in the session that plays and in the request that asked
    // for the run, so a mix-up on either side shows.
    EXPECT_EQ(active()->event().code, "DODGE");
    EXPECT_FALSE(showing(ScreenId::QuickStart));
    EXPECT_EQ(server.requests_to("POST", "/v1/runs").back().body_json()["modeCode"], "DODGE");
}

TEST_F(OfficialStartFlowTest, AnOfficialRunEndedInTheBackgroundIsToldUntilThePlayerActs) {
    start_at_home("DODGE");
    press_official();
    ASSERT_TRUE(run_until([&] { return official_run_playing(); }));
    // Counted before the interruption, so that four more requests can only come from a refresh
    // made after it.
    const size_t homes_before = home_requests().size();
    device->notify_background();
    device->notify_foreground();
    // No frame runs between the notifications and this check, so the message must already be set
    // when the foreground notification returns.
    const std::string interrupted = start_error("official_run_interrupted");
    EXPECT_EQ(status_text(), interrupted);
    // The home refresh that follows leaves the message on screen.
    ASSERT_TRUE(run_until([&] { return home_requests().size() >= homes_before + 4; }));
    // The wait above ends when the requests have reached the server, and their replies may still
    // be on the way. Half a second of frames lets the new home state arrive, which is what could
    // wipe the message.
    frames(30);
    EXPECT_TRUE(home_screen().status_label()->is_visible());
    EXPECT_EQ(status_text(), interrupted);
    // Once the player acts, the next home state no longer keeps it.
    home_screen().rankings_button()->pressed.emit();
    main->game_ui()->home_pressed.emit();
    ASSERT_TRUE(run_until([&] { return !home_screen().status_label()->is_visible(); }));
}

TEST_F(OfficialStartFlowTest, CoinsPayWhenTheFreeAttemptsAreUsedAndTheQuickStartShowsWhatIsLeft) {
    // With no free attempt left, the button leads to the ranked access overlay first, and the
    // quick start follows once a way to pay is chosen.
    game.set_ranked_attempts(0);
    start_at_home();
    press_official();
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::RankedAccess); }));
    EXPECT_FALSE(ranked_access().coin_button()->is_disabled());
    ranked_access().coin_button()->pressed.emit();
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::QuickStart); }));
    // The newcomer's 500 coins less the attempt's 300.
    EXPECT_NE(quick_start().coin_button()->text().find("200"), std::string::npos);
    quick_start().zero_button()->pressed.emit();
    ASSERT_TRUE(run_until([&] { return official_run_playing(); }));
    // The server's own balance agrees with the amount shown on the button: 500 - 300 = 200, and
    // the ground start takes nothing more.
    EXPECT_EQ(game.coins(), 200);
    EXPECT_EQ(server.requests_to("POST", "/v1/runs").back().body_json()["rankedAttemptMethod"],
              "COIN");
}

TEST_F(OfficialStartFlowTest, AQuickStartForCoinsStartsTheClimbBelowTheOfficialBest) {
    // With no polls to wait for, the reply to the submission itself carries the verdict, which is
    // why VERIFIED can be asserted on it below.
    game.set_polls_until_verified(0);
    start_at_home();
    // An earlier official climb to 2,600 m.
    std::optional<Response> grant;
    // The request is a coroutine that advances as the tree is stepped. The optional stays empty
    // until the reply is in, so has_value tells "no answer yet" apart from any answer, good or
    // bad.
    tree.spawn(engine::task_from(
        [&]() -> engine::Task<void> { grant = co_await online()->runs().request_official_run(); }));
    ASSERT_TRUE(run_until([&] { return grant.has_value(); }));
    // The last checkpoint repeats the submission's totals, 2,600 m at 60,000 ms, so the telemetry
    // and the claimed result agree.
    const Json checkpoints =
        Json::array({Json{{"tMs", 0}, {"heightM", 0}}, Json{{"tMs", 60000}, {"heightM", 2600}}});
    // Run id, course and seed are taken from the grant, so the result belongs to the run the
    // server issued.
    const Json submission = {{"runId", grant->data["runId"]},
                             {"modeCode", "UP"},
                             {"courseId", grant->data["courseId"]},
                             {"seed", grant->data["seed"]},
                             {"heightM", 2600},
                             {"durationMs", 60000},
                             {"clientBuild", "0.2.0"},
                             {"physicsProfile", "balance-v2"},
                             {"telemetry", {{"checkpoints", checkpoints}}}};
    std::optional<Response> earlier;
    tree.spawn(engine::task_from([&]() -> engine::Task<void> {
        earlier = co_await online()->runs().submit_official_run(submission);
    }));
    ASSERT_TRUE(run_until([&] { return earlier.has_value(); }));
    // Fatal on purpose: without a verified climb there is no official best, and none of the quick
    // start checks below would mean anything.
    ASSERT_EQ(engine::get_string(earlier->data, "status"), "VERIFIED");

    press_official();
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::QuickStart); }));
    // 1,600 m is 1,000 m below the official best of 2,600 m recorded above.
    EXPECT_EQ(quick_start().height_label()->text(), format_meters(1600));
    EXPECT_TRUE(quick_start().rule_label()->is_visible());
    ASSERT_TRUE(quick_start().coin_button()->is_visible());
    // Read right before the purchase, so the check below sees the price of the quick start alone,
    // whatever the earlier climb did to the balance.
    const int64_t coins = game.coins();
    quick_start().coin_button()->pressed.emit();
    ASSERT_TRUE(run_until([&] { return official_run_playing(); }));
    // Asks the climb's own run manager, since the height on the overlay alone would not prove that
    // the run began there.
    EXPECT_EQ(climb()->run_manager()->start_height_m(), 1600);
    EXPECT_EQ(game.coins(), coins - 200);
}

TEST_F(OfficialStartFlowTest, ClosedRuntimeSwitchesStopAtTheEventHome) {
    struct Case {
        const char* name;
        const char* operation;
        bool profile_complete;
        const char* error;
    };
    const Case cases[] = {
        {"maintenance", "maintenanceMode", true, "maintenance_mode"},
        {"a required update", "updateRequired", true, "client_update_required"},
    };
    start_at_home();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one running game, so both switches are cleared first. Otherwise
        // maintenance mode from the first case would still be on when the required update is
        // tested.
        game.set_operation("maintenanceMode", false);
        game.set_operation("updateRequired", false);
        if (c.operation != nullptr) {
            game.set_operation(c.operation, true);
        }
        game.set_ranked_profile_complete(c.profile_complete);
        // Requests pile up over the loop, so each case compares with a count taken at its own
        // start.
        const size_t homes = home_requests().size();
        main->game_ui()->home_pressed.emit();
        // The switch was changed on the server while the game was running; a whole refresh has to
        // pass before the button is pressed with the new state.
        ASSERT_TRUE(run_until([&] { return home_requests().size() >= homes + 4; }));
        const size_t runs = server.requests_to("POST", "/v1/runs").size();
        press_official();
        ASSERT_TRUE(run_until([&] { return status_text() == start_error(c.error); }));
        EXPECT_TRUE(showing(ScreenId::Home));
        // An unchanged count shows that the refusal came without asking the server for a run.
        EXPECT_EQ(server.requests_to("POST", "/v1/runs").size(), runs);
        EXPECT_FALSE(official_run_playing());
    }
}

TEST_F(OfficialStartFlowTest, AnIncompleteProfileOpensTheFormAndSavingItGoesOnToTheRun) {
    open_profile_form("DODGE");
    EXPECT_TRUE(server.requests_to("POST", "/v1/runs").empty());
    // A refused input never reaches the server; the server's own refusal shows on the form.
    profile_form().nickname_field()->set_text(" M ");
    profile_form().save_button()->pressed.emit();
    // There is no event to wait for when nothing should happen, so a fixed stretch of frames gives
    // a wrongly sent save time to turn up. Trimmed, the name is the single letter M; the two
    // letters of "Mi" below do get sent.
    frames(10);
    EXPECT_EQ(profile_saves(), 0u);
    // A route set here answers in place of the game server's own handler, until the next route for
    // the same method and path replaces it.
    server.route("PUT", "/v1/profile/ranked",
                 test::LoopbackHttpServer::error(400, "nickname_invalid"));
    profile_form().nickname_field()->set_text("Mi");
    profile_form().save_button()->pressed.emit();
    ASSERT_TRUE(run_until([&] {
        return profile_form().status_label()->text() ==
               main->game_ui()->error_text("nickname_invalid");
    }));
    EXPECT_TRUE(showing(ScreenId::RankedProfile));
    // The form must be usable again after a refusal, as the player corrects the name and saves
    // from the same screen.
    EXPECT_FALSE(profile_form().save_button()->is_disabled());
    EXPECT_TRUE(server.requests_to("POST", "/v1/runs").empty());
    // A success that is not the save's reply (a proxy's page) leaves the profile unsaved and
    // the run not asked for.
    server.route("PUT", "/v1/profile/ranked", test::LoopbackHttpServer::not_json(200));
    profile_form().save_button()->pressed.emit();
    // Both halves are needed: the count rises when the request reaches the server, but the button
    // comes back only after the reply is handled. On the count alone, the status label could still
    // show the previous refusal.
    ASSERT_TRUE(run_until([&] {
        return profile_saves() == 2u && !profile_form().save_button()->is_disabled();
    }));
    EXPECT_EQ(profile_form().status_label()->text(),
              main->game_ui()->error_text("malformed_server_result"));
    EXPECT_TRUE(showing(ScreenId::RankedProfile));
    EXPECT_TRUE(server.requests_to("POST", "/v1/runs").empty());

    // Besides answering, the handler marks the profile complete on the game server, so the home
    // fetched after the save reports it as well.
    server.route("PUT", "/v1/profile/ranked", [this](const test::LoopbackHttpServer::Request& r) {
        game.set_ranked_profile_complete(true);
        return test::LoopbackHttpServer::json_value(
            200, Json{{"nickname", engine::get_string(r.body_json(), "nickname")},
                      {"countryCode", "JP"},
                      {"rankedProfileComplete", true}});
    });
    profile_form().nickname_field()->set_text("  Mina  ");
    // Index 2 is the entry sent as JP, which the request body confirms below.
    profile_form().country_choice()->select(2);
    profile_form().save_button()->pressed.emit();
    ASSERT_TRUE(run_until([&] { return official_run_playing(); }));
    const Json sent = server.requests_to("PUT", "/v1/profile/ranked").back().body_json();
    // The spaces around the typed name are gone before it is sent.
    EXPECT_EQ(sent["nickname"], "Mina");
    EXPECT_EQ(sent["countryCode"], "JP");
    EXPECT_EQ(active()->event().code, "DODGE");
    EXPECT_FALSE(showing(ScreenId::RankedProfile));
    // The count covers the whole test, so neither of the two failed saves asked for a run.
    EXPECT_EQ(server.requests_to("POST", "/v1/runs").size(), 1u);
    // The home was brought up to date before the run was asked for.
    EXPECT_EQ(home_screen().last_home_state()["profile"]["rankedProfileComplete"], true);
    // Walks the recorded requests and keeps the home and run paths that come after the first save
    // request; the flag stays on once set. A run request ahead of the home would end up at index 0
    // and fail the last check.
    std::vector<std::string> after_save;
    bool saved = false;
    for (const auto& request : server.requests()) {
        saved = saved || request.path == "/v1/profile/ranked";
        if (saved && (request.path == "/v1/home" || request.path == "/v1/runs")) {
            after_save.push_back(request.path);
        }
    }
    ASSERT_GE(after_save.size(), 2u);
    EXPECT_EQ(after_save[0], "/v1/home");
}

TEST_F(OfficialStartFlowTest, TheFormsCancelAndALateSaveReplyStartNothing) {
    open_profile_form("DODGE");
    profile_form().cancel_button()->pressed.emit();
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::Home); }));
    EXPECT_FALSE(showing(ScreenId::RankedProfile));

    // Cancelling leaves the profile incomplete, so the same button opens the form again.
    press_official();
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::RankedProfile); }));
    // The reply is kept back until release_held, which gives the test a moment in which the save
    // has been sent but not answered.
    server.route("PUT", "/v1/profile/ranked",
                 test::LoopbackHttpServer::hold(test::LoopbackHttpServer::ok_json(
                     R"({"nickname":"Mina","countryCode":"KR","rankedProfileComplete":true})")));
    profile_form().nickname_field()->set_text("Mina");
    profile_form().save_button()->pressed.emit();
    // Leaving is only a fair test once the server has the request; before that there would be no
    // late reply to handle.
    ASSERT_TRUE(run_until([&] { return profile_saves() == 1; }));
    EXPECT_TRUE(profile_form().save_button()->is_disabled());
    EXPECT_TRUE(profile_form().cancel_button()->is_disabled());
    // The player is taken away from the event home while the save is out.
    main->game_ui()->world_hub_pressed.emit();
    server.release_held();
    // The answer has come once the form takes input again.
    ASSERT_TRUE(run_until([&] { return !profile_form().save_button()->is_disabled(); }));
    // The reply has been handled by now; these frames give an unwanted screen change or run
    // request time to appear.
    frames(10);
    // The late answer neither takes the player back to the event home nor asks on.
    EXPECT_TRUE(showing(ScreenId::WorldHub));
    EXPECT_FALSE(showing(ScreenId::Home));
    EXPECT_FALSE(showing(ScreenId::RankedProfile));
    EXPECT_FALSE(official_run_playing());
    EXPECT_TRUE(server.requests_to("POST", "/v1/runs").empty());
}

TEST_F(OfficialStartFlowTest, AGrantThatArrivesAfterThePlayerBackedOutStartsNothing) {
    start_at_home();
    press_official();
    ASSERT_TRUE(run_until([&] { return showing(ScreenId::QuickStart); }));
    game.hold_run_replies(true);
    quick_start().zero_button()->pressed.emit();
    // The server has issued the run at this point and only its reply is held, so backing out next
    // makes the grant arrive late.
    ASSERT_TRUE(run_until([&] { return game.runs_issued() == 1; }));
    quick_start().back_button()->pressed.emit();
    // Checked without running a frame: the way back must take effect at once and not wait for the
    // pending request.
    ASSERT_TRUE(showing(ScreenId::Home));
    // Two separate steps: this stops later replies from being held, while release_held lets go of
    // the one already waiting.
    game.hold_run_replies(false);
    server.release_held();
    frames(60);
    // Once the flow no longer reports a request under way, the late grant has been dealt with. The
    // half second of frames after it would reveal a run started from it.
    ASSERT_TRUE(run_until([&] { return !main->flow<OfficialStartFlow>()->is_requesting_run(); }));
    frames(30);
    EXPECT_FALSE(official_run_playing());
    EXPECT_TRUE(showing(ScreenId::Home));
    EXPECT_FALSE(showing(ScreenId::QuickStart));
    // The attempt the server charged stays charged; the next start asks afresh.
    EXPECT_EQ(game.ranked_attempts_left(online()->user_id()), 2);
}

TEST_F(OfficialStartFlowTest, AGrantWithoutARunIdIsAFailureNotAPracticeRun) {
    start_at_home("DODGE");
    // A successful reply with a seed but no runId. An empty run id is how a practice run is
    // started, so passing this answer on unchecked would quietly put the player in one.
    server.route("POST", "/v1/runs",
                 test::LoopbackHttpServer::ok_json(R"({"seed":77,"modeCode":"DODGE"})"));
    press_official();
    ASSERT_TRUE(
        run_until([&] { return status_text() == start_error("official_run_unavailable"); }));
    frames(10);
    // Asks is_playing and not official_run_playing, because a practice run is not official and
    // would slip past that helper.
    EXPECT_FALSE(active() != nullptr && active()->is_playing());
}

}  // namespace
}  // namespace zenvar
