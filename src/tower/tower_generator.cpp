/*
 * Builds the tower upwards, towards smaller y, placing each platform relative to the one before
 * through a shared cursor: last x, last width, highest y and generated height. start_run resets
 * the cursor and seeds the random generator, and maintain then adds platforms above the camera and
 * frees those far below it. The layout depends on the order and number of random draws, so an
 * added or moved draw changes the tower a seed gives. configure has to come first: without its
 * data, start_run places only the starting platform and maintain does nothing.
 */
#include "src/tower/tower_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "src/data/difficulty_profile.h"
#include "src/data/game_balance.h"
#include "src/tower/moving_tower_platform.h"
#include "src/tower/tower_platform.h"

namespace zenvar {

TowerGenerator::TowerGenerator(std::string name) : Node2D(std::move(name)) {}

TowerGenerator::~TowerGenerator() = default;

void TowerGenerator::configure(std::shared_ptr<const GameBalance> balance,
                               std::shared_ptr<const DifficultyProfile> difficulty_profile,
                               double playfield_width) {
    balance_ = std::move(balance);
    difficulty_profile_ = std::move(difficulty_profile);
    playfield_width_ = playfield_width;
}

std::vector<TowerPlatform*> TowerGenerator::platforms() const {
    std::vector<TowerPlatform*> out;
    out.reserve(platforms_.size());
    for (const auto& ref : platforms_) {
        // A platform can free itself, as a breaking one does, so dead references are skipped.
        if (TowerPlatform* p = ref.get()) {
            out.push_back(p);
        }
    }
    return out;
}

// Picks an x that a bounce from the last platform can reach within the side margins. It
// dereferences balance_ unchecked, so the caller must have tested it.
double TowerGenerator::reachable_x(double gap, double width, bool moving) {
    const GameBalance& b = *balance_;
    // The landing time is the later solution of v*t - g*t*t/2 = gap. With v 1000, g 2000 and a gap
    // of 200 it is about 0.72 s. A gap above the bounce's peak clamps the root to 0, which leaves
    // the time of the peak.
    const double v = b.jump_velocity;
    const double g = b.gravity;
    // Time after a bounce at which the falling climber is back at the next platform's height.
    const double landing_time = (v + std::sqrt(std::max(v * v - 2.0 * g * gap, 0.0))) / g;
    const double travel = b.horizontal_max_speed * landing_time;
    // Landing on an edge counts, so half of each platform's width extends the reach, less a
    // deduction.
    const double overlap = (last_platform_width_ + width) / 2.0 - OVERLAP_DEDUCTION_PX;
    double reach = std::max(MIN_REACH_PX, travel * b.reachability_safety + overlap);
    if (moving) {
        reach -= MOVING_REACH_PENALTY_PX;
    }
    const double min_x = b.side_margin + width / 2.0;
    const double max_x = playfield_width_ - b.side_margin - width / 2.0;
    // A platform too wide for the space between the margins is centred.
    if (min_x > max_x) {
        return playfield_width_ / 2.0;
    }
    const double lower = std::max(min_x, last_platform_x_ - reach);
    const double upper = std::min(max_x, last_platform_x_ + reach);
    // Happens when the last platform lies more than the reach outside the allowed range; the
    // nearest limit is taken.
    if (lower > upper) {
        return std::clamp(last_platform_x_, min_x, max_x);
    }
    const double candidate = rng_.randf_range(lower, upper);
    // The pull target is clamped to the same bounds as the candidate, so blending the two towards
    // the previous x stays within reach.
    const double pull_to = std::clamp(last_platform_x_, lower, upper);
    return candidate + (pull_to - candidate) * X_PULL_TO_PREVIOUS;
}

// Advances the cursor by one platform. spawn_it decides only whether a node is made; the draws and
// the cursor updates are the same either way, which lets start_run skip ahead cheaply. Without
// balance or profile it returns a default result and changes nothing.
GeneratedPlatform TowerGenerator::generate_next_platform(bool spawn_it) {
    if (!balance_ || !difficulty_profile_) {
        return {};
    }
    const GameBalance& b = *balance_;
    const DifficultyProfile& profile = *difficulty_profile_;
    const DifficultySample sample = profile.sample(generated_height_m_);

    GeneratedPlatform out;
    // The cap keeps a rolled gap below what the highest bounce can clear.
    out.gap = std::min(rng_.randf_range(sample.gap_min, sample.gap_max),
                       GAP_CAP_SHARE_OF_BOUNCE * b.highest_bounce_px());
    out.width = rng_.randf_range(sample.width_min, sample.width_max);
    const double special_roll = rng_.randf_range(0.0, 1.0);
    if (special_roll < sample.special_chance) {
        const double kind_roll = rng_.randf_range(0.0, 1.0);
        // The weights split the range from 0 to 1: with 0.5 for moving and 0.3 for breaking, a
        // roll of 0.6 is breaking and 0.9 is small.
        if (kind_roll < profile.moving_weight) {
            out.kind = PlatformKind::MOVING;
        } else if (kind_roll < profile.moving_weight + profile.breaking_weight) {
            out.kind = PlatformKind::BREAKING;
        } else {
            out.kind = PlatformKind::SMALL;
            // Replaces the rolled width before x is chosen, so the reach is worked out from the
            // real width.
            out.width = profile.small_platform_width;
        }
    }
    const bool moving = out.kind == PlatformKind::MOVING;
    const double y = highest_platform_y_ - out.gap;
    const double x = reachable_x(out.gap, out.width, moving);
    if (moving) {
        out.phase = rng_.randf_range(0.0, 2.0 * std::numbers::pi);
    }
    out.position = {x, y};
    if (spawn_it) {
        spawn(out.kind, out.position, out.width, out.phase);
    }
    // The cursor moves only now, because reachable_x needed the previous platform's x and width.
    highest_platform_y_ = y;
    last_platform_x_ = x;
    last_platform_width_ = out.width;
    generated_height_m_ += out.gap * b.meters_per_pixel;
    ++generated_platform_count_;
    out.generated_height_m = generated_height_m_;
    return out;
}

TowerPlatform* TowerGenerator::spawn(PlatformKind kind, engine::Vector2 position, double width,
                                     double phase) {
    std::unique_ptr<TowerPlatform> platform = TowerPlatform::create(kind);
    platform->set_position(position);
    platform->set_platform_width(width);
    // Motion, like position and width, is set before add_child, since entering the tree fixes the
    // swing's centre.
    if (auto* moving = dynamic_cast<MovingTowerPlatform*>(platform.get())) {
        moving->configure_motion(MOVING_TRAVEL_PX, phase);
    }
    // The parent takes ownership; platforms_ keeps only a reference that can turn null.
    TowerPlatform* raw = add_child(std::move(platform));
    platforms_.emplace_back(raw);
    return raw;
}

// Returns where the starting platform really is. After a fast-forward this can differ from
// start_position, so the caller should place the climber by the result.
engine::Vector2 TowerGenerator::start_run(int64_t seed, engine::Vector2 start_position,
                                          int64_t start_height_m) {
    // Must come before running_ is set, because clear_tower turns it off.
    clear_tower();
    rng_.seed(seed);
    highest_platform_y_ = start_position.y;
    last_platform_x_ = start_position.x;
    last_platform_width_ = START_PLATFORM_WIDTH_PX;
    generated_height_m_ = 0.0;
    generated_platform_count_ = 0;
    running_ = true;

    if (start_height_m <= 0 || !balance_ || !difficulty_profile_) {
        spawn(PlatformKind::NORMAL, start_position, START_PLATFORM_WIDTH_PX, 0.0);
        return start_position;
    }

    const double start_height = static_cast<double>(start_height_m);
    // At least 1 px, so the division below can't be by a zero gap.
    const double min_gap = std::max(
        std::min(difficulty_profile_->easy_gap_min, difficulty_profile_->hard_gap_min), 1.0);
    // The count if each gap were the smallest: 100 m with 50 px gaps at 0.01 m per pixel needs 200
    // platforms. The limit adds some spare but stays under a fixed maximum, so the loop ends.
    const double needed = std::ceil(start_height / (min_gap * balance_->meters_per_pixel));
    const int64_t limit =
        static_cast<int64_t>(std::min(needed + static_cast<double>(FAST_FORWARD_EXTRA_PLATFORMS),
                                      static_cast<double>(FAST_FORWARD_MAX_PLATFORMS)));
    for (int64_t made = 0; generated_height_m_ < start_height && made < limit; ++made) {
        generate_next_platform(false);
        // Shifting the cursor back during a long fast-forward keeps y from growing ever more
        // negative. No platforms exist yet, so only the cursor moves.
        if (highest_platform_y_ < ORIGIN_REBASE_TRIGGER_Y_PX) {
            rebase_origin(ORIGIN_REBASE_SHIFT_Y_PX);
        }
    }
    if (generated_height_m_ < start_height) {
        engine::log_error(FAST_FORWARD_LIMIT_ERROR);
    }
    // The quick-start platform stands in for the last generated one, still and wide enough to
    // start on; the course above continues from the generated width.
    const engine::Vector2 position{last_platform_x_, highest_platform_y_};
    spawn(PlatformKind::NORMAL, position, std::max(last_platform_width_, QUICK_START_MIN_WIDTH_PX),
          0.0);
    return position;
}

void TowerGenerator::maintain(double camera_y, double viewport_height) {
    if (!running_ || !balance_ || !difficulty_profile_) {
        return;
    }
    const double top_target = camera_y - viewport_height / 2.0 - balance_->spawn_buffer;
    // The limit per call spreads a large catch-up over several calls.
    for (int made = 0; highest_platform_y_ > top_target && made < MAX_PLATFORMS_PER_MAINTAIN;
         ++made) {
        generate_next_platform(true);
    }
    const double removal_line = camera_y + viewport_height / 2.0 + balance_->cleanup_margin;
    // Runs backwards so that erasing an entry doesn't shift those still to be visited; an empty
    // list ends at once.
    for (size_t i = platforms_.size(); i-- > 0;) {
        TowerPlatform* p = platforms_[i].get();
        if (p == nullptr) {
            platforms_.erase(platforms_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (p->position().y > removal_line) {
            free_platform(p);
            platforms_.erase(platforms_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void TowerGenerator::free_platform(TowerPlatform* platform) {
    // A direct child is destroyed immediately, while one that has been moved to another parent is
    // queued for deletion.
    if (platform->parent() == this) {
        remove_child(platform);  // destroyed here
    } else {
        platform->queue_free();
    }
}

void TowerGenerator::clear_tower() {
    running_ = false;
    for (const auto& ref : platforms_) {
        if (TowerPlatform* p = ref.get()) {
            free_platform(p);
        }
    }
    platforms_.clear();
}

void TowerGenerator::rebase_origin(double shift_y) {
    if (std::fabs(shift_y) < 1e-9) {
        return;
    }
    // The cursor must shift with the platforms, or the next gap would be measured from the old
    // origin. Generated height is summed from gaps and needs no change.
    highest_platform_y_ += shift_y;
    for (const auto& ref : platforms_) {
        if (TowerPlatform* p = ref.get()) {
            p->rebase_origin(shift_y);
        }
    }
}

}  // namespace zenvar
