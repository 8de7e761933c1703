/*
 * Renders shop items as a grid of thumbnails and checks that each one draws a visible picture. The
 * items are drawn twice, once complete and once as bare cards in the same accent colour, and the
 * two images are compared cell by cell. Both sheets and the comparison take their positions from
 * `cell_origin`, so the grids have to keep the same pitch and column count. Items come from the
 * catalog file, one sheet per event, and from a hand-written list of further kinds.
 */
#include "src/ui/thumbnails/cosmetic_thumbnail.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/color_rect.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/services/cosmetic_catalog.h"
#include "tests/engine/ui/ui_test_support.h"

namespace zenvar {
namespace {

using engine::Color;
using engine::Json;
using engine::Vector2;

// Cells repeat every 116 px, the cell plus one gap.
constexpr double CELL_PX = 108.0;
constexpr double GAP_PX = 8.0;

Json parse(const char* text) {
    return engine::parse_json(text).value();
}

// The item is taken by value, so the caller's copy keeps its own preview mode.
Json with_mode(Json item, const char* mode) {
    item["previewMode"] = mode;
    return item;
}

// Items of the categories the game server may send beyond the client's own catalogs, and looks
// the client's catalogs do not reach: winged goggles, arrows, hit effects, a category nobody
// knows and the dodge modules' variants.
Json server_items() {
    // Only the eclipse skin and the king's crown name a preview mode; the test fills in UP for the
    // others. The sticker has neither a known category nor a visualConfig, so it exercises the
    // fallback picture.
    return parse(R"([
      {"id":"ski_jump_goggles_clear","category":"goggles","visualConfig":{"color":"#8DEBFF"}},
      {"id":"ski_jump_goggles_aurora","category":"goggles","acquisitionType":"COIN",
       "visualConfig":{"color":"#D987FF"}},
      {"id":"archery_arrow_gold","category":"arrow","acquisitionType":"RECORD",
       "visualConfig":{"color":"#FFD45E"}},
      {"id":"archery_hit_spark","category":"hit_effect","coinBonusBps":500,
       "visualConfig":{"color":"#FF83F4"}},
      {"id":"mystery_item","category":"sticker"},
      {"id":"dodge_module_thruster","category":"module","visualConfig":{"color":"#FFB04D"}},
      {"id":"dodge_module_radar","category":"module","visualConfig":{"color":"#74F4FF"}},
      {"id":"dodge_module_black_vector","category":"module","visualConfig":{"color":"#A98CFF"}},
      {"id":"up_accessory_strato_guard","category":"accessory","visualConfig":{"color":"#91B5FF"}},
      {"id":"skin_premium_eclipse","category":"skin","acquisitionType":"PREMIUM","previewMode":"SPRINT",
       "visualConfig":{"bodyColor":"#20153D","accentColor":"#A878FF"}},
      {"id":"crown_world_king","category":"crown","previewMode":"ARCHERY","visualConfig":{"color":"#00FF00"}},
      {"id":"frame_world_silver","category":"frame","visualConfig":{"color":"#DCEBFF"}},
      {"id":"frame_country_bronze","category":"frame","visualConfig":{"color":"#FFBC72"}},
      {"id":"frame_former_king","category":"frame","visualConfig":{"color":"#FFE286"}}
    ])");
}

class ThumbnailShots : public engine::test::UiTest {
  protected:
    CosmeticCatalog load_catalog() {
        CosmeticCatalog catalog;
        // ASSERT cannot be used in a function that returns a value, so a failed load is recorded
        // and the catalog is returned anyway. The caller's check for an empty item list then stops
        // the test.
        EXPECT_TRUE(catalog
                        .load_file(std::string(ZENVAR_SOURCE_DIR) + "/" +
                                   std::string(CosmeticCatalog::CATALOG_PATH))
                        .ok);
        return catalog;
    }

    // Draws the items as thumbnails in a grid and keeps the image among the test artefacts.
    std::shared_ptr<engine::Texture> sheet(const std::vector<Json>& items, const std::string& name,
                                           int columns = 9) {
        auto* sheet = add<engine::ColorRect>(rgb_hex(0x050B1E));
        // Rounds up, so a partly filled last row still gets its height: 10 items in 9 columns give
        // (10 + 8) / 9 = 2 rows.
        const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
        const double pitch = CELL_PX + GAP_PX;
        // The extra gap closes the right and bottom edges; 9 columns are 116 * 9 + 8 = 1052 px
        // wide.
        sheet->set_size({pitch * columns + GAP_PX, pitch * rows + GAP_PX});
        for (size_t i = 0; i < items.size(); ++i) {
            auto* t = sheet->make_child<CosmeticThumbnail>();
            t->set_position(cell_origin(i, columns));
            t->set_size({CELL_PX, CELL_PX});
            t->apply_item(items[i]);
        }
        auto image = engine::Renderer::render_to_image(*sheet, static_cast<int>(sheet->size().x),
                                                       static_cast<int>(sheet->size().y), text);
        // An empty name renders without keeping a file.
        if (image && !name.empty()) {
            image->save_png(std::string(ZENVAR_TEST_ARTIFACTS) + "/" + name + ".png");
        }
        // Deletion is deferred, so a frame has to run before the old sheet leaves the tree. The
        // image is held separately and outlives it.
        sheet->queue_free();
        frame();
        return image;
    }

    static Vector2 cell_origin(size_t i, int columns) {
        const double pitch = CELL_PX + GAP_PX;
        // Fills row by row. The integer division and remainder happen before the conversion to
        // double: item 9 of a 9-column grid is at column 0, row 1, which is (8, 124).
        return {GAP_PX + pitch * static_cast<double>(i % columns),
                GAP_PX + pitch * static_cast<double>(i / columns)};
    }

    // Pixels of a cell that differ from the same cell of another image.
    static int differing_pixels(const engine::Texture& a, const engine::Texture& b, Vector2 at) {
        int count = 0;
        for (int y = 0; y < static_cast<int>(CELL_PX); ++y) {
            for (int x = 0; x < static_cast<int>(CELL_PX); ++x) {
                const int px = static_cast<int>(at.x) + x;
                const int py = static_cast<int>(at.y) + y;
                const Color p = a.get_pixel(px, py);
                const Color q = b.get_pixel(px, py);
                const int d = std::abs(p.r8() - q.r8()) + std::abs(p.g8() - q.g8()) +
                              std::abs(p.b8() - q.b8());
                // The three channel differences are added up and must exceed 24, so a shift of 8
                // in each channel still counts as equal. This keeps slight rendering differences
                // out of the count; alpha is not compared.
                count += d > 24 ? 1 : 0;
            }
        }
        return count;
    }

    // Every item must draw a picture on its card: against the card alone in the item's own
    // accent, a good part of the cell changes.
    void expect_pictures(const std::vector<Json>& items, const std::string& name) {
        auto drawn = sheet(items, name);
        auto blank = blank_cards(items);
        ASSERT_NE(drawn, nullptr);
        ASSERT_NE(blank, nullptr);
        for (size_t i = 0; i < items.size(); ++i) {
            // A cell has 108 * 108 = 11664 pixels, so the picture must change about 6% of them.
            // The 9 must equal the default column count of `sheet` and the one fixed in
            // `blank_cards`, or the wrong cells would be compared.
            EXPECT_GT(differing_pixels(*drawn, *blank, cell_origin(i, 9)), 700)
                << engine::get_string(items[i], "id") << " in "
                << engine::get_string(items[i], "previewMode");
        }
    }

    // The card of each item with nothing on it.
    std::shared_ptr<engine::Texture> blank_cards(const std::vector<Json>& items) {
        auto* sheet = add<engine::ColorRect>(rgb_hex(0x050B1E));
        const int rows = (static_cast<int>(items.size()) + 8) / 9;
        const double pitch = CELL_PX + GAP_PX;
        sheet->set_size({pitch * 9 + GAP_PX, pitch * rows + GAP_PX});
        for (size_t i = 0; i < items.size(); ++i) {
            // The accent is resolved by the same item parsing the thumbnails' module provides, so
            // the card itself cancels out in the comparison and only the picture remains.
            auto* card = sheet->make_child<BlankCard>(ThumbnailItem::from_item(items[i]).accent);
            card->set_position(cell_origin(i, 9));
            card->set_size({CELL_PX, CELL_PX});
        }
        auto image = engine::Renderer::render_to_image(*sheet, static_cast<int>(sheet->size().x),
                                                       static_cast<int>(sheet->size().y), text);
        sheet->queue_free();
        frame();
        return image;
    }

    // Draws the card background through the thumbnail's own static function, so a change to the
    // card's look shows up in both sheets alike.
    class BlankCard : public engine::Control {
      public:
        explicit BlankCard(Color accent) : accent_(accent) {}
        void draw(engine::Canvas& canvas) override {
            CosmeticThumbnail::draw_card(ThumbnailPass{canvas, size()}, accent_);
        }

      private:
        Color accent_;
    };
};

// Every item of every event's own shop, in that shop's look, and the server's further kinds:
// each draws its picture on its card. The sheets are kept for a person to look at.
TEST_F(ThumbnailShots, EveryItemOfEveryShopDrawsItsPicture) {
    const CosmeticCatalog catalog = load_catalog();
    for (const char* mode : {"UP", "DODGE", "SKI_JUMP", "ARCHERY", "SPRINT"}) {
        std::vector<Json> items;
        for (const Json& item : catalog.event_catalog(mode)) {
            items.push_back(with_mode(item, mode));
        }
        // Without this, an event with no items would pass with nothing compared.
        ASSERT_FALSE(items.empty()) << mode;
        // A fatal assertion inside the helper only leaves the helper, so the remaining events are
        // still drawn and checked.
        expect_pictures(items, std::string("thumbnails_") + mode);
    }
    std::vector<Json> extra;
    for (const Json& item : server_items()) {
        // An item's own preview mode wins over the default.
        extra.push_back(item.contains("previewMode") ? item : with_mode(item, "UP"));
    }
    expect_pictures(extra, "thumbnails_server_kinds");
}

}  // namespace
}  // namespace zenvar
