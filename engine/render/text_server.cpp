#include "engine/render/text_server.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/render/glyph_atlas.h"

namespace engine {

namespace {

constexpr const char* CJK_REGULAR = "NotoSansCJK-Regular.ttc";
constexpr const char* CJK_BOLD = "NotoSansCJK-Bold.ttc";
constexpr const char* SYMBOL_REGULAR = "DejaVuSans.ttf";
constexpr const char* SYMBOL_BOLD = "DejaVuSans-Bold.ttf";
constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes yield U+FFFD.
char32_t next_code_point(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++i;
        return REPLACEMENT;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    static constexpr char32_t MIN_FOR_LENGTH[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < MIN_FOR_LENGTH[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return REPLACEMENT;
    }
    return cp;
}

bool is_space(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// U+2060 WORD JOINER: no line break on either side of it.
constexpr char32_t WORD_JOINER = 0x2060;

bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x200B || c == WORD_JOINER;
}

// Ideographs, kana and CJK punctuation: a line may break before or after each of them.
bool is_cjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x303F) || (c >= 0x3040 && c <= 0x30FF) ||
           (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters that must not start a line (closing punctuation, small kana marks).
bool no_break_before(char32_t c) {
    switch (c) {
        case '.':
        case ',':
        case '!':
        case '?':
        case ':':
        case ';':
        case ')':
        case ']':
        case '}':
        case 0x2026:
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1A:
        case 0xFF1B:
        case 0xFF09:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x30FC:
        case 0x3005:
        case 0x309D:
        case 0x30FD:
            return true;
        default:
            return false;
    }
}

// Characters that must not end a line (opening brackets).
bool no_break_after(char32_t c) {
    return c == '(' || c == '[' || c == '{' || c == 0x300C || c == 0x300E || c == 0x3010 ||
           c == 0xFF08;
}

// Punctuation the CJK faces draw full-width or centred (ellipsis, bullets, curly quotes):
// outside Chinese, Japanese and Korean text the Latin shapes of the second font look right.
bool has_latin_form(char32_t c) {
    switch (c) {
        case 0x00B7:
        case 0x2018:
        case 0x2019:
        case 0x201C:
        case 0x201D:
        case 0x2022:
        case 0x2026:
            return true;
        default:
            return false;
    }
}

std::string_view trim_trailing_spaces(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

TextServer::TextServer(std::string fonts_dir)
    : Node(std::string(SERVICE_NAME)),
      fonts_dir_(std::move(fonts_dir)),
      atlas_(std::make_unique<GlyphAtlas>()) {
    TTF_Init();
}

TextServer::~TextServer() {
    clear_faces();
    TTF_Quit();
}

std::string TextServer::default_fonts_dir() {
    return std::string(ENGINE_DEFAULT_DATA_DIR) + "/fonts";
}

TextServer::LoadResult TextServer::load() {
    // Only the files' signatures are read here: a font is parsed when a text first needs it.
    static constexpr std::string_view SIGNATURES[] = {"ttcf", std::string_view("\0\1\0\0", 4),
                                                      "OTTO", "true"};
    for (const char* file : {CJK_REGULAR, CJK_BOLD, SYMBOL_REGULAR, SYMBOL_BOLD}) {
        const std::string path = fonts_dir_ + "/" + file;
        std::ifstream in(path, std::ios::binary);
        char head[4] = {};
        if (!in.read(head, sizeof head)) {
            loaded_ = false;
            return {false, "cannot read font " + path};
        }
        if (std::find(std::begin(SIGNATURES), std::end(SIGNATURES),
                      std::string_view(head, sizeof head)) == std::end(SIGNATURES)) {
            loaded_ = false;
            return {false, "not a font file: " + path};
        }
    }
    loaded_ = true;
    return {true, ""};
}

void TextServer::set_language(std::string_view language) {
    if (language == language_) {
        return;
    }
    const int before = cjk_face_index();
    const bool was_cjk = is_cjk_language();
    language_ = std::string(language);
    if (cjk_face_index() != before || is_cjk_language() != was_cjk) {
        clear_faces();
        atlas_ = std::make_unique<GlyphAtlas>();
    }
}

bool TextServer::is_cjk_language() const {
    const std::string_view lang = language_;
    return lang.starts_with("ja") || lang.starts_with("ko") || lang.starts_with("zh");
}

int TextServer::cjk_face_index() const {
    // Face order inside the Noto Sans CJK collections: JP, KR, SC, TC, HK.
    const std::string_view lang = language_;
    if (lang.starts_with("ko")) {
        return 1;
    }
    if (lang.starts_with("zh")) {
        if (lang.find("HK") != std::string_view::npos) {
            return 4;
        }
        if (lang.find("TW") != std::string_view::npos ||
            lang.find("Hant") != std::string_view::npos) {
            return 3;
        }
        return 2;
    }
    return 0;
}

void TextServer::clear_faces() {
    faces_.clear();
    for (SharedFont* fonts : {cjk_fonts_, symbol_fonts_}) {
        for (int weight = 0; weight < 2; ++weight) {
            if (fonts[weight].font != nullptr) {
                TTF_CloseFont(fonts[weight].font);
            }
            fonts[weight] = SharedFont{};
        }
    }
}

size_t TextServer::open_font_count() const {
    size_t count = 0;
    for (const SharedFont* fonts : {cjk_fonts_, symbol_fonts_}) {
        for (int weight = 0; weight < 2; ++weight) {
            count += fonts[weight].font != nullptr ? 1 : 0;
        }
    }
    return count;
}

TextServer::SharedFont* TextServer::open(SharedFont& font, const char* file, long index) {
    if (!font.tried) {
        font.tried = true;
        const std::string path = fonts_dir_ + "/" + file;
        font.font = TTF_OpenFontIndex(path.c_str(), MIN_SIZE_PX, index);
        font.size = MIN_SIZE_PX;
        font.outline = 0;
    }
    return font.font != nullptr ? &font : nullptr;
}

TextServer::SharedFont* TextServer::cjk_font(bool bold) {
    return open(cjk_fonts_[bold ? 1 : 0], bold ? CJK_BOLD : CJK_REGULAR, cjk_face_index());
}

TextServer::SharedFont* TextServer::symbol_font(bool bold) {
    return open(symbol_fonts_[bold ? 1 : 0], bold ? SYMBOL_BOLD : SYMBOL_REGULAR, 0);
}

TTF_Font* TextServer::set_to(SharedFont& font, const Face& f) {
    // Either change drops SDL_ttf's own glyph cache; the faces keep what they need.
    if (font.size != f.size) {
        TTF_SetFontSize(font.font, f.size);
        font.size = f.size;
    }
    if (font.outline != f.outline) {
        TTF_SetFontOutline(font.font, f.outline);
        font.outline = f.outline;
    }
    return font.font;
}

TextServer::Face* TextServer::face(int size, bool bold, int outline) {
    if (!loaded_) {
        return nullptr;
    }
    size = std::clamp(size, MIN_SIZE_PX, MAX_SIZE_PX);
    outline = std::clamp(outline, 0, MAX_SIZE_PX / 4);
    const auto key = std::make_tuple(size, bold, outline);
    auto it = faces_.find(key);
    if (it != faces_.end()) {
        return &it->second;
    }
    SharedFont* cjk = cjk_font(bold);
    if (cjk == nullptr) {
        return nullptr;
    }
    Face f;
    f.size = size;
    f.bold = bold;
    f.outline = outline;
    TTF_Font* metrics = set_to(*cjk, f);
    // With an outline SDL_ttf reports the ascent two outline widths taller.
    f.ascent = TTF_FontAscent(metrics) - 2 * outline;
    f.line_height = TTF_FontLineSkip(metrics);
    return &faces_.emplace(key, std::move(f)).first->second;
}

const TextServer::Glyph& TextServer::glyph(Face& f, char32_t code) {
    auto it = f.glyphs.find(code);
    if (it != f.glyphs.end()) {
        return it->second;
    }
    Glyph g;
    SharedFont* cjk = cjk_font(f.bold);
    SharedFont* symbols = nullptr;
    const auto provides = [code](SharedFont* font) {
        return font != nullptr && TTF_GlyphIsProvided32(font->font, code);
    };
    if (has_latin_form(code) && !is_cjk_language() && provides(symbols = symbol_font(f.bold))) {
        g.font = symbols;
    } else if (provides(cjk)) {
        g.font = cjk;
    } else if (provides(symbols = symbol_font(f.bold))) {
        g.font = symbols;
    }
    g.present = g.font != nullptr;
    if (g.font == nullptr) {
        g.font = cjk != nullptr ? cjk : symbols;
    }
    if (g.font == nullptr) {
        return f.glyphs.emplace(code, std::move(g)).first->second;
    }
    TTF_Font* font = set_to(*g.font, f);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        g.advance = static_cast<float>(advance);
    }
    if (!is_space(code)) {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255});
        if (s != nullptr && s->format->BytesPerPixel == 4) {
            // The glyph's coverage box inside the rendered cell.
            int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
            SDL_LockSurface(s);
            for (int y = 0; y < s->h; ++y) {
                const auto* row = reinterpret_cast<const Uint32*>(
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < s->w; ++x) {
                    if ((row[x] & s->format->Amask) != 0) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
                }
            }
            SDL_UnlockSurface(s);
            if (x1 >= x0 && y1 >= y0) {
                auto slot = atlas_->add(s, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
                if (slot) {
                    // The cell starts at the pen (or left of it for glyphs reaching back) and at
                    // the top of the face's line, one outline width up and left.
                    const int cell_x = std::min(0, minx) - f.outline;
                    // A symbol's cell is aligned by the baseline to the face's line.
                    const int symbol_ascent = TTF_FontAscent(font) - 2 * f.outline;
                    const int cell_y = (g.font == cjk ? 0 : f.ascent - symbol_ascent) - f.outline;
                    const float iw = 1.0f / slot->page->width(), ih = 1.0f / slot->page->height();
                    g.atlas = slot->page;
                    g.offset_x = static_cast<float>(cell_x + x0);
                    g.offset_y = static_cast<float>(cell_y + y0);
                    g.width = static_cast<float>(slot->width);
                    g.height = static_cast<float>(slot->height);
                    g.u0 = slot->x * iw;
                    g.v0 = slot->y * ih;
                    g.u1 = (slot->x + slot->width) * iw;
                    g.v1 = (slot->y + slot->height) * ih;
                }
            }
        }
        SDL_FreeSurface(s);
    }
    return f.glyphs.emplace(code, std::move(g)).first->second;
}

int TextServer::kerning(Face& f, SharedFont& font, char32_t first, char32_t second) {
    const uint64_t pair = (static_cast<uint64_t>(first) << 32) | second;
    auto it = f.kerning.find(pair);
    if (it == f.kerning.end()) {
        it = f.kerning.emplace(pair, TTF_GetFontKerningSizeGlyphs32(set_to(font, f), first, second))
                 .first;
    }
    return it->second;
}

double TextServer::line_height(int size, bool bold) {
    Face* f = face(size, bold, 0);
    return f != nullptr ? f->line_height : 0.0;
}

double TextServer::ascent(int size, bool bold) {
    Face* f = face(size, bold, 0);
    return f != nullptr ? f->ascent : 0.0;
}

template <class AtGlyph>
double TextServer::lay_out_line(Face& layout, std::string_view line, AtGlyph&& at_glyph) {
    double pen = 0.0;
    char32_t prev = 0;
    const SharedFont* prev_font = nullptr;
    for (size_t i = 0; i < line.size();) {
        const char32_t c = next_code_point(line, i);
        if (is_control(c)) {
            continue;
        }
        const Glyph& metrics = glyph(layout, c);
        if (prev != 0 && metrics.font == prev_font && metrics.font != nullptr) {
            pen += kerning(layout, *metrics.font, prev, c);
        }
        at_glyph(c, metrics, pen);
        pen += metrics.advance;
        prev = c;
        prev_font = metrics.font;
    }
    return pen;
}

double TextServer::line_width(std::string_view line, int size, bool bold) {
    Face* f = face(size, bold, 0);
    if (f == nullptr) {
        return 0.0;
    }
    return lay_out_line(*f, line, [](char32_t, const Glyph&, double) {});
}

Vector2 TextServer::measure(std::string_view text, int size, bool bold) {
    double width = 0.0;
    size_t lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        width = std::max(width, line_width(text.substr(start, end - start), size, bold));
        ++lines;
        start = end + 1;
    }
    return {width, line_height(size, bold) * static_cast<double>(lines)};
}

std::string TextServer::ellipsize(std::string_view line, int size, bool bold, double max_width) {
    if (line_width(line, size, bold) <= max_width) {
        return std::string(line);
    }
    const double ellipsis_w = line_width(ELLIPSIS, size, bold);
    if (ellipsis_w > max_width) {
        return "";
    }
    // Longest prefix (whole code points) that leaves room for the ellipsis.
    size_t keep = 0;
    double width = 0.0;
    Face* f = face(size, bold, 0);
    for (size_t i = 0; f != nullptr && i < line.size();) {
        size_t next = i;
        const char32_t c = next_code_point(line, next);
        const double w = is_control(c) ? 0.0 : glyph(*f, c).advance;
        if (width + w + ellipsis_w > max_width) {
            break;
        }
        width += w;
        keep = next;
        i = next;
    }
    return std::string(trim_trailing_spaces(line.substr(0, keep))) + ELLIPSIS;
}

std::vector<std::string> TextServer::wrap(std::string_view text, int size, bool bold,
                                          double max_width, int max_lines) {
    std::vector<std::string> lines;
    Face* f = face(size, bold, 0);
    bool truncated = false;
    size_t para_start = 0;
    while (para_start <= text.size() && !truncated) {
        const size_t para_end = std::min(text.find('\n', para_start), text.size());
        const std::string_view para = text.substr(para_start, para_end - para_start);
        size_t pos = 0;
        do {
            if (max_lines > 0 && static_cast<int>(lines.size()) == max_lines) {
                truncated = true;
                break;
            }
            double width = 0.0;
            size_t last_break = std::string_view::npos;  // the line may end before this byte
            size_t end = para.size();
            char32_t prev = 0;
            for (size_t i = pos; i < para.size();) {
                size_t next = i;
                const char32_t c = next_code_point(para, next);
                if (i > pos) {
                    const bool space_break = is_space(c) && !is_space(prev);
                    const bool cjk_break = (is_cjk(c) || is_cjk(prev)) && !is_space(prev) &&
                                           !no_break_before(c) && !no_break_after(prev);
                    const bool after_space = is_space(prev) && !is_space(c);
                    const bool joined = c == WORD_JOINER || prev == WORD_JOINER;
                    if (!joined && (space_break || cjk_break || after_space)) {
                        last_break = i;
                    }
                }
                const double w = (is_control(c) || f == nullptr) ? 0.0 : glyph(*f, c).advance;
                if (width + w > max_width && i > pos && !is_space(c)) {
                    end = last_break != std::string_view::npos ? last_break : i;
                    break;
                }
                width += w;
                prev = c;
                i = next;
            }
            lines.emplace_back(trim_trailing_spaces(para.substr(pos, end - pos)));
            pos = end;
            while (pos < para.size() && (para[pos] == ' ' || para[pos] == '\t')) {
                ++pos;
            }
        } while (pos < para.size());
        para_start = para_end + 1;
    }
    if (truncated && !lines.empty()) {
        lines.back() = ellipsize(lines.back() + ELLIPSIS, size, bold, max_width);
    }
    return lines;
}

size_t TextServer::count_missing_glyphs(std::string_view text, bool bold) {
    Face* f = face(16, bold, 0);
    size_t missing = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = next_code_point(text, i);
        if (is_control(c) || is_space(c)) {
            continue;
        }
        if (f == nullptr || c == REPLACEMENT || !glyph(*f, c).present) {
            ++missing;
        }
    }
    return missing;
}

void TextServer::shape_line(std::string_view line, int size, bool bold, int outline,
                            double pixel_scale, std::vector<PlacedGlyph>& out) {
    Face* layout = face(size, bold, 0);
    if (layout == nullptr) {
        return;
    }
    if (!(pixel_scale > 0.0) || !std::isfinite(pixel_scale)) {
        pixel_scale = 1.0;
    }
    const int bitmap_size = static_cast<int>(std::lround(size * pixel_scale));
    const bool same = bitmap_size == std::clamp(size, MIN_SIZE_PX, MAX_SIZE_PX);
    const double scale = same ? 1.0 : static_cast<double>(bitmap_size) / size;
    const int bitmap_outline = static_cast<int>(std::lround(outline * scale));
    Face* bitmaps = face(same ? size : bitmap_size, bold, bitmap_outline);
    if (bitmaps == nullptr) {
        return;
    }
    const float inv = static_cast<float>(1.0 / scale);
    lay_out_line(*layout, line, [&](char32_t c, const Glyph& metrics, double pen) {
        const Glyph& g = (bitmaps == layout) ? metrics : glyph(*bitmaps, c);
        if (!g.atlas) {
            return;
        }
        PlacedGlyph p;
        p.atlas = g.atlas;
        p.x0 = static_cast<float>(pen) + g.offset_x * inv;
        p.y0 = g.offset_y * inv;
        p.x1 = p.x0 + g.width * inv;
        p.y1 = p.y0 + g.height * inv;
        p.u0 = g.u0;
        p.v0 = g.v0;
        p.u1 = g.u1;
        p.v1 = g.v1;
        out.push_back(std::move(p));
    });
}

}  // namespace engine
