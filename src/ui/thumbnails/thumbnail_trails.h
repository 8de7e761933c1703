#pragma once

#include "src/ui/thumbnails/thumbnail_item.h"

namespace zenvar {

// A trail as the event whose own trail it is ("dodge_trail_", "sprint_trail_",
// "ski_jump_trail_"), else the event the shop shows, draws it: the craft's engine exhaust, the
// runner's speed streaks, a ski wake, or the glowing climb trail (the climb, archery and any
// other event).
void draw_thumbnail_trail(const ThumbnailPass& pass, const ThumbnailItem& item);

}  // namespace zenvar
