#pragma once

#include "src/ui/thumbnails/thumbnail_item.h"

namespace zenvar {

// A skin as the figure of an event in the skin's colours: the event whose own skin it is (by
// its looks' id prefix), else the event the shop shows, else the climb robot. Ids add small
// decorations of their own.
void draw_thumbnail_skin(const ThumbnailPass& pass, const ThumbnailItem& item);
// The events' figures a skin's thumbnail takes.
void draw_thumbnail_climb_robot(const ThumbnailPass& pass, const ThumbnailItem& item);
void draw_thumbnail_dodge_craft(const ThumbnailPass& pass, const ThumbnailItem& item);
void draw_thumbnail_sprint_runner(const ThumbnailPass& pass, const ThumbnailItem& item);
void draw_thumbnail_ski_jumper(const ThumbnailPass& pass, const ThumbnailItem& item);
void draw_thumbnail_archer(const ThumbnailPass& pass, const ThumbnailItem& item);

}  // namespace zenvar
