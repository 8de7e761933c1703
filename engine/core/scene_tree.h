#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/node.h"
#include "engine/core/scene_tree_timer.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"

namespace engine {

class Tween;

// Owns the root node and runs frames. One step(delta):
//   1. frame_started (the input layer dispatches queued events here)
//   2. fixed physics steps of exactly PHYSICS_STEP_S: physics_frame, then physics_process over
//      the tree, a parent before its children
//   3. process_frame (tasks awaiting next_frame resume here), then process(delta) over the tree
//   4. scene-tree timers (and tasks waiting on them), then tweens
//   5. deferred calls, including ones queued by deferred calls (bounded rounds)
//   6. nodes queued for deletion are removed and destroyed
//   7. frame_drawn (the renderer draws here)
// Everything runs on the thread that calls step().
class SceneTree {
  public:
    static constexpr double PHYSICS_STEP_S = 1.0 / 60.0;
    // More steps than this in one frame are dropped instead of caught up (a long stall).
    static constexpr int MAX_PHYSICS_STEPS_PER_FRAME = 8;
    // Deferred calls queued by deferred calls run in the same frame up to this many rounds;
    // the rest waits for the next frame.
    static constexpr int MAX_DEFERRED_ROUNDS = 64;

    explicit SceneTree(Clock& clock);
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node* root() const { return root_.get(); }
    Clock& clock() const { return *clock_; }

    void step(double frame_delta_s);

    void set_paused(bool paused) { paused_ = paused; }
    bool is_paused() const { return paused_; }

    // Runs `fn` at the end of the current frame (or of the next one, if called between frames).
    void call_deferred(std::function<void()> fn);
    // The same, skipped if `owner` is destroyed before the call runs.
    void call_deferred(const Node* owner, std::function<void()> fn);

    // Global services are direct children of the root, each named by its class's own
    // SERVICE_NAME and found by type. A missing service (or a node of another type under that
    // name) gives null and one warning that names it.
    template <class T>
    T* service() const {
        auto* found = dynamic_cast<T*>(find_service_node(T::SERVICE_NAME));
        if (found == nullptr) {
            warn_missing_service(T::SERVICE_NAME);
        }
        return found;
    }
    // Adds a service under the root by its node name. Null (and `node` is dropped) if the name
    // is empty or already taken.
    template <class T>
    requires std::derived_from<T, Node> T* add_service(std::unique_ptr<T> node) {
        if (!node || node->name().empty() || find_service_node(node->name()) != nullptr) {
            return nullptr;
        }
        return root_->add_child(std::move(node));
    }

    // Frames started so far (1 during the first frame).
    uint64_t frame_count() const { return frame_count_; }
    uint64_t physics_frame_count() const { return physics_frame_count_; }
    // Seconds of frame time run so far, and of game time (not counting paused frames).
    double elapsed_seconds() const { return elapsed_s_; }

    void quit(int code = 0);
    bool quit_requested() const { return quit_requested_; }
    int exit_code() const { return exit_code_; }

    // One-shot timers owned by the tree.
    std::shared_ptr<SceneTreeTimer> create_timer(double seconds, TimerMode mode = TimerMode::Game);
    // A tween bound to `owner`: it stops when the owner is destroyed, waits while the owner is
    // out of the tree, and runs while paused when the owner does. A null owner follows the
    // tree's pause.
    std::shared_ptr<Tween> create_tween(Node* owner = nullptr);

    // Awaitables for Task coroutines.
    FrameAwaiter next_frame() { return FrameAwaiter(frame_waiters_); }
    TimerAwaiter wait_seconds(double seconds, TimerMode mode = TimerMode::Game) {
        return TimerAwaiter(create_timer(seconds, mode));
    }

    using TaskId = uint64_t;
    // Starts a fire-and-forget task; the tree owns it and destroys it when done. With an owner,
    // the task is cancelled when the owner leaves the tree. Returns an id for cancel_task().
    TaskId spawn(Task<void> task, Node* owner = nullptr);
    // Cancels a spawned task: none of its waits resume again; it is destroyed at the end of the
    // frame. False if no such task is running.
    bool cancel_task(TaskId id);
    size_t running_task_count() const;

    Signal<> frame_started;
    Signal<> physics_frame;
    Signal<> process_frame;
    Signal<> frame_drawn;

  private:
    Node* find_service_node(std::string_view name) const;
    // Warns once per tree and name; `name` is a class's SERVICE_NAME, which outlives the tree.
    void warn_missing_service(std::string_view name) const;
    mutable std::vector<std::string_view> missing_services_warned_;
    friend class Node;

    struct SpawnedTask {
        TaskId id = 0;
        Task<void> task;
        std::shared_ptr<detail::CancelState> cancel;
        ScopedConnection owner_connection;
    };
    struct OrderEntry {
        Node* node;
        bool always;  // runs while paused
    };

    void rebuild_order();
    void collect_order(Node* node, bool always);
    void run_physics_step();
    void run_process(double delta);
    void run_frame_waiters();
    void run_timers(double delta);
    void run_tweens(double delta);
    void run_deferred();
    void run_deletions();
    void sweep_tasks();
    void queue_deletion(Node* node);
    void forget_deletion(Node* node);
    void invalidate_order() { order_dirty_ = true; }

    Clock* clock_;
    std::unique_ptr<Node> root_;
    bool paused_ = false;
    bool quit_requested_ = false;
    int exit_code_ = 0;
    uint64_t frame_count_ = 0;
    uint64_t physics_frame_count_ = 0;
    double elapsed_s_ = 0.0;
    double physics_accumulator_s_ = 0.0;

    std::vector<OrderEntry> order_;
    bool order_dirty_ = true;

    std::vector<std::function<void()>> deferred_;
    std::vector<Node*> deletion_queue_;
    // Timers and tweens count the time of frames that begin after they were made.
    template <class T>
    struct Timed {
        std::shared_ptr<T> item;
        uint64_t start_frame;
    };
    std::vector<Timed<SceneTreeTimer>> timers_;
    std::vector<Timed<Tween>> tweens_;
    detail::WakeupList frame_waiters_;
    std::vector<SpawnedTask> tasks_;
    TaskId next_task_id_ = 1;
};

template <class T>
T* Node::service() const {
    return tree_ != nullptr ? tree_->service<T>() : nullptr;
}

}  // namespace engine
