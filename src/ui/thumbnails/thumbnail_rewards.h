#pragma once

#include "src/ui/thumbnails/thumbnail_item.h"

namespace zenvar {

// The thumbnail drawings of crowns and frames. A crown takes the look the event the shop shows
// gives crowns; "crown_none" is the same sign everywhere.
void draw_thumbnail_crown(const ThumbnailPass& pass, const ThumbnailItem& item);
// The looks events give crowns, in the item's colour: a crown (gold for the world king's),
// the champion beacon and the rank headwear on a head.
void draw_thumbnail_plain_crown(const ThumbnailPass& pass, const ThumbnailItem& item,
                                const engine::Color& item_color);
void draw_thumbnail_champion_beacon(const ThumbnailPass& pass, const ThumbnailItem& item,
                                    const engine::Color& item_color);
void draw_thumbnail_rank_headwear(const ThumbnailPass& pass, const ThumbnailItem& item,
                                  const engine::Color& color);
// A framed plate with the decoration the frame's id names.
void draw_thumbnail_frame(const ThumbnailPass& pass, const ThumbnailItem& item);

}  // namespace zenvar
