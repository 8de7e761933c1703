#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/ui/control.h"

namespace zenvar {

// One layer of the figure an event card without art shows, drawn around `center` (in this
// control's coordinates) with every length multiplied by `scale`. A card stacks three: the
// still shapes behind the moving ones, the moving ones (drawn again every frame while
// visible, from the engine clock), and the still shapes in front of them. The still layers
// are drawn again only when their look changes, so the frame copies their kept pictures and
// rasterises only the few small moving shapes. An event's figure is its looks'; visual types
// without a figure of their own draw the glow discs alone. Ignores the pointer.
class ModeHubFigure : public engine::Control {
  public:
    enum class Layer { Back, Moving, Front };

    struct Look {
        std::string visual_type;
        engine::Vector2 center;
        double scale = 1.0;
        engine::Color accent;
        engine::Color secondary;

        bool operator==(const Look&) const = default;
    };

    explicit ModeHubFigure(Layer layer, std::string name = "ModeHubFigure");

    Layer layer() const { return layer_; }
    void set_look(Look look);
    const Look& look() const { return look_; }

    void process(double delta) override;
    void draw(engine::Canvas& canvas) override;

    // Draws one layer of a figure; t is the engine clock in seconds.
    static void draw_layer(engine::Canvas& canvas, Layer layer, const Look& look, double t);

  private:
    Layer layer_;
    Look look_;
};

}  // namespace zenvar
