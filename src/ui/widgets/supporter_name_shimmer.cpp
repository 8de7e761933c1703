/*
 * Recolours a label frame by frame from the clock while the held profile qualifies. The colour
 * depends on the time alone, so skipped frames do not disturb the rhythm.
 */
#include "src/ui/widgets/supporter_name_shimmer.h"

#include <cmath>
#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/ui/label.h"
#include "src/ui/ui_toolkit.h"

namespace zenvar {

namespace {

constexpr engine::Color SHIMMER_TO_COLOR = rgb_hex(0xe9b8ff);

}  // namespace

SupporterNameShimmer::SupporterNameShimmer(engine::Label* name)
    : engine::Node("SupporterNameShimmer"), name_(name) {}

void SupporterNameShimmer::set_profile(engine::Json profile) {
    // A profile that is not an object becomes an empty one, which does not qualify for the
    // shimmer.
    profile_ = profile.is_object() ? std::move(profile) : engine::Json::object();
}

bool SupporterNameShimmer::is_premium_supporter(const engine::Json& profile) {
    const engine::Json supporter = engine::get_object(profile, "premiumSupporter");
    return engine::get_string(supporter, "presentationPriority") == PREMIUM_SUPPORTER_PRIORITY;
}

engine::Color SupporterNameShimmer::shimmer_color(int64_t t_ms) {
    // Maps the sine from -1..1 to 0..1. One cycle lasts about 1571 ms: time 0 lies halfway between
    // the colours, and about 393 ms reaches the violet end.
    const double s = (std::sin(SHIMMER_RADIANS_PER_MS * static_cast<double>(t_ms)) + 1.0) / 2.0;
    return TITLE_COLOR.lerp(SHIMMER_TO_COLOR, static_cast<float>(s));
}

void SupporterNameShimmer::process(double delta) {
    engine::Node::process(delta);
    engine::Label* name = name_.get();
    if (name == nullptr || !name->is_visible_in_tree() || !is_premium_supporter(profile_)) {
        return;
    }
    name->add_theme_color_override(engine::ThemeColor::FONT_COLOR,
                                   shimmer_color(tree()->clock().monotonic_ms()));
    name->queue_redraw();
}

}  // namespace zenvar
