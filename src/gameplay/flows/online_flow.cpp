/*
 * Keeps the one-request rule for the online flows and decides whether a reply may still be shown.
 * The in-flight flag and the guard live in a State shared by the flow and its Requests; a started
 * Request sets the flag and its destructor clears it.
 */
#include "src/gameplay/flows/online_flow.h"

#include <utility>

#include "src/ui/game_ui.h"

namespace zenvar {

struct OnlineFlow::State {
    bool in_flight = false;
    StaleReplyGuard guard;
};

OnlineFlow::OnlineFlow(std::string name)
    : engine::Node(std::move(name)), state_(std::make_shared<State>()) {}

OnlineFlow::~OnlineFlow() = default;

void OnlineFlow::connect(const FlowStage& stage) {
    stage_ = stage;
    if (stage.game_ui != nullptr) {
        connect_intents(*stage.game_ui);
    }
}

void OnlineFlow::connect_intents(GameUI&) {}

bool OnlineFlow::is_in_flight() const {
    return state_->in_flight;
}

OnlineFlow::Request OnlineFlow::begin_request(StaleReplyGuard::Expectation still_expected) {
    if (state_->in_flight) {
        // The refused request is marked as not started, so its destructor leaves the flag of the
        // running one alone.
        return Request(state_, false, 0);
    }
    state_->in_flight = true;
    return Request(state_, true, state_->guard.begin(std::move(still_expected)));
}

void OnlineFlow::drop_replies() {
    state_->guard.drop_all();
}

StaleReplyGuard::Expectation OnlineFlow::screen_shown(ScreenId id) const {
    // Copies the interface pointer instead of capturing the flow, so the expectation does not
    // depend on the flow's lifetime.
    GameUI* ui = stage_.game_ui;
    return [ui, id] { return ui != nullptr && ui->is_screen_visible(id); };
}

OnlineFlow::Request::Request(std::shared_ptr<State> state, bool started, uint64_t ticket)
    : state_(std::move(state)), started_(started), ticket_(ticket) {}

OnlineFlow::Request::Request(Request&& other) noexcept
    : state_(std::move(other.state_)), started_(other.started_), ticket_(other.ticket_) {
    // Otherwise both objects would clear the flag.
    other.started_ = false;
}

OnlineFlow::Request::~Request() {
    if (started_ && state_ != nullptr) {
        state_->in_flight = false;
    }
}

bool OnlineFlow::Request::is_current() const {
    return started_ && state_->guard.is_current(ticket_);
}

}  // namespace zenvar
