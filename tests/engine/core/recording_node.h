/*
 * Gives tests a node whose hooks append to a log held by the test, so that the order of calls
 * across several nodes can be compared as one list of strings.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"

namespace engine::testing {

// A node that writes every hook it receives into a shared log as "<name>:<hook>".
class RecordingNode : public Node {
  public:
    RecordingNode(std::string name, std::vector<std::string>* log)
        : Node(std::move(name)), log_(log) {}

    void enter_tree() override { log_->push_back(name() + ":enter"); }
    void ready() override { log_->push_back(name() + ":ready"); }
    void exit_tree() override { log_->push_back(name() + ":exit"); }
    void process(double delta) override {
        last_process_delta = delta;
        ++process_calls;
        log_->push_back(name() + ":process");
    }
    void physics_process(double delta) override {
        last_physics_delta = delta;
        ++physics_calls;
        log_->push_back(name() + ":physics");
    }

    int process_calls = 0;
    int physics_calls = 0;
    double last_process_delta = 0.0;
    double last_physics_delta = 0.0;

  private:
    // Not owned and not checked for null. It must outlive the node, since exit_tree() still writes
    // through it during teardown.
    std::vector<std::string>* log_;
};

}  // namespace engine::testing
