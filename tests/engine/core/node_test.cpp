/*
 * Checks the life of nodes in a SceneTree: the order of enter, ready, process and exit hooks, path
 * lookup, pausing, deferred deletion and services found by name and type. RecordingNode writes
 * each hook call into a shared log, which most tests compare with an expected sequence after one
 * or more calls to tree.step. Parents own their children, so raw pointers in the tests are
 * borrowed and stay valid only until the node is removed and destroyed or a queued deletion is
 * carried out at the end of a step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene_tree.h"
#include "tests/engine/core/recording_node.h"

namespace engine {
namespace {

using testing::RecordingNode;

// Matches the physics step, so one tree.step of this length runs one physics pass and one process
// pass.
constexpr double FRAME_S = 1.0 / 60.0;

class NodeTest : public ::testing::Test {
  protected:
    // Before the tree: its destruction runs exit hooks that write here.
    std::vector<std::string> log;
    // Comes before the tree, which is constructed from it.
    ManualClock clock;
    SceneTree tree{clock};

    // Adds a recording node that writes to this fixture's log. The parent owns it; the returned
    // pointer is borrowed.
    RecordingNode* make(Node* parent, const std::string& name) {
        return parent->make_child<RecordingNode>(name, &log);
    }
};

TEST_F(NodeTest, EnterIsParentFirstReadyIsChildrenFirstExitIsChildrenFirst) {
    auto a = std::make_unique<RecordingNode>("A", &log);
    a->make_child<RecordingNode>("B", &log)->make_child<RecordingNode>("C", &log);
    a->make_child<RecordingNode>("D", &log);
    EXPECT_TRUE(log.empty()) << "nothing runs outside a tree";

    Node* added = tree.root()->add_child(std::move(a));
    // Enter walks down from A. Ready is held back until a node's own children are ready, so C
    // comes first and A last.
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "B:enter", "C:enter", "D:enter", "C:ready",
                                             "B:ready", "D:ready", "A:ready"}));
    log.clear();

    std::unique_ptr<Node> removed = tree.root()->remove_child(added);
    ASSERT_NE(removed, nullptr);
    // Exactly the reverse of the enter order, so a node can still rely on its parent while it
    // exits.
    EXPECT_EQ(log, (std::vector<std::string>{"D:exit", "C:exit", "B:exit", "A:exit"}));
    EXPECT_FALSE(removed->is_inside_tree());
    EXPECT_EQ(removed->parent(), nullptr);

    log.clear();
    tree.root()->add_child(std::move(removed));
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "B:enter", "C:enter", "D:enter"}))
        << "ready runs only once in a node's life";
}

// A refused call returns null and changes nothing: after the failed removal through the root, B
// still belongs to A.
TEST_F(NodeTest, AddChildRejectsNullSelfAndNodesWithAParent) {
    Node* a = tree.root()->make_child<Node>("A");
    EXPECT_EQ(tree.root()->add_child(std::unique_ptr<Node>()), nullptr);
    Node* b = a->make_child<Node>("B");
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(tree.root()->remove_child(b), nullptr) << "not a direct child";
    EXPECT_EQ(b->parent(), a);
}

TEST_F(NodeTest, PathsAndLookup) {
    Node* ui = tree.root()->make_child<Node>("UI");
    Node* menu = ui->make_child<Node>("Menu");
    Node* play = menu->make_child<Node>("Play");
    Node* hud = ui->make_child<Node>("Hud");
    hud->make_child<Node>("Play");  // a second "Play", later in depth-first order

    struct Case {
        const Node* from;
        const char* path;
        const Node* expected;
    };
    // From Play, ".." is Menu and "../.." is UI, which leads to Hud. A leading slash starts at the
    // root, whose own name is not part of the path. Doubled slashes count as one, and going above
    // the root gives null.
    const Case cases[] = {
        {ui, "Menu/Play", play},      {play, "../../Hud", hud},     {play, ".", play},
        {play, "/UI/Menu", menu},     {ui, "Menu//Play", play},     {ui, "Missing", nullptr},
        {ui, "Menu/Play/X", nullptr}, {tree.root(), "..", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.from->get_node(c.path), c.expected) << c.path;
    }
    // The search is depth-first, so the Play under Menu is found before the one under Hud. Passing
    // false limits it to direct children.
    EXPECT_EQ(ui->find_child("Play"), play);
    EXPECT_EQ(ui->find_child("Play", false), nullptr);
    EXPECT_EQ(ui->find_child("Hud", false), hud);
    EXPECT_EQ(play->path(), "/UI/Menu/Play");
    EXPECT_TRUE(ui->is_ancestor_of(play));
    EXPECT_FALSE(play->is_ancestor_of(ui));
    EXPECT_EQ(hud->index_in_parent(), 1u);

    // Moving Hud to the front pushes Menu to index 1; an index past the last child gives null.
    ui->move_child(hud, 0);
    EXPECT_EQ(ui->child(0), hud);
    EXPECT_EQ(ui->child(1), menu);
    EXPECT_EQ(ui->child(2), nullptr);
}

TEST_F(NodeTest, ProcessOrderIsTreeOrderPhysicsBeforeProcess) {
    RecordingNode* a = make(tree.root(), "A");
    make(a, "A1");
    make(tree.root(), "B");
    log.clear();

    tree.step(FRAME_S);
    // The physics pass covers the whole tree before the first process hook runs, and in both
    // passes a parent comes before its children.
    EXPECT_EQ(log, (std::vector<std::string>{"A:physics", "A1:physics", "B:physics", "A:process",
                                             "A1:process", "B:process"}));
    EXPECT_EQ(a->last_physics_delta, SceneTree::PHYSICS_STEP_S);
    EXPECT_EQ(a->last_process_delta, FRAME_S);
}

// The two flags are independent. The first step runs physics only and the second process only, so
// both counters end at 1.
TEST_F(NodeTest, ProcessFlagsTurnHooksOff) {
    RecordingNode* a = make(tree.root(), "A");
    a->set_process_enabled(false);
    tree.step(FRAME_S);
    EXPECT_EQ(a->process_calls, 0);
    EXPECT_EQ(a->physics_calls, 1);
    a->set_physics_process_enabled(false);
    a->set_process_enabled(true);
    tree.step(FRAME_S);
    EXPECT_EQ(a->process_calls, 1);
    EXPECT_EQ(a->physics_calls, 1);
}

TEST_F(NodeTest, PauseStopsPausableNodesAndKeepsAlwaysSubtrees) {
    RecordingNode* game = make(tree.root(), "Game");
    RecordingNode* ui = make(tree.root(), "UI");
    ui->set_pause_mode(Node::PauseMode::Always);
    RecordingNode* button = make(ui, "Button");
    RecordingNode* frozen = make(ui, "Frozen");
    // An explicit mode wins over the Always that would be inherited from the parent.
    frozen->set_pause_mode(Node::PauseMode::Pausable);

    tree.set_paused(true);
    tree.step(FRAME_S);
    EXPECT_EQ(game->process_calls, 0);
    EXPECT_EQ(game->physics_calls, 0);
    EXPECT_EQ(ui->process_calls, 1);
    EXPECT_EQ(ui->physics_calls, 1);
    EXPECT_EQ(button->process_calls, 1) << "inherits Always";
    EXPECT_EQ(frozen->process_calls, 0);
    EXPECT_TRUE(button->can_process());
    EXPECT_FALSE(game->can_process());

    // A node moved under the interface starts running while paused.
    std::unique_ptr<Node> moved = tree.root()->remove_child(game);
    // Inherited modes follow the current parent, so Game now picks up Always from the interface.
    ui->add_child(std::move(moved));
    tree.step(FRAME_S);
    EXPECT_EQ(game->process_calls, 1);

    tree.set_paused(false);
    tree.step(FRAME_S);
    EXPECT_EQ(frozen->process_calls, 1);

    // Changing a mode inside the tree takes effect on the next pass.
    tree.set_paused(true);
    ui->set_pause_mode(Node::PauseMode::Inherit);
    tree.step(FRAME_S);
    // Button ran in the three earlier steps, two paused and one not. With its parent back to
    // Inherit, the fourth step skips it and the count stays at 3.
    EXPECT_EQ(button->process_calls, 3);
    EXPECT_FALSE(button->can_process());
    EXPECT_FALSE(Node("loose").can_process()) << "outside a tree nothing processes";
}

// Removes and frees another node in its process hook, and adds a new one.
class Mutator : public Node {
  public:
    using Node::Node;
    // Cleared once it has been removed, so the hook acts a single time and never follows a
    // dangling pointer.
    Node* victim = nullptr;
    std::vector<std::string>* log = nullptr;
    void process(double) override {
        if (victim != nullptr) {
            // The local owner destroys the victim at the end of this block, while the pass over
            // the tree is still running.
            std::unique_ptr<Node> gone = victim->parent()->remove_child(victim);
            victim = nullptr;
            parent()->make_child<RecordingNode>("Late", log);
        }
    }
};

// M comes before Victim in tree order, so the victim dies before its turn and the pass has to
// notice that. Late joins in the middle of the pass and is first processed in the second step.
TEST_F(NodeTest, NodesRemovedDuringAPassAreSkippedAndNewOnesWaitForTheNext) {
    auto* m = tree.root()->make_child<Mutator>("M");
    m->log = &log;
    m->victim = make(tree.root(), "Victim");
    tree.step(FRAME_S);  // must not touch the destroyed victim
    EXPECT_EQ(std::count(log.begin(), log.end(), "Victim:process"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Late:process"), 0);
    tree.step(FRAME_S);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Late:process"), 1);
}

TEST_F(NodeTest, QueueFreeDestroysAtTheEndOfTheFrameOnce) {
    RecordingNode* a = make(tree.root(), "A");
    make(a, "A1");
    // The reference turns false when its node is destroyed, which the raw pointer cannot show.
    NodeRef<Node> ref(a);
    bool exiting = false;
    a->tree_exiting.connect([&] { exiting = true; });

    a->queue_free();
    // A second request for the same node must not lead to a second deletion.
    a->queue_free();
    EXPECT_TRUE(a->is_queued_for_deletion());
    EXPECT_TRUE(ref);
    tree.step(FRAME_S);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(exiting);
    EXPECT_EQ(tree.root()->child_count(), 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A:process"), 1) << "still processed that frame";
}

// Destroying A also destroys its child A1. Whichever of the two goes first, the queue must not
// touch A1 again once it is gone.
TEST_F(NodeTest, QueueFreeOfAChildAndItsParentInTheSameFrame) {
    RecordingNode* a = make(tree.root(), "A");
    RecordingNode* a1 = make(a, "A1");
    NodeRef<Node> r1(a1);
    a1->queue_free();
    a->queue_free();
    tree.step(FRAME_S);
    EXPECT_FALSE(r1);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST_F(NodeTest, QueueFreedNodeRemovedBeforeTheFrameEndsIsNotFreedByTheTree) {
    RecordingNode* a = make(tree.root(), "A");
    a->queue_free();
    // Removal hands ownership to the caller. If the queue still freed the node, it would be
    // deleted a second time when kept goes out of scope.
    std::unique_ptr<Node> kept = tree.root()->remove_child(a);
    tree.step(FRAME_S);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->name(), "A");
}

// First queues Second from its exit hook, while the deletion queue is already being worked
// through. Both are gone after a single step, so entries added during that work are handled in the
// same frame.
TEST_F(NodeTest, ExitHooksMayQueueMoreNodes) {
    struct Chain : Node {
        using Node::Node;
        Node* next = nullptr;
        void exit_tree() override {
            if (next != nullptr) {
                next->queue_free();
            }
        }
    };
    auto* first = tree.root()->make_child<Chain>("First");
    first->next = tree.root()->make_child<Node>("Second");
    first->queue_free();
    tree.step(FRAME_S);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

// The constructor names the node after SERVICE_NAME, since services are looked up by node name and
// then checked for type.
struct Audio : Node {
    static constexpr std::string_view SERVICE_NAME = "Audio";
    Audio() : Node(std::string(SERVICE_NAME)) {}
};
// Looked up under the audio's name, but of another type.
struct NotAudio : Node {
    static constexpr std::string_view SERVICE_NAME = "Audio";
};
// Never added to the tree, so looking it up takes the path for an absent service.
struct MissingService : Node {
    static constexpr std::string_view SERVICE_NAME = "MissingService";
};

TEST_F(NodeTest, ServicesAreNamedChildrenOfTheRootFoundByType) {
    std::vector<std::string> warnings;
    // The sink refers to a local vector, so it has to be reset before this test returns.
    Logger::instance().set_sink([&warnings](LogLevel level, std::string_view m) {
        if (level == LogLevel::Warn) {
            warnings.emplace_back(m);
        }
    });
    Audio* audio = tree.add_service(std::make_unique<Audio>());
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(tree.service<Audio>(), audio);
    EXPECT_EQ(audio->service<Audio>(), audio) << "a node finds its tree's services";
    // A node without a tree gets null and no warning, as the count of two below confirms.
    EXPECT_EQ(Audio().service<Audio>(), nullptr) << "outside a tree";
    EXPECT_EQ(tree.service<NotAudio>(), nullptr) << "wrong type";
    EXPECT_EQ(tree.service<MissingService>(), nullptr);
    // The repeated lookup returns null again but must not warn a second time.
    EXPECT_EQ(tree.service<MissingService>(), nullptr);
    Logger::instance().set_sink({});
    ASSERT_EQ(warnings.size(), 2u) << "one warning per missing service and tree, naming it";
    EXPECT_NE(warnings[0].find("Audio"), std::string::npos);
    EXPECT_NE(warnings[1].find("MissingService"), std::string::npos);
    EXPECT_EQ(tree.add_service(std::make_unique<Audio>()), nullptr) << "name taken";
    EXPECT_EQ(tree.add_service(std::make_unique<Node>()), nullptr) << "no name";
    // Both refused nodes were left out of the tree, so the first Audio is the root's only child.
    EXPECT_EQ(tree.root()->child_count(), 1u);
}

}  // namespace
}  // namespace engine
