#pragma once

#include "src/gameplay/flows/online_flow.h"

namespace zenvar {

// The news road: live operations, attendance, coupons, mail, and the one check for urgent
// announcements the main controller starts at start-up (deferred, after the home refresh).
class NewsFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "NewsFlow";

    NewsFlow() : OnlineFlow(std::string(NODE_NAME)) {}

    virtual void check_urgent_announcements() = 0;
};

}  // namespace zenvar
