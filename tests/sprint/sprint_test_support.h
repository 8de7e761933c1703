/*
 * Runs a SprintArena in its own scene tree under a hand-moved clock, so tests can name the exact
 * tick of an event. Handlers write hits and boosts into one list in the order they are emitted,
 * and count finishes apart.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/clock.h"
#include "engine/core/math.h"
#include "engine/core/scene_tree.h"
#include "src/sprint/sprint_arena.h"
#include "src/sprint/sprint_player.h"

namespace zenvar::test {

inline constexpr engine::Vector2 VIEWPORT{720.0, 1280.0};

// A sprint arena in a tree of its own, stepped one physics tick per frame, with what its
// signals said.
class SprintArenaFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.add_service(std::make_unique<engine::AudioServer>(engine::AudioServer::Output::Null));
        arena = tree.root()->make_child<SprintArena>();
        arena->course_finished.connect([this] { ++finishes; });
        arena->obstacle_hit.connect([this](int64_t total) {
            events.push_back("hit " + std::to_string(total) + " at " + std::to_string(tick_count));
        });
        arena->perfect_boost.connect([this](int64_t total) {
            events.push_back("boost " + std::to_string(total) + " at " +
                             std::to_string(tick_count));
        });
    }

    // One frame of exactly one physics tick.
    void tick() {
        // Counted before the step, so an event raised during the first step reads "at 1".
        ++tick_count;
        // Clock and step length are set separately: 60 ticks move the clock by 1,000,020 µs,
        // slightly over a second.
        clock.advance_us(16667);
        tree.step(engine::SceneTree::PHYSICS_STEP_S);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            tick();
        }
    }
    SprintPlayer& runner() const { return *arena->player(); }

    // Must stay above tree, which is initialised from it and destroyed before it.
    engine::ManualClock clock{1767225600000};
    engine::SceneTree tree{clock};
    SprintArena* arena = nullptr;
    int finishes = 0;
    int tick_count = 0;
    std::vector<std::string> events;
};

}  // namespace zenvar::test
