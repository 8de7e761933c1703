#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/math.h"
#include "engine/core/scene_tree.h"
#include "engine/io/project_settings.h"
#include "engine/platform/memory_secure_store.h"
#include "engine/platform/platform_services.h"
#include "src/dodge/dodge_arena.h"
#include "src/dodge/dodge_missile.h"
#include "src/dodge/dodge_player.h"
#include "tests/fixtures/fake_device.h"

namespace zenvar::test {

inline constexpr engine::Vector2 VIEWPORT{720.0, 1280.0};
inline constexpr engine::Vector2 SPAWN{360.0, 793.6};

// A scripted pilot: steers sideways out of the line of every missile that is still coming,
// weighted by nearness, with a slight pull toward the middle of the field. It sets the target
// before the tick, as a drag would between ticks.
inline void steer_evasively(DodgeArena& arena) {
    DodgePlayer* craft = arena.player();
    engine::Vector2 away;
    for (const DodgeMissile* m : arena.missiles()) {
        const engine::Vector2 d = craft->position() - m->position();
        const double distance = std::max(d.length(), 1.0);
        const engine::Vector2 heading = m->velocity().normalized();
        const double along = d.dot(heading);
        if (along < -40.0 || distance > 420.0) {
            continue;
        }
        engine::Vector2 lateral = d - heading * along;
        if (lateral.length_squared() < 1.0) {
            lateral = {-heading.y, heading.x};
        }
        away += lateral.normalized() * (300.0 / distance);
    }
    away += (engine::Vector2(360.0, 700.0) - craft->position()) * 0.003;
    if (away.length_squared() > 0.0) {
        craft->set_target_position(craft->position() + away.normalized() * 240.0);
    }
}

// A dodge arena in a tree of its own, stepped one physics tick per frame, with a device that
// records vibrations and the run-time settings of the haptics switch.
class ArenaFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeDevice>();
        device = fake.get();
        tree.add_service(std::make_unique<engine::PlatformServices>(
            engine::OsInfo{}, std::move(fake), std::make_unique<engine::MemorySecureStore>()));
        arena = tree.root()->make_child<DodgeArena>();
        arena->set_settings(&settings);
        arena->player_hit.connect([this] { ++hits; });
        arena->near_miss.connect([this](int64_t total, int64_t combo) {
            near_misses.push_back({total, combo});
        });
    }

    // One frame of exactly one physics tick.
    void tick() {
        clock.advance_us(16667);
        tree.step(engine::SceneTree::PHYSICS_STEP_S);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            tick();
        }
    }

    // A missile flying straight (no homing) from `from` along `direction` at `speed`.
    DodgeMissile* straight_missile(engine::Vector2 from, engine::Vector2 direction, double speed) {
        DodgeMissile* m = arena->launch_missile(from, from + direction, 0);
        if (m != nullptr) {
            m->configure(from, from + direction, speed, 0.0, 0.0, 0);
        }
        return m;
    }

    // Missiles that stand still far from the craft, launched until the live-missile limit
    // refuses one, so that the field's own waves are skipped.
    void fill_to_limit() {
        while (true) {
            const engine::Vector2 at{60.0 + 50.0 * (parked % 12), 170.0 + 40.0 * (parked / 12)};
            DodgeMissile* m = arena->launch_missile(at, at + engine::Vector2(0.0, 1.0), 0);
            if (m == nullptr) {
                return;
            }
            m->configure(at, at + engine::Vector2(0.0, 1.0), 0.0, 0.0, 0.0, 0);
            ++parked;
        }
    }
    // Ticks with the field kept full, so that no wave comes.
    void quiet_ticks(int n) {
        for (int i = 0; i < n; ++i) {
            fill_to_limit();
            tick();
        }
    }
    // Sends a missile again, as if newly launched, for another pass.
    static void relaunch(DodgeMissile& m, engine::Vector2 from, engine::Vector2 direction,
                         double speed) {
        m.configure(from, from + direction, speed, 0.0, 0.0, 0);
        m.near_zone_entered = false;
        m.near_miss_registered = false;
        m.closest_player_distance = std::numeric_limits<double>::infinity();
    }

    struct NearMiss {
        int64_t total;
        int64_t combo;
        bool operator==(const NearMiss&) const = default;
    };

    engine::ManualClock clock;
    engine::SceneTree tree{clock};
    engine::ProjectSettings settings;
    FakeDevice* device = nullptr;
    DodgeArena* arena = nullptr;
    int hits = 0;
    int parked = 0;
    std::vector<NearMiss> near_misses;
};

}  // namespace zenvar::test
