// The game server under load, with its state in an SQLite database file and, for comparison,
// in an in-memory database: requests per second and latency percentiles of the home state, an
// official run with its submission, and a world ranking page, at 8, 64 and 256 clients with
// 100,000 ranked players, each client on its own kept-alive loopback connection; a newcomer's
// request while 300 idle and 50 slow connections are open; and resident memory over a mixed
// run. The figures go to stdout as markdown tables (docs/benchmarks.md, "Game server", written
// by tools/bench-figures --server).
//
//   bench_game_server_load [--players N] [--seconds S] [--soak S] [--store file|memory|both]
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/records/json.h"
#include "server/game_store.h"
#include "server/local_game_server.h"
#include "server/loopback_http_server.h"

namespace {

using engine::Json;
using Clock = std::chrono::steady_clock;

constexpr int64_t DEFAULT_PLAYERS = 100000;
constexpr double DEFAULT_SECONDS = 3.0;
constexpr double DEFAULT_SOAK_SECONDS = 60.0;
// Matches the largest crowd in load_table, 256 clients with one connection each. The 350 idle and
// slow connections together outnumber it.
constexpr size_t WORKERS = 256;
constexpr int IDLE_CONNECTIONS = 300;
constexpr int SLOW_CONNECTIONS = 50;
constexpr int PROBE_REQUESTS = 200;
// Idle connections use the same interval between checks, so it also bounds how long a sleeping
// Loiterers thread takes to notice that it should stop.
constexpr auto SLOW_BYTE_INTERVAL = std::chrono::milliseconds(1000);

struct Options {
    int64_t players = DEFAULT_PLAYERS;
    double seconds = DEFAULT_SECONDS;
    double soak_seconds = DEFAULT_SOAK_SECONDS;
    bool file_store = true;
    bool memory_store = true;
    std::string error;
};

// Reads the arguments as pairs of flag and value. An unknown flag or store name sets the error,
// which main prints with the usage text. Numbers are not checked: text that is not a number reads
// as 0.
Options parse(int argc, char* argv[]) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--players") {
            options.players = std::atoll(value.c_str());
        } else if (flag == "--seconds") {
            options.seconds = std::atof(value.c_str());
        } else if (flag == "--soak") {
            options.soak_seconds = std::atof(value.c_str());
        } else if (flag == "--store" && (value == "file" || value == "memory" || value == "both")) {
            // Each store is switched off only by naming the other one, so "both" leaves the two
            // enabled.
            options.file_store = value != "memory";
            options.memory_store = value != "file";
        } else {
            options.error = "bad option " + flag + " " + value;
        }
    }
    // argc counts the program name, so complete pairs make it odd: "--players 5" gives 3. An even
    // count means that the last flag has no value, which the loop above did not look at.
    if (argc % 2 == 0) {
        options.error = "every option needs a value";
    }
    return options;
}

struct Figures {
    double per_second = 0.0;
    double p50_ms = 0.0;
    double p99_ms = 0.0;
    double max_ms = 0.0;
    size_t failures = 0;
};

// Turns latencies in milliseconds into figures; the vector is taken by value because it gets
// sorted. Failed requests have a latency too, so they count in the rate and the percentiles. With
// 200 samples, p50 is the one at index 100, p99 the one at index 198 and the maximum the one at
// index 199. Without samples all figures but the failures stay zero.
Figures summarize(std::vector<double> all, double seconds, size_t failures) {
    std::sort(all.begin(), all.end());
    Figures figures;
    figures.failures = failures;
    if (all.empty()) {
        return figures;
    }
    figures.per_second = static_cast<double>(all.size()) / seconds;
    figures.p50_ms = all[all.size() / 2];
    figures.p99_ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    figures.max_ms = all.back();
    return figures;
}

// Resident memory of this process, so the bench's own clients and threads are included along with
// the server objects. The kernel reports the figure in kB, hence the division by 1024. Gives 0
// where the line cannot be read.
double resident_mib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return 0.0;
}

// Signs in an installation and returns its access token. A failed sign-in gives an empty string
// and leaves no entry in failure_reasons, since the reply does not pass through answered.
std::string token_for(httplib::Client& client, const std::string& installation) {
    const Json body = {
        {"installationId", installation}, {"nickname", "Bench"}, {"countryCode", "JP"}};
    const auto reply = client.Post("/v1/auth/anonymous", body.dump(), "application/json");
    if (!reply || reply->status != 200) {
        return "";
    }
    return engine::get_string(engine::parse_json(reply->body).value_or(Json::object()),
                              "accessToken");
}

// Why requests failed, over the whole run: an HTTP status, or the client's transport error.
std::mutex failure_mutex;
// Guarded by failure_mutex while client threads run; main reads it without the lock once they have
// been joined.
std::map<std::string, size_t> failure_reasons;

// Tells whether a request succeeded, and records the reason when it did not. Only status 200
// counts as success. A reply that tests false never brought a status, so the transport error is
// named instead.
bool answered(const httplib::Result& reply) {
    if (reply && reply->status == 200) {
        return true;
    }
    const std::string reason = reply ? "status " + std::to_string(reply->status)
                                     : "transport: " + httplib::to_string(reply.error());
    std::lock_guard lock(failure_mutex);
    ++failure_reasons[reason];
    return false;
}

// One official climb: issued, then submitted with telemetry of a 30 s climb.
bool run_once(httplib::Client& client) {
    // Both requests belong to one call, so a measured latency covers issuing and submitting
    // together, and a climb that is not issued counts as a single failure.
    const auto issued =
        client.Post("/v1/runs", Json{{"modeCode", "UP"}, {"rankedAttemptMethod", "AUTO"}}.dump(),
                    "application/json");
    if (!answered(issued)) {
        return false;
    }
    const Json grant = engine::parse_json(issued->body).value_or(Json::object());
    Json checkpoints = Json::array();
    // Gives 61 checkpoints, one each half second. The height uses integer division, so 500 ms
    // gives 12, and the last one, 30000 / 40, gives 750, the height submitted below.
    for (int64_t t = 0; t <= 30000; t += 500) {
        checkpoints.push_back(Json{{"tMs", t}, {"heightM", t / 40}});
    }
    // The run, course and seed are copied from the grant, while the height and duration agree with
    // the last checkpoint.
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
    return answered(submitted);
}

bool home(httplib::Client& client) {
    return answered(client.Get("/v1/home?mode=UP"));
}

// A page from the middle of the ranking: its places are counted through the index.
bool ranking_page(httplib::Client& client) {
    // The offset counts from zero, so this page starts at place 5,001, as the table's label says.
    return answered(client.Get("/v1/rankings/world?mode=UP&offset=5000&limit=50"));
}

using Request = bool (*)(httplib::Client&);

// Signed-in clients, each with a verified climb of its own so that it is ranked.
class Crowd {
  public:
    // Signs the clients in one after another, before any measuring starts. The token request and
    // the first climb go through the same client object that is measured later, so connection
    // setup and sign-in stay out of the figures.
    Crowd(int port, int clients) {
        for (int c = 0; c < clients; ++c) {
            auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
            client->set_keep_alive(true);
            // A body written after its headers must not wait for the server's delayed ACK.
            client->set_tcp_nodelay(true);
            client->set_read_timeout(30);
            client->set_bearer_token_auth(token_for(*client, "bench-" + std::to_string(next_++)));
            run_once(*client);
            clients_.push_back(std::move(client));
        }
    }

    // Runs one thread per client, each sending its next request as soon as the last is answered,
    // until the time is up. A request begun before the end is allowed to finish and is counted.
    // The calling thread waits for all of them before it merges the latencies.
    Figures measure(double seconds, Request request) {
        // One vector per client, sized up front: each thread appends only to its own, so no lock
        // is needed. Only the failure count is shared, and it is atomic.
        std::vector<std::vector<double>> latencies(clients_.size());
        std::atomic<size_t> failures{0};
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        std::vector<std::thread> threads;
        for (size_t c = 0; c < clients_.size(); ++c) {
            // The index is copied because the loop goes on changing it; the rest is captured by
            // reference and outlives the threads, which are joined below.
            threads.emplace_back([&, c] {
                while (Clock::now() < end) {
                    const auto start = Clock::now();
                    const bool ok = request(*clients_[c]);
                    latencies[c].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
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
        return summarize(std::move(all), seconds, failures);
    }

  private:
    // Shared by all crowds, so no two clients sign in as the same installation. The first crowds
    // of 8, 64 and 256 take the numbers 0 to 7, 8 to 71 and 72 to 327.
    static inline int next_ = 0;
    std::vector<std::unique_ptr<httplib::Client>> clients_;
};

// Opens a blocking loopback connection and returns its descriptor, which the caller must close, or
// -1 when the socket cannot be made or connected.
int connect_to(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Connections that send nothing (idle) or one header byte a second (slow), each opened again
// as soon as the server closes it, until stopped.
class Loiterers {
  public:
    Loiterers(int port, int idle, int slow) {
        for (int i = 0; i < idle + slow; ++i) {
            // The kind is fixed when the thread starts: with 300 idle and 50 slow, threads 0 to
            // 299 are idle and 300 to 349 slow. The threads keep a pointer to this object, which
            // is why it cannot be copied.
            threads_.emplace_back([this, port, slow_one = i >= idle] { loiter(port, slow_one); });
        }
    }
    // Raises the flag first, then joins, so the threads are gone before the members they use.
    // Sleeping threads see the flag when they wake, so this can take about one interval.
    ~Loiterers() {
        stop_ = true;
        for (std::thread& t : threads_) {
            t.join();
        }
    }
    Loiterers(const Loiterers&) = delete;
    Loiterers& operator=(const Loiterers&) = delete;

  private:
    void loiter(int port, bool slow) {
        // A slow connection sends these 56 bytes over and over. The text contains no blank line,
        // and starting again merely continues the X-Slow value, so the header section never ends
        // and the request stays incomplete.
        const std::string header = "GET /v1/home?mode=UP HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        while (!stop_) {
            const int fd = connect_to(port);
            size_t sent = 0;
            while (fd >= 0 && !stop_) {
                std::this_thread::sleep_for(SLOW_BYTE_INTERVAL);
                const char byte = slow ? header[sent % header.size()] : '\0';
                // MSG_NOSIGNAL turns writing to a closed connection into an error return. Without
                // it the SIGPIPE signal would end the whole bench.
                if (slow && ::send(fd, &byte, 1, MSG_NOSIGNAL) != 1) {
                    break;
                }
                ++sent;
                char unused = 0;
                // The server closed it: open another.
                if (::recv(fd, &unused, 1, MSG_DONTWAIT) == 0) {
                    break;
                }
            }
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    std::atomic<bool> stop_ = false;
    std::vector<std::thread> threads_;
};

// One client's requests, one after another, each on a new connection.
Figures probe(int port, const std::string& token, Request request) {
    std::vector<double> latencies;
    size_t failures = 0;
    const auto started = Clock::now();
    for (int i = 0; i < PROBE_REQUESTS; ++i) {
        // A new client in each round means a new connection, and as the client connects on its
        // first request, the latency includes connecting.
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(30);
        client.set_bearer_token_auth(token);
        const auto start = Clock::now();
        failures += request(client) ? 0 : 1;
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return summarize(std::move(latencies), seconds, failures);
}

// A server with its crowd, over a database file in a fresh folder or in memory.
struct Served {
    // Declared before the game, which is built on it: members are destroyed in reverse order, so
    // the game goes first. Both live on the heap, so moving a Served does not move the server that
    // the game was given.
    std::unique_ptr<zenvar::server::LoopbackHttpServer> http;
    std::unique_ptr<zenvar::server::LocalGameServer> game;
    double seed_seconds = 0.0;
};

// Starts a server and fills it with ranked players. An empty database name skips use_database. A
// server that does not start or a database that cannot be used ends the process, as there would be
// nothing to measure.
Served serve(int64_t players, const std::string& database) {
    Served served;
    zenvar::server::LoopbackHttpServer::Options options;
    options.workers = WORKERS;
    served.http = std::make_unique<zenvar::server::LoopbackHttpServer>(options);
    if (!served.http->ok()) {
        std::fprintf(stderr, "bench: %s\n", served.http->start_error().c_str());
        std::exit(EXIT_FAILURE);
    }
    served.http->set_recording(false);
    served.game = std::make_unique<zenvar::server::LocalGameServer>(*served.http);
    if (!database.empty()) {
        // Chosen before add_crowd, so that the seeding time includes filling this database.
        const auto used = served.game->use_database(database);
        if (!used.ok) {
            std::fprintf(stderr, "bench: %s\n", used.error.c_str());
            std::exit(EXIT_FAILURE);
        }
    }
    const auto start = Clock::now();
    served.game->add_crowd(players);
    served.seed_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Each client repeats run_once for as long as it is measured, so the number of attempts is set
    // far above what a run can use.
    served.game->set_ranked_attempts(1'000'000'000);
    // run_once submits and never polls for the outcome, so verification must not wait for polls.
    served.game->set_polls_until_verified(0);
    return served;
}

// The store on its own, in a database file: the place of the last of `players` and the page
// at the bottom of the ranking, each the mean over repeated reads.
void store_figures(int64_t players, const std::string& path) {
    // Opens a store of its own, without a server or HTTP, so the figures show the cost of the
    // queries alone. When the file cannot be opened, this section is left out of the output.
    zenvar::server::GameStore store;
    if (!store.open(path).ok) {
        return;
    }
    for (int64_t i = 0; i < players; ++i) {
        const std::string user_id = "p-" + std::to_string(i);
        // Values fall from `players` to 1, so p-0 is first and the highest number last. Countries
        // alternate: with 100,000 players the last is p-99999, an odd number and so in JP, the
        // country asked for below.
        store.put_bests(Json{{"userId", user_id},
                             {"countryCode", i % 2 == 0 ? "KR" : "JP"},
                             {"bests", {{"UP", {{"value", players - i}, {"at", "0"}}}}}});
    }
    store.commit();
    const std::string last = "p-" + std::to_string(players - 1);
    constexpr int READS = 200;
    // Runs a read 200 times and gives the mean in milliseconds. The results are dropped, and
    // seeding and the commit lie outside the timing.
    const auto time_ms = [&](const auto& read) {
        const auto start = Clock::now();
        for (int i = 0; i < READS; ++i) {
            read();
        }
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / READS;
    };
    const double first_place = time_ms([&] { return store.rank_of("UP", "", "p-0"); });
    const double last_place = time_ms([&] { return store.rank_of("UP", "", last); });
    const double last_country = time_ms([&] { return store.rank_of("UP", "JP", last); });
    const double top_page = time_ms([&] { return store.ranking("UP", "", 0, 50); });
    const double bottom_page = time_ms([&] { return store.ranking("UP", "", players - 50, 50); });
    std::printf("\n| the store alone, %lld ranked players | ms |\n|---|---|\n",
                static_cast<long long>(players));
    std::printf(
        "| place of the first | %.3f |\n| place of the last | %.3f |\n"
        "| country place of the last | %.3f |\n| first page (50) | %.3f |\n"
        "| last page (50) | %.3f |\n",
        first_place, last_place, last_country, top_page, bottom_page);
}

// The first field of the file is the average over the last minute. It is printed at the start and
// end so that a reader can tell whether other work disturbed the figures. Stays 0 when the file
// cannot be read.
double load_average() {
    double load = 0.0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

using Table = std::map<std::pair<std::string, int>, Figures>;

Table load_table(int port, double seconds) {
    Table table;
    for (const int clients : {8, 64, 256}) {
        // Lives for one pass of the loop, so its connections are closed before the next, larger
        // crowd opens its own.
        Crowd crowd(port, clients);
        table[{"GET /v1/home", clients}] = crowd.measure(seconds, home);
        table[{"POST /v1/runs + submit", clients}] = crowd.measure(seconds, run_once);
        table[{"GET /v1/rankings/world (50 from place 5,001)", clients}] =
            crowd.measure(seconds, ranking_page);
    }
    return table;
}

// Prints the file store's figures, or those of the memory store when it ran alone. The two
// comparison columns appear only when both tables are filled.
void print_table(const Table& file, const Table& memory) {
    const bool both = !file.empty() && !memory.empty();
    const Table& shown = file.empty() ? memory : file;
    std::printf("| request | clients | req/s | p50 ms | p99 ms | failures |%s\n",
                both ? " req/s vs memory | p99 vs memory |" : "");
    std::printf("|---|---|---|---|---|---|%s\n", both ? "---|---|" : "");
    // The map is ordered by request name first, so this outer loop regroups the rows by client
    // count.
    for (const int clients : {8, 64, 256}) {
        for (const auto& [key, f] : shown) {
            if (key.second != clients) {
                continue;
            }
            std::printf("| %s | %d | %.0f | %.2f | %.2f | %zu |", key.first.c_str(), clients,
                        f.per_second, f.p50_ms, f.p99_ms, f.failures);
            if (both) {
                // Both tables come from load_table and so have the same keys, which lets at() find
                // each one.
                const Figures& m = memory.at(key);
                // Ratios of file to memory: 900 against 1000 requests per second prints 0.90, and
                // a p99 ratio above 1 means that the file store was slower. The lower bound avoids
                // dividing by zero when the memory run has no samples.
                std::printf(" %.2f | %.2f |", f.per_second / std::max(1e-9, m.per_second),
                            f.p99_ms / std::max(1e-9, m.p99_ms));
            }
            std::printf("\n");
        }
    }
}

}  // namespace

// Measures the memory store, then the file store, then the store alone. The newcomer probes and
// the mixed run use the file server only, so "--store memory" leaves them out. Bad options end
// with status 2 before anything is created.
int main(int argc, char* argv[]) {
    const Options options = parse(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr,
                     "bench: %s\nusage: bench_game_server_load [--players N] [--seconds S] "
                     "[--soak S] [--store file|memory|both]\n",
                     options.error.c_str());
        return 2;
    }
    std::printf("%lld players, %.1f s per figure, %.0f s mixed run; load average %.1f at start\n\n",
                static_cast<long long>(options.players), options.seconds, options.soak_seconds,
                load_average());
    // The process id in the name keeps benches running at the same time out of each other's
    // database files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("zenvar-bench-" + std::to_string(static_cast<long long>(::getpid())));
    std::filesystem::create_directories(folder);

    Table memory_table;
    if (options.memory_store) {
        // Ends with this block, so the memory server is gone before the file server starts and
        // does not compete with it.
        const Served memory = serve(options.players, "");
        std::printf("in-memory database: %lld players seeded in %.1f s\n",
                    static_cast<long long>(options.players), memory.seed_seconds);
        memory_table = load_table(memory.http->port(), options.seconds);
    }
    Table file_table;
    if (options.file_store) {
        const Served file = serve(options.players, (folder / "bench.db").string());
        std::printf("database file: %lld players seeded in %.1f s\n",
                    static_cast<long long>(options.players), file.seed_seconds);
        file_table = load_table(file.http->port(), options.seconds);
        std::printf("\n");
        print_table(file_table, memory_table);

        const int port = file.http->port();
        httplib::Client newcomer("127.0.0.1", port);
        const std::string token = token_for(newcomer, "bench-newcomer");
        // Probed before the loiterers connect, as the baseline for the crowded figures.
        const Figures quiet = probe(port, token, home);
        const Figures page = probe(port, token, ranking_page);
        Figures crowded;
        {
            // The enclosing block ends the loiterers' threads right after the probe, so they do
            // not disturb the mixed run.
            const Loiterers loiterers(port, IDLE_CONNECTIONS, SLOW_CONNECTIONS);
            // Every loiterer has connected and holds a worker.
            std::this_thread::sleep_for(std::chrono::seconds(3));
            crowded = probe(port, token, home);
        }
        std::printf(
            "\n| a newcomer's GET /v1/home on a new connection | p50 ms | p99 ms | max ms "
            "|\n|---|---|---|---|\n");
        std::printf("| alone | %.2f | %.2f | %.2f |\n", quiet.p50_ms, quiet.p99_ms, quiet.max_ms);
        std::printf(
            "| alone, GET /v1/rankings/world (50 from place 5,001) instead | %.2f | %.2f | "
            "%.2f |\n",
            page.p50_ms, page.p99_ms, page.max_ms);
        std::printf("| with %d idle and %d slow connections open | %.2f | %.2f | %.2f |\n",
                    IDLE_CONNECTIONS, SLOW_CONNECTIONS, crowded.p50_ms, crowded.p99_ms,
                    crowded.max_ms);

        // A mixed crowd for the soak: resident memory at its start, its peak and its end.
        Crowd mixed(port, 16);
        // Taken after the mixed crowd has signed in, so the cost of setting it up is not reported
        // as growth.
        const double before = resident_mib();
        double peak = before;
        const auto end = Clock::now() + std::chrono::duration<double>(options.soak_seconds);
        size_t requests = 0;
        while (Clock::now() < end) {
            // One-second rounds let memory be sampled between them, so the peak is the highest of
            // these samples, and a shorter spike can be missed.
            const Figures round = mixed.measure(1.0, [](httplib::Client& client) {
                // Static, because a lambda passed as a plain function pointer cannot capture. All
                // client threads share the counter, so the mix holds across the crowd: of each ten
                // turns, 0 is a run, 1 to 3 are ranking pages and 4 to 9 are home.
                static std::atomic<int> turn{0};
                const int kind = turn++ % 10;
                return kind == 0  ? run_once(client)
                       : kind < 4 ? ranking_page(client)
                                  : home(client);
            });
            // The round is measured over 1.0 second, so its rate equals its number of requests.
            requests += static_cast<size_t>(round.per_second);
            peak = std::max(peak, resident_mib());
        }
        std::printf(
            "\nmixed run (16 clients: 60 %% home, 30 %% ranking pages, 10 %% runs), %.0f s, "
            "%zu requests: resident memory %.0f MiB at its start, %.0f MiB peak, %.0f MiB "
            "at its end\n",
            options.soak_seconds, requests, before, peak, resident_mib());
    } else {
        std::printf("\n");
        print_table(file_table, memory_table);
    }
    for (const auto& [reason, count] : failure_reasons) {
        std::printf("failed requests, %s: %zu\n", reason.c_str(), count);
    }
    // Runs whichever store was chosen, after the servers are gone, and in a database file separate
    // from the server's.
    store_figures(options.players, (folder / "store.db").string());
    std::printf("load average %.1f at the end\n", load_average());
    std::filesystem::remove_all(folder);
    return EXIT_SUCCESS;
}
