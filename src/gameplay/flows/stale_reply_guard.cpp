/*
 * Tickets are serial numbers: after two begin() calls ticket 1 is stale, and only ticket 2 can be
 * current.
 */
#include "src/gameplay/flows/stale_reply_guard.h"

#include <utility>

namespace zenvar {

uint64_t StaleReplyGuard::begin(Expectation still_expected) {
    expectation_ = std::move(still_expected);
    return ++serial_;
}

bool StaleReplyGuard::is_current(uint64_t ticket) const {
    return ticket == serial_ && (!expectation_ || expectation_());
}

}  // namespace zenvar
