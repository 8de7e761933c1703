/*
 * Takes an official start through a chain of server calls to a run grant, stopping where the
 * player must choose. start checks the profile, continue_ranked_start settles how the attempt is
 * paid, the climb then offers its quick start, and request_run asks for the run and emits the
 * grant. A stop ends the coroutine; the player's choice or a verified ad session spawns the next
 * one. In between, pending_ad_session_id_ and pending_attempt_method_ remember the payment. The
 * start serial is compared after a wait before the reply is acted on, so backing out needs no
 * cancelling of tasks.
 */
#include "src/gameplay/flows/official_start_flow.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene_tree.h"
#include "src/data/event_table.h"
#include "src/gameplay/main.h"
#include "src/services/online_service.h"
#include "src/services/reply_numbers.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/quick_start_screen.h"
#include "src/ui/screens/ranked_access_screen.h"
#include "src/ui/screens/ranked_profile_screen.h"

namespace zenvar {

using engine::Json;

namespace {

// Codes the road raises itself, or falls back to when a failed reply names no error of its own.
constexpr std::string_view OFFICIAL_RUN_UNAVAILABLE = "official_run_unavailable";
constexpr std::string_view RANKED_ACCESS_UNAVAILABLE = "ranked_access_unavailable";
constexpr std::string_view NETWORK_UNAVAILABLE = "network_unavailable";
constexpr std::string_view RANKED_PROFILE_INCOMPLETE = "ranked_profile_incomplete";
constexpr std::string_view PROFILE_UPDATE_FAILED = "profile_update_failed";
constexpr std::string_view METHOD_INVALID = "ranked_access_method_invalid";
constexpr std::string_view REWARDED_AD_UNAVAILABLE = "rewarded_ad_unavailable";

// A reply that never came whole says the connection failed, whatever its transport code.
std::string_view error_or(const Response& reply, std::string_view fallback) {
    // rfind from position 0 can match at the very start alone, so this is a prefix test that does
    // not scan the rest of the text.
    if (reply.error.rfind(Response::TRANSPORT_ERROR_PREFIX, 0) == 0) {
        return NETWORK_UNAVAILABLE;
    }
    // The view points into the reply, so the reply must outlive it; callers pass the result on
    // while their reply is still a local.
    return reply.error.empty() ? fallback : std::string_view(reply.error);
}

}  // namespace

OfficialStartFlow::OfficialStartFlow() : OnlineFlow(std::string(NODE_NAME)) {}

// The three cancel buttons share one way back, because dropping a start is the same work whichever
// overlay was open.
void OfficialStartFlow::connect_intents(GameUI& ui) {
    ui.climb_pressed.connect(this, [this] { begin_official_run(); });
    ui.ranked_access_selected.connect(
        this, [this](const std::string& method) { on_ranked_access_selected(method); });
    ui.quick_start_selected.connect(
        this, [this](const std::string& method) { on_quick_start_selected(method); });
    ui.ranked_access_cancel_pressed.connect(this, [this] { cancel_start(); });
    ui.quick_start_cancel_pressed.connect(this, [this] { cancel_start(); });
    ui.ranked_profile_submit_pressed.connect(
        this, [this](const std::string& nickname, const std::string& country_code) {
            on_ranked_profile_submitted(nickname, country_code);
        });
    ui.ranked_profile_cancel_pressed.connect(this, [this] { cancel_start(); });
}

OnlineService* OfficialStartFlow::online() const {
    return service<OnlineService>();
}

// Null when the flow has no interface, like the three getters below. Callers test the result and
// leave out the presentation.
EventHomeScreen* OfficialStartFlow::home_screen() const {
    return stage().game_ui != nullptr ? stage().game_ui->screen_as<EventHomeScreen>() : nullptr;
}

QuickStartScreen* OfficialStartFlow::quick_start_screen() const {
    return stage().game_ui != nullptr ? stage().game_ui->screen_as<QuickStartScreen>() : nullptr;
}

RankedAccessScreen* OfficialStartFlow::ranked_access_screen() const {
    return stage().game_ui != nullptr ? stage().game_ui->screen_as<RankedAccessScreen>() : nullptr;
}

RankedProfileScreen* OfficialStartFlow::ranked_profile_screen() const {
    return stage().game_ui != nullptr ? stage().game_ui->screen_as<RankedProfileScreen>() : nullptr;
}

// Without a main controller the mode counts as the climb, so is_climb is then true.
std::string OfficialStartFlow::active_mode_code() const {
    return stage().main != nullptr ? stage().main->active_mode_code()
                                   : std::string(CLIMB_EVENT_CODE);
}

bool OfficialStartFlow::is_climb() const {
    return active_mode_code() == CLIMB_EVENT_CODE;
}

// Callers read the mode before they wait and hand it in here afterwards. It is compared apart from
// the serial because a change of event does not by itself bump the serial in this class. Example:
// start 4 waits, a back press makes start_serial_ 5, and the reply that carries 4 is dropped.
// Without a session no run counts as playing.
bool OfficialStartFlow::is_current(int64_t serial, const std::string& mode_code) const {
    const EventSession* session =
        stage().main != nullptr ? stage().main->active_session() : nullptr;
    const bool run_playing = session != nullptr && session->is_playing();
    return serial == start_serial_ && mode_code == active_mode_code() && !run_playing;
}

void OfficialStartFlow::show_start_error(std::string_view error_code) {
    if (EventHomeScreen* home = home_screen()) {
        home->show_official_start_error(error_code);
    }
}

void OfficialStartFlow::begin_official_run() {
    // A press while a run request is out must not bump the serial: the grant on its way would then
    // be stale and be dropped.
    if (requesting_run_ || tree() == nullptr) {
        return;
    }
    // The increment comes first, so the new start owns a fresh serial and an earlier start still
    // waiting for a reply becomes stale.
    tree()->spawn(start(++start_serial_), this);
}

// Bumping the serial makes pending replies stale, and -1 matches no start, since serials count up
// from 0. The remembered payment is forgotten so that it cannot leak into the next start.
// requesting_run_ is left alone: a request still out clears it when its reply comes.
void OfficialStartFlow::cancel_start() {
    ++start_serial_;
    profile_form_serial_ = -1;
    pending_ad_session_id_.clear();
    pending_attempt_method_ = "AUTO";
    home_wanted.emit();
}

engine::Task<void> OfficialStartFlow::start(int64_t serial) {
    OnlineService* service = online();
    const std::string mode_code = active_mode_code();
    if (service == nullptr) {
        show_start_error(OFFICIAL_RUN_UNAVAILABLE);
        co_return;
    }
    // Done ahead of the checks and requests below, so that they run after the new account has been
    // prepared.
    if (service->has_locally_deleted_account()) {
        service->prepare_new_account_after_deletion();
    }
    // Answered without a wait, so the start cannot have gone stale here and no is_current check is
    // needed.
    const Response open = service->runs().can_start_official_run();
    if (!open.ok) {
        show_start_error(error_or(open, OFFICIAL_RUN_UNAVAILABLE));
        co_return;
    }
    const Response profile = co_await service->rankings().fetch_ranked_profile();
    // Checked before the result is looked at, so that the failure of an abandoned start shows no
    // error either.
    if (!is_current(serial, mode_code)) {
        co_return;
    }
    if (!profile.ok) {
        show_start_error(error_or(profile, NETWORK_UNAVAILABLE));
        co_return;
    }
    if (!engine::get_bool(profile.data, "rankedProfileComplete")) {
        RankedProfileScreen* form = ranked_profile_screen();
        if (form == nullptr) {
            show_start_error(RANKED_PROFILE_INCOMPLETE);
            co_return;
        }
        // Ties the form to this start. The coroutine ends here, and save_ranked_profile later goes
        // on under the same serial.
        profile_form_serial_ = serial;
        form->show_ranked_profile_setup(profile.data_or_empty(), true);
        co_return;
    }
    co_await continue_ranked_start(serial);
}

void OfficialStartFlow::on_ranked_profile_submitted(const std::string& nickname,
                                                    const std::string& country_code) {
    // Accepts the form only for the start that opened it. Example: opened for start 3, then backed
    // out of; the serial is now 4 and the form serial -1, so a late submit does nothing.
    if (profile_form_serial_ != start_serial_ || tree() == nullptr) {
        return;
    }
    tree()->spawn(save_ranked_profile(start_serial_, nickname, country_code), this);
}

// The strings are taken by value because the coroutine outlives the signal call whose references
// they come from.
engine::Task<void> OfficialStartFlow::save_ranked_profile(int64_t serial, std::string nickname,
                                                          std::string country_code) {
    RankedProfileScreen* form = ranked_profile_screen();
    OnlineService* service = online();
    if (form == nullptr || service == nullptr) {
        co_return;
    }
    const std::string mode_code = active_mode_code();
    form->set_ranked_profile_pending(true);
    const Response saved = co_await service->rankings().update_ranked_profile(
        std::move(nickname), std::move(country_code));
    // Released before the checks below, so that a dropped reply does not leave the form locked.
    form->set_ranked_profile_pending(false);
    // The form must also still be on screen; otherwise neither its error nor the move to the home
    // would fit what the player sees.
    if (!is_current(serial, mode_code) ||
        !stage().game_ui->is_screen_visible(RankedProfileScreen::ID)) {
        co_return;
    }
    if (!saved.ok) {
        form->show_ranked_profile_error(error_or(saved, PROFILE_UPDATE_FAILED));
        co_return;
    }
    // The form has done its work, so a second submit of it is ignored from here on.
    profile_form_serial_ = -1;
    // The start goes on from the event home, where its errors show, once the home carries the
    // saved name and the finished profile.
    stage().game_ui->show_only_screen(ScreenId::Home);
    const Response home = co_await service->live_ops().fetch_home_state();
    if (!is_current(serial, mode_code)) {
        co_return;
    }
    // A failed refresh is no reason to stop: the home keeps what it showed and the start goes on.
    if (home.ok && home_screen() != nullptr) {
        home_screen()->show_online_home(home.data);
    }
    co_await continue_ranked_start(serial);
}

// Both a complete profile and a freshly saved one lead here. The outcome is a payment choice, a
// quick start offer or a run request.
engine::Task<void> OfficialStartFlow::continue_ranked_start(int64_t serial) {
    OnlineService* service = online();
    const std::string mode_code = active_mode_code();
    const Response access = co_await service->rankings().fetch_ranked_access();
    if (!is_current(serial, mode_code)) {
        co_return;
    }
    if (!access.ok) {
        show_start_error(error_or(access, RANKED_ACCESS_UNAVAILABLE));
        co_return;
    }
    // An amount that cannot be read counts as no free attempt, which leads to the session or the
    // payment choice.
    const int64_t free = read_amount(access.data, "freeRemaining").value_or(0);
    const std::string session = engine::get_string(access.data, "verifiedAdSessionId");
    // With 0 free attempts and no session the player has to choose, and on_ranked_access_selected
    // goes on from there. With 2 free attempts and a verified session the free attempt is used and
    // the session is not sent.
    if (free <= 0 && session.empty()) {
        if (RankedAccessScreen* overlay = ranked_access_screen()) {
            overlay->show_ranked_access_choice(access.data);
        }
        co_return;
    }
    // A free attempt needs no session; otherwise the verified one pays.
    std::string paying_session = free > 0 ? std::string() : session;
    // The climb waits for the quick start choice; other modes have none and request the run at
    // once with "NONE".
    if (is_climb()) {
        offer_quick_start(engine::get_object(access.data, "quickStart"), paying_session, "AUTO");
        co_return;
    }
    std::string no_quick_start_session;
    co_await request_run(serial, std::move(paying_session), "NONE",
                         std::move(no_quick_start_session));
}

void OfficialStartFlow::offer_quick_start(const Json& offer, std::string ad_session_id,
                                          std::string attempt_method) {
    // Stored before the overlay opens, because the choice made there carries the quick start
    // method alone. on_quick_start_selected and use_ad_reward add the payment from these fields.
    pending_ad_session_id_ = std::move(ad_session_id);
    pending_attempt_method_ = std::move(attempt_method);
    if (QuickStartScreen* overlay = quick_start_screen()) {
        // A missing offer becomes an empty object, so the overlay is handed an object in either
        // case.
        overlay->show_quick_start(offer.is_object() ? offer : Json::object());
    }
}

void OfficialStartFlow::on_ranked_access_selected(const std::string& method) {
    RankedAccessScreen* overlay = ranked_access_screen();
    if (overlay == nullptr || tree() == nullptr) {
        return;
    }
    overlay->show_ranked_access_pending();
    // The session will pay the attempt, hence "AUTO". The serial travels with the signal so that
    // use_ad_reward can tell whether the verified session still belongs to this start.
    if (method == "REWARDED_AD" && rewarded_ads_offered_) {
        pending_attempt_method_ = "AUTO";
        rewarded_ad_wanted.emit("RANKED_RUN", active_mode_code(), start_serial_);
        return;
    }
    // What is left besides coins is an error: a rewarded ad while none are offered, or a method
    // this road does not know.
    if (method != "COIN") {
        overlay->show_ranked_access_error(method == "REWARDED_AD" ? REWARDED_AD_UNAVAILABLE
                                                                  : METHOD_INVALID);
        return;
    }
    // Set before the task is spawned, because request_run reads this field rather than taking the
    // method as an argument.
    pending_attempt_method_ = "COIN";
    tree()->spawn(pay_with_coins(start_serial_), this);
}

engine::Task<void> OfficialStartFlow::pay_with_coins(int64_t serial) {
    // Without a quick start there is nothing more to ask: the run is requested with no ad session,
    // and the pending "COIN" tells the server how the attempt is paid.
    if (!is_climb()) {
        pending_ad_session_id_.clear();
        std::string no_session;
        std::string no_quick_start_session;
        co_await request_run(serial, std::move(no_session), "NONE",
                             std::move(no_quick_start_session));
        co_return;
    }
    const std::string mode_code = active_mode_code();
    // Nothing is charged by this call. It reads the balance and the quick start offer afresh, and
    // the coin payment goes out with the run request.
    const Response access = co_await online()->rankings().fetch_ranked_access();
    if (!is_current(serial, mode_code)) {
        co_return;
    }
    if (!access.ok) {
        if (RankedAccessScreen* overlay = ranked_access_screen()) {
            overlay->show_ranked_access_error(error_or(access, RANKED_ACCESS_UNAVAILABLE));
        }
        co_return;
    }
    // The quick start shows the balance as it will be once the attempt is paid.
    Json offer = engine::get_object(access.data, "quickStart");
    // Example: a balance of 1000 and no readable cost uses the default of 300 and leaves 700; a
    // balance of 200 would give -100 and is held at 0.
    const int64_t cost = read_amount(access.data, "coinCost").value_or(DEFAULT_RANKED_COIN_COST);
    const int64_t remaining =
        std::max<int64_t>(0, read_amount(access.data, "coinBalance").value_or(0) - cost);
    offer["coinBalance"] = remaining;
    // This coinCost is the price of the quick start, while the one above is the price of the
    // attempt. With 700 left, a quick start for 500 is affordable and one for 800 is not.
    offer["coinAffordable"] = remaining >= read_amount(offer, "coinCost").value_or(0);
    offer_quick_start(offer, "", "COIN");
}

void OfficialStartFlow::on_quick_start_selected(const std::string& method) {
    if (tree() == nullptr) {
        return;
    }
    if (method == "COIN" || method == "PREMIUM_SUPPORTER" || method == "NONE") {
        // The session is copied, not moved: after a failed request the player can choose again,
        // and the attempt must still have its payment.
        tree()->spawn(request_run(start_serial_, pending_ad_session_id_, method, ""), this);
    } else if (method == "REWARDED_AD") {
        QuickStartScreen* overlay = quick_start_screen();
        if (!rewarded_ads_offered_) {
            if (overlay != nullptr) {
                overlay->show_quick_start_error(REWARDED_AD_UNAVAILABLE);
            }
            return;
        }
        if (overlay != nullptr) {
            overlay->show_quick_start_pending();
        }
        // The climb's code is fixed here because the quick start is offered on the climb's paths
        // alone. The overlay stays pending until the ad road answers.
        rewarded_ad_wanted.emit("QUICK_START", std::string(CLIMB_EVENT_CODE), start_serial_);
    }
}

void OfficialStartFlow::use_ad_reward(const std::string& reward_kind, const std::string& session_id,
                                      int64_t serial) {
    if (!is_start_current(serial) || session_id.empty() || tree() == nullptr) {
        return;
    }
    // A quick start session pays the quick start only, and the attempt keeps its own pending
    // payment. A ranked run session pays the attempt itself, so the climb still has to offer its
    // quick start before the run is requested.
    if (reward_kind == "QUICK_START") {
        tree()->spawn(request_run(serial, pending_ad_session_id_, "REWARDED_AD", session_id), this);
    } else if (reward_kind == "RANKED_RUN") {
        if (is_climb()) {
            tree()->spawn(load_quick_start_offer(serial, session_id), this);
        } else {
            tree()->spawn(request_run(serial, session_id, "NONE", ""), this);
        }
    }
}

// Fetches the offer again after the ad. Free attempts are not looked at, since the session just
// verified is to pay.
engine::Task<void> OfficialStartFlow::load_quick_start_offer(int64_t serial,
                                                             std::string ad_session_id) {
    const std::string mode_code = active_mode_code();
    const Response access = co_await online()->rankings().fetch_ranked_access();
    if (!is_current(serial, mode_code)) {
        co_return;
    }
    if (!access.ok) {
        show_start_error(error_or(access, RANKED_ACCESS_UNAVAILABLE));
        co_return;
    }
    offer_quick_start(engine::get_object(access.data, "quickStart"), std::move(ad_session_id),
                      "AUTO");
}

engine::Task<void> OfficialStartFlow::request_run(int64_t serial, std::string ad_session_id,
                                                  std::string quick_start_method,
                                                  std::string quick_start_ad_session_id) {
    OnlineService* service = online();
    // Tested here too, because several paths lead to this point without passing
    // begin_official_run.
    if (requesting_run_ || service == nullptr) {
        co_return;
    }
    const std::string mode_code = active_mode_code();
    const bool climb = is_climb();
    // Set before the wait and cleared right after it, ahead of the is_current check; otherwise a
    // dropped reply would block later starts for good.
    requesting_run_ = true;
    if (EventHomeScreen* home = home_screen()) {
        home->set_start_pending(true);
    }
    QuickStartScreen* quick_overlay = climb ? quick_start_screen() : nullptr;
    if (quick_overlay != nullptr) {
        quick_overlay->show_quick_start_pending();
    }
    const Response reply = co_await service->runs().request_official_run(
        ad_session_id, quick_start_method, quick_start_ad_session_id, pending_attempt_method_);
    requesting_run_ = false;
    if (EventHomeScreen* home = home_screen()) {
        home->set_start_pending(false);
    }
    if (!is_current(serial, mode_code)) {
        co_return;
    }
    // A reply without data yields an empty id, which the next check treats as a failure even when
    // the reply is ok.
    const std::string run_id = engine::get_string(reply.data_or_empty(), "runId");
    if (!reply.ok || run_id.empty()) {
        const std::string error(reply.ok ? OFFICIAL_RUN_UNAVAILABLE
                                         : error_or(reply, OFFICIAL_RUN_UNAVAILABLE));
        QuickStartScreen* overlay = quick_start_screen();
        // The climb's error goes to the overlay where the choice was made; other modes have no
        // such overlay and use the home. The pending payment is kept for another try.
        if (climb && overlay != nullptr) {
            overlay->show_quick_start_error(error);
        } else {
            show_start_error(error);
        }
        co_return;
    }
    // Cleared on a grant, when the payment has been used, so that the next start does not send it
    // again.
    pending_ad_session_id_.clear();
    pending_attempt_method_ = "AUTO";
    profile_received.emit(engine::get_object(reply.data, "playerCosmetics"),
                          engine::get_object(reply.data, "rewards"));
    // Emitted last, after the looks and rewards have gone out. A grant without a seed passes on
    // -1.
    run_granted.emit(engine::get_int(reply.data, "seed", -1), run_id, reply.data);
}

}  // namespace zenvar
