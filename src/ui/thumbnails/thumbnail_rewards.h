#pragma once

#include "src/ui/thumbnails/thumbnail_item.h"

namespace zenvar {

// The thumbnail drawings of crowns and frames. A crown takes the look of the event the shop
// shows: a crown for the climb, a champion beacon for the dodge, goggles for the ski jump and
// rank headwear for archery; "crown_none" is the same sign everywhere.
void draw_thumbnail_crown(const ThumbnailPass& pass, const ThumbnailItem& item);
// A framed plate with the decoration the frame's id names.
void draw_thumbnail_frame(const ThumbnailPass& pass, const ThumbnailItem& item);

}  // namespace zenvar
