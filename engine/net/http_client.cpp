/*
 * Runs HTTP requests side by side on one libcurl multi handle without blocking the caller. send()
 * checks a request, builds a Transfer that owns everything libcurl will point at, and files it in
 * transfers_ under its id. poll() drives the network, during which libcurl calls on_body and
 * on_header to fill the response; it then records the results and runs the callbacks. cancel() and
 * the destructor drop transfers without calling back. The shared alive_ flag tells poll() and
 * waiting awaiters that the client is gone.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/core/strings.h"
#include "engine/net/curl_url_parts.h"

namespace engine {

namespace {

// Loopback never goes through a proxy named in the environment.
constexpr const char* NO_PROXY_HOSTS = "localhost,127.0.0.1,::1";

// Runs libcurl's global setup once, however many clients are made, and before the first handle
// exists.
void ensure_curl_initialized() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool is_token_char(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7F && c != ':';
}

// A CR or LF in a value would end the header line and begin another, and a NUL would cut it at
// c_str(). The explicit length 3 keeps the NUL in the search set.
bool header_is_valid(const std::string& name, const std::string& value) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), is_token_char)) {
        return false;
    }
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

// Returns a view into the same text, so the result lives no longer than its argument.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

bool is_loopback_http(CURLU* url) {
    if (curl_url_part(url, CURLUPART_SCHEME) != "http") {
        return false;
    }
    const std::string host =
        engine::to_lower_ascii(curl_url_part(url, CURLUPART_HOST).value_or(""));
    // libcurl gives an IPv6 host with its brackets, hence "[::1]". The whole host must match, so
    // "localhost.example" does not count.
    return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

}  // namespace

bool is_loopback_http_url(std::string_view url) {
    const CurlUrl parsed = parse_curl_url(url, true);
    return parsed && is_loopback_http(parsed.get());
}

// One request and all the memory libcurl uses for it. libcurl keeps raw pointers to this object
// and its members, so it stays at one heap address while the unique_ptr to it moves into the map.
struct HttpClient::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    CURLU* url = nullptr;
    curl_slist* header_list = nullptr;
    std::string body;
    size_t max_response_bytes = 0;
    HttpResponse response;
    Callback on_done;

    ~Transfer() {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        // Freed after the easy handle, which refers to both the URL and the header list.
        curl_url_cleanup(url);
        curl_slist_free_all(header_list);
    }

    static size_t on_body(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // The limit is inclusive: with a limit of 10 and 6 bytes held, a chunk of 4 is kept and
        // one of 5 is refused. What arrived earlier stays in the body.
        if (self->response.body.size() + bytes > self->max_response_bytes) {
            return 0;  // ends the transfer with CURLE_WRITE_ERROR
        }
        self->response.body.append(data, bytes);
        return bytes;
    }

    static size_t on_header(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        const std::string_view line(data, bytes);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new status line (after "100 Continue", for example) starts a new header block.
            self->response.headers.clear();
            return bytes;
        }
        const auto colon = line.find(':');
        if (colon != std::string_view::npos && colon > 0) {
            self->response.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                                std::string(trim(line.substr(colon + 1))));
        }
        // Any count other than the one received would make libcurl abort the transfer.
        return bytes;
    }
};

HttpClient::HttpClient(HttpClientOptions options)
    : options_(std::move(options)), alive_(std::make_shared<bool>(true)) {
    ensure_curl_initialized();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    *alive_ = false;
    // Handles leave the multi handle before they are freed, and the multi handle goes last.
    for (auto& [id, transfer] : transfers_) {
        curl_multi_remove_handle(multi_, transfer->easy);
    }
    transfers_.clear();
    if (multi_ != nullptr) {
        curl_multi_cleanup(multi_);
    }
}

// Returns the name of the first rule broken, or an empty string. The time-out must be above 0 and
// at most 86400 seconds; NaN and infinity fail the finite test.
std::string HttpClient::check_request(const HttpRequest& request) const {
    if (multi_ == nullptr) {
        return "http_client_unavailable";
    }
    if (request.method == HttpMethod::Get && !request.body.empty()) {
        return "body_not_allowed_for_get";
    }
    if (!std::isfinite(request.timeout_s) || request.timeout_s <= 0.0 ||
        request.timeout_s > 24.0 * 3600.0) {
        return "timeout_invalid";
    }
    for (const auto& [name, value] : request.headers) {
        if (!header_is_valid(name, value)) {
            return "header_invalid";
        }
    }
    return "";
}

// Any early return frees the half-built Transfer and drops the callback. Id 0 means not started,
// since real ids begin at 1.
HttpClient::StartResult HttpClient::send(HttpRequest request, Callback on_done) {
    if (auto error = check_request(request); !error.empty()) {
        return {0, std::move(error)};
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->url = curl_url();
    if (!set_curl_url(transfer->url, request.url, true)) {
        return {0, "url_invalid"};
    }
    const bool https = curl_url_part(transfer->url, CURLUPART_SCHEME) == "https";
    if (!https && !(options_.allow_plain_http_to_loopback && is_loopback_http(transfer->url))) {
        return {0, "url_scheme_not_allowed"};
    }

    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) {
        return {0, "http_client_unavailable"};
    }
    transfer->id = next_id_++;
    transfer->body = std::move(request.body);
    transfer->max_response_bytes = options_.max_response_bytes;
    transfer->on_done = std::move(on_done);

    const bool has_content_type = find_header(request.headers, "Content-Type").has_value();
    for (const auto& [name, value] : request.headers) {
        // "Name;" is libcurl's spelling of a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer->header_list = curl_slist_append(transfer->header_list, line.c_str());
    }
    // No "Expect: 100-continue" round trip, and no form content type libcurl would add itself.
    transfer->header_list = curl_slist_append(transfer->header_list, "Expect:");
    if (!has_content_type) {
        transfer->header_list = curl_slist_append(transfer->header_list, "Content-Type:");
    }

    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_CURLU, transfer->url);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
    // A redirect comes back as an ordinary 3xx reply, so a request never moves on to an address
    // that was not checked above.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.ca_file.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, options_.ca_file.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, NO_PROXY_HOSTS);
    // Rounds up because libcurl reads 0 as no limit: 0.0004 s becomes 1 ms instead of 0.
    const auto timeout_ms = static_cast<long>(std::ceil(request.timeout_s * 1000.0));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout_ms);
    // Set as well because libcurl's default connect limit of 300 s would otherwise cut short a
    // longer time-out.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->header_list);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    // Lets poll() get from a finished easy handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    if (request.method == HttpMethod::Get) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        // On a reused connection that dies before any reply byte, libcurl quietly sends the
        // request again on a new one: a purchase or a claim could reach the server twice. A
        // request that changes something always opens its own connection, so a dead one is
        // answered once, with status 0 and the transport error.
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        // libcurl does not copy these bytes, which is why the body was moved into the Transfer.
        // The size is passed separately, so a body may contain NULs.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->body.size()));
        if (request.method != HttpMethod::Post) {
            // libcurl copies this string, so a temporary is enough.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST,
                             std::string(http_method_name(request.method)).c_str());
        }
    }

    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        return {0, "http_client_unavailable"};
    }
    const RequestId id = transfer->id;
    transfers_.emplace(id, std::move(transfer));
    return {id, ""};
}

void HttpClient::attach(SceneTree& tree) {
    frame_connection_ = tree.frame_started.connect([this] { poll(); });
}

// Nothing is sent until the result is awaited; the awaiter then calls send().
HttpRequestAwaiter HttpClient::request(HttpRequest request) {
    return HttpRequestAwaiter(*this, std::move(request));
}

void HttpClient::cancel(RequestId id) {
    const auto found = transfers_.find(id);
    if (found == transfers_.end()) {
        return;
    }
    // Detached first, because erasing the entry frees the easy handle.
    curl_multi_remove_handle(multi_, found->second->easy);
    transfers_.erase(found);
}

// Completes the response whose headers and body the callbacks already filled. The status stays 0
// when no status line arrived.
void HttpClient::finish(Transfer& transfer, int result) {
    transfer.response.transport_result = result;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    transfer.response.status = static_cast<int>(status);
    curl_multi_remove_handle(multi_, transfer.easy);
}

void HttpClient::poll(int wait_ms) {
    if (transfers_.empty()) {
        return;
    }
    if (wait_ms > 0) {
        curl_multi_poll(multi_, nullptr, 0, wait_ms, nullptr);
    }
    int running = 0;
    curl_multi_perform(multi_, &running);

    // Finished transfers stay in transfers_ until their callback runs, so a callback that
    // cancels another request finished in this same poll still stops its delivery.
    std::vector<RequestId> finished;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // The result is read before finish() runs, because removing the handle from the multi
        // handle invalidates the message.
        finish(*transfer, static_cast<int>(message->data.result));
        finished.push_back(transfer->id);
    }

    // Callbacks run after curl's message loop: they may start, cancel or await other requests.
    const std::shared_ptr<bool> alive = alive_;
    for (const RequestId id : finished) {
        // Taking the node out of the map keeps the Transfer alive during its callback, even if
        // that callback destroys the client, and makes cancelling its own id do nothing.
        auto node = transfers_.extract(id);
        if (node.empty()) {
            continue;  // cancelled by an earlier callback
        }
        Transfer& transfer = *node.mapped();
        if (transfer.on_done) {
            transfer.on_done(std::move(transfer.response));
        }
        // The local copy of the flag outlives the client; once it is false, no member may be
        // touched.
        if (!*alive) {
            return;
        }
    }
}

}  // namespace engine
