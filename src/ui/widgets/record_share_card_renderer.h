#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/records/json.h"
#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace engine {
class Control;
class Node;
class TextureLibrary;
}  // namespace engine

namespace zenvar {

// Draws a verified record as a 1080 x 1350 card image: the game's title, the event with its
// art and colours, the verified label, the record, the world rank, the player's flag and
// name, the result state and next goal, the studio's host and a footer. Stateless: each
// render builds its own card off screen, below a viewport node attached to the given host,
// waits one drawn frame, takes the image and frees the viewport. Two renders in flight use
// two viewports.
//
// Every text of the card is drawn as plain text on one line: line breaks and other control
// characters become spaces, and a text too long for its box is cut with an ellipsis.
class RecordShareCardRenderer {
  public:
    static constexpr int CARD_WIDTH_PX = 1080;
    static constexpr int CARD_HEIGHT_PX = 1350;
    static constexpr std::string_view VIEWPORT_NODE = "RecordShareCardViewport";
    static constexpr std::string_view CARD_NODE = "RecordShareCard";
    static constexpr std::string_view TITLE = "ZENVAR";
    static constexpr std::string_view SLOGAN_FOOTER =
        "PLAY \xC2\xB7 COMPETE \xC2\xB7 BECOME THE KING";
    static constexpr std::string_view LINK_FOOTER_PREFIX = "PLAYER LINK \xC2\xB7 ";
    // The studio's web host printed above the footer: a configuration value, so the caller
    // adds it to the share card data. Empty or missing: that line stays empty.
    static constexpr std::string_view STUDIO_HOST_KEY = "studio_host";
    static constexpr engine::Color GOLD{1.0f, 0.843f, 0.416f, 1.0f};  // #FFD76A

    // The card image, one drawn frame after the call; null when the host is not in a scene
    // tree, the host goes away meanwhile, or the image cannot be drawn.
    static engine::Task<std::shared_ptr<engine::Texture>> render(engine::Node& host,
                                                                 engine::Json data);

    // Builds the card's controls into `card` (a control of the card's size at the origin).
    // `textures` finds the event's art; null: no art.
    static void build_card(engine::Control& card, const engine::Json& data,
                           engine::TextureLibrary* textures);

    // A text of the data as one plain line: control characters become spaces.
    static std::string plain_line(std::string_view text);
    // A colour of the data: [r, g, b(, a)] with channels 0..1, or HTML hexadecimal text;
    // anything else gives the fallback.
    static engine::Color data_color(const engine::Json& data, std::string_view key,
                                    const engine::Color& fallback);
};

}  // namespace zenvar
