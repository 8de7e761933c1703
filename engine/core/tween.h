#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ease.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace engine {

// A scripted animation made of steps. Each tween_* call appends a tweener; it starts a new step
// (runs after the previous one) unless the tween is in parallel mode or parallel() was called
// just before, in which case it joins the current step. A step ends when all its tweeners have.
//
//   auto tw = tree.create_tween(node);
//   tw->tween_property([node](double a) { node->alpha = a; }, 0.0, 1.0, 0.3)
//       .set_trans(Trans::Quad).set_ease(Ease::Out);
//   tw->parallel().tween_property(set_scale, 0.8, 1.0, 0.3);
//   tw->tween_interval(1.0);
//   tw->tween_callback([node] { node->queue_free(); });
//
// The tree advances it in the tweens phase of each frame, starting with the frame it is made in.
class Tween {
  public:
    class PropertyTweener {
      public:
        PropertyTweener& set_trans(Trans t) {
            trans_ = t;
            return *this;
        }
        PropertyTweener& set_ease(Ease e) {
            ease_ = e;
            return *this;
        }
        PropertyTweener& set_delay(double seconds) {
            delay_s_ = seconds > 0.0 ? seconds : 0.0;
            return *this;
        }

      private:
        friend class Tween;
        std::function<void(double)> apply_;  // takes eased progress 0..1
        double duration_s_ = 0.0;
        double delay_s_ = 0.0;
        Trans trans_ = Trans::Linear;
        Ease ease_ = Ease::InOut;
    };

    // Made by SceneTree::create_tween, which advances it.
    explicit Tween(Node* owner);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Sets `setter(value)` from `from` to `to` over `duration_s` seconds.
    PropertyTweener& tween_property(std::function<void(double)> setter, double from, double to,
                                    double duration_s);
    // Any value type with a `lerp(to, weight)` member (Vector2, Color) or a free lerp(a, b, w):
    //   tw->tween_property([n](const Vector2& p) { n->set_position(p); }, from, to, 0.2);
    template <class F, class V>
    requires(!std::is_arithmetic_v<V>) &&
        std::invocable<F&, const V&> PropertyTweener& tween_property(F setter, V from, V to,
                                                                     double duration_s) {
        auto apply = [setter = std::move(setter), from = std::move(from), to = std::move(to)](
                         double w) mutable { setter(w >= 1.0 ? to : lerp_values(from, to, w)); };
        return add_property(std::move(apply), duration_s);
    }
    void tween_interval(double seconds);
    void tween_callback(std::function<void()> fn);

    // Defaults for the property tweeners added after this call.
    Tween& set_trans(Trans t) {
        default_trans_ = t;
        return *this;
    }
    Tween& set_ease(Ease e) {
        default_ease_ = e;
        return *this;
    }
    Tween& set_parallel(bool parallel = true) {
        parallel_mode_ = parallel;
        return *this;
    }
    // The next tweener joins the current step.
    Tween& parallel() {
        next_parallel_ = true;
        return *this;
    }
    // The next tweener starts a new step, even in parallel mode.
    Tween& chain() {
        next_chain_ = true;
        return *this;
    }
    // Inherit follows the owner (or, without one, the tree's pause).
    Tween& set_pause_mode(Node::PauseMode mode) {
        pause_mode_ = mode;
        return *this;
    }

    // Stops for good; `finished` is not emitted.
    void kill();
    // True until the tween has finished or was killed.
    bool is_running() const { return !finished_ && !killed_; }
    bool is_valid() const { return !killed_; }
    double elapsed_seconds() const { return total_elapsed_s_; }

    Signal<> finished;

    // Called by the tree each frame; returns false once the tween is over.
    bool advance(double delta, bool tree_paused);

  private:
    struct Tweener {
        enum class Kind { Property, Interval, Callback } kind;
        PropertyTweener property;
        std::function<void()> callback;
        double duration_s = 0.0;
        bool done = false;
    };
    struct StepGroup {
        std::vector<std::unique_ptr<Tweener>> tweeners;
    };

    template <class V>
    static V lerp_values(const V& a, const V& b, double w) {
        if constexpr (requires { a.lerp(b, w); }) {
            return a.lerp(b, w);
        } else {
            return lerp(a, b, w);
        }
    }

    PropertyTweener& add_property(std::function<void(double)> apply, double duration_s);
    Tweener& append(std::unique_ptr<Tweener> t);
    bool should_run(bool tree_paused) const;
    // Runs the current step up to its time; returns the time left over once it ends, or a
    // negative value while it is still going.
    double run_step(double step_time);
    static double end_time(const Tweener& t);

    Node* owner_raw_;
    NodeRef<Node> owner_;
    std::vector<StepGroup> steps_;
    size_t current_ = 0;
    double step_time_s_ = 0.0;
    double total_elapsed_s_ = 0.0;
    Trans default_trans_ = Trans::Linear;
    Ease default_ease_ = Ease::InOut;
    Node::PauseMode pause_mode_ = Node::PauseMode::Inherit;
    bool parallel_mode_ = false;
    bool next_parallel_ = false;
    bool next_chain_ = false;
    bool finished_ = false;
    bool killed_ = false;
};

}  // namespace engine
