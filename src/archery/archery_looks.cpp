/*
 * Supplies archery's parts for the shared interface as one table of functions and values,
 * ARCHERY_LOOKS. The portrait functions take a pass (canvas, centre, unit) and a look, and draw
 * the trail and headwear from them without keeping state. The result text and the ranking preview
 * both work with encoded rank values, so they depend on the encoding in archery_rank.h.
 */
#include "src/archery/archery_looks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "src/archery/portrait_archer.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/data/archery_rank.h"
#include "src/data/event_table.h"
#include "src/ui/game_ui.h"
#include "src/ui/thumbnails/thumbnail_rewards.h"
#include "src/ui/thumbnails/thumbnail_skins.h"
#include "src/ui/thumbnails/thumbnail_trails.h"
#include "src/ui/ui_format.h"

namespace zenvar {

using engine::Color;
using engine::Json;
using engine::Vector2;

namespace {

constexpr Color KING_GOLD = rgb_hex(0xFFD45E);
constexpr Color HAT_SPARK = rgb_hex(0xFFF4BA);

void draw_arrow_path(const PortraitPass& pass, const PortraitLook& look) {
    const PortraitPen pen(pass.canvas, pass.center, pass.unit);
    // Thin trails are widened to 4 units here, so a width of 1 still shows.
    pen.polyline({{-116.0, 58.0}, {-74.0, 35.0}, {-31.0, 11.0}}, std::max(look.trail_width, 4.0),
                 at_opacity(look.trail_end_color, 0.64f));
}

void draw_trail(const PortraitPass& pass, const PortraitLook& look) {
    // Both tests are needed: the floor in draw_arrow_path would make a trail of zero width
    // visible.
    if (look.trail_id != "archery_trail_none" && look.trail_width > 0.0) {
        draw_arrow_path(pass, look);
    }
}

void draw_archery_rank_headwear(const PortraitPass& pass, const PortraitLook& look) {
    // The pen's origin moves to the head. The shift is scaled by the unit because the centre is in
    // canvas coordinates: at unit 2 it is 8 left and 96 up.
    const PortraitPen a(pass.canvas, pass.center + Vector2{-4.0, -48.0} * pass.unit, pass.unit);
    // Either sign is enough for the king's hat, which then ignores the look's own crown colour.
    const bool king = look.world_king_active || look.crown_id.ends_with("world_king");
    const Color color = king ? KING_GOLD : look.crown_color;
    if (king) {
        // The shadow is wider than the band drawn over it, which leaves a dark rim.
        a.line({-40.0, -19.0}, {40.0, -19.0}, 12.0, at_opacity(HEADWEAR_SHADOW_RGB, 0.52f));
        a.line({-38.0, -19.0}, {38.0, -19.0}, 8.0, color);
        a.polygon({{-25.0, -20.0}, {27.0, -20.0}, {17.0, -52.0}, {-18.0, -52.0}},
                  darken(color, 0.12f));
        a.line({-24.0, -29.0}, {24.0, -29.0}, 7.0, lighten(color, 0.24f));
        a.spark({0.0, -30.0}, 7.0, HAT_SPARK);
        return;
    }
    a.line({-27.0, -7.0}, {28.0, -7.0}, 13.0, at_opacity(HEADWEAR_SHADOW_RGB, 0.55f));
    a.line({-25.0, -7.0}, {26.0, -7.0}, 8.0, color);
    a.disc({1.0, -7.0}, 8.0, lighten(color, 0.2f));
    a.disc({1.0, -7.0}, 3.0, Color::WHITE);
    // Mirrors one ribbon to both sides, each running outward and down from its knot.
    for (double s : {-1.0, 1.0}) {
        const Vector2 knot{s * 25.0, -4.0};
        a.line(knot, knot + Vector2{s * 13.0, 13.0}, 5.0, at_opacity(color, 0.84f));
    }
}

void draw_headwear(const PortraitPass& pass, const PortraitLook& look) {
    if (look.wears_crown()) {
        draw_archery_rank_headwear(pass, look);
    }
}

std::string result_detail(const GameUI& ui, const Json& result) {
    std::string text =
        ui.t("ARCHERY_RESULT_DETAIL",
             {format_archery_score(engine::get_int(result, "rank_value")),
              static_cast<double>(engine::get_int(result, "total_error_q")) / 100.0});
    const int64_t bonus = engine::get_int(result, "bonus_arrow_count");
    if (bonus > 0) {
        append_line(text, ui.t("ARCHERY_BONUS_RESULT", {bonus}));
    }
    return text;
}

// The rankings preview's five matches: the score in hundredths and the total error.
constexpr std::array<std::pair<int64_t, int64_t>, 5> PREVIEW_SHOTS = {
    {{4925, 7000}, {4881, 8450}, {4836, 10200}, {4792, 12600}, {4741, 15300}}};

// The preview needs encoded rank values, not plain scores, so each pair goes through the encoder:
// {4925, 7000} stands for 49.25 points with a total error of 70.00.
constexpr std::array<int64_t, 5> preview_scores() {
    std::array<int64_t, 5> scores{};
    for (size_t i = 0; i < PREVIEW_SHOTS.size(); ++i) {
        scores[i] = encode_archery_rank_value(PREVIEW_SHOTS[i].first, PREVIEW_SHOTS[i].second);
    }
    return scores;
}

}  // namespace

// Archery's card has art of its own; without it, the glow discs alone.
const EventLooks ARCHERY_LOOKS = {
    .code = ARCHERY_EVENT_CODE,
    .portrait_figure = draw_archer,
    .portrait_trail = draw_trail,
    .portrait_style_item = draw_no_portrait_part,
    .portrait_headwear = draw_headwear,
    .hub_figure = draw_no_hub_figure,
    .skin_id_prefix = "archery_skin_",
    .thumbnail_skin = draw_thumbnail_archer,
    .trail_id_prefix = "",
    .thumbnail_trail = draw_thumbnail_climb_trail,
    .thumbnail_crown = draw_thumbnail_rank_headwear,
    .result_detail = result_detail,
    .hud = {},
    .ranking_preview = {preview_scores(), 17},
};

}  // namespace zenvar
