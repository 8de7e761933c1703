/*
 * Turns the telemetry of a recorded run into a moving, drawn figure and a live progress value.
 * configure() parses the checkpoints, derives the scales and offsets that place them, and ends by
 * calling advance(). Each later advance() moves a forward-only cursor through the checkpoints,
 * interpolates place and value between two of them, and feeds the afterimage. draw() only reads
 * that state and picks a figure by replay kind, so configure() must succeed before there is
 * anything to show. Archery replays skip interpolation and drawing and yield just a number.
 */
#include "src/ghost/ghost_runner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene_tree.h"
#include "engine/core/strings.h"
#include "engine/input/viewport.h"
#include "engine/render/canvas.h"
#include "engine/ui/label.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/data/draw_depth.h"
#include "src/gameplay/run_math.h"
#include "src/services/reply_numbers.h"
#include "src/ui/widgets/country_flag.h"

namespace zenvar {

using engine::Json;
using engine::Vector2;

namespace {

// Pairs one exact metric name with its replay kind. Several names may share a kind, as the
// distance metrics do for the ski jump.
struct MetricKind {
    std::string_view metric;
    GhostRunner::ReplayKind kind;
};

// The telemetry's "metric" extension names the replay; anything else is the climb's.
constexpr std::array<MetricKind, 6> METRIC_KINDS = {{
    {"survival_ms", GhostRunner::ReplayKind::DODGE},
    {"completion_ms", GhostRunner::ReplayKind::SPRINT},
    {"distance_dm", GhostRunner::ReplayKind::SKI_JUMP},
    {"distance_cm", GhostRunner::ReplayKind::SKI_JUMP},
    {"cumulative_distance_cm", GhostRunner::ReplayKind::SKI_JUMP},
    {"archery_rank_key", GhostRunner::ReplayKind::ARCHERY},
}};

// Offsets are local pixels from the ghost's centre, y downward. The flag is 32 px wide, so from x
// -104 it ends at -72, and the label starts 4 px further right at -68.
struct IdentityPlace {
    Vector2 flag;
    Vector2 label;
    engine::Color text;
    // Becomes the alpha of the whole node's modulate, so it dims the figure, flag and label
    // together, on top of the alphas they are drawn with.
    float opacity;
};

// The world's number one shows its identity in gold above the crown; every other ghost in
// pale blue below the figure.
constexpr IdentityPlace NUMBER_ONE_PLACE{
    {-104.0, -98.0}, {-68.0, -103.0}, rgb_hex(0xffe061, 0.96f), 0.66f};
// The flag spans y 34 to 55 and the 32 px label spans 29 to 61, so their middles (44.5 and 45)
// line up. Both start below the climb figure's rim, which ends at y 23.
constexpr IdentityPlace RIVAL_PLACE{{-104.0, 34.0}, {-68.0, 29.0}, rgb_hex(0xb2f5ff, 0.92f), 0.56f};
constexpr engine::Color LABEL_SHADOW{0.0f, 0.0f, 0.0f, 0.72f};
constexpr int LABEL_SHADOW_OFFSET_Y_PX = 2;

// Multiplies without wrapping. On overflow the true sign decides the limit: equal signs mean a
// positive product and give INT64_MAX, different signs give INT64_MIN. A zero factor cannot
// overflow, so the sign test needs no case for it.
int64_t saturating_mul(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        return (a < 0) == (b < 0) ? INT64_MAX : INT64_MIN;
    }
    return product;
}

// A finite number read from a checkpoint, or `def`.
double finite_or(const Json& c, std::string_view key, double def) {
    // The finite check covers a value that was read as well as the fallback path, so a result can
    // only be non-finite if `def` itself is.
    const double v = engine::get_double(c, key, def);
    return std::isfinite(v) ? v : def;
}

// Tells a missing or unusable coordinate apart from a real 0, which finite_or() cannot do.
// checkpoint_position() needs that difference to choose a substitute.
bool has_number(const Json& c, std::string_view key) {
    const Json* v = engine::find_value(c, key);
    return v != nullptr && v->is_number() && std::isfinite(v->get<double>());
}

}  // namespace

// Builds the flag and label once and leaves the node hidden until configure() decides.
// place_identity() uses both children without a null check, so they must be created here.
GhostRunner::GhostRunner(std::string name) : engine::Node2D(std::move(name)) {
    set_z_index(draw_depth::GHOST_RUNNER);
    set_visible(false);
    flag_ = make_child<CountryFlag>("Flag");
    flag_->set_custom_minimum_size(FLAG_SIZE_PX);
    flag_->set_size(FLAG_SIZE_PX);
    label_ = make_child<engine::Label>("", "Label");
    label_->set_size(LABEL_SIZE_PX);
    // The label is decoration on a moving figure, so it must not catch pointer input meant for
    // whatever lies beneath it.
    label_->set_mouse_filter(engine::Control::MouseFilter::Ignore);
    label_->set_horizontal_alignment(engine::HAlign::Center);
    label_->set_vertical_alignment(engine::VAlign::Center);
    // The label has a fixed width, so a long nickname ends in an ellipsis instead of running past
    // the box.
    label_->set_text_overrun_ellipsis(true);
    label_->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, LABEL_FONT_SIZE);
    label_->add_theme_color_override(engine::ThemeColor::FONT_SHADOW_COLOR, LABEL_SHADOW);
    label_->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_X, 0);
    label_->add_theme_constant_override(engine::ThemeConstant::SHADOW_OFFSET_Y,
                                        LABEL_SHADOW_OFFSET_Y_PX);
}

GhostRunner::~GhostRunner() = default;

// Everything that can be refused is checked before the first member is written. After that the
// order matters: the offsets need the checkpoints and scale, and the closing advance() needs all
// of them. It may be called again to load another ghost into the same node.
bool GhostRunner::configure(const Json& record, Vector2 start_position, int64_t elapsed_ms,
                            int64_t run_start_height_m) {
    const Json telemetry = engine::get_object(record, "telemetry");
    const int64_t version = engine::get_int(telemetry, "version", 0);
    const Json* list = engine::find_value(telemetry, "checkpoints");
    if (version < MIN_TELEMETRY_VERSION || version > MAX_TELEMETRY_VERSION || list == nullptr ||
        !list->is_array() || list->empty()) {
        return false;
    }
    // Parsed into a local, so a list without a single record, such as [1, 2], is refused below
    // while the earlier replay stays intact.
    std::vector<Checkpoint> read = read_checkpoints(*list);
    if (read.empty()) {
        return false;
    }
    checkpoints_ = std::move(read);
    // Both cursors only move forward in advance(), so a new replay has to start them at zero again
    // or it would begin in the middle of the list.
    index_ = 0;
    shots_done_ = 0;
    telemetry_version_ = version;
    start_position_ = start_position;
    run_start_height_m_ = run_start_height_m;

    const Json extensions = engine::get_object(telemetry, "extensions");
    kind_ = kind_of_metric(engine::get_string(extensions, "metric"));
    // The sprint has two coordinate forms. Only this exact space name turns on scaling to the
    // view; other sprint replays use their coordinates as plain pixels.
    normalised_sprint_ =
        kind_ == ReplayKind::SPRINT &&
        engine::get_string(extensions, "coordinateSpace") == NORMALISED_SPRINT_SPACE;
    // A record without a mode code falls back to the shown mode, so absence means visible and only
    // a different code hides the ghost.
    shown_ =
        engine::get_string(extensions, "modeCode", std::string(SHOWN_MODE_CODE)) == SHOWN_MODE_CODE;
    has_afterimage_ = shown_;
    // The take-off moment plus the review time, added with saturation and floored at 0.
    // draw_ski_jumper() reads 0 as "no take-off known".
    takeoff_ms_ = std::max<int64_t>(
        0, run_math::saturating_add(engine::get_int(extensions, "takeoffTimestampMs"),
                                    engine::get_int(extensions, "takeoffReviewMs")));
    // The scale is a divisor, so zero, negative and tiny values are raised to the minimum, and a
    // non-finite one is replaced by the default.
    const double scale = engine::get_double(extensions, "metersPerPixel", DEFAULT_METERS_PER_PIXEL);
    meters_per_pixel_ =
        std::isfinite(scale) ? std::max(scale, MIN_METERS_PER_PIXEL) : DEFAULT_METERS_PER_PIXEL;
    const int64_t ghost_start_m = read_amount(record, "startHeightM").value_or(0);
    // Shifts the ghost's track by the difference in start heights. A ghost that began at 50 m
    // against a run from 0 m, at 0.1 m per pixel, gets -(50 - 0) / 0.1 = -500, which is 500 px
    // higher because y grows downward.
    vertical_offset_px_ =
        -(static_cast<double>(ghost_start_m) - static_cast<double>(run_start_height_m)) /
        meters_per_pixel_;
    // Reads checkpoints_ and run_start_height_m_, so both must already hold the new replay's
    // values.
    time_offset_ms_ = time_offset_for(ghost_start_m);

    role = engine::get_string(record, "role", "RIVAL");
    target_rank = read_rank(record, "rank").value_or(0);
    target_height_m = read_amount(record, "heightM").value_or(0);
    public_profile_id = engine::get_string(record, "profileId");
    nickname = engine::get_string(record, "nickname", "GHOST");
    country_code = engine::to_upper_ascii(engine::get_string(record, "countryCode", "--"));
    looks_ = read_looks(engine::get_object(record, "character"));
    // Taken once, before advance() first converts a position. Normalised replays keep this scale
    // even if the viewport changes size later.
    view_size_ = view_size();
    place_identity();
    set_visible(shown_);
    // Must come before advance(), which pushes the first point; otherwise the afterimage would
    // stretch from the previous ghost's places to the new one.
    afterimage_.clear();
    current_height_m = 0.0;
    // Puts the ghost at the current clock at once, so joining a run already under way does not
    // show it at a stale place first.
    advance(elapsed_ms);
    return true;
}

// Checkpoints in rising time order, records only, at most MAX_CHECKPOINTS of them.
std::vector<GhostRunner::Checkpoint> GhostRunner::read_checkpoints(const Json& list) {
    std::vector<Checkpoint> out;
    out.reserve(std::min(list.size(), MAX_CHECKPOINTS));
    if (list.size() > MAX_CHECKPOINTS) {
        engine::log_warn("GhostRunner: a ghost's telemetry holds " + std::to_string(list.size()) +
                         " checkpoints; only the first " + std::to_string(MAX_CHECKPOINTS) +
                         " are replayed");
    }
    int64_t score_sum = 0;
    int64_t error_sum = 0;
    size_t seen = 0;
    for (const Json& entry : list) {
        // Counts every entry looked at, including those skipped below, so a long list of useless
        // entries cannot extend the loop beyond the limit.
        if (seen++ >= MAX_CHECKPOINTS) {
            break;
        }
        if (!entry.is_object()) {
            continue;
        }
        Checkpoint c;
        c.t_ms = engine::get_int(entry, "tMs", 0);
        if (!out.empty() && c.t_ms < out.back().t_ms) {
            continue;
        }
        c.height_m = finite_or(entry, "heightM", 0.0);
        // Without a segment height the checkpoint's own height stands in, so the segment-relative
        // placement still has a height to work from.
        c.segment_m = finite_or(entry, "segmentM", c.height_m);
        c.progress_q = finite_or(entry, "progressQ", 0.0);
        c.has_x = has_number(entry, "xQ");
        c.x = c.has_x ? entry.at("xQ").get<double>() : 0.0;
        c.has_y = has_number(entry, "yQ");
        c.y = c.has_y ? entry.at("yQ").get<double>() : 0.0;
        // The sums grow only for kept checkpoints, and they are stored as running totals so that
        // archery_value() can read a single entry instead of adding up all shots again. They are
        // built for every kind, but only archery reads them.
        score_sum = run_math::saturating_add(score_sum, engine::get_int(entry, "heightM"));
        error_sum = run_math::saturating_add(error_sum, engine::get_int(entry, "heightOffsetM"));
        c.score_sum = score_sum;
        c.error_sum = error_sum;
        out.push_back(c);
    }
    return out;
}

// Exact match against the table. An empty or unknown name falls through to the climb.
GhostRunner::ReplayKind GhostRunner::kind_of_metric(const std::string& metric) {
    for (const MetricKind& row : METRIC_KINDS) {
        if (row.metric == metric) {
            return row.kind;
        }
    }
    return ReplayKind::CLIMB;
}

// Starts from the defaults in Looks and overrides them field by field, so an empty character
// object still gives a complete figure.
GhostRunner::Looks GhostRunner::read_looks(const Json& character) {
    Looks l;
    l.skin = engine::get_string(character, "skin", l.skin);
    l.body = read_cosmetic_color(character, "bodyColor", rgb_hex(0x7ee9ff));
    l.accent = read_cosmetic_color(character, "accentColor", rgb_hex(0xfff0a1));
    l.trail = engine::get_string(character, "trail", l.trail);
    l.trail_end = read_cosmetic_color(character, "trailEndColor", rgb_hex(0x7de8ff));
    // The default differs with the reason for using it: a missing key gives the same blue with an
    // explicit alpha of 0xb8, while a key that is present keeps what the colour reader returned
    // above.
    if (!engine::has_key(character, "trailEndColor")) {
        l.trail_end = rgba_hex(0x7de8ffb8);
    }
    l.crown = engine::get_string(character, "crown", l.crown);
    l.crown_color = read_cosmetic_color(character, "crownColor", rgb_hex(0xdcebff));
    // One style id can stand in for both the accessory and the module when their own keys are
    // missing. Each figure looks only for the words it knows, so an id meant for the other draws
    // nothing unless it contains one of them.
    const std::string style_a = engine::get_string(character, "styleA", "");
    l.accessory = engine::get_string(character, "accessory",
                                     style_a.empty() ? std::string("up_accessory_none") : style_a);
    l.accessory_color = read_cosmetic_color(character, "accessoryColor", rgb_hex(0x7ee9ff));
    l.module = engine::get_string(character, "module",
                                  style_a.empty() ? std::string("dodge_module_none") : style_a);
    l.module_color = read_cosmetic_color(character, "moduleColor", rgb_hex(0x74dff5));
    l.goggles = read_cosmetic_color(character, "gogglesColor", rgb_hex(0x8debff));
    // Goggles can be worn in the crown slot. Their colour then comes from the crown and replaces
    // "gogglesColor".
    if (l.crown.starts_with("ski_jump_goggles_")) {
        l.goggles = l.crown_color;
    }
    l.skis = read_cosmetic_color(character, "skisColor", rgb_hex(0xeefcff));
    return l;
}

// A player who started higher than the ghost (a quick start) joins the ghost's run where it
// first reached the player's start height.
int64_t GhostRunner::time_offset_for(int64_t ghost_start_height_m) const {
    if (run_start_height_m_ <= ghost_start_height_m) {
        return 0;
    }
    for (const Checkpoint& c : checkpoints_) {
        if (c.height_m >= static_cast<double>(run_start_height_m_)) {
            return c.t_ms;
        }
    }
    return 0;
}

// Country "--", nickname "GHOST" and rank 12 give "-- · GHOST  #12". The number one role shows a
// fixed word in place of the rank.
std::string GhostRunner::label_text(const std::string& role, const std::string& country_code,
                                    const std::string& nickname, int64_t rank) {
    const std::string head = country_code + " \u00b7 " + nickname + "  ";
    return role == WORLD_NUMBER_ONE_ROLE ? head + "ZENVAR" : head + "#" + std::to_string(rank);
}

// Needs role, names, rank and kind_ to be set already. It sets every property that differs between
// the two layouts, so reusing the node for another role leaves nothing behind.
void GhostRunner::place_identity() {
    const IdentityPlace& place = role == WORLD_NUMBER_ONE_ROLE ? NUMBER_ONE_PLACE : RIVAL_PLACE;
    flag_->set_country_code(country_code);
    flag_->set_position(place.flag);
    label_->set_position(place.label);
    label_->set_text(label_text(role, country_code, nickname, target_rank));
    label_->add_theme_color_override(engine::ThemeColor::FONT_COLOR, place.text);
    set_modulate(engine::Color(1.0f, 1.0f, 1.0f, place.opacity));
    const bool identity = kind_ != ReplayKind::ARCHERY;
    flag_->set_visible(identity);
    label_->set_visible(identity);
}

// True when checkpoint coordinates refer to the 720 x 1280 reference screen and must be scaled to
// the view.
bool GhostRunner::normalised() const {
    return normalised_sprint_ || kind_ == ReplayKind::SKI_JUMP;
}

engine::Vector2 GhostRunner::view_size() const {
    if (const engine::Viewport* view = service<engine::Viewport>()) {
        return view->size();
    }
    // Without a viewport the reference size is used, which makes the normalised scale exactly 1.
    return {NORMALISED_WIDTH_PX, NORMALISED_HEIGHT_PX};
}

// Converts the player's clock to replay time, finds the surrounding checkpoint pair and blends
// place and value by the same weight. Before the first checkpoint the ghost waits there, and after
// the last one it stays at the end. An earlier time than in the last call does not move the cursor
// back.
void GhostRunner::advance(int64_t elapsed_ms) {
    if (checkpoints_.empty()) {
        return;
    }
    const int64_t r = run_math::saturating_add(elapsed_ms, time_offset_ms_);
    replay_time_ms_ = r;
    if (kind_ == ReplayKind::ARCHERY) {
        current_height_m = archery_value(r);
        // Archery has no path to follow, so the ghost rests at the origin, and the return leaves
        // the afterimage empty.
        set_position({0.0, 0.0});
        return;
    }
    // Checkpoints with equal times are passed together, ending on the last of them. Over a whole
    // replay the loop visits each checkpoint at most once.
    while (index_ + 1 < checkpoints_.size() && checkpoints_[index_ + 1].t_ms <= r) {
        ++index_;
    }
    const Checkpoint& first = checkpoints_[index_];
    const Checkpoint& second =
        index_ + 1 < checkpoints_.size() ? checkpoints_[index_ + 1] : checkpoints_[index_];
    // Stays 0 for the last checkpoint, where both ends are the same entry, and for a pair with
    // equal times, which would otherwise divide by zero. Between 1000 ms and 3000 ms, a replay
    // time of 1500 gives 500 / 2000 = 0.25.
    double w = 0.0;
    if (second.t_ms > first.t_ms) {
        // In doubles: the times are untrusted and their difference may not fit 64 bits.
        w = (static_cast<double>(r) - static_cast<double>(first.t_ms)) /
            (static_cast<double>(second.t_ms) - static_cast<double>(first.t_ms));
        w = std::isfinite(w) ? std::clamp(w, 0.0, 1.0) : 0.0;
    }
    const Vector2 a = checkpoint_position(first, nullptr);
    const Vector2 b = checkpoint_position(second, &first);
    Vector2 at = a + (b - a) * w;
    // Finite but huge coordinates can still overflow during scaling or subtraction. The start
    // position then replaces the result before it reaches the node or the afterimage.
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
        at = start_position_;
    }
    set_position(at);
    const double va = checkpoint_value(first);
    const double value = va + (checkpoint_value(second) - va) * w;
    current_height_m = std::isfinite(value) ? value : va;
    if (has_afterimage_) {
        // One point is added per call, even if the ghost stood still, so the tail's length depends
        // on how often advance() runs. The front point equals the current position.
        afterimage_.push_front(at);
        while (afterimage_.size() > MAX_AFTERIMAGE_POINTS) {
            afterimage_.pop_back();
        }
    }
    if (shown_) {
        queue_redraw();
    }
}

// Where a checkpoint puts the ghost; `first` is the pair's first checkpoint when `c` is the
// second (a missing x then stays at the first's).
Vector2 GhostRunner::checkpoint_position(const Checkpoint& c, const Checkpoint* first) const {
    const Vector2 view = view_size_;
    double x = start_position_.x;
    if (c.has_x) {
        // On a 1080 px wide view, a normalised x of 360 becomes 360 * 1080 / 720 = 540.
        x = normalised() ? c.x * view.x / NORMALISED_WIDTH_PX : c.x;
    } else if (first != nullptr) {
        // The inner call passes no first checkpoint, so the recursion is one level deep.
        x = checkpoint_position(*first, nullptr).x;
    }
    if (normalised()) {
        const double y = c.has_y ? c.y : start_position_.y;
        return {x, y / NORMALISED_HEIGHT_PX * view.y};
    }
    if (kind_ != ReplayKind::CLIMB) {
        return {x, c.has_y ? c.y : start_position_.y};
    }
    const double y_q = c.has_y ? c.y : 0.0;
    // Here height itself is turned into pixels: a segment at 120 m in a run from 100 m, at 0.1 m
    // per pixel, lies 200 px above the start, and yQ is added to that. Other versions carry the
    // climb in yQ and need only the start height shift.
    if (telemetry_version_ == SEGMENT_RELATIVE_TELEMETRY_VERSION) {
        return {x,
                start_position_.y -
                    (c.segment_m - static_cast<double>(run_start_height_m_)) / meters_per_pixel_ +
                    y_q};
    }
    return {x, start_position_.y + vertical_offset_px_ + y_q};
}

// Picks the field that holds progress for the kind: the sprint and ski jump use progress_q, the
// climb and dodge use height_m.
double GhostRunner::checkpoint_value(const Checkpoint& c) const {
    return kind_ == ReplayKind::SPRINT || kind_ == ReplayKind::SKI_JUMP ? c.progress_q : c.height_m;
}

// The archery rank value of the shots fired by `replay_time_ms`.
double GhostRunner::archery_value(int64_t replay_time_ms) {
    while (shots_done_ < checkpoints_.size() && checkpoints_[shots_done_].t_ms <= replay_time_ms) {
        ++shots_done_;
    }
    if (shots_done_ == 0) {
        return 0.0;
    }
    const Checkpoint& last = checkpoints_[shots_done_ - 1];
    // A negative error sum is no error at all; the room left can never exceed the maximum.
    const int64_t error = std::clamp<int64_t>(last.error_sum, 0, ARCHERY_MAX_ERROR);
    return static_cast<double>(run_math::saturating_add(
        saturating_mul(last.score_sum, ARCHERY_SCORE_WEIGHT), ARCHERY_MAX_ERROR - error));
}

// Moves the start position, the current place and the afterimage by the same amount. If the start
// were left out, the next advance() would put a climb ghost back in the old frame; if the points
// were left out, the tail would streak across the shift.
void GhostRunner::rebase_origin(double shift_y) {
    start_position_.y += shift_y;
    set_position(position() + Vector2{0.0, shift_y});
    for (Vector2& point : afterimage_) {
        point.y += shift_y;
    }
    queue_redraw();
}

// How a ghost is drawn: its afterimage and the figure of its replay kind, all in its local
// pixels around its place (y downward); the ghost's own opacity scales everything.

using engine::Canvas;
using engine::Color;
using engine::Vector2;

namespace {

constexpr double PI = engine::PI;
constexpr Color GHOST_SHADE = rgb_hex(0x051438, 0.54f);
constexpr Color GHOST_RIM = rgb_hex(0xe6faff, 0.78f);
constexpr Color GHOST_VISOR = rgb_hex(0x030d29, 0.76f);
constexpr Color NUMBER_ONE_GOLD = rgb_hex(0xffd138, 0.88f);
constexpr double AFTERIMAGE_ALPHA = 0.22;
constexpr double AFTERIMAGE_GLOW_PX = 12.0;
constexpr double AFTERIMAGE_CORE_PX = 7.0;
constexpr double AFTERIMAGE_SPARKLE_RADIUS_PX = 2.4;
constexpr std::string_view PREMIUM_TRAIL_PREFIX = "trail_premium_";

// Multiplies the alpha the colour already has and keeps its red, green and blue.
Color scaled(const Color& color, double factor) {
    return Color(color, static_cast<float>(color.a * factor));
}

void draw_triangle(Canvas& canvas, Vector2 a, Vector2 b, Vector2 c, const Color& color) {
    const std::array<Vector2, 3> points{a, b, c};
    canvas.draw_polygon(points, color);
}

// The radii are half extents, so the shape is 2 * rx wide and 2 * ry high.
void draw_diamond(Canvas& canvas, Vector2 centre, double rx, double ry, const Color& color) {
    const std::array<Vector2, 4> points{centre + Vector2{0.0, -ry}, centre + Vector2{rx, 0.0},
                                        centre + Vector2{0.0, ry}, centre + Vector2{-rx, 0.0}};
    canvas.draw_polygon(points, color);
}

}  // namespace

// Paints the afterimage first so that the figure covers its near end. Archery returns early, which
// leaves only the climb for the default case.
void GhostRunner::draw(Canvas& canvas) {
    if (!shown_ || kind_ == ReplayKind::ARCHERY) {
        return;
    }
    draw_afterimage(canvas);
    switch (kind_) {
        case ReplayKind::DODGE:
            draw_dodge_craft(canvas);
            break;
        case ReplayKind::SPRINT:
            draw_sprint_runner(canvas);
            break;
        case ReplayKind::SKI_JUMP:
            draw_ski_jumper(canvas);
            break;
        default:
            draw_climb_ghost(canvas);
            break;
    }
}

// Fading segments from the ghost back along its last places, newest first.
void GhostRunner::draw_afterimage(Canvas& canvas) const {
    const size_t n = afterimage_.size();
    const bool sparkles = looks_.trail.starts_with(PREMIUM_TRAIL_PREFIX);
    for (size_t i = 1; i < n; ++i) {
        // Fades linearly with age. With 10 points the newest segment gets 0.22 * 0.9 = 0.198 and
        // the oldest 0.22 * 0.1 = 0.022, so none is fully transparent. With fewer than two points
        // the loop does not run.
        const double a = AFTERIMAGE_ALPHA * (1.0 - static_cast<double>(i) / static_cast<double>(n));
        // The points are stored in the parent's coordinates, while drawing is relative to the
        // node, so its position is subtracted.
        const Vector2 from = afterimage_[i - 1] - position();
        const Vector2 to = afterimage_[i] - position();
        canvas.draw_line(from, to, at_opacity(looks_.trail_end, static_cast<float>(a * 0.22)),
                         AFTERIMAGE_GLOW_PX, engine::LineCap::Round);
        canvas.draw_line(from, to, at_opacity(looks_.trail_end, static_cast<float>(a)),
                         AFTERIMAGE_CORE_PX, engine::LineCap::Round);
        if (sparkles && i % 3 == 0) {
            canvas.draw_circle(to, AFTERIMAGE_SPARKLE_RADIUS_PX,
                               at_opacity(looks_.trail_end, static_cast<float>(1.8 * a)));
        }
    }
}

// The number one wears headwear even when its own looks have none, and headwear_color() makes it
// gold whatever crown colour was read.
bool GhostRunner::wears_headwear() const {
    return role == WORLD_NUMBER_ONE_ROLE || looks_.crown != "crown_none";
}

Color GhostRunner::headwear_color() const {
    return role == WORLD_NUMBER_ONE_ROLE ? NUMBER_ONE_GOLD : at_opacity(looks_.crown_color, 0.82f);
}

// The climb's ghost: a translucent disc in the body colour with a pale rim, the skin's mark,
// a visor with an eye and a mouth, the accessory and the headwear.
void GhostRunner::draw_climb_ghost(Canvas& canvas) const {
    canvas.draw_circle({}, 23.0, GHOST_SHADE);
    canvas.draw_circle({}, 20.5, at_opacity(looks_.body, 0.36f));
    canvas.draw_ring({}, 21.0, 23.0, GHOST_RIM);
    draw_skin_mark(canvas);
    canvas.draw_rect({{-17.0, -5.0}, {34.0, 10.0}}, GHOST_VISOR);
    canvas.draw_circle({-8.0, 0.0}, 2.6, at_opacity(looks_.accent, 0.92f));
    const std::array<Vector2, 3> mouth{Vector2{-5.0, 8.0}, Vector2{0.0, 11.5}, Vector2{5.0, 8.0}};
    canvas.draw_polyline(mouth, at_opacity(looks_.accent, 0.72f), 2.0);
    draw_accessory(canvas);
    if (wears_headwear()) {
        draw_crown(canvas, {0.0, -27.0});
    }
}

// Marks sit at radius 15, inside the body disc of 20.5. An id not listed here, including the
// default skin, gets no mark.
void GhostRunner::draw_skin_mark(Canvas& canvas) const {
    const std::string& skin = looks_.skin;
    const double r = 15.0;
    if (skin == "skin_sunset") {
        canvas.draw_arc({}, r, 0.0, PI, at_opacity(looks_.accent, 0.48f), 2.5);
    } else if (skin == "skin_void") {
        canvas.draw_arc({}, r, -PI / 4.0, PI * 5.0 / 4.0, at_opacity(looks_.accent, 0.56f), 2.5);
    } else if (skin == "skin_premium_aurora") {
        canvas.draw_arc({}, r, PI * 1.1, PI * 1.9, rgb_hex(0xd987ff, 0.56f), 2.5);
    } else if (skin == "skin_premium_eclipse") {
        canvas.draw_arc({}, r, -PI / 3.0, PI / 3.0, rgb_hex(0xff59d6, 0.62f), 2.5);
    } else if (skin == "skin_premium_celestial") {
        for (const Vector2 at : {Vector2{0.0, -r}, Vector2{-r, 0.0}, Vector2{r, 0.0}}) {
            canvas.draw_circle(at, 2.2, rgb_hex(0x72c8ff, 0.76f));
        }
    } else if (skin == "skin_premium_hologram") {
        // A hexagon has six corners; the seventh point repeats the first because a polyline does
        // not close itself.
        const std::array<Vector2, 7> facets{
            Vector2{0.0, -r}, Vector2{r * 0.87, -r * 0.5}, Vector2{r * 0.87, r * 0.5},
            Vector2{0.0, r},  Vector2{-r * 0.87, r * 0.5}, Vector2{-r * 0.87, -r * 0.5},
            Vector2{0.0, -r}};
        canvas.draw_polyline(facets, rgb_hex(0x64ffe8, 0.70f), 1.5);
    } else if (skin == "skin_premium_solar") {
        canvas.draw_arc({}, r, PI * 1.15, PI * 1.85, rgb_hex(0xffe46b, 0.72f), 2.5);
    }
}

// The accessory by the first word its id contains, simplified from the climber's.
void GhostRunner::draw_accessory(Canvas& canvas) const {
    const std::string& id = looks_.accessory;
    const Color c = at_opacity(looks_.accessory_color, 0.82f);
    const auto has = [&id](std::string_view word) { return id.find(word) != std::string::npos; };
    // The tests run in order and the first match wins, so an id holding two known words draws only
    // the earlier one. An id without a known word draws nothing.
    if (has("winglets") || has("star_fins")) {
        // The reach sets both the width and the lift of the tip: 15 puts it at x 35, y -8, and 20
        // puts it at x 40, y -10, mirrored on the left.
        const double reach = has("winglets") ? 15.0 : 20.0;
        for (const double side : {-1.0, 1.0}) {
            draw_triangle(canvas, {side * 20.0, -6.0}, {side * 20.0, 8.0},
                          {side * (20.0 + reach), -2.0 - reach * 0.4}, c);
        }
    } else if (has("thruster")) {
        for (const double side : {-1.0, 1.0}) {
            canvas.draw_circle({side * 12.0, 23.0}, 5.0, rgb_hex(0x0b173d, 0.82f));
            canvas.draw_circle({side * 12.0, 23.0}, 3.0, c);
        }
    } else if (has("cloud_ring")) {
        canvas.draw_arc({}, 30.0, 0.0, PI, c, 2.5);
    } else if (has("orbit_pack")) {
        canvas.draw_arc({}, 31.0, -PI / 4.0, PI * 0.75, c, 2.0);
        // The dot marks the start of the arc: the same angle, -45 degrees, at radius 31 gives
        // about (21.9, -21.9), up and to the right.
        canvas.draw_circle(Vector2{std::cos(-PI / 4.0), std::sin(-PI / 4.0)} * 31.0, 3.0, c);
    } else if (has("strato_guard")) {
        canvas.draw_arc({}, 29.0, PI * 1.15, PI * 1.85, c, 2.5);
    } else if (has("apex_core")) {
        draw_diamond(canvas, {0.0, 29.0}, 5.0, 7.0, c);
    } else if (has("hologram")) {
        canvas.draw_arc({}, 33.0, 0.0, 2.0 * PI, c, 1.2);
    } else if (has("celestial")) {
        const double from = -PI / 4.0;
        const double to = PI * 0.75;
        canvas.draw_arc({}, 34.0, from, to, c, 1.8);
        for (const double angle : {from, (from + to) / 2.0, to}) {
            canvas.draw_circle(Vector2{std::cos(angle), std::sin(angle)} * 34.0, 2.4, c);
        }
    }
}

// Three peaks over a base line at `base_centre`, the middle one 20 px above it.
void GhostRunner::draw_crown(Canvas& canvas, Vector2 base_centre) const {
    const Vector2 b = base_centre;
    const std::array<Vector2, 7> crown{b + Vector2{-15.0, 0.0}, b + Vector2{-15.0, -13.0},
                                       b + Vector2{-7.0, -6.0}, b + Vector2{0.0, -20.0},
                                       b + Vector2{7.0, -6.0},  b + Vector2{15.0, -13.0},
                                       b + Vector2{15.0, 0.0}};
    canvas.draw_polygon(crown, headwear_color());
}

// A pointed craft seen from above: hull, swept wings with pods, a dome with an accent canopy.
void GhostRunner::draw_dodge_craft(Canvas& canvas) const {
    const Color body = at_opacity(looks_.body, 0.72f);
    const Color accent = at_opacity(looks_.accent, 0.86f);
    draw_triangle(canvas, {0.0, -26.0}, {-10.0, 16.0}, {10.0, 16.0}, body);
    for (const double side : {-1.0, 1.0}) {
        draw_triangle(canvas, {side * 6.0, -2.0}, {side * 26.0, 14.0}, {side * 6.0, 12.0}, body);
        canvas.draw_circle({side * 24.0, 12.0}, 4.0, body);
    }
    canvas.draw_circle({0.0, -2.0}, 7.0, at_opacity(looks_.body, 0.9f));
    canvas.draw_circle({0.0, -4.0}, 4.0, accent);
    const std::string& module = looks_.module;
    const Color mc = at_opacity(looks_.module_color, 0.8f);
    const auto has = [&module](std::string_view w) { return module.find(w) != std::string::npos; };
    // As with the climb's accessories, the first matching word decides and an unknown module adds
    // nothing.
    if (has("winglets")) {
        for (const double side : {-1.0, 1.0}) {
            canvas.draw_line({side * 26.0, 14.0}, {side * 30.0, 4.0}, mc, 2.0);
        }
    } else if (has("reactor") || has("ace")) {
        canvas.draw_arc({0.0, -2.0}, 11.0, 0.0, 2.0 * PI, mc, 1.5);
    } else if (has("radar")) {
        canvas.draw_arc({0.0, -32.0}, 4.0, 0.0, 2.0 * PI, mc, 1.5);
    } else if (has("armor") || has("black_vector")) {
        canvas.draw_arc({}, 32.0, PI * 1.1, PI * 1.9, mc, 2.5);
    } else if (has("jammer") || has("hologram") || has("celestial")) {
        canvas.draw_arc({}, 34.0, 0.0, 2.0 * PI, at_opacity(looks_.module_color, 0.35f), 1.2);
    }
    if (wears_headwear()) {
        // Instead of a crown the craft carries a floating diamond centred 10 px ahead of its nose
        // at y -26. The halo uses half the headwear's alpha, so gold at 0.88 becomes 0.44.
        canvas.draw_arc({0.0, -36.0}, 7.0, 0.0, 2.0 * PI, scaled(headwear_color(), 0.5), 1.2);
        draw_diamond(canvas, {0.0, -36.0}, 3.5, 5.0, headwear_color());
    }
}

// A running stick figure: head, torso, arms, legs with accent shoes.
void GhostRunner::draw_sprint_runner(Canvas& canvas) const {
    const Color body = at_opacity(looks_.body, 0.82f);
    const Color accent = at_opacity(looks_.accent, 0.9f);
    canvas.draw_circle({0.0, -22.0}, 7.0, body);
    canvas.draw_line({0.0, -15.0}, {-2.0, 5.0}, body, 4.0, engine::LineCap::Round);
    canvas.draw_line({0.0, -10.0}, {-11.0, -2.0}, body, 3.0, engine::LineCap::Round);
    canvas.draw_line({0.0, -10.0}, {10.0, -15.0}, body, 3.0, engine::LineCap::Round);
    canvas.draw_line({-2.0, 5.0}, {-10.0, 20.0}, body, 3.5, engine::LineCap::Round);
    canvas.draw_line({-2.0, 5.0}, {9.0, 18.0}, body, 3.5, engine::LineCap::Round);
    canvas.draw_circle({-10.0, 21.0}, 3.0, accent);
    canvas.draw_circle({9.0, 19.0}, 3.0, accent);
    if (wears_headwear()) {
        draw_crown(canvas, {0.0, -29.0});
    }
}

// Before take-off and for a while after it the jumper is seen from behind (skis parallel,
// then in a V); otherwise from the side in flight.
void GhostRunner::draw_ski_jumper(Canvas& canvas) const {
    const Color body = at_opacity(looks_.body, 0.82f);
    const Color skis = at_opacity(looks_.skis, 0.9f);
    const Color goggles = at_opacity(looks_.goggles, 0.92f);
    const bool before_takeoff = takeoff_ms_ > 0 && replay_time_ms_ < takeoff_ms_;
    // With take-off at 5000 ms and version 6 or later, the skis are parallel before 5000, in a V
    // from 5000 to 11999, and the side view starts at 12000. Older versions go straight to the
    // side view at 5000, and a take-off of 0 shows the side view throughout.
    const bool spread = takeoff_ms_ > 0 && telemetry_version_ >= SKI_TAKEOFF_VIEW_MIN_VERSION &&
                        replay_time_ms_ >= takeoff_ms_ &&
                        replay_time_ms_ < takeoff_ms_ + SKI_TAKEOFF_VIEW_MS;
    if (before_takeoff || spread) {
        for (const double side : {-1.0, 1.0}) {
            const Vector2 top{side * 6.0, 0.0};
            // Only the tips differ between the two poses. The tails stay 12 px apart at y 18,
            // while the V opens the tips from 12 to 36 px.
            const Vector2 tip = spread ? Vector2{side * 18.0, -30.0} : Vector2{side * 6.0, -30.0};
            canvas.draw_line(top + Vector2{0.0, 18.0}, tip, skis, 3.0, engine::LineCap::Round);
        }
        canvas.draw_circle({0.0, 0.0}, 12.0, body);
        canvas.draw_rect({{-7.0, -5.0}, {14.0, 4.0}}, goggles);
        // The view from behind ends here, so headwear appears only in the side view.
        return;
    }
    canvas.draw_line({-28.0, 10.0}, {30.0, -4.0}, skis, 3.0, engine::LineCap::Round);
    canvas.draw_line({-26.0, 15.0}, {32.0, 1.0}, skis, 3.0, engine::LineCap::Round);
    canvas.draw_line({-6.0, 6.0}, {10.0, -6.0}, body, 7.0, engine::LineCap::Round);
    canvas.draw_line({-2.0, 2.0}, {-14.0, 8.0}, body, 3.0, engine::LineCap::Round);
    canvas.draw_circle({14.0, -10.0}, 6.0, body);
    canvas.draw_rect({{15.0, -13.0}, {6.0, 3.5}}, goggles);
    if (wears_headwear()) {
        draw_crown(canvas, {14.0, -16.0});
    }
}

}  // namespace zenvar
