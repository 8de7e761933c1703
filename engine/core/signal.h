#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/connection.h"

namespace engine {

class Node;

namespace detail {
// Ties a connection to a node's life: the node disconnects it when it is destroyed.
// Defined in node.cpp.
void attach_connection_to_node(Node* owner, const Connection& connection);
}  // namespace detail

// A typed, synchronous signal. Slots run in connection order. Connecting during an emission
// does not call the new slot in that emission; a slot disconnected during an emission is not
// called after the disconnect. Destroying the signal (even from one of its slots) is safe.
template <class... Args>
class Signal {
  public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() { disconnect_all(); }

    Connection connect(Slot slot) {
        if (!slot) {
            return {};
        }
        auto entry = std::make_shared<Entry>();
        entry->fn = std::move(slot);
        return add_entry(std::move(entry));
    }

    // The connection lives as long as `owner` (null owner: as long as the signal).
    template <class F>
    requires std::invocable<F&, Args...> Connection connect(Node* owner, F f) {
        Connection c = connect(Slot(std::move(f)));
        if (owner != nullptr) {
            detail::attach_connection_to_node(owner, c);
        }
        return c;
    }

    // Connects a member function of a node; the connection dies with the node.
    template <class T, class C, class R, class... M>
    requires std::derived_from<T, C> && std::derived_from<T, Node> &&
        std::invocable<R (C::*)(M...), T*, Args...>
            Connection connect(T* object, R (C::*method)(M...)) {
        return connect(static_cast<Node*>(object),
                       [object, method](Args... args) { (object->*method)(args...); });
    }
    template <class T, class C, class R, class... M>
    requires std::derived_from<T, C> && std::derived_from<T, Node> &&
        std::invocable<R (C::*)(M...) const, T*, Args...>
            Connection connect(T* object, R (C::*method)(M...) const) {
        return connect(static_cast<Node*>(object),
                       [object, method](Args... args) { (object->*method)(args...); });
    }

    // Called on the next emission only, then disconnected.
    template <class F>
    requires std::invocable<F&, Args...> Connection connect_once(Node* owner, F f) {
        auto entry = std::make_shared<Entry>();
        // Weak, so that the slot does not keep its own entry alive.
        std::weak_ptr<Entry> weak = entry;
        entry->fn = [weak, f = std::move(f)](Args... args) mutable {
            if (std::shared_ptr<Entry> self = weak.lock()) {
                Connection(std::move(self)).disconnect();
            }
            f(args...);
        };
        Connection c = add_entry(std::move(entry));
        if (owner != nullptr) {
            detail::attach_connection_to_node(owner, c);
        }
        return c;
    }
    template <class F>
    requires std::invocable<F&, Args...> Connection connect_once(F f) {
        return connect_once(nullptr, std::move(f));
    }

    void emit(Args... args) {
        if (!core_) {
            return;
        }
        // Keeps the slots alive even if a slot destroys this signal.
        std::shared_ptr<Core> core = core_;
        ++core->emitting;
        const size_t count = core->entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry* entry = core->entries[i].get();
            if (entry->connected) {
                entry->fn(args...);
            }
        }
        --core->emitting;
        core->compact_if_idle();
    }

    void disconnect_all() {
        if (!core_) {
            return;
        }
        std::shared_ptr<Core> core = std::move(core_);
        for (auto& entry : core->entries) {
            entry->connected = false;
            entry->core = nullptr;
        }
        if (core->emitting == 0) {
            core->entries.clear();
        }
    }

    size_t connection_count() const {
        if (!core_) {
            return 0;
        }
        return static_cast<size_t>(std::count_if(core_->entries.begin(), core_->entries.end(),
                                                 [](const auto& e) { return e->connected; }));
    }

  private:
    struct Entry : detail::SlotState {
        Slot fn;
    };

    struct Core : detail::SignalCore {
        std::vector<std::shared_ptr<Entry>> entries;
        int emitting = 0;
        bool has_dead = false;

        void on_slot_disconnected() override {
            has_dead = true;
            compact_if_idle();
        }
        // Slots are only erased when no emission is walking the list, so a slot that
        // disconnects itself keeps running safely.
        void compact_if_idle() {
            if (emitting != 0 || !has_dead) {
                return;
            }
            has_dead = false;
            std::erase_if(entries, [](const auto& e) { return !e->connected; });
        }
    };

    Connection add_entry(std::shared_ptr<Entry> entry) {
        if (!core_) {
            core_ = std::make_shared<Core>();
        }
        entry->core = core_.get();
        core_->entries.push_back(entry);
        return Connection(std::move(entry));
    }

    std::shared_ptr<Core> core_;
};

// Adaptors for connecting a callable whose parameters differ from the signal's.
// drop_args(f): ignores every emitted argument and calls f().
template <class F>
auto drop_args(F f) {
    return [f = std::move(f)](auto&&...) mutable { f(); };
}

// bind_args(f, a, b): calls f(a, b, emitted...).
template <class F, class... Bound>
auto bind_args(F f, Bound... bound) {
    return [f = std::move(f), ... bound = std::move(bound)](auto&&... emitted) mutable {
        std::invoke(f, bound..., std::forward<decltype(emitted)>(emitted)...);
    };
}

}  // namespace engine
