#include "engine/render/retained_layers.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/render/canvas_item.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// Pixels left around a subtree's drawing, for edges the rasteriser rounds outward.
constexpr int PAD_PX = 1;
// The largest image as a share of the output's area (a screen with its shadows and edges).
constexpr double MAX_OUTPUT_SHARE = 1.25;
// Per kept pixel: the image in memory and the renderer's copy of it.
constexpr size_t BYTES_PER_PIXEL = 8;

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t mix(uint64_t h, double v) {
    return mix(h, std::bit_cast<uint64_t>(v));
}

uint64_t mix(uint64_t h, const Color& c) {
    return mix(h, (static_cast<uint64_t>(c.r8()) << 24) | (static_cast<uint64_t>(c.g8()) << 16) |
                      (static_cast<uint64_t>(c.b8()) << 8) | c.a8());
}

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

SDL_Rect to_sdl_rect(const Rect2& r) {
    const int x0 = static_cast<int>(std::floor(r.position.x));
    const int y0 = static_cast<int>(std::floor(r.position.y));
    const int x1 = static_cast<int>(std::ceil(r.end().x));
    const int y1 = static_cast<int>(std::ceil(r.end().y));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Copies a premultiplied region (what blending onto transparent pixels leaves) into an
// image of straight alpha; answers whether every pixel is opaque.
bool copy_straight(const SDL_Surface& from, Texture& to) {
    SDL_Surface* out = to.surface();
    bool opaque = true;
    for (int y = 0; y < to.height(); ++y) {
        const auto* src = static_cast<const uint8_t*>(from.pixels) + y * from.pitch;
        auto* dst = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < to.width() * 4; x += 4) {
            const uint32_t a = src[x + 3];
            if (a == 255) {
                dst[x] = src[x];
                dst[x + 1] = src[x + 1];
                dst[x + 2] = src[x + 2];
            } else {
                opaque = false;
                for (int k = 0; k < 3; ++k) {
                    dst[x + k] = a == 0 ? 0
                                        : static_cast<uint8_t>(std::min<uint32_t>(
                                              255, (src[x + k] * 255 + a / 2) / a));
                }
            }
            dst[x + 3] = static_cast<uint8_t>(a);
        }
    }
    return opaque;
}

}  // namespace

RetainedLayers::RetainedLayers() = default;

RetainedLayers::~RetainedLayers() = default;

void RetainedLayers::clear() {
    for (const auto& [id, image] : images_) {
        released_.push_back(image.texture->id());
    }
    images_.clear();
    seen_.clear();
    memory_bytes_ = 0;
}

void RetainedLayers::begin_frame(uint64_t frame, int output_width, int output_height,
                                 const std::string& language, TextServer* text_server) {
    frame_ = frame;
    last_built_ = 0;
    text_server_ = text_server;
    if (output_width != output_width_ || output_height != output_height_ || language != language_) {
        clear();
        scratch_.reset();
        output_width_ = output_width;
        output_height_ = output_height;
        language_ = language;
        const double area = static_cast<double>(output_width) * output_height;
        budget_bytes_ = static_cast<size_t>(BUDGET_BYTES_AT_720X1280 * (area / (720.0 * 1280.0)));
    }
    if (scratch_ != nullptr) {
        scratch_->set_text_server(text_server);
    }
}

uint64_t RetainedLayers::key_of(const DrawEntry& entry) {
    uint64_t key = mix(entry.content_hash, entry.tree_modulate);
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
    it->second.last_used_frame = frame_;
    return &it->second;
}

const RetainedLayers::Image* RetainedLayers::acquire(const std::vector<DrawEntry>& entries,
                                                     const std::vector<DrawClip>& clips,
                                                     size_t index) {
    const DrawEntry& entry = entries[index];
    if (!entry.retainable || entry.triangles < MIN_TRIANGLES) {
        return nullptr;
    }
    if (const Image* image = valid_image(entry)) {
        return image;
    }
    const uint64_t key = key_of(entry);
    Seen& seen = seen_[entry.item->canvas_item_id()];
    const bool held_still = seen.key == key && seen.frame + 1 == frame_;
    const bool refused = held_still && seen.refused;
    seen.key = key;
    seen.frame = frame_;
    seen.refused = refused;
    if (!held_still || refused) {
        return nullptr;
    }
    bool hidden = false;
    const Image* image = build(entries, clips, index, key, hidden);
    seen.refused = image == nullptr && !hidden;
    return image;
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
        released_.push_back(oldest->second.texture->id());
        images_.erase(oldest);
    }
    return true;
}

const RetainedLayers::Image* RetainedLayers::build(const std::vector<DrawEntry>& entries,
                                                   const std::vector<DrawClip>& clips, size_t index,
                                                   uint64_t key, bool& hidden) {
    const DrawEntry& root = entries[index];
    Rect2 bounds;
    bool any = false;
    for (size_t j = index; j < root.end; ++j) {
        const DrawEntry& e = entries[j];
        const Canvas& canvas = e.item->cached_canvas();
        if (canvas.empty() || e.modulate.a <= 0.0f) {
            continue;
        }
        Rect2 b = e.xform.xform_bounds(canvas.bounds());
        Rect2 clip;
        if (inner_clip(clips, e.clip, index, root.end, clip)) {
            b = b.clipped_by(clip);
            if (b.get_area() <= 0.0) {
                continue;
            }
        }
        bounds = any ? bounds.merge(b) : b;
        any = true;
    }
    if (!any) {
        return nullptr;
    }
    // Made when first seen: a card scrolled out of its list waits until it comes in.
    const Rect2 output{0.0, 0.0, static_cast<double>(output_width_),
                       static_cast<double>(output_height_)};
    if (!bounds.intersects(output) ||
        (root.clip >= 0 && !bounds.intersects(clips[root.clip].rect))) {
        hidden = true;
        return nullptr;
    }
    const int x0 = static_cast<int>(std::floor(bounds.position.x)) - PAD_PX;
    const int y0 = static_cast<int>(std::floor(bounds.position.y)) - PAD_PX;
    const int width = static_cast<int>(std::ceil(bounds.end().x)) + PAD_PX - x0;
    const int height = static_cast<int>(std::ceil(bounds.end().y)) + PAD_PX - y0;
    const int scratch_w = static_cast<int>(output_width_ * MAX_OUTPUT_SHARE);
    const int scratch_h = static_cast<int>(output_height_ * MAX_OUTPUT_SHARE);
    const double area = static_cast<double>(width) * height;
    if (width > scratch_w || height > scratch_h ||
        area > MAX_OUTPUT_SHARE * output_width_ * output_height_) {
        return nullptr;
    }
    // The image it had before is used again when the size is the same, so the renderer
    // updates its copy in place.
    const uint64_t id = root.item->canvas_item_id();
    std::shared_ptr<Texture> texture;
    if (auto old = images_.find(id); old != images_.end()) {
        if (old->second.texture->width() == width && old->second.texture->height() == height) {
            texture = old->second.texture;
        } else {
            released_.push_back(old->second.texture->id());
        }
        memory_bytes_ -= old->second.bytes;
        images_.erase(old);
    }
    const size_t bytes = static_cast<size_t>(width) * height * BYTES_PER_PIXEL;
    if (!make_room(bytes)) {
        if (texture != nullptr) {
            released_.push_back(texture->id());
        }
        return nullptr;
    }
    if (scratch_ == nullptr) {
        scratch_ = Renderer::create_software(scratch_w, scratch_h, text_server_);
        if (scratch_ == nullptr) {
            return nullptr;
        }
    }
    if (texture == nullptr) {
        texture = Texture::create(width, height);
        if (texture == nullptr) {
            return nullptr;
        }
    }
    const Vector2 origin{static_cast<double>(x0), static_cast<double>(y0)};
    render(entries, clips, index, origin, width, height);
    SDL_Surface* scratch = scratch_->owned_surface_;
    SDL_LockSurface(scratch);
    texture->set_opaque(copy_straight(*scratch, *texture));
    SDL_UnlockSurface(scratch);
    texture->mark_changed();
    Image& image = images_[id];
    image.texture = std::move(texture);
    image.key = key;
    image.offset = origin - root.xform.origin;
    image.last_used_frame = frame_;
    image.bytes = bytes;
    memory_bytes_ += bytes;
    ++last_built_;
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
// on transparent pixels; kept images of subtrees inside it are copied in, not redrawn.
void RetainedLayers::render(const std::vector<DrawEntry>& entries,
                            const std::vector<DrawClip>& clips, size_t index, const Vector2& origin,
                            int width, int height) {
    SDL_Renderer* sdl = scratch_->sdl_renderer();
    SDL_Surface* surface = scratch_->owned_surface_;
    scratch_->frame_number_ = frame_;
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    const SDL_Rect whole{0, 0, width, height};
    SDL_RenderFillRect(sdl, &whole);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    canvas_.clear();
    const Transform2D shift = Transform2D::translated(-origin);
    const size_t end = entries[index].end;
    for (size_t j = index; j < end;) {
        const DrawEntry& e = entries[j];
        Rect2 clip;
        const bool clipped = inner_clip(clips, e.clip, index, end, clip);
        if (clipped) {
            clip.position -= origin;
        }
        if (j != index && e.retainable) {
            if (const Image* nested = valid_image(e)) {
                flush_canvas();
                Rect2 dest = placement(*nested, e);
                dest.position -= origin;
                SDL_Rect to = to_sdl_rect(dest);
                if (clipped) {
                    const SDL_Rect c = to_sdl_rect(clip);
                    SDL_SetClipRect(surface, &c);
                }
                SDL_Surface* from = nested->texture->surface();
                SDL_SetSurfaceBlendMode(
                    from, nested->texture->is_opaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(from, nullptr, surface, &to);
                SDL_SetClipRect(surface, nullptr);
                j = e.end;
                continue;
            }
        }
        const Canvas& canvas = e.item->cached_canvas();
        if (!canvas.empty() && e.modulate.a > 0.0f) {
            if (clipped) {
                canvas_.push_clip_rect(clip);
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

std::vector<uint64_t> RetainedLayers::take_released() {
    std::vector<uint64_t> released;
    released.swap(released_);
    return released;
}

void RetainedLayers::end_frame() {
    for (auto it = images_.begin(); it != images_.end();) {
        if (frame_ - it->second.last_used_frame > IDLE_FRAMES) {
            memory_bytes_ -= it->second.bytes;
            released_.push_back(it->second.texture->id());
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
    if (frame_ % 60 == 0) {
        std::erase_if(seen_, [this](const auto& seen) { return seen.second.frame + 1 < frame_; });
        if (scratch_ != nullptr) {
            scratch_->evict_unused_textures();
        }
    }
}

}  // namespace engine
