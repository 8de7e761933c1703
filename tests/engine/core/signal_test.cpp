/*
 * Checks how a signal treats its slots: the order of calls, the ways a connection ends, and what
 * happens when a slot changes the signal during an emission. Slots append to a list or raise a
 * counter, and the final contents show which of them ran. A Connection is a handle that stays
 * usable after its signal is gone, and a slot tied to a Node is cut when that node is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace engine {
namespace {

TEST(SignalTest, SlotsRunInConnectionOrderWithTheArguments) {
    Signal<int, const std::string&> changed;
    std::vector<std::string> seen;
    auto record = [&](char slot, int n, const std::string& s) {
        std::string entry(1, slot);
        entry += std::to_string(n);
        entry += s;
        seen.push_back(entry);
    };
    changed.connect([&](int n, const std::string& s) { record('a', n, s); });
    changed.connect([&](int n, const std::string& s) { record('b', n, s); });
    changed.emit(7, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"a7x", "b7x"}));
    EXPECT_EQ(changed.connection_count(), 2u);
}

TEST(SignalTest, DisconnectStopsOneSlotAndHandlesOutliveTheSignal) {
    Connection c;
    int calls = 0;
    {
        Signal<> s;
        c = s.connect([&] { ++calls; });
        // The slots add 1 and 10, so the total alone tells which of them ran.
        Connection other = s.connect([&] { calls += 10; });
        EXPECT_TRUE(c.connected());
        c.disconnect();
        c.disconnect();
        EXPECT_FALSE(c.connected());
        s.emit();
        EXPECT_EQ(calls, 10);
        EXPECT_EQ(s.connection_count(), 1u);
        s.disconnect_all();
        EXPECT_FALSE(other.connected());
        s.emit();
        EXPECT_EQ(calls, 10);
        // Leaves a live connection behind, so that the checks after the block see a handle whose
        // signal was destroyed and not one that was cut earlier.
        c = s.connect([] {});
    }
    EXPECT_FALSE(c.connected()) << "the signal is gone";
    c.disconnect();  // harmless
    EXPECT_FALSE(Connection{}.connected());
}

TEST(SignalTest, ConnectOnceRunsForOneEmissionEvenWhenReEmittedInside) {
    Signal<int> s;
    std::vector<int> seen;
    s.connect_once([&](int v) {
        seen.push_back(v);
        // The slot is already disconnected when it runs, so this inner emission finds nobody to
        // call. Were it cut only after returning, it would call itself without end.
        s.emit(v + 1);
    });
    s.emit(1);
    s.emit(5);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(s.connection_count(), 0u);

    auto owner = std::make_unique<Node>("Owner");
    Connection c = s.connect_once(owner.get(), [&](int v) { seen.push_back(v); });
    owner.reset();
    s.emit(9);
    EXPECT_FALSE(c.connected());
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(SignalTest, ScopedConnectionDisconnectsAtScopeEnd) {
    Signal<> s;
    int calls = 0;
    {
        // A plain Connection would leave the slot connected after the block, since dropping that
        // handle does not disconnect.
        ScopedConnection scoped = s.connect([&] { ++calls; });
        s.emit();
    }
    s.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.connection_count(), 0u);
}

TEST(SignalTest, ConnectDuringEmitWaitsForTheNextEmission) {
    Signal<> s;
    std::vector<std::string> seen;
    s.connect([&] {
        seen.push_back("first");
        // Each run of the first slot connects one more. The second emission therefore runs the
        // slot added by the first and leaves a third that has not run yet.
        s.connect([&] { seen.push_back("added"); });
    });
    s.emit();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    seen.clear();
    s.emit();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST(SignalTest, DisconnectDuringEmitSkipsLaterSlotsAndSelfDisconnectIsSafe) {
    Signal<> s;
    std::vector<std::string> seen;
    // Both handles are captured by reference and filled in after the lambda is made. That works
    // because the slot first runs at emit(), when both are set.
    Connection second;
    Connection self;
    self = s.connect([&] {
        seen.push_back("self");
        self.disconnect();  // the running slot is kept alive until the emission ends
        second.disconnect();
    });
    second = s.connect([&] { seen.push_back("second"); });
    s.connect([&] { seen.push_back("third"); });
    // A slot cut during an emission is skipped when its turn comes, so the first round gives
    // "self" and "third". The second round has only "third" left.
    s.emit();
    s.emit();
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "third", "third"}));
}

TEST(SignalTest, NestedEmitAndDestroyingTheSignalInsideASlot) {
    auto s = std::make_unique<Signal<int>>();
    std::vector<int> seen;
    s->connect([&](int n) {
        seen.push_back(n);
        if (n == 1) {
            s->emit(2);
        }
    });
    s->connect([&](int n) {
        seen.push_back(n * 10);
        if (n == 1) {
            s.reset();
        }
    });
    s->connect([&](int n) { seen.push_back(n * 100); });
    // The first slot records 1 and emits 2, which runs all three slots to the end: 2, 20, 200.
    // Back in the outer emission the second slot records 10 and destroys the signal, so the third
    // slot never gets to record 100.
    s->emit(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 20, 200, 10}));
}

TEST(SignalTest, ConnectionsDieWithTheirOwnerNode) {
    Signal<int> s;
    int calls = 0;
    auto owner = std::make_unique<Node>("Owner");
    Connection c = s.connect(owner.get(), [&](int) { ++calls; });
    s.emit(1);
    owner.reset();
    EXPECT_FALSE(c.connected());
    s.emit(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.connection_count(), 0u);
}

TEST(SignalTest, OwnerFreedDuringEmissionIsNotCalledAfterwards) {
    Signal<> s;
    auto owner = std::make_unique<Node>("Owner");
    std::vector<std::string> seen;
    s.connect([&] {
        seen.push_back("killer");
        // This slot was connected first, so the owner dies while the owned slot is still waiting
        // for its turn in the same emission.
        owner.reset();
    });
    s.connect(owner.get(), [&] { seen.push_back("owned"); });
    s.emit();
    EXPECT_EQ(seen, (std::vector<std::string>{"killer"}));
}

// Node with handlers of different shapes for connect() to accept: one argument, two arguments with
// one by reference, and a const member function.
class Listener : public Node {
  public:
    explicit Listener(std::vector<std::string>* log) : Node("Listener"), log_(log) {}
    void on_value(int v) { log_->push_back("value " + std::to_string(v)); }
    void on_pair(int v, const std::string& s) { log_->push_back(s + std::to_string(v)); }
    void on_const() const { log_->push_back("const"); }

  private:
    std::vector<std::string>* log_;
};

TEST(SignalTest, MemberFunctionConnectionsAndAdaptors) {
    std::vector<std::string> log;
    auto listener = std::make_unique<Listener>(&log);
    Signal<int> value;
    Signal<int, const std::string&> pair;
    value.connect(listener.get(), &Listener::on_value);
    pair.connect(listener.get(), &Listener::on_pair);
    // drop_args() lets a slot without parameters serve a signal that carries some. This one has no
    // owner, so it still runs after the listener is gone.
    value.connect(drop_args([&] { log.push_back("dropped"); }));
    Signal<> ping;
    ping.connect(listener.get(), &Listener::on_const);
    ping.emit();
    Signal<> bare;
    // The listener is passed twice: first as the owner that ends the connection, then as the
    // object on_value is called on. Without the first, the later bare.emit() would call into a
    // destroyed node.
    bare.connect(listener.get(), bind_args(&Listener::on_value, listener.get(), 42));
    Signal<const std::string&> text;
    // Bound values come before the emitted ones: 3 fills n and "t" fills s, which gives "t#3".
    text.connect(bind_args(
        [&](int n, const std::string& s) { log.push_back(s + "#" + std::to_string(n)); }, 3));

    value.emit(5);
    pair.emit(1, "p");
    bare.emit();
    text.emit("t");
    EXPECT_EQ(log,
              (std::vector<std::string>{"const", "value 5", "dropped", "p1", "value 42", "t#3"}));

    listener.reset();
    log.clear();
    value.emit(6);
    pair.emit(2, "p");
    bare.emit();
    ping.emit();
    EXPECT_EQ(log, (std::vector<std::string>{"dropped"}));
}

}  // namespace
}  // namespace engine
