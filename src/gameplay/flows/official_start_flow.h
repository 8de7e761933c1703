#pragma once

#include "src/gameplay/flows/online_flow.h"

namespace zenvar {

// The official-run road from its first step, as the official-run button (and the retry of an
// official result) starts it: ranked access, quick start, the run request, then the run
// through the main controller.
class OfficialStartFlow : public OnlineFlow {
  public:
    static constexpr std::string_view NODE_NAME = "OfficialStartFlow";

    OfficialStartFlow() : OnlineFlow(std::string(NODE_NAME)) {}

    virtual void begin_official_run() = 0;
};

}  // namespace zenvar
