#pragma once

#include <string>
#include <string_view>

#include "engine/records/json.h"

namespace zenvar {

// The server's run-time switches for official runs and rewarded ads, as the last home state
// sent them; each start of the program begins with the defaults.
class RuntimeControls {
  public:
    static constexpr std::string_view OPERATION_OFFICIAL_RUNS = "official_runs";
    static constexpr std::string_view OPERATION_ADS = "ads";

    RuntimeControls();

    // Copies the known switches that `operations` holds; absent keys keep their values and a
    // value that is not an object changes nothing.
    void apply(const engine::Json& operations);
    // Why an operation ("official_runs" or "ads") is closed, or empty when it is open.
    std::string operation_error(std::string_view operation) const;

    const engine::Json& values() const { return values_; }

  private:
    engine::Json values_;
};

}  // namespace zenvar
