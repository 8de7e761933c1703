#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/records/json.h"

struct sqlite3;

namespace zenvar::server {

// The game server's durable state in an SQLite database (WAL mode): the state document's
// records, one row each (accounts, runs, ad sessions, request ids, reports, and the settings),
// and every ranked best in a table of its own whose indexes answer a ranking page, a player's
// rank and the places around it without reading every player.
//
// Writes go through one connection: the first write of a change opens a transaction and
// commit() ends it, so a change is stored whole or not at all. Reads come from a small pool of
// connections, one per reading thread at a time, so readers never wait for each other; while a
// change is open its own reads go through its transaction and see what it wrote. The caller
// keeps readers and a change apart (the game server's lock does).
//
// A database file's log is copied back into it (checkpointed) by a thread of the store's own,
// so no change waits for the disk's flush.
//
// The SQL is plain (tables, indexes, row comparisons) so that the store could move to a
// server database.
class GameStore {
  public:
    struct Result {
        bool ok = false;
        std::string error;
    };
    // A ranked best as the rankings order it.
    struct Best {
        std::string user_id;
        std::string country_code;
        int64_t value = 0;
        // When it was set: ties go to the earlier one (a shorter text, then the smaller).
        std::string at;
    };

    // An empty in-memory database (nothing survives the store).
    GameStore();
    ~GameStore();
    GameStore(const GameStore&) = delete;
    GameStore& operator=(const GameStore&) = delete;

    // Opens the database file at `path`, creating it (mode 0600, as its -wal and -shm files
    // then are) when missing. A file that is not a database of this store, or a damaged one,
    // is refused with a message naming it and left untouched; the store then stays as it was.
    Result open(const std::string& path);
    const std::string& path() const { return path_; }

    // The whole state document (null when the store holds none yet).
    engine::Json load_document() const;
    // Whether a state document from `source` was imported into this database before.
    bool imported(const std::string& source) const;
    // Writes a whole state document (every record, every best) and notes where it came from,
    // as one change (commit() ends it).
    void put_document(const engine::Json& document, const std::string& source);

    // --- A change: each write joins the open transaction, commit() stores them ---
    void put_setting(const std::string& key, const engine::Json& value);
    void put_account(const engine::Json& account);
    // A record of a keyed collection ("runs", "adSessions", "requestIds").
    void put_record(const std::string& collection, const std::string& key,
                    const engine::Json& value);
    // The item at a 0-based place of a list collection ("reports", "supportReports").
    void put_item(const std::string& collection, int64_t position, const engine::Json& value);
    // Replaces the account's ranked bests (none when it is deleted).
    void put_bests(const engine::Json& account);
    // Stores the open change; false (with the error once on stderr) when it could not be.
    bool commit();
    // Forgets the open change.
    void rollback();

    // --- Reads ---
    // The user whose access token has this digest; empty when none.
    std::string user_for_token(const std::string& token_digest) const;
    // `limit` bests of the event's ranking from the 0-based place `offset`, best first; of one
    // country when `country_code` is not empty.
    std::vector<Best> ranking(const std::string& mode_code, const std::string& country_code,
                              int64_t offset, int64_t limit) const;
    int64_t ranked_count(const std::string& mode_code, const std::string& country_code) const;
    // The user's 1-based place in the ranking; 0 when unranked.
    int64_t rank_of(const std::string& mode_code, const std::string& country_code,
                    const std::string& user_id) const;
    // Whether the user holds one of the first `places` places, counting no further.
    bool ranks_within(const std::string& mode_code, const std::string& country_code,
                      const std::string& user_id, int64_t places) const;

  private:
    struct Connection;
    // Runs `read` on the open change's connection, or else on a pooled reader.
    template <typename Read>
    auto read(Read read) const;
    // The writer with its transaction open.
    Connection& change();
    // One statement of the open change; a failure fails the whole change at commit().
    template <typename... Values>
    void write(const char* sql, const Values&... values);
    // The user's place, counting at most `at_most` places before it when that is above 0.
    int64_t place_of(const std::string& mode_code, const std::string& country_code,
                     const std::string& user_id, int64_t at_most) const;
    void report_once(const std::string& what);
    // Checkpoints the database file's log until the store goes.
    void checkpoint_until_stopped(std::unique_ptr<Connection> connection);
    void stop_checkpoints();

    std::string path_;
    std::unique_ptr<Connection> writer_;
    std::atomic<bool> in_change_ = false;
    mutable std::mutex pool_mutex_;
    mutable std::vector<std::unique_ptr<Connection>> pool_;
    // What new pooled connections open.
    std::string uri_;
    std::string failure_reported_;
    std::string write_error_;
    std::mutex checkpoint_mutex_;
    std::condition_variable checkpoint_wakeup_;
    bool checkpoints_stopped_ = false;
    std::thread checkpointer_;
};

}  // namespace zenvar::server
