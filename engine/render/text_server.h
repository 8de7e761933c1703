#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/render/placed_glyph.h"
#include "engine/render/texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class GlyphAtlas;

// Fonts, glyph cache, measuring and line breaking. Lives in the scene tree as the service
// named "TextServer" so controls can measure text; canvases use it to draw text.
//
// Faces: Noto Sans CJK regular and bold (one family for Latin, Hangul, Kana and Han), with
// DejaVu Sans as a per-glyph fallback for symbols the first font lacks. The CJK face follows
// the language because unified Han characters are drawn differently in Japanese, Korean and
// Chinese. Each font file is opened once per weight, when a text first needs it, and shared by
// every size and outline width: it is set to a face's size and outline just before that face's
// glyph is rasterised or measured, and the face keeps what it learnt. Text is always plain
// text: nothing in it is interpreted as markup.
class TextServer : public Node {
  public:
    static constexpr std::string_view SERVICE_NAME = "TextServer";
    static constexpr int MIN_SIZE_PX = 4;
    static constexpr int MAX_SIZE_PX = 256;
    static constexpr const char* ELLIPSIS = "\xE2\x80\xA6";  // U+2026

    struct LoadResult {
        bool ok = false;
        std::string error;
    };

    // fonts_dir holds NotoSansCJK-Regular.ttc, NotoSansCJK-Bold.ttc, DejaVuSans.ttf and
    // DejaVuSans-Bold.ttf.
    explicit TextServer(std::string fonts_dir);
    ~TextServer() override;

    // Checks that the font files are there and are fonts; drawing and measuring without fonts
    // (or with a font that does not open) yields nothing.
    LoadResult load();
    bool is_loaded() const { return loaded_; }
    // The packaged fonts folder of this build ("<data dir>/fonts").
    static std::string default_fonts_dir();

    // Language code such as "en", "ko", "ja", "es", "pt_BR", "zh_CN"; picks the CJK face.
    void set_language(std::string_view language);
    const std::string& language() const { return language_; }

    // Line box height (distance between baselines of wrapped lines) and ascent.
    double line_height(int size, bool bold = false);
    double ascent(int size, bool bold = false);
    // Width of the widest line ("\n" separates lines) and the height of all lines.
    Vector2 measure(std::string_view text, int size, bool bold = false);
    double line_width(std::string_view line, int size, bool bold = false);

    // Breaks text into lines no wider than max_width: at spaces, between CJK characters, and
    // inside a word only when the word alone is too wide. "\n" always breaks. When max_lines
    // is positive and the text needs more, the last kept line ends with an ellipsis.
    std::vector<std::string> wrap(std::string_view text, int size, bool bold, double max_width,
                                  int max_lines = 0);
    // The line unchanged when it fits, otherwise its longest prefix followed by an ellipsis
    // that fits (just the ellipsis, or nothing, when even that is too wide).
    std::string ellipsize(std::string_view line, int size, bool bold, double max_width);

    // Number of characters (code points other than controls and spaces) that no font has.
    size_t count_missing_glyphs(std::string_view text, bool bold = false);
    // Font files open now: at most one per file, none before a text needs it.
    size_t open_font_count() const;

    // Places the glyphs of one line. outline > 0 gives the outline ring glyphs. pixel_scale
    // is how many output pixels one canvas unit covers: glyphs are rasterised at that scale
    // and placed at their unscaled positions.
    void shape_line(std::string_view line, int size, bool bold, int outline, double pixel_scale,
                    std::vector<PlacedGlyph>& out);

  private:
    // One font file opened once and shared by every size and outline: a CJK face holds a few
    // megabytes of tables. size and outline are what it is set to now.
    struct SharedFont {
        TTF_Font* font = nullptr;
        bool tried = false;  // opening failed when still null
        int size = 0;
        int outline = 0;
    };
    struct Glyph {
        bool present = false;  // false: no font has this character
        float advance = 0;     // in pixels of the face size
        // Bitmap on an atlas page; empty for spaces.
        std::shared_ptr<Texture> atlas;
        float offset_x = 0, offset_y = 0, width = 0, height = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        SharedFont* font = nullptr;  // the font that drew it (kerning is looked up within one)
    };
    struct Face {
        int size = 0;
        bool bold = false;
        int outline = 0;
        int ascent = 0;  // of the CJK font, without outline
        int line_height = 0;
        std::unordered_map<char32_t, Glyph> glyphs;
        // Kerning of character pairs drawn from one font, (first << 32 | second).
        std::unordered_map<uint64_t, int> kerning;
    };

    Face* face(int size, bool bold, int outline);
    // The CJK or symbol font of a weight, opened on first use; null when it does not open.
    SharedFont* cjk_font(bool bold);
    SharedFont* symbol_font(bool bold);
    SharedFont* open(SharedFont& font, const char* file, long index);
    // The font set to the face's size and outline.
    static TTF_Font* set_to(SharedFont& font, const Face& face);
    const Glyph& glyph(Face& face, char32_t code);
    int kerning(Face& face, SharedFont& font, char32_t first, char32_t second);
    // The one walk through a line that measuring and drawing share, so a line is drawn exactly
    // as wide as it was measured: calls at_glyph(code, metrics, pen) for each character with
    // the pen where it starts (kerning within a font included) and returns the pen after the
    // last one, the line's width.
    template <class AtGlyph>
    double lay_out_line(Face& layout, std::string_view line, AtGlyph&& at_glyph);
    int cjk_face_index() const;
    bool is_cjk_language() const;
    void clear_faces();

    std::string fonts_dir_;
    std::string language_ = "en";
    bool loaded_ = false;
    std::map<std::tuple<int, bool, int>, Face> faces_;
    // By weight: regular, bold.
    SharedFont cjk_fonts_[2];
    SharedFont symbol_fonts_[2];
    std::unique_ptr<GlyphAtlas> atlas_;
};

}  // namespace engine
