#pragma once

#include "src/gameplay/flows/online_flow.h"

namespace zenvar {

// The online home refresh: brings the event home, the hub cards, the applied looks and the
// retry queues up to date. The main controller starts it at start-up (deferred), on event
// selection, the world hub and home buttons, after leaving a run and after an abandoned
// official run; it runs on by itself while the player stays.
class HomeRefreshFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "HomeRefreshFlow";

    HomeRefreshFlow() : OnlineFlow(std::string(NODE_NAME)) {}

    virtual void refresh_online_home() = 0;
};

}  // namespace zenvar
