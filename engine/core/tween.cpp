/*
 * Plays a list of steps, each a group of tweeners that run together, as frame time is fed in. The
 * tween_* calls all end in append(), which decides between the last step and a new one. advance()
 * checks kill, owner and pause, then has run_step() work on the current step and passes unused
 * time on to the next. Setters and callbacks run inside advance() and may kill or extend the
 * tween, so its state is read again after them. Nothing here clears killed_ or finished_.
 */
#include "engine/core/tween.h"

#include <algorithm>

namespace engine {

namespace {
// Summed frame deltas can fall just short of a duration: ten times 0.1 adds up to slightly under
// 1.0 and must still count as 1.0.
constexpr double TIME_EPSILON_S = 1e-9;
}  // namespace

// The raw pointer is only compared with null: it tells a tween made without an owner from one
// whose owner is gone.
Tween::Tween(Node* owner) : owner_raw_(owner), owner_(owner) {}

Tween::PropertyTweener& Tween::tween_property(std::function<void(double)> setter, double from,
                                              double to, double duration_s) {
    auto apply = [setter = std::move(setter), from, to](double w) {
        // The last call passes `to` itself, since the interpolation could miss it by a rounding
        // error.
        setter(w >= 1.0 ? to : from + (to - from) * w);
    };
    return add_property(std::move(apply), duration_s);
}

Tween::PropertyTweener& Tween::add_property(std::function<void(double)> apply, double duration_s) {
    auto t = std::make_unique<Tweener>();
    t->kind = Tweener::Kind::Property;
    t->property.apply_ = std::move(apply);
    // A zero duration is fine: run_step() then takes progress as 1 and never divides by it.
    t->property.duration_s_ = duration_s > 0.0 ? duration_s : 0.0;
    t->property.trans_ = default_trans_;
    t->property.ease_ = default_ease_;
    return append(std::move(t)).property;
}

void Tween::tween_interval(double seconds) {
    auto t = std::make_unique<Tweener>();
    t->kind = Tweener::Kind::Interval;
    t->duration_s = seconds > 0.0 ? seconds : 0.0;
    append(std::move(t));
}

void Tween::tween_callback(std::function<void()> fn) {
    auto t = std::make_unique<Tweener>();
    t->kind = Tweener::Kind::Callback;
    t->callback = std::move(fn);
    append(std::move(t));
}

Tween::Tweener& Tween::append(std::unique_ptr<Tweener> t) {
    // chain() wins over both parallel settings. Once current_ has passed the last step, joining
    // that step would leave the tweener unplayed, so a new one is opened.
    const bool join = !steps_.empty() && !next_chain_ && (parallel_mode_ || next_parallel_) &&
                      current_ < steps_.size();
    next_parallel_ = false;
    next_chain_ = false;
    if (!join) {
        steps_.emplace_back();
    }
    // The tweener lives on the heap, so this reference outlasts any growth of the vectors and
    // callers can go on configuring it.
    Tweener& ref = *t;
    steps_.back().tweeners.push_back(std::move(t));
    return ref;
}

void Tween::kill() {
    // Only a flag is set, because this may be called from a setter or callback while run_step() is
    // still walking the tweeners.
    killed_ = true;
}

bool Tween::should_run(bool tree_paused) const {
    switch (pause_mode_) {
        case Node::PauseMode::Always:
            return true;
        case Node::PauseMode::Pausable:
            return !tree_paused;
        case Node::PauseMode::Inherit:
            break;
    }
    if (!tree_paused) {
        return true;
    }
    // Without an owner, Inherit stops with the tree.
    Node* owner = owner_.get();
    return owner != nullptr && owner->processes_while_paused();
}

double Tween::end_time(const Tweener& t) {
    switch (t.kind) {
        case Tweener::Kind::Property:
            return t.property.delay_s_ + t.property.duration_s_;
        case Tweener::Kind::Interval:
            return t.duration_s;
        case Tweener::Kind::Callback:
            // Callbacks take no time, so a step of callbacks alone hands its whole time to the
            // next step.
            return 0.0;
    }
    return 0.0;
}

bool Tween::advance(double delta, bool tree_paused) {
    if (killed_ || finished_) {
        return false;
    }
    if (owner_raw_ != nullptr) {
        Node* owner = owner_.get();
        if (owner == nullptr) {
            killed_ = true;
            return false;
        }
        if (!owner->is_inside_tree()) {
            // Outside the tree the tween stands still but stays alive, and goes on when the owner
            // returns.
            return true;
        }
    }
    if (!should_run(tree_paused)) {
        return true;
    }
    total_elapsed_s_ += delta;
    double carry = delta;
    while (current_ < steps_.size()) {
        step_time_s_ += carry;
        // With steps of 0.1 s and 0.3 s and a delta of 0.25, the first leaves 0.15 and the second
        // starts at 0.15 within the same frame.
        const double left = run_step(step_time_s_);
        if (killed_) {
            return false;
        }
        if (left < 0.0) {
            return true;
        }
        carry = left;
        ++current_;
        step_time_s_ = 0.0;
    }
    // Set before the emit, so that listeners already see is_running() as false.
    finished_ = true;
    finished.emit();
    return false;
}

double Tween::run_step(double step_time) {
    // Index access throughout: a callback may append tweeners to this very step.
    const size_t step_index = current_;
    bool all_done = true;
    double step_end = 0.0;
    for (size_t i = 0; i < steps_[step_index].tweeners.size(); ++i) {
        Tweener& t = *steps_[step_index].tweeners[i];
        // Finished tweeners count too, as the leftover time is measured from the longest one.
        step_end = std::max(step_end, end_time(t));
        if (t.done) {
            continue;
        }
        switch (t.kind) {
            case Tweener::Kind::Property: {
                const PropertyTweener& p = t.property;
                const double local = step_time - p.delay_s_;
                if (local < 0.0) {
                    all_done = false;
                    break;
                }
                const bool over = local + TIME_EPSILON_S >= p.duration_s_;
                const double progress = over ? 1.0 : local / p.duration_s_;
                t.done = over;
                p.apply_(ease_value(p.trans_, p.ease_, progress));
                break;
            }
            case Tweener::Kind::Interval:
                t.done = step_time + TIME_EPSILON_S >= t.duration_s;
                break;
            case Tweener::Kind::Callback:
                t.done = true;
                if (t.callback) {
                    t.callback();
                }
                break;
        }
        if (killed_) {
            return -1.0;
        }
        if (!steps_[step_index].tweeners[i]->done) {
            all_done = false;
        }
    }
    if (!all_done) {
        return -1.0;
    }
    // The tolerance can end a step just before step_end; unclamped, the tiny negative result would
    // read as still going.
    return std::max(0.0, step_time - step_end);
}

}  // namespace engine
