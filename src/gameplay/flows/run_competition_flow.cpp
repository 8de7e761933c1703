/*
 * Fetches the competition snapshot for a running official run and emits it with the ghosts' start
 * and the run clock. The run is looked up again after the reply, because it may have ended or been
 * replaced during the wait.
 */
#include "src/gameplay/flows/run_competition_flow.h"

#include "engine/core/scene_tree.h"
#include "src/data/event_table.h"
#include "src/gameplay/event_session.h"
#include "src/gameplay/main.h"
#include "src/services/online_service.h"

namespace zenvar {

using engine::Json;

void RunCompetitionFlow::load_run_competition(const std::string& run_id,
                                              const std::string& course_id,
                                              engine::Vector2 start_position) {
    if (tree() != nullptr && !run_id.empty()) {
        tree()->spawn(load(run_id, course_id, start_position), this);
    }
}

EventSession* RunCompetitionFlow::session_playing(const std::string& run_id) const {
    const Main* main = stage().main;
    EventSession* session = main != nullptr ? main->active_session() : nullptr;
    // Compares the run id too, since a new run may already be playing in the same session.
    if (session == nullptr || !session->is_playing() || session->current_run_id() != run_id) {
        return nullptr;
    }
    return session;
}

engine::Task<void> RunCompetitionFlow::load(std::string run_id, std::string course_id,
                                            engine::Vector2 start_position) {
    OnlineService* online = service<OnlineService>();
    if (online == nullptr) {
        co_return;
    }
    const uint64_t ticket =
        guard_.begin([this, run_id] { return session_playing(run_id) != nullptr; });
    const Response reply = co_await online->runs().fetch_run_competition(run_id);
    if (!guard_.is_current(ticket) || !reply.ok || !reply.has_data()) {
        co_return;
    }
    EventSession* session = session_playing(run_id);
    const Json& snapshot = reply.data;
    // Course and seed must both match, or the ghosts would race on a different layout from the
    // player's.
    if (session == nullptr || engine::get_string(snapshot, "courseId") != course_id ||
        engine::get_int(snapshot, "seed") != session->current_seed()) {
        co_return;
    }
    const EventFacts& event = session->event();
    // Events that draw no ghosts get a default vector instead of the player's start.
    const engine::Vector2 start = event.ghosts_drawn ? start_position : engine::Vector2{};
    // The clock is read now and not at the request, so time spent loading is included.
    competition_loaded.emit(std::string(event.code), snapshot, start, session->get_elapsed_ms());
}

}  // namespace zenvar
