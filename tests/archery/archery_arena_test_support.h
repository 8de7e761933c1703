#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/ui/label.h"
#include "src/archery/archery_arena.h"
#include "src/services/localization_service.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/engine/ui/ui_test_support.h"

namespace zenvar::test {

// An archery arena in a tree with the input router, the interface layer and the packaged
// English texts, driven frame by frame on a manual clock. Arrows are shot through the router
// as a finger would: press, pull down past the lock, slide to aim, lift.
class ArcheryArenaTest : public engine::test::UiTest {
  protected:
    static constexpr int64_t FRAME_MS = 16;
    static constexpr engine::Vector2 PRESS_AT{360.0, 900.0};
    static constexpr double PULL_PX = 100.0;

    void SetUp() override {
        UiTest::SetUp();
        LocalizationService::Config config;
        config.translations_file = std::string(ZENVAR_SOURCE_DIR) + "/" +
                                   std::string(LocalizationService::TRANSLATIONS_PATH);
        config.preferences_file = dir.file("zenvarup_preferences.cfg");
        config.device_locale = "en";
        texts = tree.add_service(std::make_unique<LocalizationService>(std::move(config)));
        arena = tree.root()->make_child<ArcheryArena>();
        // The interface layer above the playfield, as in the game.
        tree.root()->move_child(ui, tree.root()->child_count() - 1);
        arena->draw_started.connect([this] { ++draws; });
        arena->arrow_released.connect([this] { ++releases; });
        arena->shot_resolved.connect([this](int64_t score) { scores.push_back(score); });
        arena->match_finished.connect([this](const engine::Json& r) { results.push_back(r); });
    }

    void step(int64_t ms = FRAME_MS) {
        clock.advance_ms(ms);
        tree.step(static_cast<double>(ms) / 1000.0);
    }
    void start(int64_t wind_seed = 314159) {
        arena->start_run(77, wind_seed, {720.0, 1280.0});
        step();
    }

    std::string label_text(ArcheryArena::LabelRole role) const {
        return arena->label(role)->text();
    }
    bool label_visible(ArcheryArena::LabelRole role) const {
        return arena->label(role)->is_visible();
    }

    // Press, pull down by `pull` (locking the draw at 78 px or more), slide by `slide` and
    // lift there.
    void draw_and_release(engine::Vector2 slide, double pull = PULL_PX) {
        touch_down(PRESS_AT);
        const engine::Vector2 pulled = PRESS_AT + engine::Vector2{0.0, pull};
        drag(pulled, pulled - PRESS_AT);
        const engine::Vector2 aimed = pulled + slide;
        drag(aimed, slide);
        touch_up(aimed);
    }

    // The sideways aim (hundredths of a pixel) whose hit lands `miss_q` right of the centre
    // for a release now.
    int64_t compensating_aim_q(int64_t miss_q) {
        const int64_t wind = arena->get_current_wind_tenths();
        const int64_t marker = arena->get_marker_q();
        const int64_t shift = static_cast<int64_t>(
            std::lround(static_cast<double>(marker * ArcheryRules::RELEASE_SHIFT_Q_MAX) / 1000.0));
        return miss_q - wind * ArcheryRules::WIND_SHIFT_Q_PER_TENTH - shift;
    }

    // Shoots the current arrow with a hit `miss_q` right of the centre (an error of miss_q).
    void shoot_with_error(int64_t miss_q) {
        const double aim_px = static_cast<double>(compensating_aim_q(miss_q)) / 100.0;
        draw_and_release({aim_px / ArcheryArena::AIM_DRAG_SENSITIVITY, 0.0});
    }

    // Frames until the arena has left the current shot's result display.
    void play_out_shot() {
        for (int i = 0; i < 200 && arena->active() && arena->phase() != ArcheryArena::Phase::AIMING;
             ++i) {
            step();
        }
    }

    // A whole match from shot errors (one per arrow, as long as the match goes on).
    void play_match(const std::vector<int64_t>& errors) {
        for (int64_t error : errors) {
            if (!arena->active()) {
                return;
            }
            shoot_with_error(error);
            play_out_shot();
        }
    }

    engine::test::TempDir dir;
    LocalizationService* texts = nullptr;
    ArcheryArena* arena = nullptr;
    int draws = 0;
    int releases = 0;
    std::vector<int64_t> scores;
    std::vector<engine::Json> results;
};

}  // namespace zenvar::test
