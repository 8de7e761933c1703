#include "src/ui/widgets/mode_art_display.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"

namespace zenvar {

using engine::Color;
using engine::Texture;

namespace {

double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Signed distance from a point to a rounded rectangle of size w x h at the origin: negative
// inside.
double rounded_rect_distance(double x, double y, double w, double h, double radius) {
    const double qx = std::fabs(x - 0.5 * w) - (0.5 * w - radius);
    const double qy = std::fabs(y - 0.5 * h) - (0.5 * h - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// Bilinear sample at a position in source pixels (centres at half-pixels), edges clamped.
Color sample(const Texture& source, double sx, double sy) {
    const double fx = std::clamp(sx - 0.5, 0.0, source.width() - 1.0);
    const double fy = std::clamp(sy - 0.5, 0.0, source.height() - 1.0);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, source.width() - 1);
    const int y1 = std::min(y0 + 1, source.height() - 1);
    const auto tx = static_cast<float>(fx - x0);
    const auto ty = static_cast<float>(fy - y0);
    const Color top = source.get_pixel(x0, y0).lerp(source.get_pixel(x1, y0), tx);
    const Color bottom = source.get_pixel(x0, y1).lerp(source.get_pixel(x1, y1), tx);
    return top.lerp(bottom, ty);
}

}  // namespace

ModeArtDisplay::ModeArtDisplay(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
    resized.connect(this, [this] { queue_redraw(); });
}

void ModeArtDisplay::set_texture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    masked_.reset();
    queue_redraw();
}

void ModeArtDisplay::set_corner_radius(double radius_px) {
    if (corner_radius_ != radius_px) {
        corner_radius_ = radius_px;
        masked_.reset();
        queue_redraw();
    }
}

std::shared_ptr<Texture> ModeArtDisplay::make_masked(const Texture& source, int width, int height,
                                                     double corner_radius_px) {
    auto out = Texture::create(width, height);
    if (!out || source.width() <= 0 || source.height() <= 0) {
        return nullptr;
    }
    const double scale = std::max(static_cast<double>(width) / source.width(),
                                  static_cast<double>(height) / source.height());
    const double radius = std::clamp(corner_radius_px, 0.0, 0.5 * std::min(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double d = rounded_rect_distance(px, py, width, height, radius);
            const double coverage = std::clamp(0.5 - d / (2.0 * EDGE_BLEND_PX), 0.0, 1.0);
            if (coverage <= 0.0) {
                continue;
            }
            Color c = sample(source, (px - 0.5 * width) / scale + 0.5 * source.width(),
                             (py - 0.5 * height) / scale + 0.5 * source.height());
            const double scrim =
                SCRIM_MIX * (1.0 - smoothstep(SCRIM_FADE_START, SCRIM_FADE_END, px / width));
            c = Color(c.lerp(Color(SCRIM_RGB, c.a), static_cast<float>(scrim)),
                      c.a * static_cast<float>(coverage));
            out->set_pixel(x, y, c);
        }
    }
    out->mark_changed();
    return out;
}

void ModeArtDisplay::draw(engine::Canvas& canvas) {
    const int w = static_cast<int>(std::lround(size().x));
    const int h = static_cast<int>(std::lround(size().y));
    if (!texture_ || w <= 0 || h <= 0) {
        return;
    }
    if (!masked_ || masked_->width() != w || masked_->height() != h) {
        masked_ = make_masked(*texture_, w, h, corner_radius_);
    }
    canvas.draw_texture_rect(masked_, {{0.0, 0.0}, size()});
}

}  // namespace zenvar
