// Cost of the engine core's frame loop: one frame over 1,000 nodes (one physics step and one
// process pass) and one signal emission to a handful of slots.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"

namespace {

constexpr double FRAME_S = 1.0 / 60.0;

class Mover : public engine::Node {
  public:
    using Node::Node;
    void physics_process(double delta) override { y_ += velocity_ * delta; }
    void process(double delta) override { phase_ += delta; }
    double sum() const { return y_ + phase_; }

  private:
    double y_ = 0.0;
    double velocity_ = 120.0;
    double phase_ = 0.0;
};

// 1,000 nodes: 100 groups of one parent with nine children.
void BM_FrameOf1000Nodes(benchmark::State& state) {
    engine::ManualClock clock;
    engine::SceneTree tree(clock);
    for (int g = 0; g < 100; ++g) {
        auto* group = tree.root()->make_child<Mover>("Group");
        for (int c = 0; c < 9; ++c) {
            group->make_child<Mover>("Child");
        }
    }
    for (auto _ : state) {
        tree.step(FRAME_S);
    }
    benchmark::DoNotOptimize(static_cast<Mover*>(tree.root()->child(0))->sum());
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000Nodes);

void BM_SignalEmit(benchmark::State& state) {
    engine::Signal<int> signal;
    int64_t total = 0;
    const int slots = static_cast<int>(state.range(0));
    for (int i = 0; i < slots; ++i) {
        signal.connect([&total](int v) { total += v; });
    }
    for (auto _ : state) {
        signal.emit(1);
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_SignalEmit)->Arg(1)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
