/*
 * Turns signals from the game UI into online ranking calls, and shows each answer only if its
 * context still holds after the wait. Public methods check their preconditions and spawn a
 * coroutine, and each coroutine tests for staleness after a co_await before it goes on to the next
 * call. Load and showcase save share the base flow's request, links and reports have a guard each,
 * and neighbourhood lists and profile edits compare a serial number. A successful showcase or
 * profile save ends by calling open_rankings, so the new data arrives through the ordinary load.
 */
#include "src/gameplay/flows/rankings_flow.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/core/strings.h"
#include "engine/io/project_settings.h"
#include "src/gameplay/event_session.h"
#include "src/gameplay/main.h"
#include "src/services/online_service.h"
#include "src/services/reply_numbers.h"
#include "src/services/response.h"
#include "src/ui/event_looks.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/ranked_profile_screen.h"
#include "src/ui/screens/rankings_screen.h"

namespace zenvar {

using engine::Json;

namespace {

constexpr std::string_view PREVIEW_COUNTRY_FALLBACK = "KR";
constexpr size_t COUNTRY_CODE_CHARS = 2;
constexpr int64_t PREVIEW_COUNTRY_ENTRIES = 3;

// The score is stored under heightM whatever the mode, and both ids and links are left out:
// profileId is empty and hasLink is false.
Json preview_entry(int64_t rank, std::string nickname, std::string country_code, int64_t score) {
    return Json{{"profileId", ""},
                {"nickname", std::move(nickname)},
                {"countryCode", std::move(country_code)},
                {"rank", rank},
                {"heightM", score},
                {"isSelf", false},
                {"isPreview", true},
                {"showcase", {{"message", "TEST DATA"}, {"hasLink", false}}}};
}

// The reply's own error wins. The fallback also serves a reply that succeeded but could not be
// used, since its error is then normally empty.
std::string error_or(const Response& reply, std::string_view fallback) {
    return reply.error.empty() ? std::string(fallback) : reply.error;
}

}  // namespace

RankingsFlow::RankingsFlow(const engine::ProjectSettings* settings)
    : OnlineFlow(std::string(NODE_NAME)), settings_(settings) {}

void RankingsFlow::connect_intents(GameUI& ui) {
    ui.rankings_pressed.connect(this, [this] { open_rankings(); });
    // Replies are dropped before return_wanted is emitted, so its listeners run when the old load
    // can no longer draw.
    ui.rankings_back_pressed.connect(this, [this] {
        close();
        return_wanted.emit();
    });
    ui.rank_showcase_save_pressed.connect(
        this, [this](const std::string& role, const std::optional<std::string>& message,
                     const std::optional<std::string>& external_url) {
            // The callee takes its strings by value. The coroutine it spawns then owns them, so it
            // does not depend on the signal's arguments after this handler returns.
            save_showcase(role, message, external_url);
        });
    ui.rank_showcase_link_pressed.connect(
        this, [this](const std::string& id) { open_showcase_link(id); });
    ui.rank_showcase_report_pressed.connect(
        this,
        [this](const std::string& id, const std::string& reason) { report_showcase(id, reason); });
    ui.ranked_profile_edit_pressed.connect(this, [this] { edit_ranked_profile(); });
    ui.ranked_profile_submit_pressed.connect(
        this, [this](const std::string& nickname, const std::string& country_code) {
            submit_ranked_profile(nickname, country_code);
        });
    ui.ranked_profile_cancel_pressed.connect(this, [this] { cancel_ranked_profile_edit(); });
}

// Rank 21 gives 21 - 1 - 2 = 18, and a page of five from there holds ranks 19 to 23 with the
// player third. Ranks 1 to 3 all give 0, because the subtraction would otherwise go below the
// start of the list.
int64_t RankingsFlow::neighbour_offset(int64_t rank) {
    // Offsets count from 0, ranks from 1: the player's own place is at offset rank - 1.
    return std::max<int64_t>(rank - 1 - NEIGHBOURS_ABOVE, 0);
}

// Builds the same JSON shape that load passes on from the server, so the screen needs no second
// format. The scores come from the looks of the given mode, and world_scores must hold at least as
// many values as WORLD has entries.
Json RankingsFlow::build_test_ranking_preview(std::string_view mode_code,
                                              std::string_view country_code) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> WORLD = {
        {{"TestKing", "KR"},
         {"SkyRival", "US"},
         {"TokyoAce", "JP"},
         {"Velocidad", "ES"},
         {"VoaBrasil", "BR"}}};
    const RankingPreview& scores = event_looks_or_climb(mode_code).ranking_preview;
    Json world = Json::array();
    for (size_t i = 0; i < WORLD.size(); ++i) {
        world.push_back(preview_entry(static_cast<int64_t>(i) + 1, std::string(WORLD[i].first),
                                      std::string(WORLD[i].second), scores.world_scores[i]));
    }
    Json country = Json::array();
    for (int64_t i = 0; i < PREVIEW_COUNTRY_ENTRIES; ++i) {
        // Each place loses one more country_step from the world score of the same place: the first
        // keeps its score, the second loses one step and the third two.
        country.push_back(
            preview_entry(i + 1, "LocalTest" + std::to_string(i + 1), std::string(country_code),
                          scores.world_scores[static_cast<size_t>(i)] - i * scores.country_step));
    }
    // Both ranks are null and the profile is marked incomplete, so the preview viewer has no place
    // in either list.
    const Json home =
        Json{{"profile",
              {{"nickname", "TEST VIEWER"},
               {"countryCode", country_code},
               {"publicProfileId", ""},
               {"rankedProfileComplete", false}}},
             {"ranks",
              {{"worldRank", nullptr}, {"countryRank", nullptr}, {"countryCode", country_code}}}};
    return Json{
        {"home", home}, {"world", {{"entries", world}}}, {"country", {{"entries", country}}}};
}

// All three conditions must hold, so a release build ignores the setting even when it is on. A
// missing setting counts as off.
bool RankingsFlow::uses_test_preview() const {
    return settings_ != nullptr && settings_->is_debug_build() &&
           settings_->get_bool(PREVIEW_SETTING, false);
}

// --- Opening the rankings ---

void RankingsFlow::open_rankings() {
    if (is_in_flight() || rankings() == nullptr || tree() == nullptr) {
        return;
    }
    tree()->spawn(load(), this);
}

// Dropping replies covers the load or save held by the request. The neighbourhood lists run
// outside it, so they need the new serial to become stale.
void RankingsFlow::close() {
    drop_replies();
    ++ranking_serial_;
}

// Draws in stages: a loading view from the home state, then the top lists with the showcases, then
// the neighbourhoods from a separate task. The requests run one after another, and a stale one
// ends the load before the next is sent.
engine::Task<void> RankingsFlow::load() {
    load_screen_ = top_visible_screen();
    const std::string mode_code = active_mode();
    // The lambda reads load_screen_ at each check but keeps its own copy of the mode. The expected
    // screen can therefore move during the load, while a change of event makes the reply stale.
    Request request =
        begin_request([this, mode_code] { return still_showing(load_screen_, mode_code); });
    if (!request.started()) {
        co_return;
    }
    // Raised only once the request has started, so a refused load leaves the neighbourhoods of the
    // previous one valid.
    const int64_t serial = ++ranking_serial_;
    if (uses_test_preview()) {
        show_preview();
        co_return;
    }
    OnlineService* service = online();
    if (service == nullptr) {
        co_return;
    }
    // The last known home state saves a round trip. It is fetched only when missing or empty, and
    // a failed fetch becomes an empty object that the next check handles.
    Json home = service->last_home_state();
    if (!home.is_object() || home.empty()) {
        const Response fetched = co_await service->live_ops().fetch_home_state();
        if (!request.is_current()) {
            co_return;
        }
        home = fetched.ok ? fetched.data_or_empty() : Json::object();
    }
    if (home.empty()) {
        // The rankings have not been drawn at this point, so the error goes to the event home
        // screen.
        if (auto* home_screen = stage().game_ui->screen_as<EventHomeScreen>()) {
            home_screen->show_official_start_error(NETWORK_UNAVAILABLE);
        }
        co_return;
    }
    rankings()->show_rankings_loading(home);
    // Must follow the loading view and come before the next wait. With the starting screen still
    // expected, the replies below would count as stale once that screen is hidden.
    load_screen_ = ScreenId::Rankings;

    const Response world = co_await service->rankings().fetch_world_ranking(TOP_LIST_LIMIT, 0);
    if (!request.is_current()) {
        co_return;
    }
    const Response country = co_await service->rankings().fetch_country_ranking(TOP_LIST_LIMIT, 0);
    if (!request.is_current()) {
        co_return;
    }
    const Response showcases = co_await service->rankings().fetch_my_rank_showcases();
    if (!request.is_current()) {
        co_return;
    }
    // Both top lists are required, but the showcases are optional: if they fail, the rankings
    // still appear with an empty showcase object.
    if (world.ok && country.ok) {
        rankings()->show_rankings(home, world.data_or_empty(), country.data_or_empty(), "",
                                  showcases.ok ? showcases.data_or_empty() : Json::object());
        tree()->spawn(load_neighbourhoods(home, mode_code, serial), this);
        co_return;
    }
    // When both lists fail, the world list's error is the one shown. Neither list is drawn if just
    // one of them arrived.
    const std::string error =
        !world.ok ? error_or(world, NETWORK_UNAVAILABLE) : error_or(country, NETWORK_UNAVAILABLE);
    rankings()->show_rankings(home, Json::object(), Json::object(), error);
}

// Needs no wait, so it draws at once and skips the loading view. The last argument marks the data
// as a preview.
void RankingsFlow::show_preview() {
    std::string country =
        engine::to_upper_ascii(online() != nullptr ? online()->country_code() : "");
    // Checks the length only: an empty code or a three-letter one becomes the fallback, while any
    // two characters pass.
    if (country.size() != COUNTRY_CODE_CHARS) {
        country = std::string(PREVIEW_COUNTRY_FALLBACK);
    }
    const Json preview = build_test_ranking_preview(active_mode(), country);
    rankings()->show_rankings(preview["home"], preview["world"], preview["country"], "",
                              Json::object(), true);
}

// Holds no request, so a new load can start while it waits, and the serial tells the two apart.
// The home state and mode are passed by value because the load that spawned this task may have
// ended.
engine::Task<void> RankingsFlow::load_neighbourhoods(Json home_state, std::string mode_code,
                                                     int64_t serial) {
    OnlineService* service = online();
    const Json ranks = engine::get_object(home_state, "ranks");
    const std::optional<int64_t> world_rank = read_rank(ranks, "worldRank");
    const std::optional<int64_t> country_rank = read_rank(ranks, "countryRank");
    Json world_page = Json::object();
    Json country_page = Json::object();
    // The top list already covers ranks 1 to 20, so rank 20 asks for nothing and rank 21 is the
    // first to fetch a page. A player without a rank is skipped too.
    if (world_rank && *world_rank > NEIGHBOURHOOD_AFTER_RANK) {
        const Response page = co_await service->rankings().fetch_world_ranking(
            NEIGHBOURHOOD_LIMIT, neighbour_offset(*world_rank));
        if (page.ok) {
            world_page = page.data_or_empty();
        }
    }
    // Tested before the second fetch so that a player who has left causes no further call. A
    // failed page does not stop the task; its list just stays empty.
    if (!neighbourhood_current(serial, mode_code)) {
        co_return;
    }
    if (country_rank && *country_rank > NEIGHBOURHOOD_AFTER_RANK) {
        const Response page = co_await service->rankings().fetch_country_ranking(
            NEIGHBOURHOOD_LIMIT, neighbour_offset(*country_rank));
        if (page.ok) {
            country_page = page.data_or_empty();
        }
    }
    if (!neighbourhood_current(serial, mode_code)) {
        co_return;
    }
    rankings()->show_rank_neighborhoods(world_page, country_page);
}

// The serial catches a newer load or a close, and the other tests catch a hidden screen, another
// event or a run in progress.
bool RankingsFlow::neighbourhood_current(int64_t serial, const std::string& mode_code) const {
    return serial == ranking_serial_ && rankings() != nullptr &&
           rankings()->is_rankings_visible() && still_showing(ScreenId::Rankings, mode_code);
}

// --- Showcases ---

void RankingsFlow::save_showcase(std::string role, std::optional<std::string> message,
                                 std::optional<std::string> external_url) {
    if (is_in_flight() || rankings() == nullptr || online() == nullptr) {
        return;
    }
    tree()->spawn(save(std::move(role), std::move(message), std::move(external_url)), this);
}

// If the reply is stale, nothing is shown or reloaded, even though the server may have stored the
// change. On failure the error appears over the rankings already drawn.
engine::Task<void> RankingsFlow::save(std::string role, std::optional<std::string> message,
                                      std::optional<std::string> external_url) {
    {
        // The inner block ends the request's lifetime before open_rankings is called, since that
        // method returns at once while a request is in flight.
        Request request = begin_request(showing(ScreenId::Rankings));
        if (!request.started()) {
            co_return;
        }
        const Response saved = co_await online()->rankings().update_rank_showcase(
            std::move(role), std::move(message), std::move(external_url));
        if (!request.is_current()) {
            co_return;
        }
        if (!saved.ok) {
            rankings()->show_rank_action_error(error_or(saved, SHOWCASE_UPDATE_FAILED));
            co_return;
        }
    }
    // The load shows the saved showcases.
    open_rankings();
}

void RankingsFlow::open_showcase_link(std::string showcase_id) {
    if (showcase_id.empty() || rankings() == nullptr || online() == nullptr) {
        return;
    }
    tree()->spawn(resolve_link(std::move(showcase_id)), this);
}

engine::Task<void> RankingsFlow::resolve_link(std::string showcase_id) {
    // Expects whichever screen is on top when the lookup starts, so the link need not come from
    // the rankings screen. The guard is separate from the request, so a running load does not
    // block it.
    const uint64_t ticket = link_guard_.begin(showing(top_visible_screen()));
    const Response link =
        co_await online()->rankings().resolve_rank_showcase_link(std::move(showcase_id));
    if (!link_guard_.is_current(ticket)) {
        co_return;
    }
    // A successful reply is not enough: the screen may decline the data by returning false, and
    // the player then gets the error below.
    if (link.ok && rankings()->show_external_link_confirmation(link.data_or_empty())) {
        co_return;
    }
    rankings()->show_rank_action_error(error_or(link, SHOWCASE_LINK_UNAVAILABLE));
}

void RankingsFlow::report_showcase(std::string showcase_id, std::string reason) {
    if (showcase_id.empty() || rankings() == nullptr || online() == nullptr) {
        return;
    }
    tree()->spawn(report(std::move(showcase_id), std::move(reason)), this);
}

engine::Task<void> RankingsFlow::report(std::string showcase_id, std::string reason) {
    // Has its own guard, so a report and a link lookup can wait at the same time without replacing
    // each other's ticket.
    const uint64_t ticket = report_guard_.begin(showing(top_visible_screen()));
    const Response reported = co_await online()->rankings().report_rank_showcase(
        std::move(showcase_id), std::move(reason));
    if (!report_guard_.is_current(ticket)) {
        co_return;
    }
    if (reported.ok) {
        rankings()->show_rank_action_message(REPORT_RECEIVED_KEY);
    } else {
        rankings()->show_rank_action_error(error_or(reported, SHOWCASE_REPORT_FAILED));
    }
}

// --- The ranked profile form for editing ---

void RankingsFlow::edit_ranked_profile() {
    RankedProfileScreen* form = profile_form();
    if (form == nullptr || online() == nullptr) {
        return;
    }
    // The profile last drawn: the rankings' while they show, else the last home state's.
    const Json& home = rankings() != nullptr && rankings()->is_rankings_visible()
                           ? rankings()->last_home_state()
                           : online()->last_home_state();
    const bool preview = uses_test_preview();
    // Shown before the fetch is spawned, because the fetch drops its reply if the form is not
    // visible.
    form->show_ranked_profile_setup(engine::get_object(home, "profile"), false,
                                    preview ? PREVIEW_STATUS_KEY : "");
    editing_profile_ = true;
    // A new serial on each opening makes replies from an earlier edit stale. The preview raises it
    // too, although it fetches nothing.
    ++edit_serial_;
    if (!preview) {
        tree()->spawn(fetch_profile_for_edit(edit_serial_), this);
    }
}

engine::Task<void> RankingsFlow::fetch_profile_for_edit(int64_t serial) {
    const Response profile = co_await online()->rankings().fetch_ranked_profile();
    RankedProfileScreen* form = profile_form();
    // The serial changes on reopening, submit and cancel. The mandatory test covers the form
    // having been put to its other use during the wait, when this reply must not overwrite it.
    if (serial != edit_serial_ || form == nullptr || !form->is_visible_in_tree() ||
        form->is_profile_mandatory()) {
        co_return;
    }
    if (profile.ok) {
        form->show_ranked_profile_setup(profile.data_or_empty(), false);
    } else {
        form->show_ranked_profile_error(error_or(profile, NETWORK_UNAVAILABLE));
    }
}

void RankingsFlow::submit_ranked_profile(std::string nickname, std::string country_code) {
    RankedProfileScreen* form = profile_form();
    if (!editing_profile_ || form == nullptr || form->is_profile_mandatory() ||
        !form->is_visible_in_tree() || online() == nullptr) {
        return;
    }
    // Raising the serial here also retires the fetch from the opening. If opening gave 1 and
    // submit gives 2, a late profile reply still carrying 1 cannot replace what the player typed.
    tree()->spawn(save_ranked_profile(++edit_serial_, std::move(nickname), std::move(country_code)),
                  this);
}

engine::Task<void> RankingsFlow::save_ranked_profile(int64_t serial, std::string nickname,
                                                     std::string country_code) {
    RankedProfileScreen* form = profile_form();
    form->set_ranked_profile_pending(true);
    const Response saved = co_await online()->rankings().update_ranked_profile(
        std::move(nickname), std::move(country_code));
    // Cleared before the staleness check, so a dropped reply does not leave the form pending.
    form->set_ranked_profile_pending(false);
    if (serial != edit_serial_ || !form->is_visible_in_tree()) {
        co_return;
    }
    if (!saved.ok) {
        form->show_ranked_profile_error(error_or(saved, PROFILE_UPDATE_FAILED));
        co_return;
    }
    // Cleared only after success, so a failed save can be submitted again. From here a further
    // submit is ignored, while the serial still lets a cancel or a reopening stop the steps below.
    editing_profile_ = false;
    // The rankings, the event home and the next result card show the new name and country
    // once the home state carries them.
    const Response home = co_await online()->live_ops().fetch_home_state();
    if (serial != edit_serial_ || !form->is_visible_in_tree()) {
        co_return;
    }
    // A failed home fetch skips only this redraw. The profile is already saved, so the rankings
    // are opened either way.
    if (auto* home_screen = stage().game_ui->screen_as<EventHomeScreen>(); home.ok && home_screen) {
        home_screen->show_online_home(home.data);
    }
    open_rankings();
}

// Does not recall a save already sent; it only keeps the reply from being shown and blocks further
// submits until the form is opened for editing again.
void RankingsFlow::cancel_ranked_profile_edit() {
    ++edit_serial_;
    editing_profile_ = false;
}

// --- What the player sees ---

StaleReplyGuard::Expectation RankingsFlow::showing(ScreenId screen) const {
    // The mode is captured when the expectation is made, not when it is tested, which is how a
    // later change of event is noticed.
    return [this, screen, mode_code = active_mode()] { return still_showing(screen, mode_code); };
}

bool RankingsFlow::still_showing(ScreenId screen, const std::string& mode_code) const {
    GameUI* ui = stage().game_ui;
    if (ui == nullptr || ui->active_mode_code() != mode_code || !ui->is_screen_visible(screen)) {
        return false;
    }
    // No main node or no active session counts as no run, so menus outside a session pass.
    const EventSession* session =
        stage().main != nullptr ? stage().main->active_session() : nullptr;
    return session == nullptr || !session->is_playing();
}

// Walks the screen ids from the highest down, so of several visible screens the one with the
// highest id wins. Counting from SCREEN_COUNT to 1 and subtracting inside keeps the unsigned index
// from wrapping below zero.
ScreenId RankingsFlow::top_visible_screen() const {
    GameUI* ui = stage().game_ui;
    for (size_t i = SCREEN_COUNT; i > 0; --i) {
        const auto id = static_cast<ScreenId>(i - 1);
        if (ui != nullptr && ui->is_screen_visible(id)) {
            return id;
        }
    }
    // Also the answer when there is no UI or nothing is visible. An expectation built on it then
    // fails, because still_showing requires the screen to be visible.
    return ScreenId::Home;
}

// Without a UI the mode is empty, and still_showing rejects a missing UI before it compares modes.
std::string RankingsFlow::active_mode() const {
    return stage().game_ui != nullptr ? stage().game_ui->active_mode_code() : std::string();
}

OnlineService* RankingsFlow::online() const {
    return service<OnlineService>();
}

RankingsScreen* RankingsFlow::rankings() const {
    return stage().game_ui != nullptr ? stage().game_ui->screen_as<RankingsScreen>() : nullptr;
}

RankedProfileScreen* RankingsFlow::profile_form() const {
    return stage().game_ui != nullptr ? stage().game_ui->screen_as<RankedProfileScreen>() : nullptr;
}

}  // namespace zenvar
