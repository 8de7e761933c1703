/*
 * Runs an archery match from the first draw to the result, and draws it. A match loops through
 * phases: while aiming, a press and drag pull the bow and then move the sight; letting go fixes
 * the shot, which flies, shows its score and gives way to the next arrow or the end. Input causes
 * the release, and the frame step makes the later changes by comparing the clock with stored start
 * times. Shots, winds and scores are kept as scaled integers, and pixels appear only in aiming and
 * drawing. A run begins with start_run, which fills the winds that the labels and shots read.
 */
#include "src/archery/archery_arena.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/logical_view.h"
#include "engine/core/math.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/render/box_style.h"
#include "engine/render/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "src/archery/archery_target.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/data/archery_rank.h"
#include "src/gameplay/run_math.h"
#include "src/services/localization_service.h"
#include "src/services/reply_numbers.h"

namespace zenvar {

using engine::Json;
using engine::Vector2;

// These colours are also the fallbacks in apply_online_profile, used for a colour the profile does
// not supply.
ArcheryArena::Looks ArcheryArena::default_looks() {
    Looks looks;
    looks.bow = rgb_hex(0x74E7FF);
    looks.arrow = rgb_hex(0xFFF09A);
    looks.trail_start = rgb_hex(0x65E7FF, 0.0f);
    looks.trail_end = rgb_hex(0x65E7FF);
    looks.hit_effect = rgb_hex(0x65F0C2);
    return looks;
}

// The target is a child node, so the tree owns it and target_ only points to it.
ArcheryArena::ArcheryArena(std::string name) : Node2D(std::move(name)) {
    target_ = make_child<ArcheryTarget>();
}

ArcheryArena::~ArcheryArena() = default;

// An override wins over the tree's clock. The result is null when there is neither, as before the
// arena enters a tree.
const engine::Clock* ArcheryArena::clock() const {
    if (clock_override_ != nullptr) {
        return clock_override_;
    }
    return tree() != nullptr ? &tree()->clock() : nullptr;
}

// Without a clock the time reads as 0, so a match started that way stays at its first moment:
// elapsed time is 0 and no flight ends.
int64_t ArcheryArena::now_ms() const {
    const engine::Clock* c = clock();
    return c != nullptr ? c->monotonic_ms() : 0;
}

LocalizationService* ArcheryArena::localization() const {
    return service<LocalizationService>();
}

// Labels come first because the steps after them use them. The arena ends up hidden and idle until
// start_run shows it.
void ArcheryArena::ready() {
    build_labels();
    if (LocalizationService* texts = localization()) {
        texts->locale_changed.connect(this, [this](const std::string&) { refresh_labels(); });
    }
    clear_arena();
}

// --- Rules ---

double ArcheryArena::flight_ease(double p) {
    // Slow at both ends and quick in the middle, in two mirrored halves that meet at 0.5. Progress
    // 0.25 gives 0.5 * 0.5^1.4, about 0.19, and 0.75 gives about 0.81. Input is expected within 0
    // to 1, which flight_progress ensures.
    constexpr double EXPONENT = 1.4;
    if (p < 0.5) {
        return 0.5 * std::pow(2.0 * p, EXPONENT);
    }
    return 1.0 - 0.5 * std::pow(2.0 - 2.0 * p, EXPONENT);
}

std::string ArcheryArena::format_score(int64_t score_centi) {
    // Hundredths become text with two decimals: 987 gives "9.87", 905 gives "9.05" because a
    // fraction below 10 needs the extra zero, and 1000 gives "10.00". A negative score prints as
    // "0.00".
    const int64_t centi = std::max<int64_t>(score_centi, 0);
    const int64_t fraction = centi % 100;
    return std::to_string(centi / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}

// --- Match ---

void ArcheryArena::start_run(int64_t seed_value, int64_t requested_wind_seed,
                             Vector2 viewport_size) {
    // A viewport without a positive width is replaced as a whole, height included, since the
    // target, bow and gauge are placed from it.
    viewport_size_ = viewport_size.x > 0.0
                         ? viewport_size
                         : Vector2{engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX};
    // The target sits at 43% of the height but no lower than 550 px: a height of 1000 puts it at
    // 430, one of 1400 at 550 instead of 602. This keeps it clear of the gauge, whose place is
    // fixed.
    target_centre_ = {viewport_size_.x / 2.0, std::min(viewport_size_.y * 0.43, 550.0)};
    target_->set_position(target_centre_);
    // A positive requested seed replaces the run's own, so the winds can be set apart from the
    // rest of the run. Zero or less means none was requested.
    wind_seed_ = requested_wind_seed > 0 ? requested_wind_seed : seed_value;
    const auto base = ArcheryRules::generate_balanced_winds(wind_seed_);
    // Copied into a growing list, because bonus arrows add winds after the base set.
    winds_tenths_.assign(base.begin(), base.end());

    active_ = true;
    phase_ = Phase::AIMING;
    arrow_index_ = 0;
    bonus_arrow_count_ = 0;
    total_score_centi_ = 0;
    total_error_q_ = 0;
    current_rank_value_ = 0;
    elapsed_ms_ = 0;
    shots_.clear();
    pending_shot_.reset();
    // The goal is cleared with the rest, so configure_competition has to be called after start_run
    // for its goal to count in this match.
    goal_rank_ = 0;
    goal_rank_value_ = 0;
    aim_offset_ = {};
    pull_px_ = 0.0;
    press_position_ = {};
    last_pointer_position_ = {};
    last_hit_offset_ = {};
    last_score_centi_ = 0;
    // -1 stands for no finger, as touch indexes start at 0.
    captured_touch_ = -1;
    drawing_ = false;
    draw_locked_ = false;
    // Elapsed time is measured from here, and an unset flight or result time means that stage has
    // not begun.
    match_started_ms_ = now_ms();
    flight_started_ms_.reset();
    result_started_ms_.reset();
    show();
    hide_shot_feedback();
    refresh_labels();
    queue_redraw();
}

// Freezes the match where it stands: the frame step and both input handlers return at once when
// active_ is false. The phase, shots and totals stay, so match_result can still be read, and
// match_finished is not emitted.
void ArcheryArena::stop() {
    active_ = false;
    drawing_ = false;
    draw_locked_ = false;
    captured_touch_ = -1;
}

void ArcheryArena::clear_arena() {
    stop();
    phase_ = Phase::READY;
    hide();
    shots_.clear();
    // The label is missing until build_labels has run, so clearing the arena earlier must allow
    // for null.
    if (engine::Label* guide = label(LabelRole::RELEASE_GUIDE)) {
        guide->hide();
    }
    queue_redraw();
}

// Moves the start times forward by the pause so that the paused time counts nowhere. A match begun
// at 10000 and paused for 5000 now starts at 15000, so at 21000 it has run 6000. Report each pause
// once; a duration of zero or less is ignored, as it would lengthen the match.
void ArcheryArena::compensate_pause(int64_t duration_ms) {
    if (!active_ || duration_ms <= 0) {
        return;
    }
    match_started_ms_ += duration_ms;
    if (flight_started_ms_) {
        *flight_started_ms_ += duration_ms;
    }
    if (result_started_ms_) {
        *result_started_ms_ += duration_ms;
    }
}

void ArcheryArena::configure_competition(const Json& snapshot) {
    // Cleared before the snapshot is read, so one without markers leaves no goal behind from an
    // earlier call.
    goal_rank_ = 0;
    goal_rank_value_ = 0;
    const Json* markers = engine::find_value(snapshot, "rankMarkers");
    if (markers == nullptr || !markers->is_array()) {
        return;
    }
    for (const Json& marker : *markers) {
        if (!marker.is_object()) {
            continue;
        }
        const int64_t value = engine::get_int(marker, "heightM", 0);
        // Picks the marker with the lowest positive value, the nearest goal to beat; 0 in
        // goal_rank_value_ means none chosen yet. Markers of 900, 0 and 700 leave 700. The field
        // holds an encoded rank value, which final_arrow_goal_needed decodes into a score.
        if (value > 0 && (goal_rank_value_ == 0 || value < goal_rank_value_)) {
            goal_rank_value_ = value;
            // An unreadable rank becomes 0, and final_arrow_goal_needed then offers no goal.
            goal_rank_ = read_rank(marker, "rank").value_or(0);
        }
    }
    refresh_labels();
}

void ArcheryArena::apply_online_profile(const Json& cosmetics, const Json& rewards) {
    (void)rewards;
    const Looks defaults = default_looks();
    // Limits a tier to 0 to 3, so 7 counts as 3 and -1 as 0. The tiers set how many sparks are
    // drawn, so this also bounds the drawing work.
    const auto tier = [&](std::string_view key) {
        return static_cast<int>(std::clamp<int64_t>(
            cosmetics.is_object() ? engine::get_int(cosmetics, key, 0) : 0, 0, 3));
    };
    looks_.bow = read_cosmetic_color(cosmetics, "bowColor", defaults.bow);
    looks_.arrow = read_cosmetic_color(cosmetics, "arrowColor", defaults.arrow);
    looks_.trail_start = read_cosmetic_color(cosmetics, "trailStartColor", defaults.trail_start);
    looks_.trail_end = read_cosmetic_color(cosmetics, "trailEndColor", defaults.trail_end);
    looks_.hit_effect = read_cosmetic_color(cosmetics, "hitEffectColor", defaults.hit_effect);
    const double width =
        cosmetics.is_object() ? engine::get_double(cosmetics, "trailWidth", 0.0) : 0.0;
    // The finite test comes first because clamp lets a NaN through. A width of 0 turns the trail
    // off, and 30 is cut to 22.
    looks_.trail_width = std::isfinite(width) ? std::clamp(width, 0.0, 22.0) : 0.0;
    looks_.skin_fx_tier = tier("skinFxTier");
    looks_.style_a_fx_tier = tier("styleAFxTier");
    looks_.style_b_fx_tier = tier("styleBFxTier");
    queue_redraw();
}

// Each added wind depends on the seed and its own index, so the list comes out the same whether it
// grows one arrow at a time or several. An index already covered adds nothing.
void ArcheryArena::ensure_wind(int64_t arrow_index) {
    while (static_cast<int64_t>(winds_tenths_.size()) <= arrow_index) {
        winds_tenths_.push_back(ArcheryRules::bonus_wind_tenths(
            wind_seed_, static_cast<int64_t>(winds_tenths_.size())));
    }
}

// Not const, as asking for a bonus arrow's wind may extend the list. The value is in tenths and
// its sign is the direction: -23 is 2.3 to the left.
int64_t ArcheryArena::get_current_wind_tenths() {
    if (arrow_index_ < 0) {
        return 0;
    }
    ensure_wind(arrow_index_);
    return winds_tenths_[static_cast<size_t>(arrow_index_)];
}

// The marker follows from seed, arrow and time alone, with no state of its own. A negative time
// means the elapsed time of the last frame step, which is also what shoot passes.
int64_t ArcheryArena::get_marker_q(int64_t at_elapsed_ms) const {
    return ArcheryRules::marker_q(wind_seed_, arrow_index_,
                                  at_elapsed_ms < 0 ? elapsed_ms_ : at_elapsed_ms);
}

// Holds resolved shots in firing order; an arrow still in flight is in pending_shot_ and not
// listed.
Json ArcheryArena::shots() const {
    Json list = Json::array();
    for (const Shot& shot : shots_) {
        list.push_back(shot.to_json());
    }
    return list;
}

Json ArcheryArena::match_result() const {
    Json result = Json::object();
    result["scoreCenti"] = total_score_centi_;
    result["totalErrorQ"] = total_error_q_;
    result["rankValue"] = current_rank_value_;
    result["shots"] = shots();
    result["windSeed"] = wind_seed_;
    // Counted from the shots that landed, not from bonus_arrow_count_, which already rises when a
    // bonus arrow is offered. A match ended during the base set gives 0.
    result["bonusArrowCount"] =
        std::max<int64_t>(static_cast<int64_t>(shots_.size()) - BASE_ARROW_COUNT, 0);
    result["durationMs"] = elapsed_ms_;
    return result;
}

// The score the last base arrow needs to pass the goal, or 0 when there is nothing to show.
int64_t ArcheryArena::final_arrow_goal_needed() const {
    if (phase_ != Phase::AIMING || arrow_index_ != BASE_ARROW_COUNT - 1 || goal_rank_ <= 0 ||
        goal_rank_value_ <= 0) {
        return 0;
    }
    // The added 1 means beating the goal, not matching it. With a goal of 4500 and a total of 3600
    // the arrow needs 901, shown as 9.01. With a total of 4600 the result is -99, so the goal is
    // already beaten; above a perfect score it is out of reach. Both give 0.
    const int64_t needed = decode_archery_score_centi(goal_rank_value_) - total_score_centi_ + 1;
    return needed >= 1 && needed <= PERFECT_SCORE_CENTI ? needed : 0;
}

// --- Frame step ---

void ArcheryArena::process(double delta) {
    (void)delta;
    if (!active_) {
        return;
    }
    const int64_t now = now_ms();
    // Kept at 0 or more in case the start time lies ahead of the clock.
    elapsed_ms_ = std::max<int64_t>(now - match_started_ms_, 0);
    // One phase change at most per frame. After a long frame the arrow lands now and its result
    // time starts now, so the score is still shown for its full time.
    if (phase_ == Phase::ARROW_FLIGHT && flight_started_ms_ &&
        now - *flight_started_ms_ >= FLIGHT_MS) {
        resolve_pending_shot();
    } else if (phase_ == Phase::SHOT_RESULT && result_started_ms_ &&
               now - *result_started_ms_ >= RESULT_MS) {
        next_arrow();
    }
    // A match that has just completed keeps the labels of its last shot.
    if (active_) {
        refresh_labels();
    }
    queue_redraw();
}

// Settles the whole shot at the moment of release; the flight that follows is only shown. Outside
// the aiming phase it does nothing, so an arrow can't be released twice.
void ArcheryArena::shoot() {
    if (phase_ != Phase::AIMING) {
        return;
    }
    // The time of the last frame step, not the clock's, so the marker that is scored is the one
    // the gauge last drew.
    const int64_t release_ms = elapsed_ms_;
    // The rules work in hundredths of a pixel: an aim offset of 12.34 px goes in as 1234.
    Shot shot = ArcheryRules::resolve_shot(run_math::round_half_away(aim_offset_.x * 100.0),
                                           run_math::round_half_away(aim_offset_.y * 100.0),
                                           get_current_wind_tenths(), get_marker_q(release_ms));
    shot.arrow_index = arrow_index_;
    // Pull is stored in tenths of a pixel, so 70.5 px becomes 705, and is capped at MAX_PULL_Q.
    shot.pull_q = std::clamp<int64_t>(run_math::round_half_away(pull_px_ * 10.0), 0, MAX_PULL_Q);
    shot.release_elapsed_ms = release_ms;
    pending_shot_ = shot;
    phase_ = Phase::ARROW_FLIGHT;
    flight_started_ms_ = now_ms();
    hide_shot_feedback();
    queue_redraw();
    // Emitted last, so listeners find the arena already in its flight phase.
    arrow_released.emit();
}

void ArcheryArena::resolve_pending_shot() {
    if (!pending_shot_) {
        return;
    }
    // Copied and cleared before the score is added, so a second call finds nothing pending and
    // can't count the shot twice.
    const Shot shot = *pending_shot_;
    pending_shot_.reset();
    shots_.push_back(shot);
    // Back from hundredths to pixels for the hit marker.
    last_hit_offset_ = {static_cast<double>(shot.hit_x_q) / 100.0,
                        static_cast<double>(shot.hit_y_q) / 100.0};
    last_score_centi_ = shot.score_centi;
    total_score_centi_ += shot.score_centi;
    total_error_q_ += shot.error_q;
    // Encoded afresh from both totals, so it must follow their update.
    current_rank_value_ = encode_archery_rank_value(total_score_centi_, total_error_q_);
    // Affects the wording only: the perfect text appears from 995, while the bonus rule compares
    // with PERFECT_SCORE_CENTI itself.
    constexpr int64_t PERFECT_TEXT_FROM = 995;
    // Green from 900, yellow from 700, pink below that, so 899 is yellow and 699 pink.
    const engine::Color colour = shot.score_centi >= 900   ? rgb_hex(0x65F0C2)
                                 : shot.score_centi >= 700 ? rgb_hex(0xFFF09A)
                                                           : rgb_hex(0xFF91A7);
    show_shot_feedback(shot.score_centi >= PERFECT_TEXT_FROM
                           ? text("ARCHERY_PERFECT")
                           : text("ARCHERY_SHOT_SCORE", {format_score(shot.score_centi)}),
                       colour);
    phase_ = Phase::SHOT_RESULT;
    result_started_ms_ = now_ms();
    queue_redraw();
    shot_resolved.emit(shot.score_centi);
}

// The size test also guards the range below, which would run past the end with fewer shots. Bonus
// shots are not looked at.
bool ArcheryArena::base_set_perfect() const {
    if (static_cast<int64_t>(shots_.size()) < BASE_ARROW_COUNT) {
        return false;
    }
    return std::all_of(shots_.begin(), shots_.begin() + BASE_ARROW_COUNT,
                       [](const Shot& s) { return s.score_centi == PERFECT_SCORE_CENTI; });
}

// Decides between another arrow and the end. Indexes start at 0, so reaching BASE_ARROW_COUNT
// means the base set is done; a bonus arrow follows only if that whole set was perfect. After
// that, each perfect bonus arrow earns one more, and the first imperfect one ends the match.
void ArcheryArena::next_arrow() {
    ++arrow_index_;
    if (arrow_index_ == BASE_ARROW_COUNT) {
        if (!base_set_perfect()) {
            complete_match();
            return;
        }
        bonus_arrow_count_ = 1;
    } else if (arrow_index_ > BASE_ARROW_COUNT) {
        if (shots_.empty() || shots_.back().score_centi != PERFECT_SCORE_CENTI) {
            complete_match();
            return;
        }
        ++bonus_arrow_count_;
    }
    ensure_wind(arrow_index_);
    phase_ = Phase::AIMING;
    // The next arrow starts with a slack bow and the sight back at the centre of the target.
    aim_offset_ = {};
    pull_px_ = 0.0;
    result_started_ms_.reset();
    flight_started_ms_.reset();
    hide_shot_feedback();
    refresh_labels();
}

void ArcheryArena::complete_match() {
    phase_ = Phase::COMPLETE;
    // Cleared before the signal, so the match is already over when listeners run. Nothing is
    // changed after the emit, which leaves a listener free to call start_run.
    active_ = false;
    drawing_ = false;
    draw_locked_ = false;
    captured_touch_ = -1;
    queue_redraw();
    match_finished.emit(match_result());
}

// --- Input ---
//
// A press that starts a draw arrives through the unhandled stage, after the interface: a
// button over the playfield (the end-run button) keeps working while the player aims. Once
// a draw has begun, its drags and its release are taken first (the observer stage), so a
// finger lifted over some control still shoots or ends the draw instead of leaving it stuck.

void ArcheryArena::input(engine::InputEvent& event) {
    // Without a draw under way the event passes on untouched, and a press can still reach the
    // interface first.
    if (!active_ || phase_ != Phase::AIMING || !drawing_) {
        return;
    }
    using Type = engine::InputEvent::Type;
    // The finger that began the draw owns it: other fingers are passed over, and the return at the
    // end keeps the mouse handling below from ending a touch draw.
    if (captured_touch_ >= 0) {
        if (event.index != captured_touch_) {
            return;
        }
        if (event.type == Type::ScreenDrag) {
            update_draw(event.position);
            event.set_handled();
        } else if (event.type == Type::ScreenTouch && !event.pressed) {
            captured_touch_ = -1;
            event.set_handled();
            release_draw(event.position);
        }
        return;
    }
    // Reached when the draw was begun with the mouse, which leaves captured_touch_ at -1.
    if (event.type == Type::MouseMotion) {
        update_draw(event.position);
        event.set_handled();
    } else if (event.type == Type::MouseButton &&
               event.button == engine::InputEvent::MouseButtonIndex::Left && !event.pressed) {
        event.set_handled();
        release_draw(event.position);
    }
}

void ArcheryArena::unhandled_input(engine::InputEvent& event) {
    if (!active_ || phase_ != Phase::AIMING) {
        return;
    }
    using Type = engine::InputEvent::Type;
    if (event.type == Type::ScreenTouch) {
        // A second finger can't restart a draw in progress, though its touch is still consumed
        // here.
        if (event.pressed && captured_touch_ < 0 && !drawing_) {
            captured_touch_ = event.index;
            begin_draw(event.position);
        }
        event.set_handled();
    } else if (event.type == Type::MouseButton &&
               event.button == engine::InputEvent::MouseButtonIndex::Left) {
        if (event.pressed && !drawing_) {
            begin_draw(event.position);
        }
        event.set_handled();
    }
}

// Records where the press began, which is the zero point of the pull, and removes feedback left
// from a draw that was too short.
void ArcheryArena::begin_draw(Vector2 position) {
    drawing_ = true;
    draw_locked_ = false;
    press_position_ = position;
    last_pointer_position_ = position;
    pull_px_ = 0.0;
    hide_shot_feedback();
    queue_redraw();
    draw_started.emit();
}

// A drag has two stages. Until the pull reaches DRAW_THRESHOLD_PX it only bends the bow, and
// moving back up slackens it; from then on the draw is locked and the same drag moves the sight.
void ArcheryArena::update_draw(Vector2 position) {
    // Only movement below the press point counts: pressed at y 800, a pointer at 860 pulls 60 px
    // and one at 760 pulls 0.
    const double below = std::max(position.y - press_position_.y, 0.0);
    if (!draw_locked_) {
        pull_px_ = below;
        if (pull_px_ >= DRAW_THRESHOLD_PX) {
            draw_locked_ = true;
            // Aiming is measured from the point where the draw locked. Without this the distance
            // already pulled would make the sight jump.
            last_pointer_position_ = position;
        }
        queue_redraw();
        return;
    }
    // Moves the sight by the change since the last event, scaled, so the finger need not be over
    // the target.
    aim_offset_ += (position - last_pointer_position_) * AIM_DRAG_SENSITIVITY;
    const double length = aim_offset_.length();
    if (length > AIM_LIMIT_PX) {
        // Shortens the offset to the limit without changing its direction. As the shortened value
        // is stored, dragging back from the edge moves the sight at once.
        aim_offset_ = aim_offset_ / length * AIM_LIMIT_PX;
    }
    last_pointer_position_ = position;
    // A locked draw keeps its furthest pull, so moving up to aim does not slacken the bow.
    pull_px_ = std::max(pull_px_, below);
    queue_redraw();
}

void ArcheryArena::release_draw(Vector2 position) {
    // The release point counts as a last drag, so it can still shift the aim or even lock the
    // draw.
    update_draw(position);
    // Saved because the flags are reset before the shot is taken.
    const bool locked = draw_locked_;
    drawing_ = false;
    draw_locked_ = false;
    captured_touch_ = -1;
    if (locked) {
        shoot();
        return;
    }
    // A draw that never locked costs no arrow: the phase is still aiming, and the player is told
    // to pull further.
    show_shot_feedback(text("ARCHERY_DRAW_MORE"), rgb_hex(0xFF91A7));
    refresh_labels();
}

// The presentation of the archery arena: its draw pass and its six labels.

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

using engine::TAU;

// The bow and launch point are measured up from the bottom of the viewport, while the gauge and
// the labels have fixed heights.
constexpr double BOW_ABOVE_BOTTOM_PX = 152.0;
constexpr double LAUNCH_ABOVE_BOTTOM_PX = 210.0;
constexpr double GAUGE_SIDE_INSET_PX = 94.0;
constexpr double GAUGE_TOP_PX = 790.0;
constexpr double GAUGE_HEIGHT_PX = 30.0;
constexpr double BOW_RADIUS_PX = 82.0;
// Angles are in radians with y pointing down, so this arc lies above its centre. With a radius of
// 82 its ends fall near 45 px to either side and 69 px up, which is where draw_bow ties the
// string; change them together.
constexpr double BOW_ARC_FROM_RAD = -2.15;
constexpr double BOW_ARC_TO_RAD = -0.99;
// Limits the picture only: the nock moves 0.32 px per pixel of pull, at most 46.4 px, while the
// recorded pull may be larger.
constexpr double MAX_DRAWN_PULL_PX = 145.0;
constexpr double NOCK_SHIFT_PER_PULL = 0.32;
constexpr double TRAIL_LAG = 0.18;

// Has to stay above LABEL_OUTLINE, which is computed from it when the program starts.
const Color NEAR_BLACK_BLUE{0.0f, 0.02f, 0.08f};
const Color LABEL_OUTLINE = at_opacity(NEAR_BLACK_BLUE, 0.9f);
constexpr int LABEL_OUTLINE_PX = 5;
const Color FEEDBACK_GOOD = rgb_hex(0x65F0C2);
const Color SIGHT_LOCKED = rgb_hex(0x65F0C2);
const Color SIGHT_FREE{0.72f, 0.84f, 0.94f, 0.72f};
const Color MARKER_COLOUR = rgb_hex(0xFFF09A);

struct LabelSpec {
    ArcheryArena::LabelRole role;
    const char* name;
    int font_size;
    Color colour;
    Rect2 box;
    bool left_aligned;
};

// Needs a row for every role, because refresh_labels uses most labels without a null test. Boxes
// are x, y, width and height; the centred ones are symmetric on a 720 px wide view, as in 52 + 616
// + 52. The feedback box overlaps the gauge, which works because begin_draw and shoot hide the
// feedback before the gauge appears.
const LabelSpec LABEL_SPECS[] = {
    {ArcheryArena::LabelRole::PHASE, "PhaseLabel", 29, rgb_hex(0xFFF09A), {24, 206, 270, 42}, true},
    {ArcheryArena::LabelRole::WIND, "WindLabel", 31, rgb_hex(0xE8FBFF), {20, 250, 282, 58}, true},
    {ArcheryArena::LabelRole::RELEASE_GUIDE,
     "ReleaseGuideLabel",
     27,
     rgb_hex(0xFFF4A8),
     {52, 734, 616, 52},
     false},
    {ArcheryArena::LabelRole::SHOT_FEEDBACK,
     "ShotFeedbackLabel",
     50,
     FEEDBACK_GOOD,
     {34, 758, 652, 78},
     false},
    {ArcheryArena::LabelRole::INSTRUCTION,
     "InstructionLabel",
     31,
     Color{0.96f, 0.99f, 1.0f},
     {32, 854, 656, 112},
     false},
    {ArcheryArena::LabelRole::ARROW_COUNT,
     "ArrowCountLabel",
     31,
     rgb_hex(0xF3F8FF),
     {142, 1016, 436, 60},
     false},
};

std::shared_ptr<engine::StyleBox> panel_style(const Color& fill, const Color& border,
                                              double left_margin, double right_margin) {
    auto style = engine::StyleBox::make_flat(fill);
    style->set_border_width_all(2.0);
    style->set_border_color(border);
    style->set_corner_radius_all(14.0);
    style->set_content_margin(engine::Side::Left, left_margin);
    style->set_content_margin(engine::Side::Right, right_margin);
    return style;
}

}  // namespace

// --- Labels ---

engine::Label* ArcheryArena::label(LabelRole role) const {
    // Null until build_labels has filled the slot for the role.
    return labels_[static_cast<size_t>(role)];
}

void ArcheryArena::build_labels() {
    // The first slot shows whether the labels exist, so a repeated call does not add a second set.
    if (labels_[0] != nullptr) {
        return;
    }
    for (const LabelSpec& spec : LABEL_SPECS) {
        auto made = std::make_unique<engine::Label>("", spec.name);
        // The plain pointer is taken before ownership moves to the child list, and stays valid as
        // long as the label remains a child.
        engine::Label* l = made.get();
        // Labels let presses through; otherwise one lying over the playfield would keep a draw
        // from starting.
        l->set_mouse_filter(engine::Control::MouseFilter::Ignore);
        l->set_position(spec.box.position);
        l->set_size(spec.box.size);
        l->set_horizontal_alignment(spec.left_aligned ? engine::HAlign::Left
                                                      : engine::HAlign::Center);
        l->set_vertical_alignment(engine::VAlign::Center);
        l->add_theme_font_size_override(engine::ThemeFontSize::FONT_SIZE, spec.font_size);
        l->add_theme_color_override(engine::ThemeColor::FONT_COLOR, spec.colour);
        l->add_theme_color_override(engine::ThemeColor::FONT_OUTLINE_COLOR, LABEL_OUTLINE);
        l->add_theme_constant_override(engine::ThemeConstant::OUTLINE_SIZE, LABEL_OUTLINE_PX);
        add_child(std::move(made));
        labels_[static_cast<size_t>(spec.role)] = l;
    }
    label(LabelRole::INSTRUCTION)->set_autowrap(true);
    label(LabelRole::WIND)
        ->add_theme_stylebox_override(engine::ThemeStyle::NORMAL,
                                      panel_style(Color{0.01f, 0.055f, 0.13f, 0.92f},
                                                  Color{0.4f, 0.91f, 1.0f, 0.88f}, 16.0, 12.0));
    label(LabelRole::ARROW_COUNT)
        ->add_theme_stylebox_override(engine::ThemeStyle::NORMAL,
                                      panel_style(Color{0.01f, 0.04f, 0.11f, 0.9f},
                                                  Color{1.0f, 0.84f, 0.31f, 0.78f}, 12.0, 12.0));
    label(LabelRole::RELEASE_GUIDE)->hide();
    label(LabelRole::SHOT_FEEDBACK)->hide();
}

std::string ArcheryArena::text(std::string_view key,
                               const std::vector<engine::FormatValue>& values) const {
    if (const LocalizationService* texts = localization()) {
        return texts->text(key, values);
    }
    // Without a localization service the key itself is shown.
    return std::string(key);
}

void ArcheryArena::show_shot_feedback(std::string message, const Color& colour) {
    engine::Label* feedback = label(LabelRole::SHOT_FEEDBACK);
    if (feedback == nullptr) {
        return;
    }
    feedback->set_text(std::move(message));
    // Set with each message, since the label is reused for good and bad results alike.
    feedback->add_theme_color_override(engine::ThemeColor::FONT_COLOR, colour);
    feedback->show();
}

void ArcheryArena::hide_shot_feedback() {
    if (engine::Label* feedback = label(LabelRole::SHOT_FEEDBACK)) {
        feedback->hide();
    }
}

void ArcheryArena::refresh_labels() {
    // There is nothing to show before the first start_run has made winds, or before the labels are
    // built; a language change can arrive at such a time.
    if (winds_tenths_.empty() || labels_[0] == nullptr) {
        return;
    }
    const bool aiming = phase_ == Phase::AIMING;
    // Numbers bonus arrows from 1: index BASE_ARROW_COUNT gives 1 and the next gives 2. During the
    // base set the value is held at 1 and not used.
    const int64_t bonus_number = std::max<int64_t>(arrow_index_ - (BASE_ARROW_COUNT - 1), 1);

    std::string phase_text;
    if (aiming && arrow_index_ >= BASE_ARROW_COUNT) {
        phase_text = text("ARCHERY_BONUS_ARROW", {bonus_number});
    } else if (aiming && arrow_index_ == BASE_ARROW_COUNT - 1) {
        phase_text = text("ARCHERY_FINAL_ARROW");
    } else if (aiming) {
        phase_text = text("ARCHERY_PHASE_AIM");
    } else if (phase_ == Phase::ARROW_FLIGHT) {
        phase_text = text("ARCHERY_PHASE_FLIGHT");
    } else {
        phase_text = text("ARCHERY_PHASE_RESULT");
    }
    label(LabelRole::PHASE)->set_text(phase_text);

    // The arrow sign carries the direction and the number the strength, so -23 shows as ← with
    // 2.3. No wind points right with 0.
    const int64_t wind = get_current_wind_tenths();
    label(LabelRole::WIND)
        ->set_text(text("ARCHERY_WIND", {std::string(wind >= 0 ? "→" : "←"),
                                         static_cast<double>(std::abs(wind)) / 10.0}));

    // Stays empty while a result is shown, which clears the previous hint.
    std::string instruction;
    if (aiming) {
        // On the last base arrow a goal within reach takes the place of the drawing hints.
        const int64_t needed = final_arrow_goal_needed();
        if (needed > 0) {
            instruction = text("ARCHERY_FINAL_ARROW_GOAL", {goal_rank_, format_score(needed)});
        } else {
            instruction = text(draw_locked_ ? "ARCHERY_AIM_RELEASE_HINT" : "ARCHERY_DRAW_HINT");
        }
    } else if (phase_ == Phase::ARROW_FLIGHT) {
        instruction = text("ARCHERY_FLIGHT_HINT");
    }
    label(LabelRole::INSTRUCTION)->set_text(instruction);

    engine::Label* guide = label(LabelRole::RELEASE_GUIDE);
    guide->set_text(text("ARCHERY_RELEASE_GUIDE"));
    guide->set_visible(aiming && draw_locked_);

    label(LabelRole::ARROW_COUNT)
        ->set_text(arrow_index_ >= BASE_ARROW_COUNT
                       ? text("ARCHERY_BONUS_COUNT", {bonus_number})
                       : text("ARCHERY_ARROW_COUNT", {arrow_index_ + 1, BASE_ARROW_COUNT}));
}

// --- Geometry ---

Vector2 ArcheryArena::bow_centre() const {
    return {viewport_size_.x / 2.0, viewport_size_.y - BOW_ABOVE_BOTTOM_PX};
}

Vector2 ArcheryArena::launch_point() const {
    return {viewport_size_.x / 2.0, viewport_size_.y - LAUNCH_ABOVE_BOTTOM_PX};
}

Rect2 ArcheryArena::gauge_rect() const {
    // Equal insets on both sides: a 720 px wide view gives a gauge 532 px wide.
    return {GAUGE_SIDE_INSET_PX, GAUGE_TOP_PX, viewport_size_.x - 2.0 * GAUGE_SIDE_INSET_PX,
            GAUGE_HEIGHT_PX};
}

double ArcheryArena::flight_progress() const {
    if (!flight_started_ms_) {
        return 0.0;
    }
    // Runs evenly from 0 to 1 and stays at 1 if a frame comes after the flight time is up. The
    // easing is applied in arrow_position.
    return std::clamp(
        static_cast<double>(now_ms() - *flight_started_ms_) / static_cast<double>(FLIGHT_MS), 0.0,
        1.0);
}

Vector2 ArcheryArena::flight_point(double fraction) const {
    if (!pending_shot_) {
        return launch_point();
    }
    // The hit is already known at release, so the flight is a straight line from the launch point
    // to it, with fraction 0 at the start and 1 at the hit.
    const Vector2 hit =
        target_centre_ + Vector2{static_cast<double>(pending_shot_->hit_x_q) / 100.0,
                                 static_cast<double>(pending_shot_->hit_y_q) / 100.0};
    return launch_point() + (hit - launch_point()) * fraction;
}

Vector2 ArcheryArena::arrow_position() const {
    if (phase_ != Phase::ARROW_FLIGHT) {
        return launch_point();
    }
    return flight_point(flight_ease(flight_progress()));
}

// --- Draw pass ---

void ArcheryArena::draw(engine::Canvas& canvas) {
    if (!is_visible()) {
        return;
    }
    if (phase_ == Phase::AIMING) {
        draw_sight(canvas);
        if (draw_locked_) {
            draw_gauge(canvas, get_marker_q());
        }
        draw_bow(canvas);
    } else if (phase_ == Phase::ARROW_FLIGHT) {
        // The gauge stays up during the flight with the marker held at its value on release, so
        // the player can see how the timing went.
        draw_gauge(canvas, pending_shot_ ? pending_shot_->release_q : 0);
        draw_flight(canvas);
    } else {
        draw_hit_marker(canvas);
    }
    draw_quality_orbits(canvas);
}

void ArcheryArena::draw_sight(engine::Canvas& canvas) const {
    const Color colour = draw_locked_ ? SIGHT_LOCKED : SIGHT_FREE;
    const Vector2 at = target_centre_ + aim_offset_;
    canvas.draw_circle(at, 22.0, at_opacity(colour, 0.2f));
    canvas.draw_arc(at, 15.0, 0.0, TAU, colour, 5.0);
    for (const double side : {-1.0, 1.0}) {
        canvas.draw_line(at + Vector2{19.0 * side, 0.0}, at + Vector2{32.0 * side, 0.0}, colour,
                         4.0);
    }
}

void ArcheryArena::draw_gauge(engine::Canvas& canvas, int64_t marker) const {
    const Rect2 panel = gauge_rect();
    engine::BoxStyle box;
    box.bg_color = Color{0.02f, 0.08f, 0.17f, 0.86f};
    box.border_width = 2.0;
    box.border_color = Color{0.43f, 0.92f, 1.0f, 0.72f};
    box.set_corner_radius_all(12.0);
    canvas.draw_box(panel, box);
    const double centre_x = panel.get_center().x;
    // The green band is a fixed 60 px wide whatever the gauge's width. It only guides the eye; the
    // score comes from ArcheryRules.
    canvas.draw_rect({centre_x - 30.0, panel.position.y - 8.0, 60.0, panel.size.y + 16.0},
                     Color{0.34f, 1.0f, 0.72f, 0.3f});
    // A marker of 0 is the middle and 1000 or -1000 an end. On a gauge 532 px wide, 500 lies 133
    // px right of the centre.
    const double x = centre_x + static_cast<double>(marker) / 1000.0 * (panel.size.x / 2.0);
    canvas.draw_line({x, panel.position.y - 12.0}, {x, panel.end().y + 12.0}, MARKER_COLOUR, 7.0);
}

void ArcheryArena::draw_bow(engine::Canvas& canvas) const {
    const Vector2 centre = bow_centre();
    canvas.draw_arc(centre, BOW_RADIUS_PX, BOW_ARC_FROM_RAD, BOW_ARC_TO_RAD, looks_.bow, 9.0);
    // The string runs from the bow's two tips to the nocking point, which the pull draws back
    // toward the player.
    const Vector2 nock =
        centre + Vector2{0.0, NOCK_SHIFT_PER_PULL * std::min(pull_px_, MAX_DRAWN_PULL_PX)};
    for (const double side : {-1.0, 1.0}) {
        canvas.draw_line(centre + Vector2{45.0 * side, -70.0}, nock, Color::WHITE, 3.0);
    }
    canvas.draw_line(nock + Vector2{0.0, 4.0}, nock - Vector2{0.0, 92.0}, looks_.arrow, 5.0);
}

void ArcheryArena::draw_flight(engine::Canvas& canvas) const {
    const double p = flight_progress();
    const Vector2 arrow = arrow_position();
    const double width = looks_.trail_width;
    if (width > 0.0) {
        // The tail goes by plain progress and the arrow by eased progress: halfway through, the
        // arrow is at 0.5 and the tail at 0.32. Early on the tail waits at the launch point.
        const Vector2 tail = flight_point(std::max(p - TRAIL_LAG, 0.0));
        canvas.draw_line(tail, arrow, at_opacity(looks_.trail_end, 0.58f), width);
        // A narrow core over the wide trail, at least 2 px so that it stays visible: a width of 22
        // gives 7.48, while 4 would give 1.36 and is raised to 2.
        canvas.draw_line(tail, arrow, at_opacity(looks_.trail_start, 0.88f),
                         std::max(width * 0.34, 2.0));
        const int tier = looks_.style_b_fx_tier;
        for (int k = 1; k <= tier; ++k) {
            // Spaces the sparks evenly inside the trail and off its ends: tier 3 puts them at 1/4,
            // 2/4 and 3/4.
            const double fraction = static_cast<double>(k) / static_cast<double>(tier + 1);
            draw_spark(canvas, tail + (arrow - tail) * fraction, 2.2 + 0.6 * tier,
                       looks_.trail_end);
        }
    }
    // The arrow's position is its tip, so the shaft hangs 54 px below it.
    canvas.draw_line(arrow, arrow + Vector2{0.0, 54.0}, looks_.arrow, 7.0);
    canvas.draw_circle(arrow, 8.0, lighten(looks_.arrow, 0.28f));
}

void ArcheryArena::draw_hit_marker(engine::Canvas& canvas) const {
    const Vector2 at = target_centre_ + last_hit_offset_;
    canvas.draw_circle(at, 13.0, at_opacity(NEAR_BLACK_BLUE, 0.68f));
    canvas.draw_circle(at, 18.0, at_opacity(looks_.hit_effect, 0.18f));
    canvas.draw_arc(at, 10.0, 0.0, TAU, looks_.hit_effect, 4.0);
    canvas.draw_line(at + Vector2{0.0, 8.0}, at + Vector2{0.0, 62.0}, looks_.arrow, 6.0);
}

// Drawn around the bow in each visible phase, even when the bow itself is not shown. The two rings
// differ in centre, radius and starting angle, so their sparks do not move as one.
void ArcheryArena::draw_quality_orbits(engine::Canvas& canvas) const {
    const Vector2 centre = bow_centre();
    draw_orbit(canvas, centre + Vector2{24.0, -32.0}, 55.0, looks_.skin_fx_tier, looks_.hit_effect,
               0.0);
    draw_orbit(canvas, centre + Vector2{-18.0, 0.0}, 82.0, looks_.style_a_fx_tier, looks_.bow, 2.2);
}

void ArcheryArena::draw_orbit(engine::Canvas& canvas, Vector2 centre, double radius, int tier,
                              const Color& colour, double phase_offset) const {
    if (tier <= 0) {
        return;
    }
    const double t = static_cast<double>(tier);
    // The angle comes straight from the clock, so no state is kept between frames. A higher tier
    // turns faster: tier 2 moves 0.00095 radians per millisecond, a full turn in about 6.6
    // seconds.
    const double turn = static_cast<double>(now_ms()) * (0.00075 + 0.0001 * t) + phase_offset;
    for (int k = 0; k < tier; ++k) {
        // Divides the circle evenly among the sparks, a third of a turn apart at tier 3. The early
        // return above keeps the division from meeting a tier of 0.
        const double angle = turn + static_cast<double>(k) * TAU / t;
        draw_spark(canvas, centre + Vector2{std::cos(angle), std::sin(angle)} * radius,
                   2.0 + 0.65 * t, colour);
    }
}

void ArcheryArena::draw_spark(engine::Canvas& canvas, Vector2 at, double size,
                              const Color& colour) {
    // A spark is a small cross whose size is the length of one arm: a lightened tint across, with
    // a thinner white line over it.
    canvas.draw_line(at - Vector2{size, 0.0}, at + Vector2{size, 0.0},
                     at_opacity(lighten(colour, 0.32f), 0.62f), 1.5);
    canvas.draw_line(at - Vector2{0.0, size}, at + Vector2{0.0, size}, Color::WHITE, 1.1);
}

}  // namespace zenvar
