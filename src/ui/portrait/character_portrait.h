#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"
#include "engine/records/json.h"
#include "engine/ui/control.h"
#include "src/ui/portrait/portrait_layer.h"
#include "src/ui/portrait/portrait_look.h"
#include "src/ui/portrait/portrait_pen.h"

namespace zenvar {

// A passive control that draws one player's cosmetic loadout for one event as a framed
// portrait: frame, badge, trail, aura, the event's figure, style item, quality sparks and
// headwear, in that order. Everything is drawn in code; the portrait takes no pointer input.
// The drawing state is the public fields of PortraitLook; an owner may clear
// world_king_active and then call queue_redraw(). The drawing is made by four layers (see
// PortraitLayer) and a redraw of the portrait redraws them all; while quality sparks move,
// only the aura and sparks layers are drawn again each frame.
class CharacterPortrait : public engine::Control, public PortraitLook {
  public:
    static constexpr engine::Vector2 DEFAULT_MINIMUM_SIZE_PX{220.0, 200.0};
    static constexpr double FRAME_INSET_PX = 8.0;
    static constexpr double MIN_UNIT = 0.72;
    static constexpr double MAX_UNIT = 1.16;

    explicit CharacterPortrait(std::string name = "CharacterPortrait");

    // The loadout (a flat dictionary; an empty one gives the default look) and the owner's
    // king flag.
    void apply_character(const engine::Json& character, bool king_active = false);
    // The reigning king's loadout on the world king card.
    void apply_king_character(const engine::Json& character);
    void set_mode(std::string_view next_mode_code);

    // Geometry of a pass at a size: the centre C and the unit u (pixels per portrait unit).
    static engine::Vector2 figure_center(engine::Vector2 size);
    static double portrait_unit(engine::Vector2 size);

    // The layer drawing one part, and that part's drawing (called by the layer).
    PortraitLayer* layer(PortraitPart part) const { return layers_[static_cast<size_t>(part)]; }
    void draw_part(engine::Canvas& canvas, PortraitPart part) const;

    void enter_tree() override;
    void process(double delta) override;
    void draw(engine::Canvas& canvas) override;

  private:
    void redraw_layers();
    int64_t clock_ms() const;
    void draw_badge(const PortraitPass& pass) const;
    void draw_aura(const PortraitPass& pass) const;
    void draw_quality_finish(const PortraitPass& pass) const;
    void draw_quality_sparks(const PortraitPass& pass, engine::Vector2 ring_center,
                             double ring_radius, double phase_offset, int tier,
                             const engine::Color& color) const;

    std::array<PortraitLayer*, 4> layers_{};
};

}  // namespace zenvar
