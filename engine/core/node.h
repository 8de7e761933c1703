#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/connection.h"
#include "engine/core/signal.h"

namespace engine {

class InputEvent;  // defined by the input layer
class SceneTree;

// A node of the scene tree. A node owns its children; the tree owns the root. Hooks are called
// by the tree: enter_tree (parent first), ready (once, children first), process and
// physics_process (parent first), exit_tree (children first).
class Node {
  public:
    enum class PauseMode {
        Inherit,   // as the parent (the root counts as Pausable)
        Pausable,  // stops while the tree is paused
        Always,    // keeps running while the tree is paused (the interface)
    };

    explicit Node(std::string name = "");
    virtual ~Node();

    // The node types the draw pass and the interface layout look for in every node of every
    // frame, marked once by their constructors, so telling them apart needs no dynamic_cast.
    enum class Kind : uint8_t {
        CanvasItem = 1,
        CanvasLayer = 2,
        Camera = 4,
        Control = 8,
        UiRoot = 16
    };
    bool is_kind(Kind kind) const { return (kinds_ & static_cast<uint8_t>(kind)) != 0; }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

    Node* parent() const { return parent_; }
    SceneTree* tree() const { return tree_; }
    // The global service T of the tree this node is in (SceneTree::service); null outside a
    // tree. Defined in scene_tree.h.
    template <class T>
    T* service() const;
    bool is_inside_tree() const { return tree_ != nullptr; }
    bool is_ready() const { return ready_done_; }

    // Takes ownership; returns the added child, or null if `child` is null or already has a
    // parent. If this node is in a tree the child enters it at once (and becomes ready).
    Node* add_child(std::unique_ptr<Node> child);
    template <class T>
    requires std::derived_from<T, Node> T* add_child(std::unique_ptr<T> child) {
        T* raw = child.get();
        return add_child(std::unique_ptr<Node>(std::move(child))) != nullptr ? raw : nullptr;
    }
    template <class T, class... A>
    requires std::derived_from<T, Node> T* make_child(A&&... args) {
        return add_child(std::make_unique<T>(std::forward<A>(args)...));
    }
    // Detaches a direct child (it leaves the tree first); null if `child` is not one.
    std::unique_ptr<Node> remove_child(Node* child);

    size_t child_count() const { return children_.size(); }
    Node* child(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // Moves a direct child to `index` (clamped to the last position).
    void move_child(Node* child, size_t index);
    // Position among the parent's children; 0 for a node without parent.
    size_t index_in_parent() const;

    // Depth-first, in child order; the node itself is not a candidate.
    Node* find_child(std::string_view name, bool recursive = true) const;
    template <class T>
    T* find_child_as(std::string_view name, bool recursive = true) const {
        return dynamic_cast<T*>(find_child(name, recursive));
    }
    // Relative path "A/B", "../X", "." or, from the tree's root, "/A/B". Null if not found.
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    // Names from the root's child down to this node, joined by "/", with a leading "/".
    std::string path() const;
    bool is_ancestor_of(const Node* other) const;

    // Removed from its parent and destroyed at the end of the current frame.
    void queue_free();
    bool is_queued_for_deletion() const { return queued_for_deletion_; }

    void set_pause_mode(PauseMode mode);
    PauseMode pause_mode() const { return pause_mode_; }
    // True when this node runs while the tree is paused (its own or an inherited Always).
    bool processes_while_paused() const;
    // True when this node is in the tree and runs now (the tree is not paused, or it runs
    // while paused).
    bool can_process() const;

    void set_process_enabled(bool enabled) { process_enabled_ = enabled; }
    bool is_process_enabled() const { return process_enabled_; }
    void set_physics_process_enabled(bool enabled) { physics_process_enabled_ = enabled; }
    bool is_physics_process_enabled() const { return physics_process_enabled_; }

    // Emitted when the node is leaving the tree (after its exit_tree hook).
    Signal<> tree_exiting;

    // Called by Signal::connect(owner, ...): this node disconnects `c` when it is destroyed.
    void own_connection(const Connection& c);

    // Hooks. The defaults do nothing.
    virtual void enter_tree() {}
    virtual void ready() {}
    virtual void exit_tree() {}
    virtual void process(double delta) { (void)delta; }
    virtual void physics_process(double delta) { (void)delta; }
    virtual void input(InputEvent& event) { (void)event; }
    virtual void unhandled_input(InputEvent& event) { (void)event; }

    // A weak reference to this node: reads null once the node is destroyed.
    std::weak_ptr<Node*> weak_self() const;

  protected:
    void add_kind(Kind kind) { kinds_ |= static_cast<uint8_t>(kind); }

  private:
    friend class SceneTree;

    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();
    void forget_order_slot();

    std::string name_;
    Node* parent_ = nullptr;
    SceneTree* tree_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    PauseMode pause_mode_ = PauseMode::Inherit;
    bool process_enabled_ = true;
    bool physics_process_enabled_ = true;
    bool ready_done_ = false;
    bool queued_for_deletion_ = false;
    uint8_t kinds_ = 0;
    // Position in the tree's cached processing order, so a node leaving mid-pass is skipped.
    size_t order_slot_ = SIZE_MAX;
    std::vector<Connection> owned_connections_;
    size_t owned_connections_pruned_at_ = 0;
    mutable std::shared_ptr<Node*> self_ref_;
};

// A weak pointer to a node of type T: null once the node is destroyed.
template <class T = Node>
class NodeRef {
  public:
    NodeRef() = default;
    NodeRef(const T* node) {  // NOLINT: implicit by design
        if (node != nullptr) {
            ref_ = node->weak_self();
        }
    }
    T* get() const {
        auto locked = ref_.lock();
        return locked ? static_cast<T*>(*locked) : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    std::weak_ptr<Node*> ref_;
};

}  // namespace engine
