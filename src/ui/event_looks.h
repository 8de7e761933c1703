#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/records/json.h"
#include "engine/render/color.h"
#include "src/ui/hub/mode_hub_figure.h"
#include "src/ui/portrait/portrait_look.h"
#include "src/ui/portrait/portrait_pen.h"
#include "src/ui/thumbnails/thumbnail_item.h"

namespace zenvar {

class GameUI;

// One part of an event's figure on a character portrait.
using PortraitPartDrawing = void (*)(const PortraitPass& pass, const PortraitLook& look);
// One layer of an event's figure on a hub card without art, around the pen's origin; t is the
// engine clock in seconds.
using HubFigureDrawing = void (*)(const PortraitPen& pen, ModeHubFigure::Layer layer,
                                  const engine::Color& accent, const engine::Color& secondary,
                                  double t);
// A catalog item's thumbnail in the event's look.
using ThumbnailDrawing = void (*)(const ThumbnailPass& pass, const ThumbnailItem& item);
// A crown's thumbnail in the look the event gives crowns, in the item's colour.
using ThumbnailCrownDrawing = void (*)(const ThumbnailPass& pass, const ThumbnailItem& item,
                                       const engine::Color& color);
// The result card's line of the event's own details for a run's result (empty: none).
using ResultDetailText = std::string (*)(const GameUI& ui, const engine::Json& result);

// A timed line of the heads-up display: its text key and how long it shows.
struct HudLine {
    std::string_view text_key;
    int64_t duration_ms = 0;
};

// What the heads-up display shows of an event beyond the value and the best. A line with an
// empty text key is one the event never shows.
struct HudLooks {
    // The climb's hold hints at the screen's lower corners.
    bool movement_hints = false;
    // Entering a zone of the course; the banner takes the zone's text, whose key is the
    // prefix followed by the zone's name.
    HudLine zone_banner;
    std::string_view zone_key_prefix;
    // Toasts of event moments: a near miss (takes the combo and the total), a hit and a
    // perfect boost (each takes the total).
    HudLine near_miss_toast;
    HudLine hit_toast;
    HudLine boost_toast;
};

// The five world scores of the rankings' preview (test data shown before any ranking
// arrives), in the event's ranking value, and how much lower each country place is.
struct RankingPreview {
    std::array<int64_t, 5> world_scores{};
    int64_t country_step = 0;
};

// How one event looks wherever the interface shows it. Each event fills its row in its own
// folder; the interface finds it by the event's code and never asks which event it is.
struct EventLooks {
    std::string_view code;
    PortraitPartDrawing portrait_figure = nullptr;
    // Behind the figure; drawn only for a loadout that names a trail.
    PortraitPartDrawing portrait_trail = nullptr;
    PortraitPartDrawing portrait_style_item = nullptr;
    // Over the figure and its quality sparks.
    PortraitPartDrawing portrait_headwear = nullptr;
    HubFigureDrawing hub_figure = nullptr;
    // Skins and trails whose id begins with the event's prefix take the event's look in every
    // shop; the others take the look of the event the shop shows. An empty prefix: none.
    std::string_view skin_id_prefix;
    ThumbnailDrawing thumbnail_skin = nullptr;
    std::string_view trail_id_prefix;
    ThumbnailDrawing thumbnail_trail = nullptr;
    ThumbnailCrownDrawing thumbnail_crown = nullptr;
    ResultDetailText result_detail = nullptr;
    HudLooks hud;
    RankingPreview ranking_preview;
};

// The looks of `code` (matched exactly), or null when no event has that code. Defined where
// the game puts its events together, beside the list of their sessions.
const EventLooks* find_event_looks(std::string_view code);
// The looks of `code`, or the climb's for any other code.
const EventLooks& event_looks_or_climb(std::string_view code);

// The looks of the event whose own item this is by the prefix `prefix_of` names, else of the
// event the shop shows (the item's preview mode), else the climb's.
const EventLooks& thumbnail_owner_looks(const ThumbnailItem& item,
                                        std::string_view EventLooks::*prefix_of);

// The entry of an event whose figure wears no such part.
void draw_no_portrait_part(const PortraitPass& pass, const PortraitLook& look);
// The hub figure of an event whose card shows the glow discs alone.
void draw_no_hub_figure(const PortraitPen& pen, ModeHubFigure::Layer layer,
                        const engine::Color& accent, const engine::Color& secondary, double t);

}  // namespace zenvar
