#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/node.h"
#include "engine/records/json.h"
#include "engine/render/color.h"

namespace engine {
class Label;
}  // namespace engine

namespace zenvar {

// The name on a public profile, which shimmers for a premium supporter: each frame while the
// name shows and the profile's premiumSupporter record has the PREMIUM_SUPPORTER priority,
// its colour is gold blended toward violet by (sin(0.004 t) + 1) / 2, t the monotonic clock
// in milliseconds. The screen that shows public profiles makes one beside the name label and
// hands it each profile it shows; it runs while the game is paused, as its screen does.
class SupporterNameShimmer : public engine::Node {
  public:
    static constexpr std::string_view PREMIUM_SUPPORTER_PRIORITY = "PREMIUM_SUPPORTER";
    static constexpr double SHIMMER_RADIANS_PER_MS = 0.004;

    explicit SupporterNameShimmer(engine::Label* name);

    // The public profile on show.
    void set_profile(engine::Json profile);
    const engine::Json& profile() const { return profile_; }

    static bool is_premium_supporter(const engine::Json& profile);
    // The name colour at `t_ms`.
    static engine::Color shimmer_color(int64_t t_ms);

    void process(double delta) override;

  private:
    engine::NodeRef<engine::Label> name_;
    engine::Json profile_ = engine::Json::object();
};

}  // namespace zenvar
