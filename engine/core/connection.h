#pragma once

#include <cstddef>
#include <memory>

namespace engine {

namespace detail {

// The part of a signal a connection needs to tell it that a slot went away.
class SignalCore {
  public:
    virtual ~SignalCore() = default;
    virtual void on_slot_disconnected() = 0;
};

struct SlotState {
    bool connected = true;
    // Null once the signal is destroyed.
    SignalCore* core = nullptr;
};

}  // namespace detail

// A handle to one connection of a Signal. Copies refer to the same connection; a default one
// refers to none. Outliving the signal is fine: the connection then reads as disconnected.
class Connection {
  public:
    Connection() = default;
    explicit Connection(std::shared_ptr<detail::SlotState> state) : state_(std::move(state)) {}

    void disconnect() {
        if (!state_ || !state_->connected) {
            return;
        }
        state_->connected = false;
        if (state_->core != nullptr) {
            state_->core->on_slot_disconnected();
        }
    }
    bool connected() const { return state_ && state_->connected; }

  private:
    std::shared_ptr<detail::SlotState> state_;
};

// Disconnects its connection when it goes out of scope.
class ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {}  // NOLINT: implicit by design
    ScopedConnection(ScopedConnection&& o) noexcept : connection_(std::move(o.connection_)) {
        o.connection_ = Connection{};
    }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            connection_.disconnect();
            connection_ = std::move(o.connection_);
            o.connection_ = Connection{};
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.disconnect(); }

    void disconnect() { connection_.disconnect(); }
    bool connected() const { return connection_.connected(); }
    // Gives up ownership without disconnecting.
    Connection release() {
        Connection c = std::move(connection_);
        connection_ = Connection{};
        return c;
    }

  private:
    Connection connection_;
};

}  // namespace engine
