#pragma once

#include <string>

#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/ui/control.h"

namespace zenvar {

// The still drawing of an event card behind its art, figure and texts: the panel with its
// shadow, accent border and top stripe, the two stat boxes and the badge and enter pills of a
// live card, or the badge pill of a coming one. It is drawn again only when its look or size
// changes (a hover, a press), so a card whose figure moves keeps its panel as a picture. The
// card gives it its size. Ignores the pointer.
class ModeHubCardPanel : public engine::Control {
  public:
    struct Look {
        bool released = false;
        bool hovered = false;
        bool pressed = false;
        engine::Color accent;
        engine::Color secondary;

        bool operator==(const Look&) const = default;
    };

    explicit ModeHubCardPanel(std::string name = "Panel");

    void set_look(const Look& look);
    const Look& look() const { return look_; }

    void draw(engine::Canvas& canvas) override;

  private:
    void draw_panel(engine::Canvas& canvas) const;
    void draw_boxes(engine::Canvas& canvas) const;

    Look look_;
};

}  // namespace zenvar
