// The main controller's run lifecycle: starting a run, finishing it into a result, and what
// the background and the end-run dialog do to a running run.
#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/records/json.h"
#include "engine/ui/confirmation_dialog.h"
#include "src/gameplay/event_session.h"
#include "src/gameplay/flows/home_refresh_flow.h"
#include "src/gameplay/flows/run_competition_flow.h"
#include "src/gameplay/flows/run_verification_flow.h"
#include "src/gameplay/ghost_race.h"
#include "src/gameplay/main.h"
#include "src/services/record_service.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/screens/result_card_screen.h"

namespace zenvar {

int64_t Main::create_local_seed(int64_t unix_ms, int64_t monotonic_ms) {
    return (unix_ms ^ monotonic_ms) & 0x7FFFFFFF;
}

void Main::start_run(int64_t seed_value, std::string official_run_id,
                     const engine::Json& run_context) {
    if (!started_) {
        return;
    }
    const std::string mode_code = engine::get_string(run_context, "modeCode", active_mode_code_);
    EventSession* session = session_of(mode_code);
    if (session == nullptr) {
        engine::Logger::instance().warn_once(
            "main_event_run_missing_" + mode_code,
            "Main: the " + mode_code + " event has no run in this game yet; nothing starts");
        return;
    }
    // A run always plays on the active event: the frame loop, the background handling and
    // the end-run dialog drive the active event's session.
    if (session->event().code != active_mode_code_) {
        make_event_active(session->event().code);
    }
    start_up_run(*session, choose_seed(session->event(), seed_value), official_run_id, run_context);
}

// A given seed stays; otherwise the event's fixed practice course, or a seed of the moment.
int64_t Main::choose_seed(const EventFacts& event, int64_t seed_value) const {
    if (seed_value >= 0) {
        return seed_value;
    }
    if (event.practice_seed != NO_PRACTICE_SEED) {
        return event.practice_seed;
    }
    return create_local_seed(tree()->clock().unix_ms(), now_ms());
}

void Main::start_up_run(EventSession& session, int64_t seed_value,
                        const std::string& official_run_id, const engine::Json& run_context) {
    on_viewport_size_changed();
    show_only_backdrop(session.event().backdrop_node);
    if (ghost_race_ != nullptr) {
        ghost_race_->clear_competition();
    }
    session.start_run(seed_value, official_run_id, run_context);
    const bool official = !official_run_id.empty();
    last_run_was_official_ = official;
    if (auto* hud = game_ui_->screen_as<HudScreen>()) {
        hud->show_playing(session.ghost_progress(), personal_best(session.event().code), official);
    }
    RunCompetitionFlow* competition = flow<RunCompetitionFlow>();
    if (official && competition != nullptr) {
        const std::string course_id = engine::get_string(run_context, "courseId", "");
        const engine::Vector2 at = session.figure_position();
        tree()->call_deferred(this, [competition, official_run_id, course_id, at] {
            competition->load_run_competition(official_run_id, course_id, at);
        });
    }
}

// The snapshot of the playing official run: the event takes what it reads of it, then the
// ghost race starts from it.
void Main::on_competition_loaded(const std::string& mode_code, const engine::Json& snapshot,
                                 engine::Vector2 start_position, int64_t elapsed_ms) {
    EventSession* session = session_of(mode_code);
    if (session == nullptr || !session->is_official()) {
        return;
    }
    session->configure_competition(snapshot);
    if (ghost_race_ != nullptr) {
        ghost_race_->configure(snapshot, start_position, elapsed_ms);
    }
}

void Main::finish_run() {
    EventSession* session = active_session();
    if (session != nullptr && session->is_playing()) {
        session->finish_run();
    }
}

// Every event's result: the ghost race's summary joins it on the result card; an official
// result goes on to its verification unless the run could not complete its course.
void Main::on_run_finished(const RunResult& result) {
    RunResult shown = result;
    if (ghost_race_ != nullptr) {
        shown.competition = ghost_race_->get_summary();
        ghost_race_->clear_competition();
    }
    auto* card = game_ui_->screen_as<ResultCardScreen>();
    if (card != nullptr) {
        card->show_game_over(shown.to_json());
    }
    if (shown.goes_to_verification()) {
        if (RunVerificationFlow* verification = flow<RunVerificationFlow>()) {
            verification->verify_finished_run(shown);
        }
        return;
    }
    if (card != nullptr) {
        card->show_practice_result();
    }
}

void Main::apply_player_profile(const engine::Json& cosmetics, const engine::Json& rewards) {
    for (EventSession* session : sessions_) {
        session->apply_online_profile(cosmetics, rewards);
    }
}

void Main::apply_player_rewards(const engine::Json& rewards) {
    for (EventSession* session : sessions_) {
        session->apply_online_rewards(rewards);
    }
}

// An official run sent to the background is abandoned whatever is open over it, so it can
// never be held paused; a practice run pauses the game unless the end-run dialog already
// holds it.
void Main::handle_application_backgrounded() {
    if (!active_run_is_playing()) {
        return;
    }
    if (active_run_is_official()) {
        abandon_backgrounded_official_run();
        return;
    }
    if (tree()->is_paused() || background_pause_running()) {
        return;
    }
    background_practice_pause_started_ms_ = now_ms();
    background_practice_owns_tree_pause_ = true;
    tree()->set_paused(true);
}

void Main::resume_backgrounded_practice() {
    if (!background_pause_running()) {
        return;
    }
    const int64_t paused_ms =
        std::max<int64_t>(0, now_ms() - background_practice_pause_started_ms_);
    background_practice_pause_started_ms_ = -1;
    if (background_practice_owns_tree_pause_ && tree()->is_paused()) {
        tree()->set_paused(false);
    }
    background_practice_owns_tree_pause_ = false;
    compensate_run_pause(paused_ms);
}

bool Main::active_run_is_playing() const {
    const EventSession* session = active_session();
    return session != nullptr && session->is_playing();
}

bool Main::active_run_is_official() const {
    const EventSession* session = active_session();
    return session != nullptr && session->is_official();
}

void Main::abandon_backgrounded_official_run() {
    active_session()->abandon_run();
    close_end_run_dialog();
    if (ghost_race_ != nullptr) {
        ghost_race_->clear_competition();
    }
    show_home();
    if (auto* home = game_ui_->screen_as<EventHomeScreen>()) {
        home->show_official_start_error(OFFICIAL_RUN_INTERRUPTED_ERROR);
    }
    refresh_online_home_later();
}

// Closing the dialog lifts its pause; the pause it reports finds no run left to repay.
void Main::close_end_run_dialog() {
    HudScreen* hud = game_ui_->screen_as<HudScreen>();
    engine::ConfirmationDialog* dialog = hud != nullptr ? hud->run_exit_dialog() : nullptr;
    if (dialog != nullptr && dialog->is_open()) {
        dialog->hide();
    }
}

void Main::on_run_exit_pressed() {
    if (!active_run_is_playing()) {
        return;
    }
    show_home();
    refresh_online_home_later();
}

void Main::on_run_exit_cancelled(int64_t pause_duration_ms) {
    compensate_run_pause(pause_duration_ms);
}

// Every event is told of every pause; only a playing run moves its clock.
void Main::compensate_run_pause(int64_t pause_duration_ms) {
    for (EventSession* session : sessions_) {
        session->compensate_pause(pause_duration_ms);
    }
}

}  // namespace zenvar
