#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "src/gameplay/flows/stale_reply_guard.h"
#include "src/ui/ui_screen.h"

namespace zenvar {

class GameUI;
class Main;

// What the main controller hands every online flow when it connects it: the interface the
// flow presents on, and the main controller to read from (the active event, its session, the
// top screen). A flow never calls another flow or drives the main controller; it tells the
// main controller through its own signals, which the main controller connects.
struct FlowStage {
    GameUI* game_ui = nullptr;
    const Main* main = nullptr;
};

// One online road (the home refresh, the official start, the submission and verification,
// ...): a node below the main controller whose work waits for server replies while frames go
// on. It runs one request at a time and drops every reply that no longer belongs to what the
// player sees.
//
//     engine::Task<void> SomeFlow::run() {
//         Request request = begin_request(screen_shown(ScreenId::Home));
//         if (!request.started()) co_return;       // one already in flight
//         Response reply = co_await ...;
//         if (!request.is_current()) co_return;    // the player moved on: dropped
//         ...present the reply...
//     }                                            // in flight until the request goes
//
// Spawn such tasks with this node as their owner (tree()->spawn(run(), this)), so that they
// end with the flow.
class OnlineFlow : public engine::Node {
  public:
    explicit OnlineFlow(std::string name);
    ~OnlineFlow() override;

    // Once, at the main controller's start-up: keeps the stage and connects the interface's
    // intents of this road to the flow.
    void connect(const FlowStage& stage);
    bool is_in_flight() const;

  protected:
    struct State;

    // The road's own intents of the interface; a road the player never starts from a screen
    // has none.
    virtual void connect_intents(GameUI& ui);

    // One request of the flow; while it lives, the flow is in flight. Safe to outlive the
    // flow (a cancelled task is destroyed late).
    class Request {
      public:
        Request(Request&& other) noexcept;
        Request& operator=(Request&&) = delete;
        Request(const Request&) = delete;
        ~Request();

        // False when another request of this flow was in flight: this one must do nothing.
        bool started() const { return started_; }
        // The reply may be shown: no newer request, nothing dropped, the expectation holds.
        bool is_current() const;

      private:
        friend class OnlineFlow;
        Request(std::shared_ptr<State> state, bool started, uint64_t ticket);

        std::shared_ptr<State> state_;
        bool started_ = false;
        uint64_t ticket_ = 0;
    };

    // Starts a request unless one is in flight.
    Request begin_request(StaleReplyGuard::Expectation still_expected = {});
    // Makes every reply still on its way stale (the player left what it was for).
    void drop_replies();
    // An expectation: the screen `id` of the interface is showing.
    StaleReplyGuard::Expectation screen_shown(ScreenId id) const;
    const FlowStage& stage() const { return stage_; }

  private:
    std::shared_ptr<State> state_;
    FlowStage stage_;
};

}  // namespace zenvar
