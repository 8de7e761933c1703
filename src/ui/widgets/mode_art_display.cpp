/*
 * Shows a picture that fills the control, with rounded soft corners and a tint that fades from
 * left to right. The work is done once on the CPU: make_masked() renders a texture at the
 * control's rounded pixel size, current_mask() caches it in masked_, and draw() only places it.
 * The cache checks size alone, so the setters must clear it when the picture or radius changes.
 * prepare_mask() can fill it ahead of the first draw.
 */
#include "src/ui/widgets/mode_art_display.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/canvas.h"

namespace zenvar {

using engine::Color;
using engine::Texture;

namespace {

// Eases from 0 at edge0 to 1 at edge1 with a flat slope at both ends; a quarter of the way gives
// 0.15625. The edges must differ, as their distance is the divisor.
double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Signed distance from a point to a rounded rectangle of size w x h at the origin: negative
// inside. Only points off both straight edges (near a corner) need the square root.
double rounded_rect_distance(double x, double y, double w, double h, double radius) {
    // Folding around the centre lets one corner stand for all four. For 100 x 60 with radius 10,
    // the left edge's middle (0, 30) gives qx 10 and qy -20, hence distance 0; the centre gives
    // -30, and the sharp corner (0, 0) about 4.14, outside the rounding.
    const double qx = std::fabs(x - 0.5 * w) - (0.5 * w - radius);
    const double qy = std::fabs(y - 0.5 * h) - (0.5 * h - radius);
    const double ox = std::max(qx, 0.0);
    const double oy = std::max(qy, 0.0);
    const double outside = ox == 0.0 ? oy : oy == 0.0 ? ox : std::hypot(ox, oy);
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// Where an output row or column samples the source (centres at half-pixels, edges clamped):
// the two source lines around the position and the weight of the second.
struct SamplePoint {
    int first = 0;
    int second = 0;
    float weight = 0.0f;
};

SamplePoint sample_point(double at, int source_size) {
    const double f = std::clamp(at - 0.5, 0.0, source_size - 1.0);
    const int first = static_cast<int>(f);
    return {first, std::min(first + 1, source_size - 1), static_cast<float>(f - first)};
}

float mix(float from, float to, float t) {
    return from + (to - from) * t;
}

// A channel byte as a colour channel, for every byte value.
std::array<float, 256> byte_channels() {
    std::array<float, 256> channels{};
    for (int i = 0; i < 256; ++i) {
        channels[i] = Color::from_rgba8(static_cast<uint8_t>(i), 0, 0).r;
    }
    return channels;
}

const uint8_t* pixel_at(const SDL_Surface& surface, int x, int y) {
    // Assumes four bytes per pixel and checks no bounds. Rows are stepped by pitch, since SDL may
    // pad them beyond width * 4.
    return static_cast<const uint8_t*>(surface.pixels) + y * surface.pitch + x * 4;
}

}  // namespace

ModeArtDisplay::ModeArtDisplay(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
    resized.connect(this, [this] { queue_redraw(); });
}

void ModeArtDisplay::set_texture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    // A new picture would otherwise go unnoticed at an unchanged size, and the old mask would stay
    // on screen.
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
    static const std::array<float, 256> CHANNEL = byte_channels();
    // The larger ratio makes the picture cover the whole output and crops what overhangs equally
    // on both sides. A 200 x 100 source in 100 x 100 has scale 1 and shows source columns 50 to
    // 149.
    const double scale = std::max(static_cast<double>(width) / source.width(),
                                  static_cast<double>(height) / source.height());
    // Half the shorter side is the largest radius that fits; at that limit the short ends become
    // half circles.
    const double radius = std::clamp(corner_radius_px, 0.0, 0.5 * std::min(width, height));
    // Every row samples the same source columns and darkens its columns alike.
    std::vector<SamplePoint> columns(static_cast<size_t>(width));
    std::vector<float> scrims(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const double px = x + 0.5;
        columns[x] =
            sample_point((px - 0.5 * width) / scale + 0.5 * source.width(), source.width());
        // The tint holds its full strength up to SCRIM_FADE_START, a fraction of the width, and is
        // gone from SCRIM_FADE_END on.
        scrims[x] = static_cast<float>(
            SCRIM_MIX * (1.0 - smoothstep(SCRIM_FADE_START, SCRIM_FADE_END, px / width)));
    }
    const SDL_Surface& from = *source.surface();
    SDL_Surface& to = *out->surface();
    for (int y = 0; y < height; ++y) {
        const double py = y + 0.5;
        const SamplePoint row =
            sample_point((py - 0.5 * height) / scale + 0.5 * source.height(), source.height());
        auto* dest = static_cast<uint8_t*>(to.pixels) + y * to.pitch;
        for (int x = 0; x < width; ++x) {
            const double d = rounded_rect_distance(x + 0.5, py, width, height, radius);
            // The edge is softened over EDGE_BLEND_PX to either side: a pixel centre exactly on
            // the outline gets coverage 0.5, one that far inside gets 1 and one that far outside
            // 0.
            const double coverage = std::clamp(0.5 - d / (2.0 * EDGE_BLEND_PX), 0.0, 1.0);
            // Skipped pixels keep what Texture::create() put there, so the corners rely on a new
            // texture starting out transparent.
            if (coverage <= 0.0) {
                continue;
            }
            const SamplePoint& column = columns[x];
            const uint8_t* top_left = pixel_at(from, column.first, row.first);
            const uint8_t* top_right = pixel_at(from, column.second, row.first);
            const uint8_t* bottom_left = pixel_at(from, column.first, row.second);
            const uint8_t* bottom_right = pixel_at(from, column.second, row.second);
            float c[4];
            // Blends the four neighbours, first along x in both rows and then along y, with alpha
            // treated like a colour channel.
            for (int i = 0; i < 4; ++i) {
                const float top = mix(CHANNEL[top_left[i]], CHANNEL[top_right[i]], column.weight);
                const float bottom =
                    mix(CHANNEL[bottom_left[i]], CHANNEL[bottom_right[i]], column.weight);
                c[i] = mix(top, bottom, row.weight);
            }
            const float scrim = scrims[x];
            // The tint touches colour only, while coverage scales alpha only, so transparency in
            // the picture itself is kept.
            const Color shaded(mix(c[0], SCRIM_RGB.r, scrim), mix(c[1], SCRIM_RGB.g, scrim),
                               mix(c[2], SCRIM_RGB.b, scrim), c[3] * static_cast<float>(coverage));
            uint8_t* p = dest + x * 4;
            p[0] = shaded.r8();
            p[1] = shaded.g8();
            p[2] = shaded.b8();
            p[3] = shaded.a8();
        }
    }
    // The pixels were written straight into the surface, so the change is reported after the last
    // of them.
    out->mark_changed();
    return out;
}

// Rebuilds only when there is no mask or the rounded size differs, so repeated draws at one size
// cost nothing extra. The result is null without a picture or area, and the reference is to the
// member itself, which later calls may replace.
const std::shared_ptr<Texture>& ModeArtDisplay::current_mask() {
    const int w = static_cast<int>(std::lround(size().x));
    const int h = static_cast<int>(std::lround(size().y));
    if (!texture_ || w <= 0 || h <= 0) {
        masked_.reset();
    } else if (!masked_ || masked_->width() != w || masked_->height() != h) {
        masked_ = make_masked(*texture_, w, h, corner_radius_);
    }
    return masked_;
}

void ModeArtDisplay::prepare_mask() {
    // A hidden display is skipped, so no time or memory goes into a mask that may not be shown;
    // draw() builds it later if needed.
    if (is_visible_in_tree()) {
        current_mask();
    }
}

void ModeArtDisplay::draw(engine::Canvas& canvas) {
    canvas.draw_texture_rect(current_mask(), {{0.0, 0.0}, size()});
}

}  // namespace zenvar
