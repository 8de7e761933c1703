/*
 * Decides which event's looks apply to a code or a catalog item, falling back to the climb's row,
 * and supplies empty drawing functions for looks that have nothing to draw.
 */
#include "src/ui/event_looks.h"

#include "src/data/event_table.h"

namespace zenvar {

const EventLooks& event_looks_or_climb(std::string_view code) {
    const EventLooks* looks = find_event_looks(code);
    // The fallback is dereferenced without a test, so CLIMB_EVENT_CODE must have a row.
    return looks != nullptr ? *looks : *find_event_looks(CLIMB_EVENT_CODE);
}

const EventLooks& thumbnail_owner_looks(const ThumbnailItem& item,
                                        std::string_view EventLooks::*prefix_of) {
    for (std::string_view code : EVENT_CODES) {
        const EventLooks* looks = find_event_looks(code);
        const std::string_view prefix = looks != nullptr ? looks->*prefix_of : "";
        // An event without looks also yields an empty prefix, so `looks` is not null past this
        // test. If two prefixes fit an id, the earlier code in EVENT_CODES wins.
        if (!prefix.empty() && item.id_starts(prefix)) {
            return *looks;
        }
    }
    return event_looks_or_climb(item.preview_mode);
}

void draw_no_portrait_part(const PortraitPass& pass, const PortraitLook& look) {
    (void)pass;
    (void)look;
}

void draw_no_hub_figure(const PortraitPen& pen, ModeHubFigure::Layer layer,
                        const engine::Color& accent, const engine::Color& secondary, double t) {
    (void)pen;
    (void)layer;
    (void)accent;
    (void)secondary;
    (void)t;
}

}  // namespace zenvar
