/*
 * Flattens a node tree into a single canvas in output pixels, then plays that canvas to SDL. For
 * each canvas layer, build_frame has collect list the visible items in tree order, sorts them by
 * z, and appends their cached drawings, or kept pictures of whole subtrees, to frame_; replay then
 * draws its batches. When the renderer owns its software surface, replay writes many batches
 * straight to the pixels, and must flush SDL's queued commands first to keep the drawing order.
 * Entry and clip indices hold for one frame, while textures_ keeps SDL copies between frames.
 */
#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/logical_view.h"
#include "engine/core/scene_tree.h"
#include "engine/render/camera2d.h"
#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/draw_hash.h"
#include "engine/render/surface_rasterizer.h"
#include "engine/render/text_server.h"

namespace engine {

namespace {

// Textures not drawn for this many frames are released from the SDL side.
constexpr uint64_t TEXTURE_IDLE_FRAMES = 300;

using draw_hash::mix;

// Folds in the exact bits of all six numbers, so even the smallest move gives another hash.
uint64_t mix(uint64_t h, const Transform2D& t) {
    for (double v : {t.x.x, t.x.y, t.y.x, t.y.y, t.origin.x, t.origin.y}) {
        h = mix(h, v);
    }
    return h;
}

}  // namespace

// Alpha leaves the switch rather than returning, so the function ends in a return on every path.
SDL_BlendMode sdl_blend_mode(Texture::Blend blend) {
    switch (blend) {
        case Texture::Blend::Opaque:
            return SDL_BLENDMODE_NONE;
        case Texture::Blend::Multiply:
            return SDL_BLENDMODE_MOD;
        case Texture::Blend::Add:
            return SDL_BLENDMODE_ADD;
        case Texture::Blend::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

// One canvas layer's share of a frame: the node it starts from, its place in the layer order, the
// transform from its coordinates to output pixels, and the entries collect() fills in.
struct Renderer::LayerJob {
    Node* root = nullptr;
    int layer = 0;
    Transform2D base;
    std::vector<DrawEntry> entries;
};

// A null target is accepted: drawing and presenting then return without doing anything.
Renderer::Renderer(SDL_Renderer* target, TextServer* text_server)
    : renderer_(target), text_server_(text_server) {
    if (renderer_ == nullptr) {
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Set for SDL's software renderer alone. redraw_if_needed() compares it with the setting each
    // drawing was recorded under and records again when they differ.
    SDL_RendererInfo info{};
    snapped_edges_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr &&
                     std::string_view(info.name) == "software";
}

// Takes ownership of both objects. A non-null owned_surface_ also switches on kept pictures and
// direct pixel drawing in build_frame() and replay().
Renderer::Renderer(SDL_Renderer* owned_renderer, SDL_Surface* owned_surface,
                   TextServer* text_server)
    : Renderer(owned_renderer, text_server) {
    owned_renderer_ = owned_renderer;
    owned_surface_ = owned_surface;
}

std::unique_ptr<Renderer> Renderer::create_software(int width, int height,
                                                    TextServer* text_server) {
    // The cap bounds the surface at 16384 * 16384 * 4 bytes = 1 GiB.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    // No Renderer exists yet to own the surface, so it has to be freed here.
    if (renderer == nullptr) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(renderer, surface, text_server));
}

// The order matters: textures belong to the SDL renderer and go first, and the software renderer
// draws into the surface, so the surface goes last. A borrowed renderer must still be alive at
// this point.
Renderer::~Renderer() {
    for (auto& [id, cached] : textures_) {
        SDL_DestroyTexture(cached.texture);
    }
    if (owned_renderer_ != nullptr) {
        SDL_DestroyRenderer(owned_renderer_);
    }
    if (owned_surface_ != nullptr) {
        SDL_FreeSurface(owned_surface_);
    }
}

int Renderer::output_width() const {
    int w = 0, h = 0;
    if (renderer_ != nullptr) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    return w;
}

int Renderer::output_height() const {
    int w = 0, h = 0;
    if (renderer_ != nullptr) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    return h;
}

// The width is fixed and the height follows the output's shape: at a logical width of 720, an
// output of 1080 x 1920 gives 720 * 1920 / 1080 = 1280. An output without area falls back to the
// default height, which also avoids dividing by zero.
Vector2 Renderer::logical_size() const {
    const int w = output_width(), h = output_height();
    if (w <= 0 || h <= 0) {
        return {LOGICAL_WIDTH_PX, DEFAULT_LOGICAL_HEIGHT_PX};
    }
    return {LOGICAL_WIDTH_PX, LOGICAL_WIDTH_PX * h / w};
}

void Renderer::draw_tree(SceneTree& tree) {
    if (tree.root() != nullptr) {
        draw_scene(*tree.root(), logical_size());
    }
}

// Switching off drops the kept pictures at once, together with any SDL copies of them; switching
// on takes effect at the next frame.
void Renderer::set_retained_drawing(bool enabled) {
    retained_enabled_ = enabled;
    if (!enabled && retained_ != nullptr) {
        retained_->clear();
        for (uint64_t id : retained_->take_released()) {
            release_texture(id);
        }
    }
}

// Does nothing without an owned surface, since build_frame() uses kept pictures only there. The
// size, language and text server are the same ones build_frame() passes on.
void Renderer::prepare_retained_drawing() {
    if (!retained_enabled_ || owned_surface_ == nullptr) {
        return;
    }
    if (retained_ == nullptr) {
        retained_ = std::make_unique<RetainedLayers>();
    }
    retained_->prepare(output_width(), output_height(), text_language(), text_server_);
}

// Returns a reference, so the empty fallback is static in order to outlive the call.
const std::string& Renderer::text_language() const {
    static const std::string NO_LANGUAGE;
    return text_server_ != nullptr ? text_server_->language() : NO_LANGUAGE;
}

void Renderer::redraw_if_needed(CanvasItem& item, const Transform2D& xform) {
    // The square root of the area factor is one scale for both axes: stretching by 2 and 8 gives
    // sqrt(16) = 4. Rotation and mirroring do not affect it.
    const double scale = std::sqrt(std::fabs(xform.determinant()));
    const double drawn = item.drawn_pixel_scale();
    // The tolerance keeps a slow zoom from recording the drawing anew every frame: one made at
    // scale 2 is kept from 1.6 to 2.5. Zero means that it has not been drawn yet.
    const bool rescaled = drawn <= 0.0 || scale > drawn * 1.25 || scale < drawn * 0.8;
    Canvas& canvas = item.cached_canvas();
    if (item.is_redraw_queued() || rescaled || canvas.snapped_edges() != snapped_edges_) {
        canvas.clear();
        canvas.set_snapped_edges(snapped_edges_);
        TextServer* ts = item.text_server();
        canvas.set_text_server(ts != nullptr ? ts : text_server_);
        canvas.set_pixel_scale(scale);
        item.mark_drawn(scale);  // before draw(), so draw() may queue the next redraw
        item.draw(canvas);
    }
}

// Lists the item and its subtree, making the drawings that need it, and sums up what the
// subtree draws (see DrawEntry) for the kept pictures.
void Renderer::collect(Node& node, const Transform2D& layer_base, const Transform2D& parent_xform,
                       const Color& parent_modulate, int parent_z, int clip, bool parent_is_item,
                       LayerJob& job, std::vector<Node*>& nested_layers) {
    // A nested layer is set aside for build_frame() to give it a job of its own. The job's root is
    // exempt, otherwise a layer would put itself off again and never be drawn.
    if (&node != job.root && node.is_kind(Node::Kind::CanvasLayer)) {
        nested_layers.push_back(&node);
        return;
    }
    CanvasItem* item = as_canvas_item(&node);
    if (item == nullptr) {
        // A plain node restarts transform, colour and z for the items below it, but the clip is
        // passed on, so a clipping ancestor still cuts them.
        for (const auto& child : node.children()) {
            collect(*child, layer_base, layer_base, Color::WHITE, 0, clip, false, job,
                    nested_layers);
        }
        return;
    }
    // Returning here drops the whole subtree, including any canvas layers inside it.
    if (!item->is_visible()) {
        return;
    }
    const Transform2D base = parent_is_item ? parent_xform : layer_base;
    const Color inherited = parent_is_item ? parent_modulate : Color::WHITE;
    const int base_z = parent_is_item ? parent_z : 0;
    // The root given to render_to_image() is drawn at the origin, whatever its own transform says.
    const Transform2D local = item == unplaced_root_ ? Transform2D{} : item->get_transform();
    const Transform2D xform = base * local;
    const Color modulate = inherited * item->modulate();
    // The clamp applies at each level, not to the final sum: a parent at 4000 with a child of +200
    // gives 4096, and a grandchild of -100 then gets 3996, not 4100.
    const int z = std::clamp(item->is_z_relative() ? base_z + item->z_index() : item->z_index(),
                             CanvasItem::Z_MIN, CanvasItem::Z_MAX);
    const size_t index = job.entries.size();
    // Has to come before the hash below: making the drawing gives it a new serial, and the batches
    // read further down must be the new ones.
    redraw_if_needed(*item, xform);
    uint64_t hash = mix(item->canvas_item_id(), item->drawing_serial());
    if (item->is_clipping_children()) {
        const Rect2 own_local = item->get_clip_rect().abs();
        const Rect2 own = xform.xform_bounds(own_local);
        // The stored rectangle is already cut by the clips above, so later steps need to look at
        // one rectangle only. The entry pushed below gets the new index, so the item's own drawing
        // is clipped too.
        const Rect2 r = clip >= 0 ? own.clipped_by(item_clips_[clip].rect) : own;
        item_clips_.push_back(DrawClip{r, own, clip, static_cast<int>(index)});
        clip = static_cast<int>(item_clips_.size()) - 1;
        // The local rectangle is hashed, not the one in output pixels, so the content hash stays
        // the same when the item moves.
        hash =
            mix(mix(mix(mix(hash, own_local.position.x), own_local.position.y), own_local.size.x),
                own_local.size.y);
    }
    // Pushed before the children so that the parent comes first; end, triangles and the hashes are
    // filled in once the subtree is known.
    job.entries.push_back(
        DrawEntry{item, xform, modulate * item->self_modulate(), modulate, z, clip});
    const Canvas& canvas = item->cached_canvas();
    hash = mix(hash, item->self_modulate());
    for (const CanvasBatch& batch : canvas.batches()) {
        if (batch.texture) {
            hash = mix(hash, batch.texture->id());
            // A texture that only grows keeps what was already drawn from it, so its version is
            // left out; any other texture changes the hash whenever its version changes.
            if (!batch.texture->grows_only()) {
                hash = mix(hash, batch.texture->version());
            }
        }
    }
    size_t triangles = canvas.indices().size() / 3;
    bool retainable = true;
    for (const auto& child : node.children()) {
        const size_t first = job.entries.size();
        collect(*child, layer_base, xform, modulate, z, clip, true, job, nested_layers);
        // A hidden child or a nested canvas layer lists nothing here, and there is no entry at
        // first to read.
        if (job.entries.size() == first) {
            continue;
        }
        const DrawEntry& sub = job.entries[first];
        if (!child->is_kind(Node::Kind::CanvasItem)) {
            // Items below a plain node are placed from the layer, not from this item.
            retainable = false;
            hash = mix(hash, job.entries.size() - first);
            continue;
        }
        hash = mix(hash, sub.placed_hash);
        triangles += sub.triangles;
        // One picture can take only one place in the z order, so a descendant at another z rules
        // it out for this item and, through this flag, for the items above.
        retainable = retainable && sub.retainable && sub.z == z;
    }
    // Looked up by index only now: the recursive calls push to the same vector and may have moved
    // it, so a reference taken earlier could dangle.
    DrawEntry& entry = job.entries[index];
    entry.end = job.entries.size();
    entry.triangles = triangles;
    entry.retainable = retainable;
    entry.content_hash = hash;
    // Adds what the parent's picture depends on but the item's own content does not. The offset
    // keeps the z-index from going negative before the cast: -4096 becomes 0.
    entry.placed_hash = mix(mix(mix(mix(hash, local), item->modulate()),
                                static_cast<uint64_t>(item->z_index() + CanvasItem::Z_MAX)),
                            static_cast<uint64_t>(item->is_z_relative()));
}

// Builds the frame without drawing it.
void Renderer::build_tree_frame(SceneTree& tree) {
    if (renderer_ != nullptr && tree.root() != nullptr) {
        build_frame(*tree.root(), logical_size());
    }
}

void Renderer::draw_scene(Node& root, const Vector2& logical_size, bool clear) {
    if (renderer_ == nullptr) {
        return;
    }
    build_frame(root, logical_size);
    if (clear) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        const SDL_Color color{clear_color_.r8(), clear_color_.g8(), clear_color_.b8(),
                              clear_color_.a8()};
        if (owned_surface_ != nullptr) {
            // Commands still queued in SDL would otherwise run after the direct clear and show on
            // top of it.
            SDL_RenderFlush(renderer_);
            SurfaceRasterizer::clear(*owned_surface_,
                                     SDL_Rect{0, 0, owned_surface_->w, owned_surface_->h}, color);
        } else {
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
            SDL_RenderClear(renderer_);
        }
    }
    replay(frame_);
    // The sweep runs every 300 frames and needs more than 300 idle ones, so a texture goes 301 to
    // 600 frames after its last use.
    if (frame_number_ % TEXTURE_IDLE_FRAMES == 0) {
        evict_unused_textures();
    }
}

// Every canvas layer's items in drawing order, as one canvas in output pixels.
void Renderer::build_frame(Node& root, const Vector2& logical_size) {
    const int out_w = output_width();
    // One factor serves both axes: an output 1080 wide for a logical width of 720 gives 1.5.
    output_scale_ = (logical_size.x > 0.0 && out_w > 0) ? out_w / logical_size.x : 1.0;
    const Transform2D screen = Transform2D::scaled({output_scale_, output_scale_});
    ++frame_number_;
    frame_.clear();
    item_clips_.clear();

    Camera2D* camera = Camera2D::find_current(&root);
    if (camera != nullptr) {
        camera->set_viewport_size(logical_size);
    }
    const Transform2D world =
        camera != nullptr ? camera->get_canvas_transform(logical_size) : Transform2D{};
    std::vector<LayerJob> jobs;
    jobs.push_back(LayerJob{&root, 0, screen * world, {}});
    // Runs by index because layers found on the way are appended to jobs. The push may move the
    // vector, so job must not be used after the first push_back below.
    for (size_t j = 0; j < jobs.size(); ++j) {
        std::vector<Node*> nested;
        LayerJob& job = jobs[j];
        const Transform2D base = job.base;
        collect(*job.root, base, base, Color::WHITE, 0, -1, false, job, nested);
        for (Node* node : nested) {
            auto* layer = static_cast<CanvasLayer*>(node);
            // A hidden layer gets no job, so layers nested inside it are not found either.
            if (!layer->is_visible()) {
                continue;
            }
            // Starts from the screen, not from the enclosing layer: the transforms of nested
            // layers do not add up.
            const Transform2D layer_base = screen *
                                           (layer->follows_viewport() ? world : Transform2D{}) *
                                           layer->get_transform();
            jobs.push_back(LayerJob{layer, layer->layer(), layer_base, {}});
        }
    }
    // Stable, so layers with equal numbers keep the order they were found in; the world comes
    // first and thus lies beneath a CanvasLayer that is also numbered 0.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const LayerJob& a, const LayerJob& b) { return a.layer < b.layer; });

    RetainedLayers* retained = nullptr;
    // Kept pictures are made and composed on the renderer's own software surface; a window's
    // renderer draws every frame item by item.
    if (retained_enabled_ && owned_surface_ != nullptr && unplaced_root_ == nullptr) {
        if (retained_ == nullptr) {
            retained_ = std::make_unique<RetainedLayers>();
        }
        retained = retained_.get();
        retained->begin_frame(frame_number_, output_width(), output_height(), text_language(),
                              text_server_);
    }
    last_retained_copies_ = 0;
    // Maps item_clips_ indices to the frame's clips. -2 means not added yet, as -1 already means
    // no clip.
    std::vector<int> frame_clip(item_clips_.size(), -2);
    for (LayerJob& job : jobs) {
        units_.clear();
        for (size_t i = 0; i < job.entries.size();) {
            const DrawEntry& entry = job.entries[i];
            const RetainedLayers::Image* image =
                retained != nullptr ? retained->acquire(job.entries, item_clips_, i) : nullptr;
            units_.push_back(DrawUnit{entry.z, i, image});
            // A kept picture covers the whole subtree, so the walk jumps past it. Without one it
            // goes on to the next entry, which gives smaller subtrees their own chance.
            i = image != nullptr ? entry.end : i + 1;
        }
        // Stable, so equal z keeps tree order: entries with z 0, 1, 0 are drawn first, third,
        // second.
        std::stable_sort(units_.begin(), units_.end(),
                         [](const DrawUnit& a, const DrawUnit& b) { return a.z < b.z; });
        for (const DrawUnit& unit : units_) {
            const DrawEntry& entry = job.entries[unit.entry];
            if (unit.image != nullptr) {
                add_image_to_frame(unit, entry, frame_clip);
            } else {
                add_entry_to_frame(entry, frame_clip);
            }
        }
    }
    // Comes after the layers are done because units_ holds pointers to the images. Dropped
    // pictures then give up their SDL copies at once instead of waiting for the idle sweep.
    if (retained != nullptr) {
        retained->end_frame();
        for (uint64_t id : retained->take_released()) {
            release_texture(id);
        }
    }
    last_triangles_ = frame_.indices().size() / 3;
    last_batches_ = frame_.batches().size();
}

// The frame's own index of a clip of the collected items, added on first use.
int Renderer::frame_clip_index(int clip, std::vector<int>& frame_clip) {
    if (clip < 0) {
        return -1;
    }
    int& mapped = frame_clip[clip];
    if (mapped == -2) {
        // Pushed and popped straight away just to register the rectangle and learn its index. It
        // already includes the clips above it, so no nesting is needed.
        frame_.push_clip_rect(item_clips_[clip].rect);
        mapped = frame_.current_clip();
        frame_.pop_clip_rect();
    }
    return mapped;
}

void Renderer::add_entry_to_frame(const DrawEntry& entry, std::vector<int>& frame_clip) {
    const Canvas& canvas = entry.item->cached_canvas();
    if (canvas.empty() || entry.modulate.a <= 0.0f) {
        return;
    }
    // A drawing wholly outside its clip (a card scrolled out of its list) adds nothing to the
    // frame.
    if (entry.clip >= 0 &&
        !entry.xform.xform_bounds(canvas.bounds()).intersects(item_clips_[entry.clip].rect)) {
        return;
    }
    frame_.set_current_clip(frame_clip_index(entry.clip, frame_clip));
    frame_.append(canvas, entry.xform, entry.modulate);
    // Back to no clip, so that the next unit does not inherit this one.
    frame_.set_current_clip(-1);
}

void Renderer::add_image_to_frame(const DrawUnit& unit, const DrawEntry& entry,
                                  std::vector<int>& frame_clip) {
    const Rect2 dest = RetainedLayers::placement(*unit.image, entry);
    if (entry.clip >= 0 && !dest.intersects(item_clips_[entry.clip].rect)) {
        return;
    }
    frame_.set_current_clip(frame_clip_index(entry.clip, frame_clip));
    // The two copies must stay adjacent and in this order, since replay() pairs a Multiply copy
    // with the Add copy directly after it.
    if (unit.image->through != nullptr) {
        frame_.draw_texture_copy(unit.image->through, dest.position);
    }
    frame_.draw_texture_copy(unit.image->texture, dest.position);
    frame_.set_current_clip(-1);
    ++last_retained_copies_;
}

// Returns the SDL copy of a texture, made on first use and uploaded again when the version
// differs. If creation fails, the entry stays with a null texture, so the next call tries again.
// The cache keeps ownership of the result.
SDL_Texture* Renderer::sdl_texture(const Texture& texture) {
    CachedTexture& cached = textures_[texture.id()];
    cached.last_used_frame = frame_number_;
    if (cached.texture != nullptr && cached.version == texture.version()) {
        return cached.texture;
    }
    if (cached.texture == nullptr) {
        cached.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              texture.width(), texture.height());
        if (cached.texture == nullptr) {
            return nullptr;
        }
    }
    SDL_SetTextureBlendMode(cached.texture, sdl_blend_mode(texture.blend()));
    SDL_Surface* s = texture.surface();
    SDL_UpdateTexture(cached.texture, nullptr, s->pixels, s->pitch);
    cached.version = texture.version();
    return cached.texture;
}

void Renderer::evict_unused_textures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_number_ - it->second.last_used_frame > TEXTURE_IDLE_FRAMES) {
            SDL_DestroyTexture(it->second.texture);
            // erase() returns the next element, so the iterator moves on by itself only in the
            // other branch.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::release_texture(uint64_t id) {
    // An unknown id is normal: a kept picture composed straight onto the surface may have had no
    // SDL copy.
    if (auto it = textures_.find(id); it != textures_.end()) {
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
}

void Renderer::replay(const Canvas& canvas) {
    if (renderer_ == nullptr) {
        return;
    }
    const auto& vertices = canvas.vertices();
    const auto& indices = canvas.indices();
    const auto& clips = canvas.clip_rects();
    // Matches no batch, so the first one drawn sets its clip even when that is -1.
    int applied_clip = -2;
    // Mirrors SDL's clip for the paths that write to the surface directly, which SDL's own clip
    // does not reach.
    SDL_Rect applied_rect{0, 0, output_width(), output_height()};
    const auto& batches = canvas.batches();
    for (size_t b = 0; b < batches.size(); ++b) {
        const CanvasBatch& batch = batches[b];
        if (batch.index_count == 0 && !batch.copy) {
            continue;
        }
        if (batch.clip != applied_clip) {
            if (batch.clip >= 0) {
                const Rect2& r = clips[batch.clip];
                // Rounded outwards so that partly covered edge pixels are kept: 10.3 to 20.2
                // becomes 10 to 21, a width of 11.
                const int x0 = static_cast<int>(std::floor(r.position.x));
                const int y0 = static_cast<int>(std::floor(r.position.y));
                const int x1 = static_cast<int>(std::ceil(r.end().x));
                const int y1 = static_cast<int>(std::ceil(r.end().y));
                if (x1 <= x0 || y1 <= y0) {
                    // applied_clip is left alone, so it still describes what SDL has set, and
                    // further batches with this clip are tested and skipped in the same way.
                    continue;  // clipped away entirely
                }
                const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
                SDL_RenderSetClipRect(renderer_, &rect);
                applied_rect = rect;
            } else {
                SDL_RenderSetClipRect(renderer_, nullptr);
                applied_rect = SDL_Rect{0, 0, output_width(), output_height()};
            }
            applied_clip = batch.clip;
        }
        if (batch.copy && owned_surface_ != nullptr &&
            (batch.texture->blend() == Texture::Blend::Multiply ||
             batch.texture->blend() == Texture::Blend::Add ||
             batch.texture->blend() == Texture::Blend::Opaque)) {
            // A kept picture (its two halves, or one opaque image), composed straight onto the
            // surface from main memory.
            const Texture* through = nullptr;
            const Texture* adds = batch.texture.get();
            if (adds->blend() == Texture::Blend::Multiply && b + 1 < batches.size() &&
                batches[b + 1].copy && batches[b + 1].clip == batch.clip &&
                batches[b + 1].texture->blend() == Texture::Blend::Add) {
                through = adds;
                // Moves b past the second half so that the loop does not draw it again. A Multiply
                // copy without a partner stays in adds and goes on to SDL_RenderCopy below.
                adds = batches[++b].texture.get();
            }
            if (adds->blend() != Texture::Blend::Multiply) {
                SDL_RenderFlush(renderer_);
                RetainedLayers::compose(*owned_surface_, applied_rect, batch.copy_at, through,
                                        *adds);
                continue;
            }
        }
        const std::span<const int> batch_indices(indices.data() + batch.first_index,
                                                 batch.index_count);
        // The clip within the surface, for drawing on it directly; false when nothing is left.
        const auto surface_clip = [&](SDL_Rect& clip) {
            const SDL_Rect whole{0, 0, owned_surface_->w, owned_surface_->h};
            SDL_RenderFlush(renderer_);
            return SDL_IntersectRect(&applied_rect, &whole, &clip) == SDL_TRUE;
        };
        if (batch.texture && !batch.copy && owned_surface_ != nullptr &&
            batch.texture->blend() == Texture::Blend::Alpha) {
            SDL_Rect clip;
            // Skips the batch when the clip leaves nothing or the direct copy handled it; when
            // copy_textured() returns false, the batch goes on to SDL.
            if (!surface_clip(clip) ||
                SurfaceRasterizer::copy_textured(*owned_surface_, clip, *batch.texture->surface(),
                                                 vertices, batch_indices)) {
                continue;
            }
        }
        SDL_Texture* texture = nullptr;
        if (batch.texture) {
            texture = sdl_texture(*batch.texture);
            // Without its SDL copy the batch is left out; going on with null would draw it as
            // plain coloured triangles.
            if (texture == nullptr) {
                continue;
            }
        }
        if (batch.copy) {
            const SDL_Rect to{batch.copy_at.x, batch.copy_at.y, batch.texture->width(),
                              batch.texture->height()};
            SDL_RenderCopy(renderer_, texture, nullptr, &to);
            continue;
        }
        if (texture == nullptr && owned_surface_ != nullptr &&
            SurfaceRasterizer::can_fill(*owned_surface_, vertices, batch_indices)) {
            SDL_Rect clip;
            if (surface_clip(clip)) {
                SurfaceRasterizer::fill_triangles(*owned_surface_, clip, vertices, batch_indices);
            }
            continue;
        }
        // The whole vertex array is passed because the indices count from its start; only the
        // index range is narrowed to the batch.
        SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data() + batch.first_index, static_cast<int>(batch.index_count));
    }
    // Leaves SDL without a clip, so the last batch's rectangle does not cut whatever is drawn
    // next.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::present() {
    if (renderer_ != nullptr) {
        SDL_RenderPresent(renderer_);
    }
}

// Call it before present(), as SDL does not promise the contents of the back buffer afterwards.
// The result is a copy that does not depend on this renderer; null if the image cannot be made or
// read.
std::shared_ptr<Texture> Renderer::read_pixels() const {
    auto image = Texture::create(output_width(), output_height());
    if (!image) {
        return nullptr;
    }
    SDL_Surface* s = image->surface();
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) !=
        0) {
        return nullptr;
    }
    image->mark_changed();
    return image;
}

// Passing the output size as the logical size makes the scale 1, so one canvas unit is one pixel.
// The temporary renderer and its surface are freed on return. The items' own cached drawings are
// used, so an item shown elsewhere at a quite different scale is recorded again here and once more
// there.
std::shared_ptr<Texture> Renderer::render_to_image(CanvasItem& root, int width, int height,
                                                   TextServer* text_server, const Color& clear) {
    auto renderer = create_software(width, height, text_server);
    if (!renderer) {
        return nullptr;
    }
    renderer->set_clear_color(clear);
    renderer->unplaced_root_ = &root;
    renderer->draw_scene(root, Vector2{static_cast<double>(width), static_cast<double>(height)});
    return renderer->read_pixels();
}

}  // namespace engine
