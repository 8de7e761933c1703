#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/connection.h"
#include "engine/core/scene_tree_timer.h"
#include "engine/core/signal.h"

namespace engine {

namespace detail {

// Shared by every coroutine of one spawned flow; set when the flow is cancelled so that no
// wait of it resumes again.
struct CancelState {
    bool cancelled = false;
};

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::shared_ptr<CancelState> cancel;
    bool is_cancelled() const { return cancel && cancel->cancelled; }
};

// One registered resumption of a suspended coroutine. The waiter and the list it sits in share
// it; the waiter deactivates it when it is destroyed, so a destroyed task is never resumed.
struct Wakeup {
    std::coroutine_handle<> handle;
    PromiseBase* promise = nullptr;
    bool active = true;

    // Callers hold a shared_ptr to this Wakeup for the duration of the call.
    void fire() {
        if (!active) {
            return;
        }
        active = false;
        if (promise != nullptr && promise->is_cancelled()) {
            return;
        }
        handle.resume();
    }
};

using WakeupList = std::vector<std::shared_ptr<Wakeup>>;

template <class P>
std::shared_ptr<Wakeup> make_wakeup(std::coroutine_handle<P> h) {
    static_assert(std::is_base_of_v<PromiseBase, P>, "only a Task coroutine can await this");
    auto w = std::make_shared<Wakeup>();
    w->handle = h;
    w->promise = &h.promise();
    return w;
}

struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        std::coroutine_handle<> next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
};

template <class T>
struct TaskPromise : PromiseBase {
    std::optional<T> value;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T take() { return std::move(*value); }
};

template <>
struct TaskPromise<void> : PromiseBase {
    void return_void() {}
    void take() {}
};

// The value a signal's emission hands to an awaiting coroutine.
template <class... A>
struct EmissionValue {
    using type = std::tuple<std::decay_t<A>...>;
};
template <>
struct EmissionValue<> {
    using type = void;
};
template <class A>
struct EmissionValue<A> {
    using type = std::decay_t<A>;
};

}  // namespace detail

// A lazily started coroutine for flows that wait while frames go on:
//
//   Task<void> Intro::run() {            // a member function: `this` stays valid
//       co_await tree()->wait_seconds(0.5);
//       const int choice = co_await next_emission(menu_->chosen);   // Signal<int>
//       co_await tree()->next_frame();
//       HttpResponse reply = co_await http_->request(...);
//       const bool saved = co_await save_profile();                 // another Task<bool>
//   }
//   tree()->spawn(run(), this);          // cancelled when this node leaves the tree
//
// Waits resume on the main thread only: from the tree's frame phases, or synchronously inside
// the emit() of the awaited signal. A custom awaitable registers a detail::Wakeup (make_wakeup)
// and calls fire() on it; fire() never resumes a destroyed or cancelled task.
//
// A Task runs when awaited (`co_await task`) or spawned on a SceneTree
// (`tree.spawn(std::move(task))`). Destroying a Task destroys its coroutine, including one that
// is suspended in a wait: the wait is cancelled and never resumes.
template <class T = void>
class [[nodiscard]] Task {
  public:
    struct promise_type : detail::TaskPromise<T> {
        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        detail::FinalAwaiter final_suspend() noexcept { return {}; }
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return handle_ && handle_.done(); }
    Handle handle() const { return handle_; }

    void reset() {
        if (handle_) {
            std::exchange(handle_, {}).destroy();
        }
    }

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            static_assert(std::is_base_of_v<detail::PromiseBase, P>,
                          "only a Task coroutine can await a Task");
            child.promise().continuation = parent;
            child.promise().cancel = parent.promise().cancel;
            return child;
        }
        T await_resume() { return child.promise().take(); }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() const&& noexcept { return Awaiter{handle_}; }

  private:
    explicit Task(Handle h) : handle_(h) {}
    Handle handle_;
};

// Runs a coroutine lambda with its captures kept in the task's own frame. A coroutine lambda
// reads its captures through the closure object, so `tree.spawn([&] -> Task<> {...}())` would
// read a destroyed temporary after the first wait; `tree.spawn(task_from([...] -> Task<> {...}))`
// is safe.
template <class F>
Task<void> task_from(F f) {
    co_await f();
}

// Awaits the next emission of a signal and yields its arguments: nothing for Signal<>, the
// value for one argument, a std::tuple for more. Resumes synchronously inside emit().
template <class... A>
class SignalAwaiter {
  public:
    using Value = typename detail::EmissionValue<A...>::type;

    explicit SignalAwaiter(Signal<A...>& signal) : signal_(&signal) {}
    SignalAwaiter(SignalAwaiter&&) = default;
    ~SignalAwaiter() {
        if (wakeup_) {
            wakeup_->active = false;
        }
    }

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        wakeup_ = detail::make_wakeup(h);
        connection_ = signal_->connect([this](A... args) {
            if (received_) {
                return;
            }
            received_.emplace(args...);
            connection_.disconnect();
            // Resuming may destroy this awaiter; nothing of it is touched afterwards.
            std::shared_ptr<detail::Wakeup> w = wakeup_;
            w->fire();
        });
    }
    Value await_resume() {
        if constexpr (sizeof...(A) == 0) {
            return;
        } else if constexpr (sizeof...(A) == 1) {
            return std::move(std::get<0>(*received_));
        } else {
            return std::move(*received_);
        }
    }

  private:
    Signal<A...>* signal_;
    std::shared_ptr<detail::Wakeup> wakeup_;
    ScopedConnection connection_;
    std::optional<std::tuple<std::decay_t<A>...>> received_;
};

template <class... A>
SignalAwaiter<A...> next_emission(Signal<A...>& signal) {
    return SignalAwaiter<A...>(signal);
}

// `co_await signal` is short for `co_await next_emission(signal)`.
template <class... A>
SignalAwaiter<A...> operator co_await(Signal<A...>& signal) {
    return SignalAwaiter<A...>(signal);
}

// Awaits a SceneTreeTimer's timeout; cancels the timer if the waiting task is destroyed.
class TimerAwaiter {
  public:
    explicit TimerAwaiter(std::shared_ptr<SceneTreeTimer> timer)
        : timer_(std::move(timer)), inner_(timer_->timeout) {}
    TimerAwaiter(TimerAwaiter&&) = default;
    ~TimerAwaiter() {
        if (timer_) {
            timer_->cancel();
        }
    }

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        inner_.await_suspend(h);
    }
    void await_resume() { inner_.await_resume(); }

  private:
    std::shared_ptr<SceneTreeTimer> timer_;
    SignalAwaiter<> inner_;
};

// Awaits the next frame: resumes in the process phase of the frame after the one it was
// awaited in (or of the next frame, if awaited between frames).
class FrameAwaiter {
  public:
    explicit FrameAwaiter(detail::WakeupList& list) : list_(&list) {}
    FrameAwaiter(FrameAwaiter&&) = default;
    ~FrameAwaiter() {
        if (wakeup_) {
            wakeup_->active = false;
        }
    }

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        wakeup_ = detail::make_wakeup(h);
        list_->push_back(wakeup_);
    }
    void await_resume() const noexcept {}

  private:
    detail::WakeupList* list_;
    std::shared_ptr<detail::Wakeup> wakeup_;
};

}  // namespace engine
