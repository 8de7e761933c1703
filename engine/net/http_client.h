#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/connection.h"
#include "engine/core/task.h"
#include "engine/net/http_types.h"

typedef void CURLM;

namespace engine {

class HttpRequestAwaiter;
class SceneTree;

struct HttpClientOptions {
    // Plain http is refused unless this is set, and even then goes only to this machine
    // (127.0.0.1, ::1, localhost): the tests' server and the desktop development server speak
    // it there. https always verifies the peer's certificate and host name.
    bool allow_plain_http_to_loopback = false;
    // A PEM bundle of certificate authorities to trust instead of the system's; empty uses the
    // system bundle. Verification stays on either way.
    std::string ca_file;
    // A reply body longer than this ends the transfer with a write error. 8 MiB is far above
    // any reply of the game server (the largest, a rankings page with ghosts, is a few hundred
    // KiB) and keeps a hostile or broken server from filling the device's memory.
    size_t max_response_bytes = 8 * 1024 * 1024;
};

// Non-blocking HTTP(S) over libcurl's multi interface. Every call happens on the main thread:
// send() queues a transfer and returns at once, poll() (once per frame) moves the transfers along
// and delivers finished ones to their callbacks. Any number of requests can be in flight; each is
// independent of the others.
// Whether `url` is plain http to this machine (127.0.0.1, ::1 or localhost), with the host
// read the way requests read it, so "http://127.0.0.1@elsewhere" is not.
bool is_loopback_http_url(std::string_view url);

class HttpClient {
  public:
    using RequestId = uint64_t;
    using Callback = std::function<void(HttpResponse)>;

    struct StartResult {
        RequestId id = 0;
        // Empty when the request started; otherwise why not, and the callback is never called.
        std::string error;
        bool ok() const { return error.empty(); }
    };

    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts one request. The callback runs from a later poll(), never from inside send().
    StartResult send(HttpRequest request, Callback on_done);
    // Drops a request in flight; its callback is not called. Unknown ids are ignored.
    void cancel(RequestId id);

    // Moves every transfer along and delivers the finished ones. With `wait_ms` > 0 it first waits
    // up to that long for network activity (for loops outside a frame, such as tests); the frame
    // loop passes 0 and never blocks.
    void poll(int wait_ms = 0);
    // Polls at the start of every frame of `tree` (replaces an earlier attachment). The client
    // must outlive the tree or be destroyed first; either order is safe.
    void attach(SceneTree& tree);

    // `co_await client.request(...)` inside a Task: the task waits while frames go on and
    // resumes from poll() with the reply. A request that cannot start answers at once with its
    // `start_error`. Destroying the waiting task cancels the request; a task still waiting when
    // the client is destroyed is never resumed.
    HttpRequestAwaiter request(HttpRequest request);

    size_t in_flight() const { return transfers_.size(); }
    const HttpClientOptions& options() const { return options_; }

  private:
    friend class HttpRequestAwaiter;
    struct Transfer;

    std::string check_request(const HttpRequest& request) const;
    void finish(Transfer& transfer, int result);

    HttpClientOptions options_;
    CURLM* multi_ = nullptr;
    RequestId next_id_ = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
    // Cleared by the destructor so a callback that destroys the client ends the delivery loop,
    // and so awaiters that outlive the client do not touch it.
    std::shared_ptr<bool> alive_;
    ScopedConnection frame_connection_;
};

class HttpRequestAwaiter {
  public:
    HttpRequestAwaiter(HttpClient& client, HttpRequest request)
        : client_(&client), alive_(client.alive_), request_(std::move(request)) {}
    // Movable only before it is awaited (as when it is returned from HttpClient::request).
    HttpRequestAwaiter(HttpRequestAwaiter&&) = default;
    HttpRequestAwaiter(const HttpRequestAwaiter&) = delete;
    HttpRequestAwaiter& operator=(const HttpRequestAwaiter&) = delete;
    ~HttpRequestAwaiter() {
        if (wakeup_) {
            wakeup_->active = false;
        }
        const auto alive = alive_.lock();
        if (id_ != 0 && alive && *alive) {
            client_->cancel(id_);
        }
    }

    bool await_ready() const noexcept { return false; }

    template <class P>
    bool await_suspend(std::coroutine_handle<P> handle) {
        const auto alive = alive_.lock();
        if (!alive || !*alive) {
            response_.start_error = "http_client_unavailable";
            return false;
        }
        auto started = client_->send(std::move(request_), [this](HttpResponse response) {
            response_ = std::move(response);
            id_ = 0;
            // Resuming may destroy this awaiter; nothing of it is touched afterwards.
            std::shared_ptr<detail::Wakeup> wakeup = wakeup_;
            wakeup->fire();
        });
        if (!started.ok()) {
            response_.start_error = std::move(started.error);
            return false;
        }
        id_ = started.id;
        wakeup_ = detail::make_wakeup(handle);
        return true;
    }

    HttpResponse await_resume() { return std::move(response_); }

  private:
    HttpClient* client_;
    std::weak_ptr<bool> alive_;
    HttpRequest request_;
    HttpClient::RequestId id_ = 0;
    HttpResponse response_;
    std::shared_ptr<detail::Wakeup> wakeup_;
};

}  // namespace engine
