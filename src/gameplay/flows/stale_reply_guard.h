#pragma once

#include <cstdint>
#include <functional>

namespace zenvar {

// Tells whether a reply that arrives after a wait still belongs to what the player sees: the
// reply must answer the latest request (its serial), and what the request expected to stay
// on screen (the screen it was made for, the run it was made for) must still hold. Every flow
// that waits checks its ticket after each wait and drops a late reply.
class StaleReplyGuard {
  public:
    // True while what the request was made for is still in front of the player; an empty one
    // always holds.
    using Expectation = std::function<bool()>;

    // A new request: every earlier ticket goes stale. Returns the new ticket.
    uint64_t begin(Expectation still_expected = {});
    // The reply to `ticket` may still be shown.
    bool is_current(uint64_t ticket) const;
    // The player moved on: every ticket so far goes stale.
    void drop_all() { ++serial_; }

  private:
    uint64_t serial_ = 0;
    Expectation expectation_;
};

}  // namespace zenvar
