/*
 * Keeps the stage before the event builds its nodes, then passes the lifecycle's submission signal
 * on and feeds the ghost race.
 */
#include "src/gameplay/event_session.h"

#include <utility>

#include "src/gameplay/ghost_race.h"

namespace zenvar {

EventSession::EventSession(std::string name) : engine::Node(std::move(name)) {}

bool EventSession::attach(const EventStage& stage) {
    stage_ = stage;
    if (!on_attach()) {
        return false;
    }
    // Connected only once on_attach has succeeded, so a session that failed forwards nothing.
    lifecycle().submission_ready.connect(
        this, [this](const engine::Json& submission) { submission_ready.emit(submission); });
    return true;
}

void EventSession::advance_ghost_race() const {
    if (stage_.ghost_race != nullptr) {
        stage_.ghost_race->advance(ghost_progress(), get_elapsed_ms());
    }
}

}  // namespace zenvar
