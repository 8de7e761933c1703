/*
 * Serves the public profile and rankings screens: loading, searching, the supporters hall, saving,
 * reacting, following links and reporting. Public methods test the screens and the service, then
 * spawn a coroutine that sends the call and shows its result if the player is still looking at the
 * same thing. Loading, searching, the hall, saving and reacting share the flow's single request
 * slot and are wrapped in then_open_waiting, which afterwards opens a profile asked for meanwhile.
 * Links and reports have guards of their own and run beside that slot.
 */
#include "src/gameplay/flows/public_profile_flow.h"

#include <utility>

#include "engine/core/scene_tree.h"
#include "src/services/online_service.h"
#include "src/services/response.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/public_profile_screen.h"
#include "src/ui/screens/rankings_screen.h"

namespace zenvar {

using engine::Json;

namespace {

// Returns a copy, so the text does not depend on the reply's lifetime.
std::string error_or(const Response& reply, std::string_view fallback) {
    return reply.error.empty() ? std::string(fallback) : reply.error;
}

}  // namespace

PublicProfileFlow::PublicProfileFlow() : OnlineFlow(std::string(NODE_NAME)) {}

void PublicProfileFlow::connect_intents(GameUI& ui) {
    ui.public_profile_requested.connect(this, [this](const std::string& id) { open_profile(id); });
    ui.public_profile_search_requested.connect(this,
                                               [this](const std::string& query) { search(query); });
    ui.supporters_hall_requested.connect(this, [this] { open_supporters_hall(); });
    ui.public_profile_save_pressed.connect(
        this, [this](const std::string& message, const std::string& url) {
            save_own_profile(message, url);
        });
    ui.public_profile_reaction_pressed.connect(
        this, [this](const std::string& id, const std::string& reaction) { react(id, reaction); });
    ui.public_profile_link_pressed.connect(this, [this](const std::string& id) { open_link(id); });
    ui.public_profile_report_pressed.connect(
        this, [this](const std::string& id, const std::string& reason) { report(id, reason); });
}

void PublicProfileFlow::open_profile(std::string profile_id) {
    if (profile_screen() == nullptr || online() == nullptr) {
        return;
    }
    // One id is remembered, and the latest wins: asking for A and then B during a search fetches B
    // alone once the search is back.
    if (is_in_flight()) {
        // The screen already shows this profile loading: it is fetched once the call out
        // now has come back.
        waiting_profile_id_ = std::move(profile_id);
        return;
    }
    tree()->spawn(then_open_waiting(fetch_profile(std::move(profile_id))), this);
}

engine::Task<void> PublicProfileFlow::then_open_waiting(engine::Task<void> work) {
    // When the work has finished, its local Request is already destroyed and the flow is idle
    // again. open_profile below can therefore start a fetch instead of putting the id back in the
    // waiting field.
    co_await std::move(work);
    PublicProfileScreen* screen = profile_screen();
    // Emptied before the test, so an id the player has moved away from is forgotten rather than
    // opened after some later call.
    const std::string waiting = std::exchange(waiting_profile_id_, {});
    // The profile is fetched only if the screen is visible, still loading and still on this id;
    // closing it or opening another one makes the wait pointless.
    if (!waiting.empty() && screen->is_visible_in_tree() && screen->is_loading() &&
        screen->current_profile_id() == waiting) {
        open_profile(waiting);
    }
}

void PublicProfileFlow::search(std::string query) {
    if (rankings() == nullptr || online() == nullptr) {
        return;
    }
    // Unlike a profile, a search is not kept for later; the player has to send it again.
    if (is_in_flight()) {
        // The screen already shows the search as pending: it goes back to its idle state.
        rankings()->end_profile_search_pending();
        return;
    }
    tree()->spawn(then_open_waiting(fetch_search(std::move(query))), this);
}

void PublicProfileFlow::open_supporters_hall() {
    // Simply ignored while busy. fetch_hall shows the pending state itself once its request has
    // started, so there is none to take back here.
    if (is_in_flight() || rankings() == nullptr || online() == nullptr) {
        return;
    }
    tree()->spawn(then_open_waiting(fetch_hall()), this);
}

void PublicProfileFlow::save_own_profile(std::string message, std::string external_url) {
    if (profile_screen() == nullptr || online() == nullptr) {
        return;
    }
    if (is_in_flight()) {
        // Ends the pending state, since no reply to this save will come to do it. react does the
        // same.
        profile_screen()->set_public_profile_pending(false);
        return;
    }
    tree()->spawn(then_open_waiting(send_save(std::move(message), std::move(external_url))), this);
}

void PublicProfileFlow::react(std::string profile_id, std::string reaction) {
    if (profile_screen() == nullptr || online() == nullptr) {
        return;
    }
    if (is_in_flight()) {
        profile_screen()->set_public_profile_pending(false);
        return;
    }
    tree()->spawn(then_open_waiting(send_reaction(std::move(profile_id), std::move(reaction))),
                  this);
}

// No in-flight test: link_guard_ tracks this call, so a link can be followed while a profile or
// save request is out.
void PublicProfileFlow::open_link(std::string profile_id) {
    if (profile_id.empty() || profile_screen() == nullptr || online() == nullptr) {
        return;
    }
    tree()->spawn(resolve_link(std::move(profile_id)), this);
}

void PublicProfileFlow::report(std::string profile_id, std::string reason) {
    if (profile_id.empty() || profile_screen() == nullptr || online() == nullptr) {
        return;
    }
    tree()->spawn(send_report(std::move(profile_id), std::move(reason)), this);
}

engine::Task<void> PublicProfileFlow::fetch_profile(std::string profile_id) {
    // The expectation is built from the id the screen shows now, so the screen must already be on
    // this profile when the fetch begins.
    Request request = begin_request(profile_still_shown());
    if (!request.started()) {
        co_return;
    }
    const Response profile =
        co_await online()->rankings().fetch_public_profile(std::move(profile_id));
    // A current request also means that the interface and the screen existed when it began,
    // because the expectation is false without them. That is why the screen is used below without
    // a null test.
    if (!request.is_current()) {
        co_return;
    }
    if (profile.ok) {
        profile_screen()->show_public_profile(profile.data_or_empty());
    } else {
        profile_screen()->show_public_profile_error(error_or(profile, NOT_FOUND));
    }
}

engine::Task<void> PublicProfileFlow::fetch_search(std::string query) {
    Request request = begin_request(rankings_still_shown());
    if (!request.started()) {
        co_return;
    }
    const Response found =
        co_await online()->rankings().search_public_profiles(std::move(query), SEARCH_LIMIT);
    if (!request.is_current()) {
        co_return;
    }
    if (found.ok) {
        rankings()->show_profile_search_results(
            engine::get_array(found.data_or_empty(), "entries"));
    } else {
        // A failure replaces the results with an empty list along with the error, so old entries
        // do not stay beside it.
        rankings()->show_profile_search_results(Json::array(),
                                                error_or(found, NETWORK_UNAVAILABLE));
    }
}

engine::Task<void> PublicProfileFlow::fetch_hall() {
    Request request = begin_request(rankings_still_shown());
    if (!request.started()) {
        co_return;
    }
    // Shown after the started check, so a refused request does not leave the rankings waiting for
    // a reply.
    rankings()->show_profile_search_pending();
    const Response hall = co_await online()->rankings().fetch_supporters_hall(SUPPORTERS_LIMIT, 0);
    if (!request.is_current()) {
        co_return;
    }
    if (hall.ok) {
        rankings()->show_supporters_hall(engine::get_array(hall.data_or_empty(), "entries"));
    } else {
        rankings()->show_supporters_hall(Json::array(), error_or(hall, NETWORK_UNAVAILABLE));
    }
}

engine::Task<void> PublicProfileFlow::send_save(std::string message, std::string external_url) {
    Request request = begin_request(profile_still_shown());
    if (!request.started()) {
        co_return;
    }
    const Response saved = co_await online()->rankings().update_public_profile(
        std::move(message), std::move(external_url));
    if (!request.is_current()) {
        co_return;
    }
    if (saved.ok) {
        // The reply carries the saved profile, so the screen is redrawn from it without another
        // fetch.
        profile_screen()->show_public_profile(saved.data_or_empty());
    } else {
        profile_screen()->show_public_profile_action_error(error_or(saved, UPDATE_FAILED));
    }
}

engine::Task<void> PublicProfileFlow::send_reaction(std::string profile_id, std::string reaction) {
    Request request = begin_request(profile_still_shown());
    if (!request.started()) {
        co_return;
    }
    const Response sent = co_await online()->rankings().send_profile_reaction(std::move(profile_id),
                                                                              std::move(reaction));
    if (!request.is_current()) {
        co_return;
    }
    if (sent.ok) {
        // Here the profile sits one level deeper, under "profile", unlike the reply to a save.
        profile_screen()->show_public_profile(engine::get_object(sent.data_or_empty(), "profile"));
    } else {
        profile_screen()->show_public_profile_action_error(error_or(sent, REACTION_FAILED));
    }
}

engine::Task<void> PublicProfileFlow::resolve_link(std::string profile_id) {
    // The ticket does the work of a Request without taking the flow's in-flight flag.
    const uint64_t ticket = link_guard_.begin(profile_still_shown());
    const Response link =
        co_await online()->rankings().resolve_public_profile_link(std::move(profile_id));
    if (!link_guard_.is_current(ticket)) {
        co_return;
    }
    RankingsScreen* dialogs = rankings();
    // The confirmation dialog belongs to the rankings screen although the link was pressed on the
    // profile. If that screen is absent or declines the data, even an ok reply falls through to
    // the error below, where an empty error text gives LINK_UNAVAILABLE.
    if (link.ok && dialogs != nullptr &&
        dialogs->show_external_link_confirmation(link.data_or_empty())) {
        co_return;
    }
    profile_screen()->show_public_profile_action_error(error_or(link, LINK_UNAVAILABLE));
}

engine::Task<void> PublicProfileFlow::send_report(std::string profile_id, std::string reason) {
    // Kept apart from link_guard_, so that a report and a link on their way do not make each other
    // stale.
    const uint64_t ticket = report_guard_.begin(profile_still_shown());
    const Response reported = co_await online()->rankings().report_public_profile(
        std::move(profile_id), std::move(reason));
    if (!report_guard_.is_current(ticket)) {
        co_return;
    }
    if (reported.ok) {
        profile_screen()->show_public_profile_action_message(REPORT_RECEIVED_KEY);
    } else {
        profile_screen()->show_public_profile_action_error(error_or(reported, REPORT_FAILED));
    }
}

StaleReplyGuard::Expectation PublicProfileFlow::profile_still_shown() const {
    GameUI* ui = stage().game_ui;
    PublicProfileScreen* screen = profile_screen();
    if (ui == nullptr || screen == nullptr) {
        return [] { return false; };
    }
    // The id and mode are copied when the request begins and compared with the live values when
    // the reply arrives. Example: a reaction is sent from profile A and the player opens B; the
    // ids differ, and A's reply is not drawn over B.
    return [ui, screen, shown = screen_shown(PublicProfileScreen::ID),
            id = screen->current_profile_id(), mode = ui->active_mode_code()] {
        return shown() && screen->current_profile_id() == id && ui->active_mode_code() == mode;
    };
}

// Tests the screen and the mode alone, since neither a search nor the hall is tied to a profile
// id. A change of event while the call is out drops the reply.
StaleReplyGuard::Expectation PublicProfileFlow::rankings_still_shown() const {
    GameUI* ui = stage().game_ui;
    if (ui == nullptr) {
        return [] { return false; };
    }
    return [ui, shown = screen_shown(RankingsScreen::ID), mode = ui->active_mode_code()] {
        return shown() && ui->active_mode_code() == mode;
    };
}

OnlineService* PublicProfileFlow::online() const {
    return service<OnlineService>();
}

// Null when the flow has no interface; the public methods test for it before they spawn work.
PublicProfileScreen* PublicProfileFlow::profile_screen() const {
    return stage().game_ui != nullptr ? stage().game_ui->screen_as<PublicProfileScreen>() : nullptr;
}

RankingsScreen* PublicProfileFlow::rankings() const {
    return stage().game_ui != nullptr ? stage().game_ui->screen_as<RankingsScreen>() : nullptr;
}

}  // namespace zenvar
