#pragma once

#include "src/ui/thumbnails/thumbnail_item.h"

namespace zenvar {

// The thumbnail drawings of the events' gear, each in the item's `color` with its own fallback.

// Climb accessories and dodge modules: a drawing chosen by a word of the id.
void draw_thumbnail_style_item(const ThumbnailPass& pass, const ThumbnailItem& item);
// Goggles on a head; winged for aurora, night and rank goggles. Also the ski jump's crowns.
void draw_thumbnail_goggles(const ThumbnailPass& pass, const ThumbnailItem& item);
void draw_thumbnail_skis(const ThumbnailPass& pass, const ThumbnailItem& item);
void draw_thumbnail_bow(const ThumbnailPass& pass, const ThumbnailItem& item);
void draw_thumbnail_arrow(const ThumbnailPass& pass, const ThumbnailItem& item);
void draw_thumbnail_hit_effect(const ThumbnailPass& pass, const ThumbnailItem& item);

}  // namespace zenvar
