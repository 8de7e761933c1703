#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/records/json.h"
#include "engine/ui/control.h"
#include "src/ui/thumbnails/thumbnail_item.h"

namespace zenvar {

// One catalog item of the cosmetics shop as a small square picture: a dark rounded card in
// the item's accent colour, a gem on premium items, a drawing chosen by the item's category
// and id, and a quality finish as strong as the item's quality tier. Skins, trails and crowns
// take the look of an event (the one the id names, else `previewMode`). Drawn in code, static:
// it is drawn again only when its item or its size changes, and takes no pointer input.
class CosmeticThumbnail : public engine::Control {
  public:
    static constexpr engine::Vector2 MINIMUM_SIZE_PX{104.0, 104.0};

    explicit CosmeticThumbnail(std::string name = "CosmeticThumbnail");

    // Keeps a copy of the item; later changes to the caller's record do not reach it.
    void apply_item(const engine::Json& item);
    const engine::Json& item() const { return item_; }
    // What the drawing reads of the item.
    const ThumbnailItem& drawn_item() const { return drawn_; }

    void enter_tree() override;
    void draw(engine::Canvas& canvas) override;

    // The layers of one drawing, in order, over a canvas of that size.
    static void draw_card(const ThumbnailPass& pass, const engine::Color& accent);
    static void draw_premium_gem(const ThumbnailPass& pass, const engine::Color& accent);
    static void draw_item(const ThumbnailPass& pass, const ThumbnailItem& item);
    static void draw_quality_finish(const ThumbnailPass& pass, const ThumbnailItem& item);

  private:
    engine::Json item_ = engine::Json::object();
    ThumbnailItem drawn_;
};

}  // namespace zenvar
