/*
 * Collects what is particular to the ski jump's look in one constant, SKI_JUMP_LOOKS: drawing
 * functions, id prefixes and the text under a result. The functions written here are local to this
 * code and reached through that table, so their signatures must fit its fields even where a
 * parameter goes unused. They keep no state between calls; what they draw or write depends on
 * their arguments and fixed constants.
 */
#include "src/ski_jump/ski_jump_looks.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "src/cosmetics/cosmetic_color.h"
#include "src/data/event_table.h"
#include "src/ski_jump/portrait_ski_jumper.h"
#include "src/ui/game_ui.h"
#include "src/ui/portrait/portrait_headwear.h"
#include "src/ui/thumbnails/thumbnail_gear.h"
#include "src/ui/thumbnails/thumbnail_skins.h"
#include "src/ui/thumbnails/thumbnail_trails.h"
#include "src/ui/ui_format.h"

namespace zenvar {

using engine::Color;
using engine::Json;
using engine::Vector2;
using Layer = ModeHubFigure::Layer;

namespace {

constexpr Color SKIS = rgb_hex(0xeaf6ff);
constexpr std::string_view LANDING_KEY_PREFIX = "SKI_JUMP_LANDING_";

void draw_snow_spray(const PortraitPass& pass, const PortraitLook& look) {
    // Moves the pen's origin by (-40, 64) figure units, so at a unit of 2 the spray sits 80 left
    // of and 128 below the centre. The arcs' angles lie between -PI and 0, which is the upper half
    // as y grows downwards, so the spray bows upwards.
    const PortraitPen s(pass.canvas, pass.center + Vector2{-40.0, 64.0} * pass.unit, pass.unit);
    const Color& end = look.trail_end_color;
    s.arc({}, 34.0, -2.9, -0.15, 9.0, at_opacity(end, 0.3f));
    s.arc({}, 43.0, -2.7, -0.3, 3.0, at_opacity(end, 0.72f));
    for (const Vector2 o : {Vector2{-35.0, -9.0}, Vector2{-18.0, -25.0}, Vector2{5.0, -31.0}}) {
        s.disc(o, 3.5, at_opacity(end, 0.68f));
    }
}

// Rank goggles are worn by the ski jumper itself.
void draw_headwear(const PortraitPass& pass, const PortraitLook& look) {
    if (look.wears_crown() && !look.crown_id.starts_with("ski_jump_goggles_")) {
        draw_portrait_crown(pass, look);
    }
}

void draw_hub_figure(const PortraitPen& pen, Layer layer, const Color& accent,
                     const Color& secondary, double t) {
    (void)secondary;
    (void)t;
    // Drawing on the back layer alone keeps the translucent shapes from being laid over themselves
    // when the other layers are drawn.
    if (layer != Layer::Back) {
        return;
    }
    pen.line({-72.0, -42.0}, {72.0, 52.0}, 5.0, at_opacity(accent, 0.42f));
    // Falls 43 over 66 across, nearly the same gradient as the longer line's 94 over 144, about
    // 0.65 each; change the two together to keep them parallel.
    pen.line({-34.0, -6.0}, {32.0, 37.0}, 5.0, at_opacity(SKIS, 0.48f));
    pen.polyline({{-6.0, 10.0}, {6.0, -14.0}, {20.0, -32.0}}, 12.0, at_opacity(accent, 0.55f));
    pen.disc({27.0, -42.0}, 11.0, at_opacity(accent, 0.5f));
}

// The ski jump's crowns are goggles.
void draw_thumbnail_crown(const ThumbnailPass& pass, const ThumbnailItem& item,
                          const Color& color) {
    (void)color;
    // The goggles are drawn from the item itself, so the colour passed in has no effect.
    draw_thumbnail_goggles(pass, item);
}

// The landing quality becomes part of a text key: a result without one falls back to SAFE and
// looks up SKI_JUMP_LANDING_SAFE. A new quality value therefore needs its own text under that
// prefix.
std::string result_detail(const GameUI& ui, const Json& result) {
    // Wrapped only between its parts: never inside "+534 ms" or inside a word.
    std::string text = keep_parts_together(ui.t(
        "SKI_JUMP_RESULT_DETAIL", {format_signed(engine::get_int(result, "speed_offset_ms")),
                                   format_signed(engine::get_int(result, "takeoff_offset_ms")),
                                   format_signed(engine::get_int(result, "landing_offset_ms")),
                                   ui.t(std::string(LANDING_KEY_PREFIX) +
                                        engine::get_string(result, "landing_quality", "SAFE"))}));
    const int64_t bonus = engine::get_int(result, "bonus_round_count");
    if (bonus > 0) {
        // Added after keep_parts_together has run, so the bonus text is not bound by it. A count
        // of zero or less adds no line.
        append_line(text, ui.t("SKI_JUMP_BONUS_RESULT", {bonus}));
    }
    return text;
}

}  // namespace

// The fields are named, and C++ requires them in the order in which EventLooks declares them, so a
// new entry has to go in at its declared place.
const EventLooks SKI_JUMP_LOOKS = {
    .code = SKI_JUMP_EVENT_CODE,
    .portrait_figure = draw_ski_jumper,
    .portrait_trail = draw_snow_spray,
    .portrait_style_item = draw_no_portrait_part,
    .portrait_headwear = draw_headwear,
    .hub_figure = draw_hub_figure,
    .skin_id_prefix = "ski_jump_skin_",
    .thumbnail_skin = draw_thumbnail_ski_jumper,
    .trail_id_prefix = "ski_jump_trail_",
    .thumbnail_trail = draw_thumbnail_ski_wake,
    .thumbnail_crown = draw_thumbnail_crown,
    .result_detail = result_detail,
    .hud = {},
    .ranking_preview = {{13842, 13527, 13194, 12878, 12541}, 17},
};

}  // namespace zenvar
