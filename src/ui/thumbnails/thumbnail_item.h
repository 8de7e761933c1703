#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/records/json.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"

namespace zenvar {

// One catalog item as a cosmetic thumbnail draws it: the keys it reads, with their defaults,
// taken once when the item arrives. Colours of the look are read again by each drawing with its
// own fallback.
struct ThumbnailItem {
    std::string id;
    // "skin" when the item names none.
    std::string category = "skin";
    std::string acquisition_type;
    // The event whose look skins, trails and crowns take.
    std::string preview_mode = "UP";
    int fx_tier = 0;
    engine::Json look = engine::Json::object();
    engine::Color accent;

    static ThumbnailItem from_item(const engine::Json& item);

    // The look's colour at `key`, or the fallback when it is missing or not colour text.
    engine::Color color(std::string_view key, const engine::Color& fallback) const;
    bool id_has(std::string_view word) const { return id.find(word) != std::string::npos; }
    bool id_starts(std::string_view prefix) const { return id.starts_with(prefix); }
};

// Where a thumbnail draws: its canvas and its current size W x H.
struct ThumbnailPass {
    engine::Canvas& canvas;
    engine::Vector2 size;

    // A point at fractions of the size.
    engine::Vector2 at(double fx, double fy) const { return {fx * size.x, fy * size.y}; }
    double min_side() const { return size.x < size.y ? size.x : size.y; }
};

}  // namespace zenvar
