// The stale-reply guard and the online flow's one-request-at-a-time rule: a reply is shown
// only while it answers the latest request and what it was made for is still in front of the
// player.
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "src/gameplay/flows/online_flow.h"
#include "src/gameplay/flows/stale_reply_guard.h"
#include "src/ui/game_ui.h"
#include "tests/gameplay/main_test_support.h"

namespace zenvar::test {
namespace {

// Each case gets a guard of its own: begin a ticket, let the case act on the guard, then ask
// whether the ticket is still current.
TEST(StaleReplyGuard, OnlyTheLatestTicketWhoseExpectationHoldsIsCurrent) {
    bool still_shown = true;
    struct Case {
        const char* what;
        // The ticket comes by reference so that a case can swap in a newer one. The last case does
        // and stays current, while a begin() whose ticket is thrown away leaves the old ticket
        // stale.
        std::function<void(StaleReplyGuard&, uint64_t&)> after_begin;
        bool current;
    };
    const std::vector<Case> cases = {
        {"nothing happened", [](StaleReplyGuard&, uint64_t&) {}, true},
        {"a newer request", [](StaleReplyGuard& g, uint64_t&) { g.begin(); }, false},
        {"the player moved on", [](StaleReplyGuard& g, uint64_t&) { g.drop_all(); }, false},
        {"the screen left", [&](StaleReplyGuard&, uint64_t&) { still_shown = false; }, false},
        {"a later ticket of its own",
         [](StaleReplyGuard& g, uint64_t& ticket) { ticket = g.begin(); }, true},
    };
    for (const Case& c : cases) {
        still_shown = true;
        StaleReplyGuard guard;
        // The fourth case clears the flag only after begin() and still expects false, so the guard
        // has to ask the expectation again in is_current().
        uint64_t ticket = guard.begin([&] { return still_shown; });
        c.after_begin(guard, ticket);
        EXPECT_EQ(guard.is_current(ticket), c.current) << c.what;
    }
}

// A flow that asks once and shows the reply a second later, if it still may.
class DelayedFlow : public OnlineFlow {
  public:
    DelayedFlow() : OnlineFlow("DelayedFlow") {}

    void start(ScreenId expected) { tree()->spawn(run(expected), this); }
    bool in_flight() const { return is_in_flight(); }

    std::vector<std::string> shown;
    int refused = 0;

  private:
    engine::Task<void> run(ScreenId expected) {
        // The request is a local of the coroutine and nothing here ends it by hand, so the flow is
        // free again once the coroutine finishes, on the early returns as well as at the end.
        Request request = begin_request(screen_shown(expected));
        if (!request.started()) {
            ++refused;
            co_return;
        }
        co_await tree()->wait_seconds(1.0);
        if (!request.is_current()) {
            co_return;
        }
        shown.push_back("reply");
    }
};

class OnlineFlowTest : public MainTest {
  protected:
    void SetUp() override {
        MainTest::SetUp();
        start_game();
        auto made = std::make_unique<DelayedFlow>();
        made->connect({main->game_ui(), main});
        flow = tree.root()->add_child(std::move(made));
        main->show_home();
    }
    // Frames enough for the flow's wait to end.
    void wait_for_reply() {
        // 70 steps of 16,667 us move the clock by about 1.17 s, past the flow's wait of 1.0 s.
        for (int i = 0; i < 70; ++i) {
            clock.advance_us(16667);
            tree.step(FRAME_S);
        }
    }
    DelayedFlow* flow = nullptr;
};

TEST_F(OnlineFlowTest, AReplyIsShownWhileItsScreenStaysAndASecondStartWaitsItsTurn) {
    flow->start(ScreenId::Home);
    EXPECT_TRUE(flow->in_flight());
    flow->start(ScreenId::Home);
    // No frame runs between the two starts, so the refusal is counted only because a spawned task
    // runs at once up to its first wait.
    EXPECT_EQ(flow->refused, 1) << "one request at a time";
    wait_for_reply();
    EXPECT_EQ(flow->shown, std::vector<std::string>{"reply"});
    EXPECT_FALSE(flow->in_flight());
    flow->start(ScreenId::Home);
    EXPECT_TRUE(flow->in_flight()) << "the next request may start";
}

TEST_F(OnlineFlowTest, AReplyArrivingAfterThePlayerLeftItsScreenIsDropped) {
    flow->start(ScreenId::Home);
    main->show_world_hub();
    wait_for_reply();
    EXPECT_TRUE(flow->shown.empty());
    EXPECT_FALSE(flow->in_flight());
}

TEST_F(OnlineFlowTest, AFlowRemovedWhileWaitingEndsItsRequestSafely) {
    flow->start(ScreenId::Home);
    // The root gives up ownership here and the reset destroys the flow with its wait still
    // pending. The flow pointer dangles from then on, so the test reads nothing through it.
    std::unique_ptr<engine::Node> removed = tree.root()->remove_child(flow);
    removed.reset();
    wait_for_reply();
    SUCCEED() << "the cancelled wait never resumes into the freed flow";
}

}  // namespace
}  // namespace zenvar::test
