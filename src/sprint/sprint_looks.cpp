/*
 * Supplies the sprint's entries for the shared event looks: drawing functions for portraits, hub
 * card and thumbnails, a function for the result text, id prefixes, toast keys and ranking preview
 * numbers. The functions defined here are reached through the pointers in SPRINT_LOOKS and keep no
 * state of their own, so what they draw or return follows from the arguments passed in. The
 * remaining pointers refer to functions declared in the included headers.
 */
#include "src/sprint/sprint_looks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/data/event_table.h"
#include "src/services/localization_service.h"
#include "src/sprint/portrait_sprint_runner.h"
#include "src/ui/game_ui.h"
#include "src/ui/portrait/portrait_headwear.h"
#include "src/ui/thumbnails/thumbnail_rewards.h"
#include "src/ui/thumbnails/thumbnail_skins.h"
#include "src/ui/thumbnails/thumbnail_trails.h"
#include "src/ui/ui_format.h"

namespace zenvar {

using engine::Color;
using engine::Json;
using engine::Vector2;
using Layer = ModeHubFigure::Layer;

namespace {

constexpr Color RUNNER_HEAD = rgb_hex(0xe9fff6);

// Streaks behind the runner's feet: their x offsets are pixels, everything else units.
void draw_sprint_speed_preview(const PortraitPass& pass, const PortraitLook& look) {
    const double u = pass.unit;
    const Vector2 base = pass.center + Vector2{-28.0, 57.0} * u;
    const Color& end = look.trail_end_color;
    // Each streak starts further back and lower than the one before and is 4 pixels longer in x:
    // 70, 74, 78, then 82.
    for (int i = 0; i < 4; ++i) {
        const Vector2 from = base + Vector2{-22.0 - 18.0 * i, 14.0 * i * u};
        const Vector2 to = base + Vector2{-92.0 - 22.0 * i, (14.0 * i + 5.0) * u};
        // The floor of 2 applies before scaling, so a trail_width of 6 gives 6, 4.3, 2.6 and then
        // 2 units, not 0.9.
        const double width = std::max(2.0, look.trail_width - 1.7 * i) * u;
        pass.canvas.draw_line(from, to, at_opacity(end, static_cast<float>(0.82 - 0.12 * i)), width,
                              engine::LineCap::Round);
    }
    if (id_contains(look.trail_id, "afterimage") ||
        look.trail_id.starts_with(PortraitLook::PREMIUM_TRAIL_PREFIX)) {
        const PortraitPen pen(pass.canvas, pass.center, u);
        for (const Vector2 c : {Vector2{-84.0, -9.0}, Vector2{-118.0, 23.0}}) {
            pen.arc(c, 18.0, -1.0, 1.0, 3.0, at_opacity(end, 0.55f));
        }
    }
}

void draw_headwear(const PortraitPass& pass, const PortraitLook& look) {
    if (look.wears_crown()) {
        draw_portrait_crown(pass, look);
    }
}

void draw_hub_figure(const PortraitPen& pen, Layer layer, const Color& accent,
                     const Color& secondary, double t) {
    if (layer == Layer::Back) {
        pen.polygon({{-25.0, -70.0}, {25.0, -70.0}, {74.0, 70.0}, {-74.0, 70.0}},
                    at_opacity(secondary, 0.32f));
        for (double side : {-1.0, 1.0}) {
            pen.line({side * 8.0, -70.0}, {side * 25.0, 70.0}, 3.0, at_opacity(accent, 0.42f));
        }
        return;
    }
    if (layer == Layer::Moving) {
        for (int k = 0; k < 4; ++k) {
            // Each dash climbs from y = 66 toward -69 and wraps to the bottom after 135 units; at
            // t = 0 the four sit at 66, 28, -10 and -48.
            const double y = 66.0 - std::fmod(32.0 * t + 38.0 * k, 135.0);
            const double x = -84.0 - 6.0 * (k % 2);
            pen.line({x, y}, {x + 8.0, y - 26.0}, 4.0, at_opacity(accent, 0.28f));
        }
        return;
    }
    // Whatever layer is left gets the figure. The far arm and leg are darker and drawn first, so
    // the body and near limbs cover them where they overlap.
    const Color far_arm = darken(accent, 0.12f);
    const Color far_leg = darken(accent, 0.14f);
    pen.polyline({{0.0, -16.0}, {-18.0, -4.0}, {-14.0, 12.0}}, 8.0, far_arm);
    pen.polyline({{-4.0, 10.0}, {-22.0, 26.0}, {-32.0, 46.0}}, 10.0, far_leg);
    pen.line({2.0, -22.0}, {-4.0, 10.0}, 14.0, accent);
    pen.polyline({{-4.0, 10.0}, {14.0, 24.0}, {8.0, 46.0}}, 10.0, accent);
    pen.polyline({{2.0, -16.0}, {20.0, -8.0}, {30.0, -24.0}}, 8.0, accent);
    pen.disc({7.0, -38.0}, 11.0, RUNNER_HEAD);
}

// A failure reason takes precedence over the hit count: with a reason the text carries both,
// without one any hits are reported, and only a run with neither counts as clean.
std::string result_detail(const GameUI& ui, const Json& result) {
    const int64_t hits = engine::get_int(result, "collision_count");
    const std::string reason = engine::get_string(result, "failure_reason");
    if (!reason.empty()) {
        // Without a localization service the reason cannot be looked up, so the generic failure
        // text is used.
        const LocalizationService* texts = ui.localization();
        const std::string failure =
            texts != nullptr ? sprint_failure_text(*texts, reason) : ui.t("SPRINT_FAIL_UNKNOWN");
        return ui.t("SPRINT_COLLISION_RESULT", {hits, failure});
    }
    if (hits > 0) {
        return ui.t("SPRINT_HIT_RESULT", {hits});
    }
    return ui.t("SPRINT_CLEAN_RUN");
}

}  // namespace

// The header's extern declaration gives this const external linkage; without it the table would be
// local to this unit. The designated initializers must follow the field order of EventLooks.
const EventLooks SPRINT_LOOKS = {
    .code = SPRINT_EVENT_CODE,
    .portrait_figure = draw_sprint_runner,
    .portrait_trail = draw_sprint_speed_preview,
    .portrait_style_item = draw_no_portrait_part,
    .portrait_headwear = draw_headwear,
    .hub_figure = draw_hub_figure,
    .skin_id_prefix = "sprint_skin_",
    .thumbnail_skin = draw_thumbnail_sprint_runner,
    .trail_id_prefix = "sprint_trail_",
    .thumbnail_trail = draw_thumbnail_speed_streaks,
    .thumbnail_crown = draw_thumbnail_plain_crown,
    .result_detail = result_detail,
    .hud = {.movement_hints = false,
            .zone_banner = {"SPRINT_ENTERING_ZONE", 2100},
            .zone_key_prefix = "SPRINT_ZONE_",
            .near_miss_toast = {},
            .hit_toast = {"SPRINT_HIT_FEEDBACK", 1250},
            .boost_toast = {"SPRINT_PERFECT_BOOST", 900}},
    .ranking_preview = {{12540, 11880, 10920, 9750, 8630}, 130},
};

}  // namespace zenvar
