#include "src/archery/archery_arena.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/logical_view.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/ui/label.h"
#include "src/archery/archery_target.h"
#include "src/cosmetics/cosmetic_color.h"
#include "src/data/archery_rank.h"
#include "src/gameplay/run_math.h"
#include "src/services/localization_service.h"

namespace zenvar {

using engine::Json;
using engine::Vector2;

ArcheryArena::Looks ArcheryArena::default_looks() {
    Looks looks;
    looks.bow = rgb_hex(0x74E7FF);
    looks.arrow = rgb_hex(0xFFF09A);
    looks.trail_start = rgb_hex(0x65E7FF, 0.0f);
    looks.trail_end = rgb_hex(0x65E7FF);
    looks.hit_effect = rgb_hex(0x65F0C2);
    return looks;
}

ArcheryArena::ArcheryArena(std::string name) : Node2D(std::move(name)) {
    target_ = make_child<ArcheryTarget>();
}

ArcheryArena::~ArcheryArena() = default;

const engine::Clock* ArcheryArena::clock() const {
    if (clock_override_ != nullptr) {
        return clock_override_;
    }
    return tree() != nullptr ? &tree()->clock() : nullptr;
}

int64_t ArcheryArena::now_ms() const {
    const engine::Clock* c = clock();
    return c != nullptr ? c->monotonic_ms() : 0;
}

LocalizationService* ArcheryArena::localization() const {
    return service<LocalizationService>();
}

void ArcheryArena::ready() {
    build_labels();
    if (LocalizationService* texts = localization()) {
        texts->locale_changed.connect(this, [this](const std::string&) { refresh_labels(); });
    }
    clear_arena();
}

// --- Rules ---

double ArcheryArena::flight_ease(double p) {
    constexpr double EXPONENT = 1.4;
    if (p < 0.5) {
        return 0.5 * std::pow(2.0 * p, EXPONENT);
    }
    return 1.0 - 0.5 * std::pow(2.0 - 2.0 * p, EXPONENT);
}

std::string ArcheryArena::format_score(int64_t score_centi) {
    const int64_t centi = std::max<int64_t>(score_centi, 0);
    const int64_t fraction = centi % 100;
    return std::to_string(centi / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}

// --- Match ---

void ArcheryArena::start_run(int64_t seed_value, int64_t requested_wind_seed,
                             Vector2 viewport_size) {
    viewport_size_ = viewport_size.x > 0.0
                         ? viewport_size
                         : Vector2{engine::LOGICAL_WIDTH_PX, engine::DEFAULT_LOGICAL_HEIGHT_PX};
    target_centre_ = {viewport_size_.x / 2.0, std::min(viewport_size_.y * 0.43, 550.0)};
    target_->set_position(target_centre_);
    wind_seed_ = requested_wind_seed > 0 ? requested_wind_seed : seed_value;
    const auto base = ArcheryRules::generate_balanced_winds(wind_seed_);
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
    goal_rank_ = 0;
    goal_rank_value_ = 0;
    aim_offset_ = {};
    pull_px_ = 0.0;
    press_position_ = {};
    last_pointer_position_ = {};
    last_hit_offset_ = {};
    last_score_centi_ = 0;
    captured_touch_ = -1;
    drawing_ = false;
    draw_locked_ = false;
    match_started_ms_ = now_ms();
    flight_started_ms_.reset();
    result_started_ms_.reset();
    show();
    hide_shot_feedback();
    refresh_labels();
    queue_redraw();
}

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
    if (engine::Label* guide = label(LabelRole::RELEASE_GUIDE)) {
        guide->hide();
    }
    queue_redraw();
}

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
        if (value > 0 && (goal_rank_value_ == 0 || value < goal_rank_value_)) {
            goal_rank_value_ = value;
            goal_rank_ = engine::get_int(marker, "rank", 0);
        }
    }
    refresh_labels();
}

void ArcheryArena::apply_online_profile(const Json& cosmetics, const Json& rewards) {
    (void)rewards;
    const Looks defaults = default_looks();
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
    looks_.trail_width = std::isfinite(width) ? std::clamp(width, 0.0, 22.0) : 0.0;
    looks_.skin_fx_tier = tier("skinFxTier");
    looks_.style_a_fx_tier = tier("styleAFxTier");
    looks_.style_b_fx_tier = tier("styleBFxTier");
    queue_redraw();
}

void ArcheryArena::ensure_wind(int64_t arrow_index) {
    while (static_cast<int64_t>(winds_tenths_.size()) <= arrow_index) {
        winds_tenths_.push_back(ArcheryRules::bonus_wind_tenths(
            wind_seed_, static_cast<int64_t>(winds_tenths_.size())));
    }
}

int64_t ArcheryArena::get_current_wind_tenths() {
    if (arrow_index_ < 0) {
        return 0;
    }
    ensure_wind(arrow_index_);
    return winds_tenths_[static_cast<size_t>(arrow_index_)];
}

int64_t ArcheryArena::get_marker_q(int64_t at_elapsed_ms) const {
    return ArcheryRules::marker_q(wind_seed_, arrow_index_,
                                  at_elapsed_ms < 0 ? elapsed_ms_ : at_elapsed_ms);
}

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
    result["bonusArrowCount"] =
        std::max<int64_t>(static_cast<int64_t>(shots_.size()) - BASE_ARROW_COUNT, 0);
    result["durationMs"] = elapsed_ms_;
    return result;
}

int64_t ArcheryArena::final_arrow_goal_needed() const {
    if (phase_ != Phase::AIMING || arrow_index_ != BASE_ARROW_COUNT - 1 || goal_rank_ <= 0 ||
        goal_rank_value_ <= 0) {
        return 0;
    }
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
    elapsed_ms_ = std::max<int64_t>(now - match_started_ms_, 0);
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

void ArcheryArena::shoot() {
    if (phase_ != Phase::AIMING) {
        return;
    }
    const int64_t release_ms = elapsed_ms_;
    Shot shot = ArcheryRules::resolve_shot(run_math::round_half_away(aim_offset_.x * 100.0),
                                           run_math::round_half_away(aim_offset_.y * 100.0),
                                           get_current_wind_tenths(), get_marker_q(release_ms));
    shot.arrow_index = arrow_index_;
    shot.pull_q = std::clamp<int64_t>(run_math::round_half_away(pull_px_ * 10.0), 0, MAX_PULL_Q);
    shot.release_elapsed_ms = release_ms;
    pending_shot_ = shot;
    phase_ = Phase::ARROW_FLIGHT;
    flight_started_ms_ = now_ms();
    hide_shot_feedback();
    queue_redraw();
    arrow_released.emit();
}

void ArcheryArena::resolve_pending_shot() {
    if (!pending_shot_) {
        return;
    }
    const Shot shot = *pending_shot_;
    pending_shot_.reset();
    shots_.push_back(shot);
    last_hit_offset_ = {static_cast<double>(shot.hit_x_q) / 100.0,
                        static_cast<double>(shot.hit_y_q) / 100.0};
    last_score_centi_ = shot.score_centi;
    total_score_centi_ += shot.score_centi;
    total_error_q_ += shot.error_q;
    current_rank_value_ = encode_archery_rank_value(total_score_centi_, total_error_q_);
    constexpr int64_t PERFECT_TEXT_FROM = 995;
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

bool ArcheryArena::base_set_perfect() const {
    if (static_cast<int64_t>(shots_.size()) < BASE_ARROW_COUNT) {
        return false;
    }
    return std::all_of(shots_.begin(), shots_.begin() + BASE_ARROW_COUNT,
                       [](const Shot& s) { return s.score_centi == PERFECT_SCORE_CENTI; });
}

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
    aim_offset_ = {};
    pull_px_ = 0.0;
    result_started_ms_.reset();
    flight_started_ms_.reset();
    hide_shot_feedback();
    refresh_labels();
}

void ArcheryArena::complete_match() {
    phase_ = Phase::COMPLETE;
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
    if (!active_ || phase_ != Phase::AIMING || !drawing_) {
        return;
    }
    using Type = engine::InputEvent::Type;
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

void ArcheryArena::update_draw(Vector2 position) {
    const double below = std::max(position.y - press_position_.y, 0.0);
    if (!draw_locked_) {
        pull_px_ = below;
        if (pull_px_ >= DRAW_THRESHOLD_PX) {
            draw_locked_ = true;
            last_pointer_position_ = position;
        }
        queue_redraw();
        return;
    }
    aim_offset_ += (position - last_pointer_position_) * AIM_DRAG_SENSITIVITY;
    const double length = aim_offset_.length();
    if (length > AIM_LIMIT_PX) {
        aim_offset_ = aim_offset_ / length * AIM_LIMIT_PX;
    }
    last_pointer_position_ = position;
    pull_px_ = std::max(pull_px_, below);
    queue_redraw();
}

void ArcheryArena::release_draw(Vector2 position) {
    update_draw(position);
    const bool locked = draw_locked_;
    drawing_ = false;
    draw_locked_ = false;
    captured_touch_ = -1;
    if (locked) {
        shoot();
        return;
    }
    show_shot_feedback(text("ARCHERY_DRAW_MORE"), rgb_hex(0xFF91A7));
    refresh_labels();
}

}  // namespace zenvar
