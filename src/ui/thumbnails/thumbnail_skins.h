#pragma once

#include "src/ui/thumbnails/thumbnail_item.h"

namespace zenvar {

// A skin as the figure of an event in the skin's colours: the event whose own skin it is
// ("dodge_skin_", "sprint_skin_", "ski_jump_skin_", "archery_skin_"), else the event the shop
// shows, else the climb robot. Ids add small decorations of their own.
void draw_thumbnail_skin(const ThumbnailPass& pass, const ThumbnailItem& item);

}  // namespace zenvar
