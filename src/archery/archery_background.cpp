/*
 * Paints the veil and borders behind the archery screens from a single flag; begin_run and
 * reset_archery set it and ask for a redraw, and draw picks the veil's opacity from it.
 */
#include "src/archery/archery_background.h"

#include <utility>

#include "engine/render/canvas.h"
#include "src/cosmetics/cosmetic_color.h"

namespace zenvar {

using engine::Color;

ArcheryBackground::ArcheryBackground(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
}

void ArcheryBackground::begin_run() {
    gameplay_look_ = true;
    queue_redraw();
}

void ArcheryBackground::reset_archery() {
    gameplay_look_ = false;
    queue_redraw();
}

void ArcheryBackground::draw(engine::Canvas& canvas) {
    const engine::Vector2 size = rect().size;
    const Color veil{0.0f, 0.02f, 0.08f};
    canvas.draw_rect({{0.0, 0.0}, size},
                     at_opacity(veil, gameplay_look_ ? GAMEPLAY_VEIL_OPACITY : IDLE_VEIL_OPACITY));
    const Color border = at_opacity(Color{0.0f, 0.01f, 0.06f}, BORDER_RING_OPACITY);
    for (int ring = 0; ring < BORDER_RING_COUNT; ++ring) {
        // The insets run 0, 12, 24, 36, 48. Rings 14 px wide overlap their neighbours by 2 px, so
        // no gaps show between them.
        const double inset = BORDER_RING_STEP_PX * ring;
        canvas.draw_rect({inset, inset, size.x - 2.0 * inset, size.y - 2.0 * inset}, border, false,
                         BORDER_RING_WIDTH_PX);
    }
}

}  // namespace zenvar
