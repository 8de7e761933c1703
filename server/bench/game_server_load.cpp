// The game server under load: requests per second and latency percentiles of the home state,
// an official run with its submission, and a world ranking page, at 8, 64 and 256 clients
// with 100,000 ranked players, each client on its own kept-alive loopback connection. The
// figures go to stdout as a table (docs/benchmarks.md, "Game server").
//
//   build/debug/bench_game_server_load [players] [seconds per figure]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/records/json.h"
#include "server/local_game_server.h"
#include "server/loopback_http_server.h"

namespace {

using engine::Json;
using Clock = std::chrono::steady_clock;

constexpr int64_t DEFAULT_PLAYERS = 100000;
constexpr double DEFAULT_SECONDS = 3.0;
constexpr size_t WORKERS = 256;

struct Figures {
    double per_second = 0.0;
    double p50_ms = 0.0;
    double p99_ms = 0.0;
    size_t failures = 0;
};

std::string token_for(httplib::Client& client, int index) {
    const Json body = {{"installationId", "bench-" + std::to_string(index)},
                       {"nickname", "Bench"},
                       {"countryCode", "JP"}};
    const auto reply = client.Post("/v1/auth/anonymous", body.dump(), "application/json");
    if (!reply || reply->status != 200) {
        return "";
    }
    return engine::get_string(engine::parse_json(reply->body).value_or(Json::object()),
                              "accessToken");
}

// One official climb: issued, then submitted with telemetry of a 30 s climb.
bool run_once(httplib::Client& client) {
    const auto issued =
        client.Post("/v1/runs", Json{{"modeCode", "UP"}, {"rankedAttemptMethod", "AUTO"}}.dump(),
                    "application/json");
    if (!issued || issued->status != 200) {
        return false;
    }
    const Json grant = engine::parse_json(issued->body).value_or(Json::object());
    Json checkpoints = Json::array();
    for (int64_t t = 0; t <= 30000; t += 500) {
        checkpoints.push_back(Json{{"tMs", t}, {"heightM", t / 40}});
    }
    const Json submission = {{"runId", grant["runId"]},
                             {"modeCode", "UP"},
                             {"courseId", grant["courseId"]},
                             {"seed", grant["seed"]},
                             {"heightM", 750},
                             {"durationMs", 30000},
                             {"clientBuild", "0.2.0"},
                             {"physicsProfile", "balance-v2"},
                             {"telemetry", {{"version", 3}, {"checkpoints", checkpoints}}}};
    const auto submitted = client.Post("/v1/runs/" + engine::get_string(grant, "runId") + "/submit",
                                       submission.dump(), "application/json");
    return submitted && submitted->status == 200;
}

template <class Request>
Figures measure(int port, int clients, double seconds, const Request& request) {
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    std::atomic<size_t> failures{0};
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_read_timeout(30);
            const std::string token = token_for(client, c);
            client.set_bearer_token_auth(token);
            while (Clock::now() < end) {
                const auto start = Clock::now();
                const bool ok = !token.empty() && request(client);
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                latencies[static_cast<size_t>(c)].push_back(ms);
                failures += ok ? 0 : 1;
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    std::vector<double> all;
    for (const auto& l : latencies) {
        all.insert(all.end(), l.begin(), l.end());
    }
    std::sort(all.begin(), all.end());
    Figures figures;
    if (all.empty()) {
        return figures;
    }
    figures.per_second = static_cast<double>(all.size()) / seconds;
    figures.p50_ms = all[all.size() / 2];
    figures.p99_ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    figures.failures = failures;
    return figures;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int64_t players = argc > 1 ? std::atoll(argv[1]) : DEFAULT_PLAYERS;
    const double seconds = argc > 2 ? std::atof(argv[2]) : DEFAULT_SECONDS;
    zenvar::server::LoopbackHttpServer::Options options;
    options.workers = WORKERS;
    zenvar::server::LoopbackHttpServer http(options);
    if (!http.ok()) {
        std::fprintf(stderr, "bench: %s\n", http.start_error().c_str());
        return EXIT_FAILURE;
    }
    http.set_recording(false);
    zenvar::server::LocalGameServer game(http);
    game.add_crowd(players);
    game.set_ranked_attempts(1'000'000'000);
    game.set_polls_until_verified(0);

    const auto home = [](httplib::Client& client) {
        const auto reply = client.Get("/v1/home?mode=UP");
        return reply && reply->status == 200;
    };
    const auto ranking = [](httplib::Client& client) {
        const auto reply = client.Get("/v1/rankings/world?mode=UP&page=1&limit=50");
        return reply && reply->status == 200;
    };
    std::printf("%lld players, %.1f s per figure\n", static_cast<long long>(players), seconds);
    std::printf(
        "| request | clients | req/s | p50 ms | p99 ms | failures |\n|---|---|---|---|---|---|\n");
    for (const int clients : {8, 64, 256}) {
        const std::pair<const char*, Figures> rows[] = {
            {"GET /v1/home", measure(http.port(), clients, seconds, home)},
            {"POST /v1/runs + submit", measure(http.port(), clients, seconds, run_once)},
            {"GET /v1/rankings/world", measure(http.port(), clients, seconds, ranking)},
        };
        for (const auto& [name, f] : rows) {
            std::printf("| %s | %d | %.0f | %.1f | %.1f | %zu |\n", name, clients, f.per_second,
                        f.p50_ms, f.p99_ms, f.failures);
        }
    }
    return EXIT_SUCCESS;
}
