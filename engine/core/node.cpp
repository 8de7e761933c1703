/*
 * Maintains the ownership tree of nodes and the enter, ready and exit passes that tie a subtree to
 * a SceneTree. A parent owns its children through unique_ptr, while parent_ and tree_ are plain
 * back pointers that attaching and detaching keep in step. Changes of shape or pause mode inside a
 * tree call invalidate_order, because the tree walks a cached list of raw node pointers. A node
 * knows its slot in that list and whether it is queued for deletion, so it can withdraw both
 * pointers before it goes.
 */
#include "engine/core/node.h"

#include <algorithm>

#include "engine/core/scene_tree.h"

namespace engine {

namespace detail {
void attach_connection_to_node(Node* owner, const Connection& connection) {
    owner->own_connection(connection);
}
}  // namespace detail

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    if (tree_ != nullptr) {
        // Only reached when a parent in the tree is destroyed without leaving it first; the
        // tree must not keep pointers to this node.
        forget_order_slot();
        if (queued_for_deletion_) {
            tree_->forget_deletion(this);
        }
    }
    // Cut before the rest is torn down, so that no signal calls into a node that is half gone.
    for (Connection& c : owned_connections_) {
        c.disconnect();
    }
    owned_connections_.clear();
    // A NodeRef that is being read can briefly keep this cell alive, so it is nulled before the
    // node gives up its share.
    if (self_ref_) {
        *self_ref_ = nullptr;
        self_ref_.reset();
    }
    // Children go before this node's own signals and members.
    children_.clear();
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child || child->parent_ != nullptr || child.get() == this) {
        return nullptr;
    }
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    if (tree_ != nullptr) {
        tree_->invalidate_order();
        // The whole subtree enters before any ready hook in it runs, so a ready hook finds its
        // descendants already in the tree.
        raw->propagate_enter(tree_);
        raw->propagate_ready();
    }
    return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == children_.end() || child == nullptr) {
        return nullptr;
    }
    if (child->tree_ != nullptr) {
        // Exit runs while the child is still attached, so its hooks can still reach the parent and
        // siblings.
        child->propagate_exit();
    }
    // Exit hooks may have reordered the children.
    it = std::find_if(children_.begin(), children_.end(),
                      [child](const auto& c) { return c.get() == child; });
    // A hook may also have detached the child itself, which leaves nothing to hand back.
    if (it == children_.end()) {
        return nullptr;
    }
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    if (tree_ != nullptr) {
        tree_->invalidate_order();
    }
    return owned;
}

void Node::move_child(Node* child, size_t index) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) {
        return;
    }
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    // The index counts positions after the removal: in [A, B, C], moving A to 1 gives [B, A, C],
    // and moving it to 9 is clamped to 2 and gives [B, C, A].
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    if (tree_ != nullptr) {
        tree_->invalidate_order();
    }
}

size_t Node::index_in_parent() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

Node* Node::find_child(std::string_view name, bool recursive) const {
    for (const auto& c : children_) {
        if (c->name_ == name) {
            return c.get();
        }
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over the second child itself.
        if (recursive) {
            if (Node* found = c->find_child(name, true)) {
                return found;
            }
        }
    }
    return nullptr;
}

Node* Node::get_node(std::string_view path) const {
    const Node* at = this;
    if (!path.empty() && path.front() == '/') {
        if (tree_ == nullptr) {
            return nullptr;
        }
        at = tree_->root();
        path.remove_prefix(1);
    }
    // Each round cuts one part off the front: "A/B" yields "A" with "B" left, then "B" with
    // nothing left. A missing name or a ".." above the topmost node makes `at` null and ends the
    // walk.
    while (at != nullptr && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "A//B" means "A/B" and a trailing slash is harmless.
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            at = at->parent_;
            continue;
        }
        const Node* next = nullptr;
        // The first child of that name wins; a later sibling with the same name cannot be reached
        // by path.
        for (const auto& c : at->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        at = next;
    }
    return const_cast<Node*>(at);
}

std::string Node::path() const {
    if (parent_ == nullptr) {
        return "/";
    }
    std::vector<const std::string*> parts;
    // Collected from this node upwards and written out in reverse. The topmost node's name is left
    // out, even when it is not the root of a tree.
    for (const Node* n = this; n->parent_ != nullptr; n = n->parent_) {
        parts.push_back(&n->name_);
    }
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        out += '/';
        out += **it;
    }
    return out;
}

bool Node::is_ancestor_of(const Node* other) const {
    // Starts at the parent, so a node is not its own ancestor.
    for (const Node* n = other != nullptr ? other->parent_ : nullptr; n != nullptr;
         n = n->parent_) {
        if (n == this) {
            return true;
        }
    }
    return false;
}

void Node::queue_free() {
    if (queued_for_deletion_) {
        return;
    }
    queued_for_deletion_ = true;
    // Outside a tree only the flag is set; propagate_enter queues the node once it enters one.
    if (tree_ != nullptr) {
        tree_->queue_deletion(this);
    }
}

void Node::set_pause_mode(PauseMode mode) {
    if (mode == pause_mode_) {
        return;
    }
    pause_mode_ = mode;
    if (tree_ != nullptr) {
        tree_->invalidate_order();
    }
}

// The nearest node upwards with a setting other than Inherit decides. SceneTree::collect_order
// applies the same rule from the top down, so the two must change together.
bool Node::processes_while_paused() const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (n->pause_mode_ != PauseMode::Inherit) {
            return n->pause_mode_ == PauseMode::Always;
        }
    }
    return false;
}

bool Node::can_process() const {
    if (tree_ == nullptr) {
        return false;
    }
    return !tree_->is_paused() || processes_while_paused();
}

void Node::own_connection(const Connection& c) {
    // Drop dead handles now and then so that short-lived connections do not pile up.
    if (owned_connections_.size() >= 2 * owned_connections_pruned_at_ + 16) {
        std::erase_if(owned_connections_, [](const Connection& x) { return !x.connected(); });
        // The next sweep waits until the list holds twice the survivors plus 16: with 10 left it
        // comes at 36 entries. This keeps the average cost of adding a connection constant.
        owned_connections_pruned_at_ = owned_connections_.size();
    }
    owned_connections_.push_back(c);
}

std::weak_ptr<Node*> Node::weak_self() const {
    // Created on first use, so a node that nobody refers to weakly costs no allocation.
    if (!self_ref_) {
        self_ref_ = std::make_shared<Node*>(const_cast<Node*>(this));
    }
    return self_ref_;
}

void Node::propagate_enter(SceneTree* tree) {
    tree_ = tree;
    if (queued_for_deletion_) {
        tree->queue_deletion(this);
    }
    enter_tree();
    // Index loop: enter hooks may add children, which then enter on their own.
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i].get();
        // A child added by an enter hook has already entered through add_child and must not enter
        // twice.
        if (c->tree_ != tree) {
            c->propagate_enter(tree);
        }
    }
}

void Node::propagate_ready() {
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->propagate_ready();
    }
    // ready_done_ is not reset on exit, so a node that is put back into a tree does not get ready
    // again. The tree check covers a child's ready hook that took this node out.
    if (!ready_done_ && tree_ != nullptr) {
        ready_done_ = true;
        ready();
    }
}

void Node::propagate_exit() {
    // Runs from last to first and checks the index again, since an exit hook may have removed
    // siblings.
    for (size_t i = children_.size(); i-- > 0;) {
        if (i < children_.size() && children_[i]->tree_ != nullptr) {
            children_[i]->propagate_exit();
        }
    }
    exit_tree();
    tree_exiting.emit();
    forget_order_slot();
    if (queued_for_deletion_) {
        tree_->forget_deletion(this);
    }
    // Cleared last, because the hook, the signal handlers and the two clean-up calls above still
    // need the tree.
    tree_ = nullptr;
}

void Node::forget_order_slot() {
    // The pointer comparison makes sure the slot is still this node's own. The entry is nulled,
    // not erased, so indices stay valid for a pass that is under way.
    if (tree_ != nullptr && order_slot_ < tree_->order_.size() &&
        tree_->order_[order_slot_].node == this) {
        tree_->order_[order_slot_].node = nullptr;
    }
    order_slot_ = SIZE_MAX;
}

}  // namespace engine
