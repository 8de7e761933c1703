#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/io/paths.h"
#include "engine/records/json.h"
#include "engine/render/text_server.h"
#include "engine/render/texture_library.h"
#include "src/services/localization_service.h"
#include "src/services/record_service.h"
#include "src/ski_jump/ski_jump_arena.h"
#include "src/ski_jump/ski_jump_rules.h"
#include "tests/engine/io/temp_dir.h"

namespace zenvar::test {

// One frame of the game: the clock moves a sixtieth of a second, then the tree steps once.
inline constexpr int64_t FRAME_US = 16667;

// A ski-jump arena in a tree of its own, over the packaged texts and images, driven by a manual
// clock frame by frame. Touches go straight to the arena's input routine, at the clock's time.
class SkiJumpArenaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree = std::make_unique<engine::SceneTree>(clock);
        LocalizationService::Config config;
        config.translations_file =
            std::string(ZENVAR_SOURCE_DIR) + "/localization/translations.json";
        config.preferences_file = dir.file("language.cfg");
        config.device_locale = language();
        texts = tree->add_service(std::make_unique<LocalizationService>(std::move(config)));
        records = tree->add_service(
            std::make_unique<RecordService>(engine::Paths(dir.path(), ZENVAR_SOURCE_DIR), &clock));
        tree->add_service(
            std::make_unique<engine::TextureLibrary>(engine::Paths::default_data_dir()));
        arena = tree->root()->make_child<SkiJumpArena>();
        arena->phase_changed.connect([this](const std::string& p) {
            phases.push_back(p);
            if (p == "SPEED") {
                round_origin_us = clock.monotonic_us();
            }
        });
        arena->timing_locked.connect(
            [this](const std::string& stage, double q) { locks.emplace_back(stage, q); });
        arena->jump_finished.connect([this](const engine::Json& r) { finished.push_back(r); });
    }

    virtual std::string language() { return "en"; }

    void start(int64_t seed = SkiJumpArena::DEFAULT_COURSE_SEED) {
        arena->start_run(seed, {720.0, 1280.0});
    }

    void frame() {
        clock.advance_us(FRAME_US);
        tree->step(engine::SceneTree::PHYSICS_STEP_S);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }

    // Runs whole frames while they end before `round_us` on the round clock, then sets the
    // clock to exactly that moment (between two physics steps).
    void run_to_round_us(int64_t round_us) {
        while (clock.monotonic_us() + FRAME_US <= round_origin_us + round_us) {
            frame();
        }
        clock.advance_us(round_origin_us + round_us - clock.monotonic_us());
    }
    void run_to_round_ms(int64_t round_ms) { run_to_round_us(round_ms * 1000); }
    // Runs frames until the arena reaches a phase name (at most `limit` frames).
    bool run_until_phase(const std::string& name, int limit = 2000) {
        for (int i = 0; i < limit && arena->get_phase_name() != name; ++i) {
            frame();
        }
        return arena->get_phase_name() == name;
    }

    bool send(engine::InputEvent event) {
        arena->handle_input(event);
        return event.is_handled();
    }
    bool press(int finger = 0) { return send(engine::InputEvent::touch(finger, {360, 700}, true)); }
    bool release(int finger = 0) {
        return send(engine::InputEvent::touch(finger, {360, 700}, false));
    }
    void tap(int finger = 0) {
        press(finger);
        release(finger);
    }
    bool drag(double dx, int finger = 0) {
        return send(engine::InputEvent::drag(finger, {360, 700}, {dx, 0.0}));
    }

    // A perfect speed lock at 325 ms and a perfect take-off at 2325 ms of the round clock.
    void perfect_locks() {
        run_to_round_ms(325);
        tap();
        run_to_round_ms(2325);
        tap();
    }

    // Balances the whole balance stage by holding a finger and dragging the trim's target onto
    // the wind of the coming step, so the jumper stays centred on the wind.
    void balance_perfectly(double flight_start_s) {
        ASSERT_TRUE(run_until_phase("FLIGHT"));
        press(3);
        while (arena->get_phase_name() == "FLIGHT") {
            const double t_next =
                arena->round().elapsed_s + engine::SceneTree::PHYSICS_STEP_S - flight_start_s;
            const double wanted = ski_jump::wind_force(arena->round_seed(), t_next);
            drag(
                (wanted - arena->round().flight_control_target) / ski_jump::FLIGHT_DRAG_SENSITIVITY,
                3);
            frame();
        }
    }

    // Plays a round with every lock perfect and a perfect balance, landing at `landing_ms`.
    void play_round(int64_t landing_ms) {
        perfect_locks();
        balance_perfectly(2.825);
        run_to_round_ms(landing_ms - 100);
        press();
        run_to_round_ms(landing_ms);
        release();
    }

    engine::test::TempDir dir;
    engine::ManualClock clock{1767225600000};
    std::unique_ptr<engine::SceneTree> tree;
    LocalizationService* texts = nullptr;
    RecordService* records = nullptr;
    SkiJumpArena* arena = nullptr;
    // The clock when the current round began.
    int64_t round_origin_us = 0;
    std::vector<std::string> phases;
    std::vector<std::pair<std::string, double>> locks;
    std::vector<engine::Json> finished;
};

}  // namespace zenvar::test
