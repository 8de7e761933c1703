#include "engine/render/retained_layers.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/canvas_item.h"
#include "engine/render/draw_hash.h"
#include "engine/render/renderer.h"
#include "engine/render/surface_rasterizer.h"

namespace engine {

namespace {

// Pixels left around a subtree's drawing, for edges the rasteriser rounds outward.
constexpr int PAD_PX = 1;
// The largest image as a share of the output's area (a screen with its shadows and edges).
constexpr double MAX_OUTPUT_SHARE = 1.25;
// Positions within a pixel told apart by the kept pictures.
constexpr double SUB_PIXEL_STEPS = 64.0;

using draw_hash::mix;

// The clips set inside the subtree [first, end) that apply to an entry with clip `clip`.
bool inner_clip(const std::vector<DrawClip>& clips, int clip, size_t first, size_t end,
                Rect2& out) {
    bool any = false;
    for (int c = clip; c >= 0; c = clips[c].parent) {
        const int owner = clips[c].owner;
        if (owner < static_cast<int>(first) || owner >= static_cast<int>(end)) {
            break;
        }
        out = any ? out.clipped_by(clips[c].own) : clips[c].own;
        any = true;
    }
    return any;
}

bool on_whole_pixels(const Rect2& r) {
    return r.position.x == std::floor(r.position.x) && r.position.y == std::floor(r.position.y) &&
           r.size.x == std::floor(r.size.x) && r.size.y == std::floor(r.size.y);
}

// Whether `drawn` reaches over all of `clip` (within a rounding error of its edges).
bool covers(const Rect2& drawn, const Rect2& clip) {
    constexpr double EPSILON_PX = 1e-6;
    return drawn.position.x <= clip.position.x + EPSILON_PX &&
           drawn.position.y <= clip.position.y + EPSILON_PX &&
           drawn.end().x >= clip.end().x - EPSILON_PX && drawn.end().y >= clip.end().y - EPSILON_PX;
}

SDL_Rect to_sdl_rect(const Rect2& r) {
    const int x0 = static_cast<int>(std::floor(r.position.x));
    const int y0 = static_cast<int>(std::floor(r.position.y));
    const int x1 = static_cast<int>(std::ceil(r.end().x));
    const int y1 = static_cast<int>(std::ceil(r.end().y));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The top-left corner of `from` the size of `to`, pixel for pixel.
void copy_rows(const SDL_Surface& from, SDL_Surface& to) {
    for (int y = 0; y < to.h; ++y) {
        std::memcpy(static_cast<uint8_t*>(to.pixels) + y * to.pitch,
                    static_cast<const uint8_t*>(from.pixels) + y * from.pitch,
                    static_cast<size_t>(to.w) * 4);
    }
}

// One row of what a picture adds, rendered over black, beside the same row rendered over white:
// the alpha bytes come out opaque; answers whether nothing of the row lets through. Written as
// one plain pass over bytes so the compiler runs it many at a time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
bool seal_row(uint8_t* adds, const uint8_t* w, int n) {
    uint8_t lets_through = 0;
    for (int i = 0; i < n; ++i) {
        const bool alpha = (i & 3) == 3;
        const uint8_t d = w[i] > adds[i] ? static_cast<uint8_t>(w[i] - adds[i]) : 0;
        lets_through |= alpha ? 0 : d;
        adds[i] = alpha ? 255 : adds[i];
    }
    return lets_through == 0;
}

// One row of what of the background a picture lets through per channel: the difference
// between its rendering over white and over black; the alpha bytes come out opaque.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void through_row(const uint8_t* adds, const uint8_t* w, uint8_t* t, int n) {
    for (int i = 0; i < n; ++i) {
        const bool alpha = (i & 3) == 3;
        const uint8_t d = w[i] > adds[i] ? static_cast<uint8_t>(w[i] - adds[i]) : 0;
        t[i] = alpha ? 255 : d;
    }
}

size_t image_bytes(const Texture& image) {
    return static_cast<size_t>(image.width()) * image.height() * 4;
}

uint8_t* row_of(const SDL_Surface& surface, int y) {
    return static_cast<uint8_t*>(surface.pixels) + y * surface.pitch;
}

// A drawing rendered over opaque black (copied into `adds`) and over opaque white splits into
// what it adds to any background (the black rendering) and what of the background it lets
// through per channel (the difference); both renderings blend onto opaque pixels exactly as
// the frame does. Seals `adds` (alpha bytes opaque) and answers whether nothing at all lets
// through, so a picture that is opaque throughout needs no image of what lets through.
bool seal(Texture& adds, const SDL_Surface& over_white) {
    bool opaque = true;
    for (int y = 0; y < adds.height(); ++y) {
        opaque =
            seal_row(row_of(*adds.surface(), y), row_of(over_white, y), adds.width() * 4) && opaque;
    }
    return opaque;
}

void take_through(const Texture& adds, const SDL_Surface& over_white, Texture& through) {
    for (int y = 0; y < adds.height(); ++y) {
        through_row(row_of(*adds.surface(), y), row_of(over_white, y),
                    row_of(*through.surface(), y), adds.width() * 4);
    }
}

// One simple pass over a row's bytes: what lets through multiplied in, what adds added (the
// compiler runs it many bytes at a time, and where the processor has AVX2 twice as many); the
// alpha byte comes out opaque, as the frame below is.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void compose_row(uint8_t* d, const uint8_t* a, const uint8_t* t, int n) {
    for (int i = 0; i < n; ++i) {
        const uint32_t m = d[i] * t[i] + 128;
        const uint32_t v = a[i] + ((m + (m >> 8)) >> 8);
        d[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
}

}  // namespace

RetainedLayers::RetainedLayers() = default;

RetainedLayers::~RetainedLayers() = default;

void RetainedLayers::compose(SDL_Surface& target, const SDL_Rect& clip, const SDL_Point& at,
                             const Texture* through, const Texture& adds) {
    const int x0 = std::max({clip.x, at.x, 0});
    const int y0 = std::max({clip.y, at.y, 0});
    const int x1 = std::min({clip.x + clip.w, at.x + adds.width(), target.w});
    const int y1 = std::min({clip.y + clip.h, at.y + adds.height(), target.h});
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const SDL_Surface* a_surface = adds.surface();
    const SDL_Surface* t_surface = through != nullptr ? through->surface() : nullptr;
    for (int y = y0; y < y1; ++y) {
        auto* d = static_cast<uint8_t*>(target.pixels) + y * target.pitch + x0 * 4;
        const auto* a = static_cast<const uint8_t*>(a_surface->pixels) +
                        (y - at.y) * a_surface->pitch + (x0 - at.x) * 4;
        const uint8_t* t = t_surface != nullptr
                               ? static_cast<const uint8_t*>(t_surface->pixels) +
                                     (y - at.y) * t_surface->pitch + (x0 - at.x) * 4
                               : nullptr;
        const int n = (x1 - x0) * 4;
        if (t == nullptr) {
            std::memcpy(d, a, static_cast<size_t>(n));
            continue;
        }
        compose_row(d, a, t, n);
    }
}

void RetainedLayers::clear() {
    for (auto& [id, image] : images_) {
        release(image);
    }
    images_.clear();
    // The kept-aside images go too (they were released as they were set aside).
    spare_.clear();
    spare_bytes_ = 0;
    seen_.clear();
    memory_bytes_ = 0;
    peak_memory_bytes_ = 0;
}

void RetainedLayers::begin_frame(uint64_t frame, int output_width, int output_height,
                                 const std::string& language, TextServer* text_server) {
    frame_ = frame;
    last_built_ = 0;
    built_pixels_ = 0.0;
    set_output(output_width, output_height, language, text_server);
}

void RetainedLayers::prepare(int output_width, int output_height, const std::string& language,
                             TextServer* text_server) {
    set_output(output_width, output_height, language, text_server);
    make_scratch();
}

void RetainedLayers::set_output(int output_width, int output_height, const std::string& language,
                                TextServer* text_server) {
    text_server_ = text_server;
    if (output_width != output_width_ || output_height != output_height_ || language != language_) {
        clear();
        scratch_.reset();
        output_width_ = output_width;
        output_height_ = output_height;
        language_ = language;
        const double share = static_cast<double>(output_width) * output_height / (720.0 * 1280.0);
        budget_bytes_ = static_cast<size_t>(BUDGET_BYTES_AT_720X1280 * share);
        spare_budget_bytes_ = static_cast<size_t>(SPARE_BYTES_AT_720X1280 * share);
    }
    if (scratch_ != nullptr) {
        scratch_->set_text_server(text_server);
    }
}

int RetainedLayers::scratch_width() const {
    return static_cast<int>(output_width_ * MAX_OUTPUT_SHARE);
}

int RetainedLayers::scratch_height() const {
    return static_cast<int>(output_height_ * MAX_OUTPUT_SHARE);
}

bool RetainedLayers::make_scratch() {
    if (scratch_ == nullptr && output_width_ > 0 && output_height_ > 0) {
        scratch_ = Renderer::create_software(scratch_width(), scratch_height(), text_server_);
    }
    return scratch_ != nullptr;
}

uint64_t RetainedLayers::key_of(const DrawEntry& entry) {
    // Where the subtree sits within a pixel is part of its picture: moved by whole pixels it
    // is the same picture, moved by part of one it is drawn again.
    const Vector2 at = entry.xform.origin;
    const auto sub_pixel = [](double v) {
        return static_cast<uint64_t>(std::lround((v - std::round(v)) * SUB_PIXEL_STEPS) +
                                     SUB_PIXEL_STEPS);
    };
    uint64_t key = mix(entry.content_hash, entry.tree_modulate);
    key = mix(mix(key, sub_pixel(at.x)), sub_pixel(at.y));
    key = mix(key, entry.xform.x.x);
    key = mix(key, entry.xform.x.y);
    key = mix(key, entry.xform.y.x);
    return mix(key, entry.xform.y.y);
}

Rect2 RetainedLayers::placement(const Image& image, const DrawEntry& entry) {
    const Vector2 at = entry.xform.origin + image.offset;
    return Rect2{std::round(at.x), std::round(at.y), static_cast<double>(image.texture->width()),
                 static_cast<double>(image.texture->height())};
}

const RetainedLayers::Image* RetainedLayers::valid_image(const DrawEntry& entry) {
    auto it = images_.find(entry.item->canvas_item_id());
    if (it == images_.end() || it->second.key != key_of(entry)) {
        return nullptr;
    }
    touch(it->second);
    return &it->second;
}

// Marks a picture and those kept inside it as drawn this frame.
void RetainedLayers::touch(Image& image) {
    image.last_used_frame = frame_;
    for (const uint64_t id : image.inner) {
        if (auto it = images_.find(id);
            it != images_.end() && it->second.last_used_frame != frame_) {
            touch(it->second);
        }
    }
}

const RetainedLayers::Image* RetainedLayers::acquire(const std::vector<DrawEntry>& entries,
                                                     const std::vector<DrawClip>& clips,
                                                     size_t index) {
    const DrawEntry& entry = entries[index];
    if (!entry.retainable || entry.triangles == 0) {
        return nullptr;
    }
    if (const Image* image = valid_image(entry)) {
        return image;
    }
    const uint64_t id = entry.item->canvas_item_id();
    const uint64_t key = key_of(entry);
    Seen& seen = seen_[id];
    const bool held_still = seen.key == key && seen.frame + 1 == frame_;
    if (!held_still) {
        // A picture that changes soon after it was made waits longer before the next.
        if (seen.key != key && seen.built_frame != 0) {
            seen.hold_frames = frame_ - seen.built_frame <= REMADE_SOON_FRAMES
                                   ? std::min(LONGEST_HOLD_FRAMES, seen.hold_frames * 2)
                                   : FIRST_HOLD_FRAMES;
        }
        seen.still_frames = 0;
        seen.refused = false;
    } else {
        ++seen.still_frames;
    }
    seen.key = key;
    seen.frame = frame_;
    if (!held_still || seen.refused || seen.still_frames < seen.hold_frames ||
        built_pixels_ >= build_budget_px()) {
        return nullptr;
    }
    Outcome outcome = Outcome::Built;
    const Image* image = build(entries, clips, index, key, outcome);
    seen_[id].refused = outcome == Outcome::Refused;
    return image;
}

double RetainedLayers::build_budget_px() const {
    return MAX_BUILT_OUTPUTS_PER_FRAME * static_cast<double>(output_width_) * output_height_;
}

bool RetainedLayers::make_room(size_t bytes) {
    if (bytes > budget_bytes_) {
        return false;
    }
    while (memory_bytes_ + bytes > budget_bytes_) {
        auto oldest = images_.end();
        for (auto it = images_.begin(); it != images_.end(); ++it) {
            if (it->second.last_used_frame < frame_ &&
                (oldest == images_.end() ||
                 it->second.last_used_frame < oldest->second.last_used_frame)) {
                oldest = it;
            }
        }
        if (oldest == images_.end()) {
            return false;
        }
        memory_bytes_ -= oldest->second.bytes;
        release(oldest->second);
        images_.erase(oldest);
    }
    return true;
}

// What the subtree at `index` draws, in output pixels, clipped by the clips set inside it;
// answers whether it draws anything. `fills_whole_pixel_clips` tells whether every drawing
// fills a clip on whole pixels inside the subtree (a painting cut to the view): nothing can
// then land outside the bounds, the picture needs no margin, and one that is opaque
// throughout is copied plainly instead of composed.
bool RetainedLayers::drawn_bounds(const std::vector<DrawEntry>& entries,
                                  const std::vector<DrawClip>& clips, size_t index, Rect2& bounds,
                                  bool& fills_whole_pixel_clips) {
    const DrawEntry& root = entries[index];
    bool any = false;
    fills_whole_pixel_clips = true;
    for (size_t j = index; j < root.end; ++j) {
        const DrawEntry& e = entries[j];
        const Canvas& canvas = e.item->cached_canvas();
        if (canvas.empty() || e.modulate.a <= 0.0f) {
            continue;
        }
        Rect2 b = e.xform.xform_bounds(canvas.bounds());
        Rect2 clip;
        if (inner_clip(clips, e.clip, index, root.end, clip)) {
            fills_whole_pixel_clips =
                fills_whole_pixel_clips && on_whole_pixels(clip) && covers(b, clip);
            b = b.clipped_by(clip);
            if (b.get_area() <= 0.0) {
                continue;
            }
        } else {
            fills_whole_pixel_clips = false;
        }
        bounds = any ? bounds.merge(b) : b;
        any = true;
    }
    return any;
}

// Makes pictures of the large parts inside the subtree at `index` (whose picture covers
// `area_px`) first, so that a change in one part (a press highlight, a label) later remakes
// only that part's picture and composes the others again instead of drawing them item by
// item. A part nearly as large as the whole (a wrapper around the rest) is looked into instead.
void RetainedLayers::build_inner(const std::vector<DrawEntry>& entries,
                                 const std::vector<DrawClip>& clips, size_t index, double area_px) {
    const double min_px =
        INNER_PICTURE_MIN_OUTPUT_SHARE * static_cast<double>(output_width_) * output_height_;
    const double max_px = INNER_PICTURE_MAX_SHARE * area_px;
    for (size_t j = index + 1; j < entries[index].end;) {
        const DrawEntry& e = entries[j];
        if (valid_image(e) != nullptr) {
            j = e.end;
            continue;
        }
        Rect2 bounds;
        bool fills = false;
        if (e.triangles >= MIN_TRIANGLES && drawn_bounds(entries, clips, j, bounds, fills) &&
            bounds.get_area() >= min_px && bounds.get_area() <= max_px &&
            (built_pixels_ == 0.0 || built_pixels_ + bounds.get_area() <= build_budget_px())) {
            Outcome outcome = Outcome::Built;
            const uint64_t key = key_of(e);
            if (build(entries, clips, j, key, outcome) != nullptr) {
                Seen& seen = seen_[e.item->canvas_item_id()];
                seen.key = key;
                seen.frame = frame_;
                j = e.end;
                continue;
            }
        }
        ++j;
    }
}

const RetainedLayers::Image* RetainedLayers::build(const std::vector<DrawEntry>& entries,
                                                   const std::vector<DrawClip>& clips, size_t index,
                                                   uint64_t key, Outcome& outcome) {
    const DrawEntry& root = entries[index];
    Rect2 bounds;
    bool fills_whole_pixel_clips = true;
    outcome = Outcome::Refused;
    if (!drawn_bounds(entries, clips, index, bounds, fills_whole_pixel_clips)) {
        return nullptr;
    }
    // Made when first seen: a card scrolled out of its list waits until it comes in.
    const Rect2 output{0.0, 0.0, static_cast<double>(output_width_),
                       static_cast<double>(output_height_)};
    if (!bounds.intersects(output) ||
        (root.clip >= 0 && !bounds.intersects(clips[root.clip].rect))) {
        outcome = Outcome::Later;
        return nullptr;
    }
    const int pad = fills_whole_pixel_clips ? 0 : PAD_PX;
    const int x0 = static_cast<int>(std::floor(bounds.position.x)) - pad;
    const int y0 = static_cast<int>(std::floor(bounds.position.y)) - pad;
    const int width = static_cast<int>(std::ceil(bounds.end().x)) + pad - x0;
    const int height = static_cast<int>(std::ceil(bounds.end().y)) + pad - y0;
    const int scratch_w = scratch_width();
    const int scratch_h = scratch_height();
    const double area = static_cast<double>(width) * height;
    if (root.triangles < MIN_TRIANGLES && area < MIN_AREA_PX) {
        return nullptr;
    }
    if (width > scratch_w || height > scratch_h ||
        area > MAX_OUTPUT_SHARE * output_width_ * output_height_) {
        return nullptr;
    }
    build_inner(entries, clips, index, area);
    // What is left of this frame's making waits for the next frame.
    if (built_pixels_ > 0.0 && built_pixels_ + area > build_budget_px()) {
        outcome = Outcome::Later;
        return nullptr;
    }
    // The kept pictures inside are copied into this one: they stay in use while it is.
    std::vector<uint64_t> inner;
    for (size_t j = index + 1; j < root.end; ++j) {
        if (entries[j].retainable && images_.count(entries[j].item->canvas_item_id()) != 0) {
            inner.push_back(entries[j].item->canvas_item_id());
        }
    }
    // The images it had before are used again when the size is the same.
    const uint64_t id = root.item->canvas_item_id();
    Image kept;
    if (auto old = images_.find(id); old != images_.end()) {
        kept = old->second;
        memory_bytes_ -= old->second.bytes;
        images_.erase(old);
    }
    const auto sized = [&](std::shared_ptr<Texture>& t) {
        if (t != nullptr && (t->width() != width || t->height() != height)) {
            retire(std::move(t));
        }
        if (t == nullptr) {
            t = take_spare(width, height);
        }
        return t != nullptr;
    };
    const size_t pixels = static_cast<size_t>(width) * height;
    if (!make_room(pixels * BYTES_PER_TRANSLUCENT_PIXEL) || !sized(kept.texture)) {
        release(kept);
        return nullptr;
    }
    if (!make_scratch()) {
        release(kept);
        return nullptr;
    }
    const Vector2 origin{static_cast<double>(x0), static_cast<double>(y0)};
    SDL_Surface* scratch = scratch_->owned_surface_;
    render(entries, clips, index, origin, width, height, Color::BLACK);
    copy_rows(*scratch, *kept.texture->surface());
    render(entries, clips, index, origin, width, height, Color::WHITE);
    const bool opaque = seal(*kept.texture, *scratch);
    if (!opaque && !sized(kept.through)) {
        release(kept);
        return nullptr;
    }
    kept.texture->set_blend(opaque ? Texture::Blend::Opaque : Texture::Blend::Add);
    kept.texture->mark_changed();
    size_t bytes = pixels * BYTES_PER_TRANSLUCENT_PIXEL;
    if (opaque) {
        retire(std::move(kept.through));
        bytes = pixels * BYTES_PER_OPAQUE_PIXEL;
    } else {
        take_through(*kept.texture, *scratch, *kept.through);
        kept.through->set_blend(Texture::Blend::Multiply);
        kept.through->mark_changed();
    }
    Image& image = images_[id];
    image = std::move(kept);
    image.key = key;
    image.inner = std::move(inner);
    image.offset = origin - root.xform.origin;
    image.last_used_frame = frame_;
    image.bytes = bytes;
    memory_bytes_ += bytes;
    built_pixels_ += static_cast<double>(pixels);
    ++last_built_;
    seen_[id].built_frame = frame_;
    outcome = Outcome::Built;
    return &image;
}

void RetainedLayers::flush_canvas() {
    if (!canvas_.empty()) {
        scratch_->replay(canvas_);
        canvas_.clear();
    }
    SDL_RenderFlush(scratch_->sdl_renderer());
}

// Rasterises the subtree at `index` onto the scratch surface with `origin` at its top-left,
// over an opaque background; kept images of subtrees inside it are copied in, not redrawn.
void RetainedLayers::render(const std::vector<DrawEntry>& entries,
                            const std::vector<DrawClip>& clips, size_t index, const Vector2& origin,
                            int width, int height, const Color& background) {
    SDL_Renderer* sdl = scratch_->sdl_renderer();
    SDL_Surface* surface = scratch_->owned_surface_;
    scratch_->frame_number_ = frame_;
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_RenderFlush(sdl);
    SurfaceRasterizer::clear(*surface, SDL_Rect{0, 0, width, height},
                             SDL_Color{background.r8(), background.g8(), background.b8(), 255});
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    canvas_.clear();
    const Transform2D shift = Transform2D::translated(-origin);
    const size_t end = entries[index].end;
    for (size_t j = index; j < end;) {
        const DrawEntry& e = entries[j];
        Rect2 clip;
        const bool clipped = inner_clip(clips, e.clip, index, end, clip);
        if (j != index && e.retainable) {
            if (const Image* nested = valid_image(e)) {
                flush_canvas();
                Rect2 dest = placement(*nested, e);
                dest.position -= origin;
                SDL_Rect to = to_sdl_rect(dest);
                const SDL_Rect whole{0, 0, surface->w, surface->h};
                const Rect2 shifted_clip{clip.position - origin, clip.size};
                compose(*surface, clipped ? to_sdl_rect(shifted_clip) : whole,
                        SDL_Point{to.x, to.y}, nested->through.get(), *nested->texture);
                j = e.end;
                continue;
            }
        }
        const Canvas& canvas = e.item->cached_canvas();
        // A drawing wholly outside its clip (a card scrolled out of its list) is left out, as
        // the frame leaves it out.
        if (!canvas.empty() && e.modulate.a > 0.0f &&
            (!clipped || e.xform.xform_bounds(canvas.bounds()).intersects(clip))) {
            if (clipped) {
                canvas_.push_clip_rect(Rect2{clip.position - origin, clip.size});
            }
            const size_t first_vertex = canvas_.vertices().size();
            canvas_.append(canvas, shift * e.xform, e.modulate);
            canvas_.round_up_positions_below(-origin, first_vertex);
            if (clipped) {
                canvas_.pop_clip_rect();
            }
        }
        ++j;
    }
    flush_canvas();
}

void RetainedLayers::release(Image& image) {
    retire(std::move(image.texture));
    retire(std::move(image.through));
}

// An image no picture uses any more is kept aside for the next picture of its size: a new
// image costs fresh pages from the system, cleared, which takes longer than drawing into it.
void RetainedLayers::retire(std::shared_ptr<Texture> texture) {
    if (texture == nullptr) {
        return;
    }
    released_.push_back(texture->id());
    if (image_bytes(*texture) > spare_budget_bytes_) {
        return;
    }
    spare_bytes_ += image_bytes(*texture);
    spare_.push_back(std::move(texture));
    while (spare_bytes_ > spare_budget_bytes_) {
        spare_bytes_ -= image_bytes(*spare_.front());
        spare_.pop_front();
    }
}

// A kept-aside image of this size that nothing draws any more (the frame being built may
// still hold one retired this frame), or a new one.
std::shared_ptr<Texture> RetainedLayers::take_spare(int width, int height) {
    for (auto it = spare_.rbegin(); it != spare_.rend(); ++it) {
        if ((*it)->width() == width && (*it)->height() == height && it->use_count() == 1) {
            std::shared_ptr<Texture> t = std::move(*it);
            spare_.erase(std::next(it).base());
            spare_bytes_ -= image_bytes(*t);
            return t;
        }
    }
    return Texture::create(width, height);
}

std::vector<uint64_t> RetainedLayers::take_released() {
    std::vector<uint64_t> released;
    released.swap(released_);
    return released;
}

void RetainedLayers::end_frame() {
    peak_memory_bytes_ = std::max(peak_memory_bytes_, memory_bytes_);
    for (auto it = images_.begin(); it != images_.end();) {
        if (frame_ - it->second.last_used_frame > IDLE_FRAMES) {
            memory_bytes_ -= it->second.bytes;
            release(it->second);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
    if (frame_ % 60 == 0) {
        // What was made lately is remembered a while longer, for the wait before the next.
        std::erase_if(seen_, [this](const auto& seen) {
            return seen.second.frame + 1 < frame_ &&
                   frame_ - seen.second.built_frame > REMADE_SOON_FRAMES;
        });
        if (scratch_ != nullptr) {
            scratch_->evict_unused_textures();
        }
    }
}

}  // namespace engine
