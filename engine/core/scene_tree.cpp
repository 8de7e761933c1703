/*
 * Runs the frame loop over a node tree: step turns elapsed time into fixed physics steps, then
 * wakes frame waiters and runs process hooks, timers, tweens, deferred calls, deletions and the
 * task sweep, in that order. The node passes walk a flat cached order, which is rebuilt only when
 * marked dirty and in which departing nodes null their own entries. Lists that callbacks may add
 * to are swapped out before they are walked. Queued nodes and finished or cancelled tasks are
 * released late in the frame, so that code still running does not lose its own object.
 */
#include "engine/core/scene_tree.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/tween.h"

namespace engine {

namespace {
// A frame delta a hair below the step (rounding of measured time) still runs its step.
constexpr double PHYSICS_EPSILON_S = 1e-9;
}  // namespace

SceneTree::SceneTree(Clock& clock) : clock_(&clock), root_(std::make_unique<Node>("root")) {
    // The root enters at once, so whatever is added below it later enters the tree straight from
    // add_child.
    root_->propagate_enter(this);
    root_->propagate_ready();
}

Node* SceneTree::find_service_node(std::string_view name) const {
    for (const auto& c : root_->children()) {
        if (c->name() == name) {
            return c.get();
        }
    }
    return nullptr;
}

void SceneTree::warn_missing_service(std::string_view name) const {
    // Each name is logged once, so a lookup repeated every frame does not flood the log.
    if (std::find(missing_services_warned_.begin(), missing_services_warned_.end(), name) !=
        missing_services_warned_.end()) {
        return;
    }
    missing_services_warned_.push_back(name);
    log_warn("SceneTree: no " + std::string(name) + " service; it is skipped");
}

SceneTree::~SceneTree() {
    // Tasks first: their waits hold connections to signals of nodes and timers.
    std::vector<SpawnedTask> tasks = std::move(tasks_);
    // tasks_ is already empty here, so a coroutine whose destruction calls back into the tree does
    // not touch the list being destroyed.
    tasks.clear();
    frame_waiters_.clear();
    // Nodes leave while order_ and deletion_queue_ still exist, because leaving withdraws their
    // entries from both. Afterwards their tree_ is null and their destructors no longer need the
    // tree.
    root_->propagate_exit();
    tweens_.clear();
    timers_.clear();
    deferred_.clear();
    deletion_queue_.clear();
    order_.clear();
    root_.reset();
}

void SceneTree::step(double frame_delta_s) {
    // A negative, NaN or infinite delta (a broken clock reading) counts as no time.
    if (!std::isfinite(frame_delta_s) || frame_delta_s < 0.0) {
        frame_delta_s = 0.0;
    }
    ++frame_count_;
    elapsed_s_ += frame_delta_s;
    frame_started.emit();

    physics_accumulator_s_ += frame_delta_s;
    int steps = 0;
    // Time left over is carried into the next frame: 0.6 of a step in store plus a frame of 2.5
    // steps runs three steps and keeps 0.1, if the cap allows three.
    while (physics_accumulator_s_ + PHYSICS_EPSILON_S >= PHYSICS_STEP_S) {
        if (steps == MAX_PHYSICS_STEPS_PER_FRAME) {
            // At the cap the backlog is dropped, so one slow frame does not make the following
            // ones slow as well; physics time then falls behind elapsed_s_.
            physics_accumulator_s_ = 0.0;
            break;
        }
        physics_accumulator_s_ -= PHYSICS_STEP_S;
        ++steps;
        run_physics_step();
    }
    // The epsilon lets a step run slightly early, which can leave a tiny negative remainder.
    if (physics_accumulator_s_ < 0.0) {
        physics_accumulator_s_ = 0.0;
    }

    run_frame_waiters();
    process_frame.emit();
    run_process(frame_delta_s);
    run_timers(frame_delta_s);
    run_tweens(frame_delta_s);
    // Deferred calls come before deletions, so a node they free goes in this same frame. The sweep
    // comes after both and collects the tasks that departing owners have cancelled.
    run_deferred();
    run_deletions();
    sweep_tasks();
    frame_drawn.emit();
}

void SceneTree::rebuild_order() {
    // Entries that are not null still point to live nodes, since a node nulls its entry when it
    // leaves. Their slots are reset before the list they index is cleared.
    for (const OrderEntry& e : order_) {
        if (e.node != nullptr) {
            e.node->order_slot_ = SIZE_MAX;
        }
    }
    order_.clear();
    collect_order(root_.get(), false);
    order_dirty_ = false;
}

void SceneTree::collect_order(Node* node, bool always) {
    // `always` arrives with the parent's resolved setting, and a node's own setting replaces it
    // for the whole subtree. The root starts with false, so a tree without settings stops when
    // paused.
    if (node->pause_mode_ != Node::PauseMode::Inherit) {
        always = node->pause_mode_ == Node::PauseMode::Always;
    }
    // The slot is taken before the push, so it equals the new entry's index; parents come before
    // their children.
    node->order_slot_ = order_.size();
    order_.push_back({node, always});
    for (const auto& c : node->children_) {
        collect_order(c.get(), always);
    }
}

void SceneTree::run_physics_step() {
    ++physics_frame_count_;
    physics_frame.emit();
    if (order_dirty_) {
        rebuild_order();
    }
    // Nodes added during the pass wait for the next one; nodes leaving are nulled out.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const OrderEntry e = order_[i];
        if (e.node != nullptr && e.node->physics_process_enabled_ && (!paused_ || e.always)) {
            e.node->physics_process(PHYSICS_STEP_S);
        }
    }
}

void SceneTree::run_process(double delta) {
    // Checked again here, since physics hooks, woken tasks and signal handlers may have changed
    // the tree since the last pass.
    if (order_dirty_) {
        rebuild_order();
    }
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const OrderEntry e = order_[i];
        if (e.node != nullptr && e.node->process_enabled_ && (!paused_ || e.always)) {
            e.node->process(delta);
        }
    }
}

void SceneTree::run_frame_waiters() {
    detail::WakeupList waiting;
    // A waiter registered while these fire lands in the emptied list and waits for the next frame,
    // so a task that waits in a loop runs once per frame.
    waiting.swap(frame_waiters_);
    for (auto& w : waiting) {
        w->fire();
    }
}

void SceneTree::run_timers(double delta) {
    std::vector<Timed<SceneTreeTimer>> current;
    current.swap(timers_);
    std::vector<Timed<SceneTreeTimer>> pending;
    for (auto& t : current) {
        // start_frame is the frame after creation: a timer made in frame 10 carries 11, is kept
        // without advancing in frame 10 and first counts in frame 11. A false result from advance
        // drops the tree's reference.
        if (t.start_frame > frame_count_ || t.item->advance(delta, paused_)) {
            pending.push_back(std::move(t));
        }
    }
    // Timers made by timeout handlers during this pass.
    pending.insert(pending.end(), std::make_move_iterator(timers_.begin()),
                   std::make_move_iterator(timers_.end()));
    timers_ = std::move(pending);
}

void SceneTree::run_tweens(double delta) {
    std::vector<Timed<Tween>> current;
    current.swap(tweens_);
    std::vector<Timed<Tween>> pending;
    for (auto& t : current) {
        // A tween made during this frame applies its starting values now and counts from the
        // next frame.
        const double d = t.start_frame > frame_count_ ? 0.0 : delta;
        // Unlike a timer, a tween that is not due yet is still advanced, by zero. It stays listed
        // as long as advance returns true.
        if (t.item->advance(d, paused_)) {
            pending.push_back(std::move(t));
        }
    }
    pending.insert(pending.end(), std::make_move_iterator(tweens_.begin()),
                   std::make_move_iterator(tweens_.end()));
    tweens_ = std::move(pending);
}

void SceneTree::run_deferred() {
    // Calls queued by a deferred call run in the next round of the same frame. After the last
    // round the rest stay queued for the next frame, so a call that keeps queuing itself cannot
    // hang this one.
    for (int round = 0; round < MAX_DEFERRED_ROUNDS && !deferred_.empty(); ++round) {
        std::vector<std::function<void()>> calls;
        calls.swap(deferred_);
        for (auto& fn : calls) {
            fn();
        }
    }
}

void SceneTree::run_deletions() {
    // Every node that leaves the tree or is destroyed removes itself from the queue, so the
    // pointers here are always live.
    while (!deletion_queue_.empty()) {
        Node* node = deletion_queue_.front();
        // Taken off the queue before the node is removed, because exit hooks may add or withdraw
        // entries. Each round starts again at the front and holds no iterator across the removal.
        deletion_queue_.erase(deletion_queue_.begin());
        if (node->parent_ != nullptr) {
            // The node and its remaining children are destroyed when `owned` goes out of scope.
            std::unique_ptr<Node> owned = node->parent_->remove_child(node);
        }
    }
}

void SceneTree::sweep_tasks() {
    // Destroyed outside the list: a destroyed coroutine may spawn or cancel tasks.
    std::vector<SpawnedTask> over;
    for (size_t i = 0; i < tasks_.size();) {
        if (tasks_[i].cancel->cancelled || tasks_[i].task.done()) {
            over.push_back(std::move(tasks_[i]));
            // The index stays put after an erase, since the next task has moved into this place.
            tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    over.clear();
}

void SceneTree::queue_deletion(Node* node) {
    // The root has no parent to be removed from, so it is not accepted.
    if (node == root_.get()) {
        return;
    }
    if (std::find(deletion_queue_.begin(), deletion_queue_.end(), node) == deletion_queue_.end()) {
        deletion_queue_.push_back(node);
    }
}

void SceneTree::forget_deletion(Node* node) {
    std::erase(deletion_queue_, node);
}

void SceneTree::call_deferred(std::function<void()> fn) {
    // Empty functions are dropped here, because calling one later would throw.
    if (fn) {
        deferred_.push_back(std::move(fn));
    }
}

void SceneTree::call_deferred(const Node* owner, std::function<void()> fn) {
    if (!fn) {
        return;
    }
    // The weak reference is tested when the call is due, so the call is skipped once the owner is
    // destroyed; merely leaving the tree does not stop it. With a null owner the call never runs.
    NodeRef<Node> ref(owner);
    deferred_.push_back([ref, fn = std::move(fn)] {
        if (ref) {
            fn();
        }
    });
}

void SceneTree::quit(int code) {
    // Only records the request; the current frame runs to its end.
    quit_requested_ = true;
    exit_code_ = code;
}

std::shared_ptr<SceneTreeTimer> SceneTree::create_timer(double seconds, TimerMode mode) {
    auto timer = std::make_shared<SceneTreeTimer>(seconds, mode);
    timers_.push_back({timer, frame_count_ + 1});
    return timer;
}

std::shared_ptr<Tween> SceneTree::create_tween(Node* owner) {
    auto tween = std::make_shared<Tween>(owner);
    tweens_.push_back({tween, frame_count_ + 1});
    return tween;
}

SceneTree::TaskId SceneTree::spawn(Task<void> task, Node* owner) {
    if (!task.valid() || task.done()) {
        return 0;
    }
    const TaskId id = next_task_id_++;
    auto cancel = std::make_shared<detail::CancelState>();
    // The promise and the list entry share one cancel state, so a cancellation set through the
    // list is visible from the coroutine's side.
    task.handle().promise().cancel = cancel;
    SpawnedTask entry;
    entry.id = id;
    entry.cancel = cancel;
    if (owner != nullptr) {
        // The owner leaving the tree is enough to cancel the task, even if the node lives on. The
        // id is captured because entries move within tasks_.
        entry.owner_connection = owner->tree_exiting.connect([this, id] { cancel_task(id); });
    }
    auto handle = task.handle();
    entry.task = std::move(task);
    tasks_.push_back(std::move(entry));
    // Resumed only after the entry is stored, so the task can already be found by its id. It runs
    // to its first suspension before spawn returns and may spawn others, which can reallocate
    // tasks_; hence the copied handle.
    handle.resume();
    return id;
}

bool SceneTree::cancel_task(TaskId id) {
    for (SpawnedTask& t : tasks_) {
        // Unknown, finished and already cancelled tasks all give false.
        if (t.id == id && !t.cancel->cancelled && !t.task.done()) {
            // Destroyed in the sweep at the end of the frame: the task may be the caller.
            t.cancel->cancelled = true;
            t.owner_connection.disconnect();
            return true;
        }
    }
    return false;
}

size_t SceneTree::running_task_count() const {
    // Cancelled and finished entries stay listed until the sweep, so the list's size would count
    // too many.
    return static_cast<size_t>(
        std::count_if(tasks_.begin(), tasks_.end(),
                      [](const SpawnedTask& t) { return !t.cancel->cancelled && !t.task.done(); }));
}

}  // namespace engine
