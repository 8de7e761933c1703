/*
 * A reward passes through two coroutines with an ad between them. open_and_show() opens a server
 * session and starts the ad; the ad service's finished signal later starts verify(), which polls
 * the server. Between the two, active_reward_ and active_session_id_ carry the reward, and a
 * non-empty session id is what marks it as active. Each exit from verify() after its request has
 * started clears that pair, so that another reward can begin. Official rewards end in
 * official_reward_verified, the others in reward_granted.
 */
#include "src/gameplay/flows/rewarded_ad_flow.h"

#include <utility>

#include "engine/core/scene_tree.h"
#include "src/services/monetization_service.h"
#include "src/services/online_service.h"
#include "src/services/response.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/quick_start_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/screens/shop_screen.h"

namespace zenvar {

namespace {

// A missing status does not equal the verified text, so an incomplete reply counts as not
// verified.
bool is_verified(const engine::Json& session) {
    return engine::get_string(session, "status") == RewardedAdFlow::VERIFIED_STATUS;
}

}  // namespace

RewardedAdFlow::RewardedAdFlow() : OnlineFlow(std::string(NODE_NAME)) {}

// Only while the advertising service is up: without it no rewarded choice is ever offered.
void RewardedAdFlow::connect_intents(GameUI& ui) {
    MonetizationService* advertising = ads();
    if (advertising == nullptr) {
        return;
    }
    // This connection joins the two halves: nothing in open_and_show() waits for the ad to end.
    advertising->rewarded_ad_finished.connect(
        this, [this](bool completed, const std::string& error_code) {
            on_rewarded_ad_finished(completed, error_code);
        });
    ui.rewarded_coin_pressed.connect(
        this, [this](const std::string& run_id) { on_rewarded_coin_pressed(run_id); });
    ui.rewarded_cosmetic_pressed.connect(this, [this](const std::string& cosmetic_id) {
        on_rewarded_cosmetic_pressed(cosmetic_id);
    });
}

OnlineService* RewardedAdFlow::online() const {
    return service<OnlineService>();
}

MonetizationService* RewardedAdFlow::ads() const {
    return service<MonetizationService>();
}

ResultCardScreen* RewardedAdFlow::result_card() const {
    return stage().game_ui != nullptr ? stage().game_ui->screen_as<ResultCardScreen>() : nullptr;
}

// Official rewards are spent by starting a run, so their session id has to be handed on; coins and
// cosmetics need only a refresh.
bool RewardedAdFlow::is_official(const Reward& reward) const {
    return reward.kind == RANKED_RUN || reward.kind == QUICK_START;
}

void RewardedAdFlow::begin_official_reward(std::string reward_kind, std::string reference_key,
                                           int64_t start_serial,
                                           StaleReplyGuard::Expectation still_expected) {
    begin({std::move(reward_kind), std::move(reference_key), start_serial,
           std::move(still_expected)});
}

void RewardedAdFlow::on_rewarded_coin_pressed(std::string run_id) {
    GameUI* ui = stage().game_ui;
    // The reward shows on the result card of that run only.
    auto card_shows_run = [ui, run_id] {
        // The card is looked up again on each check, so a card that was hidden or now shows
        // another run makes the reward stale.
        const ResultCardScreen* card = ui != nullptr ? ui->screen_as<ResultCardScreen>() : nullptr;
        return card != nullptr && card->is_visible() && card->current_run_id() == run_id;
    };
    // The start serial stays -1 because use_verified() passes it on for official rewards only.
    begin({std::string(DOUBLE_RUN_COIN), std::move(run_id), -1, card_shows_run});
}

void RewardedAdFlow::on_rewarded_cosmetic_pressed(std::string cosmetic_id) {
    begin({std::string(FREE_COSMETIC), std::move(cosmetic_id), -1, screen_shown(ScreenId::Shop)});
}

void RewardedAdFlow::begin(Reward reward) {
    // A second press while a session is being opened, or while an ad is active, is ignored here.
    // An empty reference key would leave the server nothing to tie the reward to.
    if (has_active_reward() || reward.reference_key.empty() || online() == nullptr ||
        tree() == nullptr) {
        return;
    }
    tree()->spawn(open_and_show(std::move(reward)), this);
}

engine::Task<void> RewardedAdFlow::open_and_show(Reward reward) {
    std::string session_id;
    engine::Json ssv;
    {
        // The request lives only inside this block. It must be over before the ad shows, because
        // on_rewarded_ad_finished() ignores an ad's end while a request is in flight.
        Request request = begin_request(reward.still_expected);
        if (!request.started()) {
            co_return;
        }
        show_pending(reward);
        const Response opened = co_await online()->live_ops().create_ad_reward_session(
            reward.kind, reward.reference_key);
        if (!request.is_current()) {
            co_return;
        }
        if (!opened.ok) {
            // The server's own error code wins; the general one fills in when the reply carries
            // none.
            show_failure(reward, opened.error.empty() ? REWARDED_AD_UNAVAILABLE
                                                      : std::string_view(opened.error));
            co_return;
        }
        session_id = engine::get_string(opened.data, "sessionId");
        // An earlier ad the server verified and that has not paid yet: no ad needed.
        if (is_verified(opened.data) && !session_id.empty()) {
            // active_reward_ has not been set yet on this path, so there is nothing to clear.
            use_verified(reward, session_id);
            co_return;
        }
        ssv = engine::get_object(opened.data, "ssv");
    }
    // From here the active reward is the guard; the ad's end may come at any later frame.
    active_reward_ = reward;
    // Both fields are set before show_rewarded(), so an end signalled during that very call
    // already finds its session.
    active_session_id_ = session_id;
    // The server's verification values take precedence. If ssv lacks them, the signed-in user's id
    // and the session id stand in, so the custom data still names the session.
    const std::string user_id = engine::get_string(ssv, "userId", online()->user_id());
    const std::string custom_data = engine::get_string(ssv, "customData", session_id);
    MonetizationService* advertising = ads();
    // With no session id there would be nothing to verify afterwards, so the ad is not shown at
    // all.
    if (session_id.empty() || advertising == nullptr ||
        !advertising->show_rewarded(user_id, custom_data)) {
        // The local reward is a separate copy, so it can still be used for the message after the
        // active one is reset.
        clear_active_reward();
        show_failure(reward, REWARDED_AD_UNAVAILABLE);
    }
}

void RewardedAdFlow::on_rewarded_ad_finished(bool client_completed, std::string error_code) {
    // An empty session id means that this flow is not waiting for an ad, for example when the
    // signal comes twice and the first has been dealt with.
    if (active_session_id_.empty() || is_in_flight() || tree() == nullptr) {
        return;
    }
    // The reward and session id are copied into the coroutine, which keeps them usable after
    // clear_active_reward() blanks the members.
    tree()->spawn(
        verify(active_reward_, active_session_id_, client_completed, std::move(error_code)), this);
}

// The client's own completion is never the reward: only the server's verified session pays.
engine::Task<void> RewardedAdFlow::verify(Reward reward, std::string session_id,
                                          bool client_completed, std::string error_code) {
    Request request = begin_request(reward.still_expected);
    if (!request.started()) {
        co_return;
    }
    // The player may have moved on while the ad played, so the reward is checked before any
    // message or server call.
    if (!request.is_current()) {
        clear_active_reward();
        co_return;
    }
    // An ad the client reports as unfinished ends here without asking the server.
    if (!client_completed) {
        clear_active_reward();
        show_failure(reward,
                     error_code.empty() ? REWARD_NOT_COMPLETED : std::string_view(error_code));
        co_return;
    }
    show_pending(reward);
    // At most 12 checks with 0.5 s after each, so about 6 s of waiting plus the time the replies
    // take. A session verified at the third check has cost two waits. A failed reply just uses up
    // one check.
    for (int check = 0; check < VERIFICATION_CHECKS; ++check) {
        const Response polled = co_await online()->live_ops().fetch_ad_reward_session(session_id);
        if (!request.is_current()) {
            clear_active_reward();
            co_return;
        }
        if (polled.ok && is_verified(polled.data)) {
            // The active pair is cleared first, so the session id is already empty when
            // use_verified() emits its signals.
            clear_active_reward();
            use_verified(reward, session_id);
            co_return;
        }
        co_await tree()->wait_seconds(VERIFICATION_INTERVAL_S, engine::TimerMode::Always);
        // Checked again after the pause, since the screen can change during the wait as well as
        // during the request.
        if (!request.is_current()) {
            clear_active_reward();
            co_return;
        }
    }
    clear_active_reward();
    // Running out of checks is reported as pending and not as a refusal: the server has not said
    // no.
    show_failure(reward, REWARD_SERVER_PENDING);
}

void RewardedAdFlow::use_verified(const Reward& reward, const std::string& session_id) {
    if (is_official(reward)) {
        // The start serial travels along so that the receiver can match the session to the start
        // it was opened for.
        official_reward_verified.emit(reward.kind, session_id, reward.start_serial);
        return;
    }
    if (ResultCardScreen* card = result_card()) {
        card->show_reward_result(true);
    }
    reward_granted.emit(reward.kind);
}

void RewardedAdFlow::show_pending(const Reward& reward) {
    GameUI* ui = stage().game_ui;
    if (ui == nullptr) {
        return;
    }
    // The reward's kind picks the screen: the event home for a ranked run, the quick start overlay
    // for a quick start, otherwise the result card. A screen that is not there is passed over
    // silently.
    if (reward.kind == RANKED_RUN) {
        if (auto* home = ui->screen_as<EventHomeScreen>()) {
            home->show_ranked_ad_pending();
        }
    } else if (reward.kind == QUICK_START) {
        if (auto* overlay = ui->screen_as<QuickStartScreen>()) {
            overlay->show_quick_start_pending();
        }
    } else if (ResultCardScreen* card = result_card()) {
        card->show_reward_pending();
    }
}

void RewardedAdFlow::show_failure(const Reward& reward, std::string_view error_code) {
    GameUI* ui = stage().game_ui;
    if (ui == nullptr) {
        return;
    }
    // Same routing as show_pending(), so an error replaces the pending message where that one
    // appeared.
    if (reward.kind == RANKED_RUN) {
        if (auto* home = ui->screen_as<EventHomeScreen>()) {
            home->show_official_start_error(error_code);
        }
    } else if (reward.kind == QUICK_START) {
        if (auto* overlay = ui->screen_as<QuickStartScreen>()) {
            overlay->show_quick_start_error(error_code);
        }
    } else if (ResultCardScreen* card = result_card()) {
        card->show_reward_result(false, error_code);
    }
}

void RewardedAdFlow::clear_active_reward() {
    active_reward_ = Reward{};
    active_session_id_.clear();
}

}  // namespace zenvar
