#pragma once

#include "src/ui/thumbnails/thumbnail_item.h"

namespace zenvar {

// A trail as the event whose own trail it is (by its looks' id prefix), else the event the
// shop shows, draws it.
void draw_thumbnail_trail(const ThumbnailPass& pass, const ThumbnailItem& item);
// The trail looks of the events: the glowing climb trail (the climb's and archery's), the
// craft's engine exhaust, the runner's speed streaks and a ski wake.
void draw_thumbnail_climb_trail(const ThumbnailPass& pass, const ThumbnailItem& item);
void draw_thumbnail_engine_exhaust(const ThumbnailPass& pass, const ThumbnailItem& item);
void draw_thumbnail_speed_streaks(const ThumbnailPass& pass, const ThumbnailItem& item);
void draw_thumbnail_ski_wake(const ThumbnailPass& pass, const ThumbnailItem& item);

}  // namespace zenvar
