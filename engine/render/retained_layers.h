#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_entry.h"
#include "engine/render/texture.h"

struct SDL_Point;
struct SDL_Rect;
struct SDL_Surface;

namespace engine {

class Renderer;
class TextServer;

// Kept pictures of canvas subtrees for a renderer that draws on its own software surface. A
// subtree whose drawing, inner placement, colours and scale are the same as in the frame
// before is rasterised once into an image of its own and from then on drawn as one copy of
// that image, wherever the subtree moves by whole pixels (a scrolled list moves its kept cards
// instead of drawing them again); kept pictures inside it are copied into it and stay in use
// with it. Any change inside (a press highlight, a label, a child moved, shown or hidden, a
// colour, a texture's pixels) gives it another hash and it is drawn item by item again until it
// holds still; a subtree whose picture keeps being remade waits longer each time before it is
// kept again. No frame makes pictures of more than half an output's area (beyond its first); the
// rest wait for the next frames. Subtrees smaller than a few triangles or larger than the
// output are never kept, and the images together stay within a memory budget (least recently
// drawn dropped first).
class RetainedLayers {
  public:
    // A subtree of fewer triangles than this over fewer pixels than that is cheaper to
    // rasterise than to copy. (SDL's software rasteriser pays for every pixel a triangle
    // covers, so even one large rectangle costs several plain copies of its area.)
    static constexpr size_t MIN_TRIANGLES = 24;
    static constexpr double MIN_AREA_PX = 96.0 * 96.0;
    // Bytes a kept pixel takes: its images in main memory, composed from there onto the
    // surface (one image when opaque, two otherwise).
    static constexpr size_t BYTES_PER_OPAQUE_PIXEL = 4;
    static constexpr size_t BYTES_PER_TRANSLUCENT_PIXEL = 8;
    // Budget for a 720 x 1280 output; other outputs scale it by their area.
    static constexpr size_t BUDGET_BYTES_AT_720X1280 = 32u * 1024u * 1024u;
    // Images no picture uses any more, kept for the next picture of their size (most pictures
    // are made again and again at the same sizes as screens come and go), for a 720 x 1280
    // output; other outputs scale it by their area.
    static constexpr size_t SPARE_BYTES_AT_720X1280 = 16u * 1024u * 1024u;
    // Pictures made in one frame cover at most this many outputs' area (the first always goes
    // ahead): a new screen's pictures are made over a few frames, each drawing the rest item by
    // item, instead of one frame rendering the whole screen twice over.
    static constexpr double MAX_BUILT_OUTPUTS_PER_FRAME = 0.5;
    // A subtree is kept once it has held still this many frames; each time its picture is
    // remade soon after the last, the wait doubles, up to the longest.
    static constexpr uint32_t FIRST_HOLD_FRAMES = 1;
    static constexpr uint32_t LONGEST_HOLD_FRAMES = 32;
    // A picture remade within this many frames of the last time counts as remade soon; one
    // made longer ago than that starts again from the first wait.
    static constexpr uint64_t REMADE_SOON_FRAMES = 120;
    // Parts of a picture that cover at least this share of the output, and at most that
    // share of the picture, get pictures of their own, made first and composed into it.
    static constexpr double INNER_PICTURE_MIN_OUTPUT_SHARE = 1.0 / 16.0;
    static constexpr double INNER_PICTURE_MAX_SHARE = 0.5;
    // An image not drawn for this many frames is dropped.
    static constexpr uint64_t IDLE_FRAMES = 600;

    // A kept picture: what the subtree draws over black (added to the pixels below) and,
    // unless it is opaque throughout, what of the pixels below it lets through per channel
    // (multiplied in first). Drawing both gives what drawing the subtree item by item does,
    // without the rounding a straight-alpha image would add at every translucent pixel.
    struct Image {
        std::shared_ptr<Texture> texture;
        std::shared_ptr<Texture> through;
        uint64_t key = 0;
        // The kept pictures of subtrees inside it, still in use while it is.
        std::vector<uint64_t> inner;
        // Top-left corner relative to the subtree's origin in output pixels when it was made.
        Vector2 offset;
        uint64_t last_used_frame = 0;
        size_t bytes = 0;
    };

    RetainedLayers();
    ~RetainedLayers();
    RetainedLayers(const RetainedLayers&) = delete;
    RetainedLayers& operator=(const RetainedLayers&) = delete;

    // Starts a frame of an output of this size; a new size or a new text language drops
    // every kept image.
    void begin_frame(uint64_t frame, int output_width, int output_height,
                     const std::string& language, TextServer* text_server);
    // Makes the surface pictures are rasterised on for an output of this size now (while the
    // program starts) instead of with the first picture.
    void prepare(int output_width, int output_height, const std::string& language,
                 TextServer* text_server);
    // Whether the surface pictures are rasterised on is made.
    bool has_scratch() const { return scratch_ != nullptr; }
    // The kept image to draw for the subtree at `index`, made now if the subtree held still
    // since the last frame; null to draw it item by item.
    const Image* acquire(const std::vector<DrawEntry>& entries, const std::vector<DrawClip>& clips,
                         size_t index);
    // Where to copy an image for the subtree at `entry` (whole output pixels).
    static Rect2 placement(const Image& image, const DrawEntry& entry);
    void end_frame();
    // Textures of the images dropped since the last call, for the renderer to release.
    std::vector<uint64_t> take_released();

    // Draws a kept picture onto a surface directly, `through` (may be null) multiplied in and
    // then `adds` added (copied plainly without `through`), within `clip`: on a software
    // surface this is far cheaper than SDL's generic blits for those blend modes.
    static void compose(SDL_Surface& target, const SDL_Rect& clip, const SDL_Point& at,
                        const Texture* through, const Texture& adds);

    void clear();
    size_t memory_bytes() const { return memory_bytes_; }
    size_t budget_bytes() const { return budget_bytes_; }
    size_t image_count() const { return images_.size(); }
    // By canvas item id of the subtree's root.
    const std::unordered_map<uint64_t, Image>& images() const { return images_; }
    // Images made during the last frame.
    size_t last_built() const { return last_built_; }
    // The most the images took together at any frame's end since the last clear.
    size_t peak_memory_bytes() const { return peak_memory_bytes_; }

  private:
    struct Seen {
        uint64_t key = 0;
        uint64_t frame = 0;
        uint32_t still_frames = 0;
        uint32_t hold_frames = FIRST_HOLD_FRAMES;
        uint64_t built_frame = 0;
        bool refused = false;
    };
    // What came of making a picture: made, never to be made as it is, or not yet.
    enum class Outcome { Built, Refused, Later };

    void set_output(int output_width, int output_height, const std::string& language,
                    TextServer* text_server);
    int scratch_width() const;
    int scratch_height() const;
    bool make_scratch();
    static uint64_t key_of(const DrawEntry& entry);
    const Image* valid_image(const DrawEntry& entry);
    void touch(Image& image);
    double build_budget_px() const;
    static bool drawn_bounds(const std::vector<DrawEntry>& entries,
                             const std::vector<DrawClip>& clips, size_t index, Rect2& bounds,
                             bool& fills_whole_pixel_clips);
    void build_inner(const std::vector<DrawEntry>& entries, const std::vector<DrawClip>& clips,
                     size_t index, double area_px);
    const Image* build(const std::vector<DrawEntry>& entries, const std::vector<DrawClip>& clips,
                       size_t index, uint64_t key, Outcome& outcome);
    bool make_room(size_t bytes);
    void release(Image& image);
    void retire(std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> take_spare(int width, int height);
    void render(const std::vector<DrawEntry>& entries, const std::vector<DrawClip>& clips,
                size_t index, const Vector2& origin, int width, int height,
                const Color& background);
    void flush_canvas();

    std::unordered_map<uint64_t, Image> images_;
    std::unordered_map<uint64_t, Seen> seen_;
    std::unique_ptr<Renderer> scratch_;
    Canvas canvas_;
    uint64_t frame_ = 0;
    int output_width_ = 0;
    int output_height_ = 0;
    std::string language_;
    TextServer* text_server_ = nullptr;
    size_t budget_bytes_ = BUDGET_BYTES_AT_720X1280;
    std::deque<std::shared_ptr<Texture>> spare_;
    size_t spare_bytes_ = 0;
    size_t spare_budget_bytes_ = SPARE_BYTES_AT_720X1280;
    size_t memory_bytes_ = 0;
    size_t peak_memory_bytes_ = 0;
    size_t last_built_ = 0;
    double built_pixels_ = 0.0;
    std::vector<uint64_t> released_;
};

}  // namespace engine
