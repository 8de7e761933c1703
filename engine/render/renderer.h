#pragma once

#include <SDL_blendmode.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/color.h"
#include "engine/render/draw_entry.h"
#include "engine/render/retained_layers.h"
#include "engine/render/texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class CanvasItem;
class Node;
class SceneTree;
class TextServer;

// Replays canvases with SDL_RenderGeometry on a window renderer or on an off-screen software
// surface, so frames on screen, headless frames, screenshots and generated images share one
// path. Draws a scene's canvas layers: screen-space layers below 0 (backgrounds), the world
// under the current Camera2D at layer 0, then layers above (the interface).
// The SDL blend mode for a texture's blend.
SDL_BlendMode sdl_blend_mode(Texture::Blend blend);

class Renderer {
  public:
    // Draws with an existing SDL renderer (a window's); does not take ownership.
    Renderer(SDL_Renderer* target, TextServer* text_server);
    // An off-screen renderer drawing into its own RGBA surface; null if SDL refuses.
    static std::unique_ptr<Renderer> create_software(int width, int height,
                                                     TextServer* text_server);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl_renderer() const { return renderer_; }
    TextServer* text_server() const { return text_server_; }
    void set_text_server(TextServer* text_server) { text_server_ = text_server; }
    // Size of the output in pixels.
    int output_width() const;
    int output_height() const;
    // LOGICAL_WIDTH_PX x (LOGICAL_WIDTH_PX * output height / output width).
    Vector2 logical_size() const;

    void set_clear_color(const Color& color) { clear_color_ = color; }
    const Color& clear_color() const { return clear_color_; }

    // Clears and draws every canvas layer of the tree, scaled from the logical view to the
    // output. Does not present.
    void draw_tree(SceneTree& tree);
    // The same for any subtree, with its own logical size mapped onto the whole output.
    void draw_scene(Node& root, const Vector2& logical_size, bool clear = true);
    // Builds the tree's draw list for the output (redrawing the items that need it) without
    // rasterising it; draw_tree is this followed by the rasterisation. Benchmarks time the
    // two halves apart.
    void build_tree_frame(SceneTree& tree);
    // Shows the frame on a window renderer.
    void present();

    // Replays a canvas in output pixels (no clearing).
    void replay(const Canvas& canvas);
    // The current output as an image (screenshots).
    std::shared_ptr<Texture> read_pixels() const;

    // Draws a subtree (the root at the origin, ignoring whether it is in a tree) into a new
    // image of width x height; the subtree's own coordinates are image pixels.
    static std::shared_ptr<Texture> render_to_image(CanvasItem& root, int width, int height,
                                                    TextServer* text_server,
                                                    const Color& clear = Color::TRANSPARENT);

    // Kept pictures of subtrees that hold still (see RetainedLayers); on by default. Off,
    // every frame is rasterised item by item.
    void set_retained_drawing(bool enabled);
    bool is_retained_drawing() const { return retained_enabled_; }
    // Makes what kept pictures are made with (their working surface) now, for a program
    // starting up; without this the first picture makes it. Nothing when they are off or the
    // output is a window's.
    void prepare_retained_drawing();
    // The kept pictures (null until the first frame drawn with them on or prepared).
    const RetainedLayers* retained_layers() const { return retained_.get(); }

    // Figures of the last drawn frame, for tests and benchmarks.
    size_t last_triangle_count() const { return last_triangles_; }
    size_t last_batch_count() const { return last_batches_; }
    // Kept pictures copied into the last frame.
    size_t last_retained_copies() const { return last_retained_copies_; }

  private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        uint64_t last_used_frame = 0;
    };
    struct LayerJob;
    // What the frame draws in one place of a layer's order: one item, or a kept picture of
    // a whole subtree.
    struct DrawUnit {
        int z = 0;
        size_t entry = 0;
        const RetainedLayers::Image* image = nullptr;
    };
    friend class RetainedLayers;

    Renderer(SDL_Renderer* owned_renderer, SDL_Surface* owned_surface, TextServer* text_server);
    void build_frame(Node& root, const Vector2& logical_size);
    // The text server's language (empty without one): kept pictures are remade when it changes.
    const std::string& text_language() const;
    SDL_Texture* sdl_texture(const Texture& texture);
    void evict_unused_textures();
    void release_texture(uint64_t id);
    void redraw_if_needed(CanvasItem& item, const Transform2D& xform);
    void add_entry_to_frame(const DrawEntry& entry, std::vector<int>& frame_clip);
    void add_image_to_frame(const DrawUnit& unit, const DrawEntry& entry,
                            std::vector<int>& frame_clip);
    int frame_clip_index(int clip, std::vector<int>& frame_clip);
    // Gathers the visible CanvasItems under `node` for one layer; canvas layers met on the way
    // are listed in nested_layers instead of being entered.
    void collect(Node& node, const Transform2D& layer_base, const Transform2D& parent_xform,
                 const Color& parent_modulate, int parent_z, int clip, bool parent_is_item,
                 LayerJob& job, std::vector<Node*>& nested_layers);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Renderer* owned_renderer_ = nullptr;
    SDL_Surface* owned_surface_ = nullptr;
    TextServer* text_server_ = nullptr;
    // SDL's software renderer places vertices on whole pixels; canvases drawn for it keep
    // their feathering outside the shapes' edges.
    bool snapped_edges_ = false;
    // Drawn without its own transform (render_to_image puts the root at the origin).
    const CanvasItem* unplaced_root_ = nullptr;
    Color clear_color_ = Color::BLACK;
    double output_scale_ = 1.0;
    Canvas frame_;
    std::vector<DrawClip> item_clips_;
    std::vector<DrawUnit> units_;
    bool retained_enabled_ = true;
    std::unique_ptr<RetainedLayers> retained_;
    size_t last_retained_copies_ = 0;
    std::unordered_map<uint64_t, CachedTexture> textures_;
    uint64_t frame_number_ = 0;
    size_t last_triangles_ = 0;
    size_t last_batches_ = 0;
};

}  // namespace engine
