/*
 * Stores the server's state document in SQLite tables, together with a table of bests from which
 * the rankings are read. Writes go through one writer connection: the first one begins a
 * transaction, later ones join it, and commit() keeps them all or rolls them all back. A read
 * borrows a read-only connection from a pool, but while a change is open it uses the writer, so it
 * sees what has been written so far. For a store on disk, a thread with its own connection
 * regularly copies the write-ahead log into the database file. open() checks an existing file
 * before changing it and replaces the current connections only once the new ones work.
 */
#include "server/game_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <string_view>

#include "engine/core/crypto.h"
#include "server/server_event_table.h"

namespace zenvar::server {

using engine::Json;

namespace {

// Stored in `meta` under 'schema'. soundness() compares it for equality, so changing it makes
// open() refuse every file written with the earlier value.
constexpr std::string_view SCHEMA_VERSION = "1";
// Every player's data: only its owner reads it.
constexpr mode_t DATABASE_FILE_MODE = 0600;
// How long a connection waits for another's lock before its call fails as busy.
constexpr int BUSY_TIMEOUT_MS = 5000;
// The writer turns SQLite's automatic checkpoints off, so this interval sets how often the log is
// copied back while the store is open.
constexpr auto CHECKPOINT_INTERVAL = std::chrono::seconds(1);
// The state document's keyed collections, and its lists; every other key is a setting.
constexpr std::array<std::string_view, 3> RECORD_COLLECTIONS = {"runs", "adSessions", "requestIds"};
// The index in the list becomes the row's `position`, which is what restores the order on loading.
constexpr std::array<std::string_view, 2> ITEM_COLLECTIONS = {"reports", "supportReports"};

// A score orders every event's ranking the same way, smallest first. The rankings' indexes and
// queries order by it, then by when the best was set, then by user id.
constexpr const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, body TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS accounts (
  user_id TEXT PRIMARY KEY,
  token_digest TEXT NOT NULL,
  body TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS accounts_by_token ON accounts (token_digest);
CREATE TABLE IF NOT EXISTS records (
  collection TEXT NOT NULL,
  key TEXT NOT NULL,
  body TEXT NOT NULL,
  PRIMARY KEY (collection, key));
CREATE TABLE IF NOT EXISTS items (
  collection TEXT NOT NULL,
  position INTEGER NOT NULL,
  body TEXT NOT NULL,
  PRIMARY KEY (collection, position));
CREATE TABLE IF NOT EXISTS bests (
  mode TEXT NOT NULL,
  user_id TEXT NOT NULL,
  country_code TEXT NOT NULL,
  value INTEGER NOT NULL,
  score INTEGER NOT NULL,
  at_length INTEGER NOT NULL,
  at TEXT NOT NULL,
  PRIMARY KEY (mode, user_id));
CREATE INDEX IF NOT EXISTS bests_by_user ON bests (user_id);
CREATE INDEX IF NOT EXISTS bests_world
  ON bests (mode, score, at_length, at, user_id, country_code, value);
CREATE INDEX IF NOT EXISTS bests_country
  ON bests (mode, country_code, score, at_length, at, user_id, value);
CREATE INDEX IF NOT EXISTS bests_world_scores ON bests (mode, score);
CREATE INDEX IF NOT EXISTS bests_country_scores ON bests (mode, country_code, score);
)sql";

constexpr const char* RANK_KEY_SQL =
    "SELECT score, at_length, at, country_code FROM bests WHERE mode = ?1 AND user_id = ?2";
// The places before a best: the better scores, counted over the narrow score indexes, and the
// ties set earlier.
constexpr const char* WORLD_PLACES_SQL =
    "SELECT (SELECT COUNT(*) FROM bests WHERE mode = ?1 AND score < ?2) + (SELECT COUNT(*) FROM "
    "bests WHERE mode = ?1 AND score = ?2 AND (at_length, at, user_id) < (?3, ?4, ?5))";
// The four place queries share one numbering, which place_of() binds by: ?1 mode, ?2 score, ?3
// at_length, ?4 at, ?5 user id, ?6 country, ?7 limit. A query that has no use for a number leaves
// it out rather than shifting the others.
constexpr const char* COUNTRY_PLACES_SQL =
    "SELECT (SELECT COUNT(*) FROM bests WHERE mode = ?1 AND country_code = ?6 AND score < ?2) + "
    "(SELECT COUNT(*) FROM bests WHERE mode = ?1 AND country_code = ?6 AND score = ?2 AND "
    "(at_length, at, user_id) < (?3, ?4, ?5))";
// The inner LIMIT ends the scan after ?7 rows, so the cost depends on the places asked about and
// not on how far down the best stands. The count is exact below the limit and otherwise equals it.
constexpr const char* WORLD_PLACES_WITHIN_SQL =
    "SELECT COUNT(*) FROM (SELECT 1 FROM bests WHERE mode = ?1 AND (score, at_length, at, "
    "user_id) < (?2, ?3, ?4, ?5) LIMIT ?7)";
constexpr const char* COUNTRY_PLACES_WITHIN_SQL =
    "SELECT COUNT(*) FROM (SELECT 1 FROM bests WHERE mode = ?1 AND country_code = ?6 AND (score, "
    "at_length, at, user_id) < (?2, ?3, ?4, ?5) LIMIT ?7)";
// The user id comes last to make the order total: two bests with equal score and time still have a
// fixed order, so successive offsets over unchanged data neither repeat nor skip a row.
constexpr const char* WORLD_PAGE_SQL =
    "SELECT user_id, country_code, value, at FROM bests WHERE mode = ?1 "
    "ORDER BY score, at_length, at, user_id LIMIT ?2 OFFSET ?3";
constexpr const char* COUNTRY_PAGE_SQL =
    "SELECT user_id, country_code, value, at FROM bests WHERE mode = ?1 AND country_code = ?4 "
    "ORDER BY score, at_length, at, user_id LIMIT ?2 OFFSET ?3";

template <size_t N>
bool is_one_of(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view candidate : names) {
        if (candidate == name) {
            return true;
        }
    }
    return false;
}

// Turns a value into a key where smaller is better. Where higher is better, 1200 and 900 become
// -1200 and -900, so 1200 sorts first. The lowest int64_t has no positive counterpart and negating
// it would overflow, so it gets the largest score and sorts last.
int64_t score_of(const ServerEvent& event, int64_t value) {
    if (event.lower_is_better) {
        return value;
    }
    return value == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max()
                                                        : -value;
}

// Copies the text, because SQLite's pointer lasts only until the statement is stepped or reset.
// The length is asked for after the text, so it counts the bytes of the converted text, and
// embedded zero bytes are kept. NULL reads as an empty string.
std::string column_text(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text == nullptr
               ? std::string()
               : std::string(reinterpret_cast<const char*>(text),
                             static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// A file's path as an SQLite URI, with `query` appended.
std::string file_uri(const std::string& path, const std::string& query) {
    // In a URI, '?' and '#' end the path and '%' starts an escape, so these three are written as
    // hex. The path `a?b.db` with the query `mode=ro` gives `file:a%3Fb.db?mode=ro`.
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// Text that is not JSON gives a discarded value instead of throwing an exception.
Json parsed(const std::string& body) {
    return Json::parse(body, nullptr, false);
}

}  // namespace

// One SQLite connection with its prepared statements.
struct GameStore::Connection {
    sqlite3* db = nullptr;
    // Keyed by the address of the SQL and not by its text, so callers must pass string constants.
    // A buffer reused for other SQL would find the statement prepared for its earlier contents.
    std::map<const char*, sqlite3_stmt*> statements;

    // The statements are finalized first, so that closing releases the connection at once instead
    // of leaving it open until its last statement is gone. A transaction still open is rolled back
    // by the close.
    ~Connection() {
        for (auto& [sql, statement] : statements) {
            sqlite3_finalize(statement);
        }
        sqlite3_close_v2(db);
    }

    // Opens `name` (a file, or a URI when `uri`); empty error when it opened.
    std::string open(const std::string& name, int flags) {
        // NOMUTEX leaves out SQLite's own locking of the connection, so one thread at a time may
        // use it. The pool lends a connection to a single read, and the checkpoint connection
        // belongs to its thread.
        if (sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            // SQLite leaves a handle even when opening fails, and the message is read from it. The
            // handle is null only when there was no memory for one.
            return db == nullptr ? "out of memory" : sqlite3_errmsg(db);
        }
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
        sqlite3_extended_result_codes(db, 1);
        return "";
    }

    // Runs statements without results; empty when they all ran.
    std::string exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) {
            return "";
        }
        // SQLite allocated the message, so it is copied before being freed. sqlite3_free accepts
        // null.
        std::string error = message != nullptr ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return error;
    }

    // Ends every statement's reading, so the connection holds no snapshot between reads.
    void reset_all() {
        for (auto& [sql, statement] : statements) {
            sqlite3_reset(statement);
        }
    }

    // The statement for `sql` (a constant), reset and ready for new values.
    sqlite3_stmt* statement(const char* sql) {
        // A reference into the map: preparing fills the entry itself. After a failure the entry
        // stays null, so the next call tries to prepare it again.
        sqlite3_stmt*& statement = statements[sql];
        if (statement == nullptr && sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT,
                                                       &statement, nullptr) != SQLITE_OK) {
            statement = nullptr;
            return nullptr;
        }
        sqlite3_reset(statement);
        // A reset keeps the bound values, so they are cleared separately. Otherwise a parameter
        // left unbound would silently use the value of an earlier call.
        sqlite3_clear_bindings(statement);
        return statement;
    }
};

namespace {

// A statement's values, bound from the first parameter on.
void bind(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy. The binding stays on the cached statement
    // after the call, while texts such as `value.dump()` are temporaries that are gone by then.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

void bind(sqlite3_stmt* statement, int index, int64_t number) {
    sqlite3_bind_int64(statement, index, number);
}

template <typename... Values>
bool run(sqlite3_stmt* statement, const Values&... values) {
    // Steps the statement once. A write is finished by that, while a query is left on its first
    // row for the caller to read. A query that finds nothing also answers true, which is why
    // callers that need a row check sqlite3_data_count() as well.
    if (statement == nullptr) {
        return false;
    }
    int index = 0;
    (bind(statement, ++index, values), ...);
    const int stepped = sqlite3_step(statement);
    return stepped == SQLITE_DONE || stepped == SQLITE_ROW;
}

// What the database at `db` is, read without changing it: empty when it is a sound database
// of this store's schema (or holds no tables at all).
std::string soundness(sqlite3* db) {
    // quick_check gives the single row "ok" for a good file and otherwise descriptions of the
    // damage, of which the first is reported.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(db);
    }
    std::string verdict;
    const int stepped = sqlite3_step(check);
    verdict = stepped == SQLITE_ROW ? column_text(check, 0) : sqlite3_errmsg(db);
    sqlite3_finalize(check);
    if (verdict != "ok") {
        return "damaged (" + verdict + ")";
    }
    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_schema", -1, &tables, nullptr);
    // A database without tables is accepted, since open() creates the schema in it. This is also
    // what remains if an earlier open() stopped after setting the journal mode but before its
    // commit.
    const bool empty = sqlite3_step(tables) == SQLITE_ROW && sqlite3_column_int64(tables, 0) == 0;
    sqlite3_finalize(tables);
    if (empty) {
        return "";
    }
    sqlite3_stmt* version = nullptr;
    std::string found;
    // In a database with no `meta` table the prepare fails and `found` stays empty. That differs
    // from the version, so a file belonging to another program is refused.
    if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE key = 'schema'", -1, &version,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(version) == SQLITE_ROW) {
        found = column_text(version, 0);
    }
    sqlite3_finalize(version);
    return found == SCHEMA_VERSION ? "" : "not a game-server database of this version";
}

}  // namespace

// `path_` stays empty, which is how read() and report_once() tell a store in memory. The database
// lasts as long as some connection to it is open, and the writer keeps it alive. No checkpoint
// thread is started.
GameStore::GameStore() : writer_(std::make_unique<Connection>()) {
    // A named in-memory database that every connection of this store shares.
    uri_ = "file:/zenvar-store-" + engine::random_hex(8) + "?vfs=memdb";
    writer_->open(uri_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI);
    writer_->exec(SCHEMA);
    run(writer_->statement("INSERT OR REPLACE INTO meta (key, value) VALUES ('schema', ?1)"),
        std::string(SCHEMA_VERSION));
}

GameStore::~GameStore() {
    // The thread uses this object's mutex and flag, so it must have ended before the members are
    // destroyed. A change not committed by now is dropped.
    stop_checkpoints();
    rollback();
}

void GameStore::stop_checkpoints() {
    {
        // The flag is set under the mutex so that the thread cannot test it, find it unset and go
        // to sleep just as the wakeup is sent.
        std::lock_guard lock(checkpoint_mutex_);
        checkpoints_stopped_ = true;
    }
    checkpoint_wakeup_.notify_all();
    if (checkpointer_.joinable()) {
        checkpointer_.join();
    }
    // Cleared for the next thread that open() starts. The old one has been joined, so nothing else
    // reads the flag here.
    checkpoints_stopped_ = false;
}

void GameStore::checkpoint_until_stopped(std::unique_ptr<Connection> connection) {
    std::unique_lock lock(checkpoint_mutex_);
    // wait_for answers the predicate's value: false when the interval ran out, which leads to a
    // copy, and true when a stop was asked for, which ends the loop.
    while (!checkpoint_wakeup_.wait_for(lock, CHECKPOINT_INTERVAL,
                                        [this] { return checkpoints_stopped_; })) {
        // Released during the copy, so stop_checkpoints() can set the flag without waiting for the
        // disk.
        lock.unlock();
        // Copies what no reader still needs; never waits for a change or a reader.
        connection->exec("PRAGMA wal_checkpoint(PASSIVE)");
        lock.lock();
    }
    // The last copy, so the log is small when the store closes.
    lock.unlock();
    connection->exec("PRAGMA wal_checkpoint(PASSIVE)");
}

GameStore::Result GameStore::open(const std::string& path) {
    const auto refused = [&](const std::string& why) {
        return Result{false, path + ": " + why + "; left as it is"};
    };
    struct stat info {};
    // lstat does not follow links, so a symbolic link is refused below even when it points to a
    // regular file.
    const bool exists = ::lstat(path.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        return refused("not a regular file");
    }
    // An empty file has nothing to check and is treated like a new one, because SQLite reads zero
    // bytes as an empty database.
    if (exists && info.st_size > 0) {
        // Without a write-ahead log beside it the file is read as it is, creating nothing.
        struct stat log {};
        // With a log present, committed changes may exist only there. `immutable=1` would ignore
        // them, so that case is opened with `mode=ro`, which reads the log too.
        const bool has_log = ::stat((path + "-wal").c_str(), &log) == 0;
        Connection probe;
        const std::string opened = probe.open(file_uri(path, has_log ? "mode=ro" : "immutable=1"),
                                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        const std::string why = opened.empty() ? soundness(probe.db) : opened;
        if (!why.empty()) {
            return refused(why);
        }
    }
    if (!exists) {
        // O_EXCL makes this fail if something has appeared at the path since the lstat. Creating
        // the file here gives it the owner-only mode before SQLite writes any data to it.
        const int fd =
            ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, DATABASE_FILE_MODE);
        if (fd < 0) {
            return {false, path + ": could not be created"};
        }
        ::close(fd);
    }
    // SQLite gives the -wal and -shm files the database file's mode.
    ::chmod(path.c_str(), DATABASE_FILE_MODE);
    // The new writer is built beside the current one, so when a step below fails the store goes on
    // with the database it had.
    auto writer = std::make_unique<Connection>();
    std::string error = writer->open(path, SQLITE_OPEN_READWRITE);
    for (const char* step : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL",
                             "PRAGMA wal_autocheckpoint = 0", "BEGIN IMMEDIATE", SCHEMA}) {
        // After the first error the remaining steps are skipped and that error is kept.
        error = error.empty() ? writer->exec(step) : error;
    }
    if (error.empty() &&
        !run(writer->statement("INSERT OR IGNORE INTO meta (key, value) VALUES ('schema', ?1)"),
             std::string(SCHEMA_VERSION))) {
        error = sqlite3_errmsg(writer->db);
    }
    error = error.empty() ? writer->exec("COMMIT") : error;
    if (!error.empty()) {
        return {false, path + ": " + error};
    }
    auto checkpoints = std::make_unique<Connection>();
    error = checkpoints->open(path, SQLITE_OPEN_READWRITE);
    if (!error.empty()) {
        return {false, path + ": " + error};
    }
    stop_checkpoints();
    // Runs before the writer is replaced, because the open change and its ROLLBACK belong to the
    // old connection.
    rollback();
    writer_ = std::move(writer);
    {
        std::lock_guard lock(pool_mutex_);
        // Pooled connections still point at the earlier database, so they are dropped and later
        // reads open the new path.
        pool_.clear();
        uri_ = path;
        path_ = path;
    }
    checkpointer_ = std::thread(&GameStore::checkpoint_until_stopped, this, std::move(checkpoints));
    return {true, ""};
}

template <typename Read>
auto GameStore::read(Read read) const {
    // Pooled connections see committed data only. Reading through the writer lets a change read
    // back its own writes before commit().
    if (in_change_) {
        auto answer = read(*writer_);
        writer_->reset_all();
        return answer;
    }
    std::unique_ptr<Connection> connection;
    {
        // The lock is held only while a connection is taken or returned, not during the query, so
        // reads can run side by side. The pool grows to the largest number of reads that were
        // under way at once.
        std::lock_guard lock(pool_mutex_);
        if (!pool_.empty()) {
            connection = std::move(pool_.back());
            pool_.pop_back();
        }
    }
    if (connection == nullptr) {
        connection = std::make_unique<Connection>();
        const bool memory = path_.empty();
        connection->open(uri_, SQLITE_OPEN_READONLY | (memory ? SQLITE_OPEN_URI : 0));
    }
    auto answer = read(*connection);
    // An unfinished statement would keep its snapshot open, which hides later commits from the
    // next borrower and holds back the checkpoints. The answer must therefore own its data, since
    // column texts end with the reset.
    connection->reset_all();
    std::lock_guard lock(pool_mutex_);
    pool_.push_back(std::move(connection));
    return answer;
}

GameStore::Connection& GameStore::change() {
    if (!in_change_) {
        // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here
        // and not at a later statement of the change.
        writer_->exec("BEGIN IMMEDIATE");
        in_change_ = true;
    }
    return *writer_;
}

template <typename... Values>
void GameStore::write(const char* sql, const Values&... values) {
    Connection& db = change();
    // Only the first error is kept. Later writes of the change still run, but commit() sees the
    // error and rolls everything back.
    if (!run(db.statement(sql), values...) && write_error_.empty()) {
        write_error_ = sqlite3_errmsg(db.db);
    }
}

bool GameStore::commit() {
    if (!in_change_) {
        return true;
    }
    // A change is stored whole or not at all.
    const std::string error = write_error_.empty() ? writer_->exec("COMMIT") : write_error_;
    if (!error.empty()) {
        report_once(error);
        rollback();
        return false;
    }
    in_change_ = false;
    // After a success the same failure counts as new and is printed again.
    failure_reported_.clear();
    return true;
}

void GameStore::rollback() {
    if (in_change_) {
        writer_->exec("ROLLBACK");
        in_change_ = false;
    }
    write_error_.clear();
}

void GameStore::report_once(const std::string& what) {
    // A failure that repeats with the same text, such as a full disk at every save, is printed
    // once.
    if (failure_reported_ != what) {
        std::fprintf(stderr, "game server: could not save %s: %s\n",
                     path_.empty() ? "(memory)" : path_.c_str(), what.c_str());
        failure_reported_ = what;
    }
}

void GameStore::put_setting(const std::string& key, const Json& value) {
    write("INSERT OR REPLACE INTO settings (key, body) VALUES (?1, ?2)", key, value.dump());
}

void GameStore::put_account(const Json& account) {
    // The body holds the whole account; the other two columns are copies to look it up by. The
    // rankings are not touched here: a change to bests, country or deletion also needs
    // put_bests().
    write("INSERT OR REPLACE INTO accounts (user_id, token_digest, body) VALUES (?1, ?2, ?3)",
          engine::get_string(account, "userId"), engine::get_string(account, "accessTokenHash"),
          account.dump());
}

void GameStore::put_record(const std::string& collection, const std::string& key,
                           const Json& value) {
    write("INSERT OR REPLACE INTO records (collection, key, body) VALUES (?1, ?2, ?3)", collection,
          key, value.dump());
}

void GameStore::put_item(const std::string& collection, int64_t position, const Json& value) {
    write("INSERT OR REPLACE INTO items (collection, position, body) VALUES (?1, ?2, ?3)",
          collection, position, value.dump());
}

void GameStore::put_bests(const Json& account) {
    const std::string user_id = engine::get_string(account, "userId");
    if (user_id.empty()) {
        return;
    }
    // Removes all the user's rows and inserts them anew, so a best that has gone, a changed
    // country and a deleted account need no special handling. A deleted account returns below with
    // no rows left.
    write("DELETE FROM bests WHERE user_id = ?1", user_id);
    const Json* bests = engine::find_value(account, "bests");
    if (bests == nullptr || !bests->is_object() || engine::get_bool(account, "deleted")) {
        return;
    }
    const std::string country = engine::get_string(account, "countryCode");
    for (const auto& [mode_code, best] : bests->items()) {
        const ServerEvent* event = find_server_event(mode_code);
        // Without a known event there is no telling whether lower is better, so such a mode is not
        // ranked. It still stands in the account's body.
        if (event == nullptr || !best.is_object()) {
            continue;
        }
        const int64_t value = engine::get_int(best, "value");
        const std::string at = engine::get_string(best, "at");
        // `at_length` makes times written as plain digits sort by number: "999" (3) comes before
        // "1000" (4), although comparing the texts alone would put "1000" first.
        write(
            "INSERT INTO bests (mode, user_id, country_code, value, score, "
            "at_length, at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
            mode_code, user_id, country, value, score_of(*event, value),
            static_cast<int64_t>(at.size()), at);
    }
}

void GameStore::put_document(const Json& document, const std::string& source) {
    for (const auto& [key, value] : document.items()) {
        if (key == "accounts" && value.is_object()) {
            for (const Json& account : value) {
                put_account(account);
                put_bests(account);
            }
        } else if (is_one_of(RECORD_COLLECTIONS, key) && value.is_object()) {
            for (const auto& [id, record] : value.items()) {
                put_record(key, id, record);
            }
        } else if (is_one_of(ITEM_COLLECTIONS, key) && value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i) {
                put_item(key, static_cast<int64_t>(i), value[i]);
            }
        } else {
            // A known collection name whose value has an unexpected shape also ends up here, so it
            // is stored as a setting and not lost.
            put_setting(key, value);
        }
    }
    // The mark belongs to the same change as the data. If the commit fails both are gone, and
    // imported() still answers false.
    write("INSERT OR REPLACE INTO meta (key, value) VALUES (?1, ?2)", "imported:" + source,
          std::string("1"));
}

bool GameStore::imported(const std::string& source) const {
    return read([&](Connection& db) {
        sqlite3_stmt* statement = db.statement("SELECT 1 FROM meta WHERE key = ?1");
        return run(statement, "imported:" + source) && sqlite3_data_count(statement) > 0;
    });
}

Json GameStore::load_document() const {
    return read([](Connection& db) {
        Json document;
        sqlite3_stmt* settings = db.statement("SELECT key, body FROM settings");
        while (settings != nullptr && sqlite3_step(settings) == SQLITE_ROW) {
            document[column_text(settings, 0)] = parsed(column_text(settings, 1));
        }
        // With no settings the answer is null, not an object of empty collections, so the caller
        // can tell a store that holds no document.
        if (document.is_null()) {
            return document;
        }
        document["accounts"] = Json::object();
        sqlite3_stmt* accounts = db.statement("SELECT user_id, body FROM accounts");
        while (accounts != nullptr && sqlite3_step(accounts) == SQLITE_ROW) {
            document["accounts"][column_text(accounts, 0)] = parsed(column_text(accounts, 1));
        }
        for (std::string_view collection : RECORD_COLLECTIONS) {
            // Created before the rows are read, so a collection without rows is still present as
            // an empty object.
            document[std::string(collection)] = Json::object();
        }
        sqlite3_stmt* records = db.statement("SELECT collection, key, body FROM records");
        while (records != nullptr && sqlite3_step(records) == SQLITE_ROW) {
            document[column_text(records, 0)][column_text(records, 1)] =
                parsed(column_text(records, 2));
        }
        for (std::string_view collection : ITEM_COLLECTIONS) {
            document[std::string(collection)] = Json::array();
        }
        sqlite3_stmt* items =
            db.statement("SELECT collection, body FROM items ORDER BY collection, position");
        while (items != nullptr && sqlite3_step(items) == SQLITE_ROW) {
            document[column_text(items, 0)].push_back(parsed(column_text(items, 1)));
        }
        return document;
    });
}

std::string GameStore::user_for_token(const std::string& token_digest) const {
    return read([&](Connection& db) {
        sqlite3_stmt* statement =
            db.statement("SELECT user_id FROM accounts WHERE token_digest = ?1 LIMIT 1");
        // An unknown token gives an empty string.
        return run(statement, token_digest) && sqlite3_data_count(statement) > 0
                   ? column_text(statement, 0)
                   : std::string();
    });
}

std::vector<GameStore::Best> GameStore::ranking(const std::string& mode_code,
                                                const std::string& country_code, int64_t offset,
                                                int64_t limit) const {
    return read([&](Connection& db) {
        std::vector<Best> page;
        sqlite3_stmt* statement =
            db.statement(country_code.empty() ? WORLD_PAGE_SQL : COUNTRY_PAGE_SQL);
        if (statement == nullptr) {
            return page;
        }
        bind(statement, 1, mode_code);
        bind(statement, 2, limit);
        bind(statement, 3, offset);
        // The country is ?4 in its query, after the three parameters both pages share, and the
        // world query has no such parameter.
        if (!country_code.empty()) {
            bind(statement, 4, country_code);
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            page.push_back(Best{column_text(statement, 0), column_text(statement, 1),
                                sqlite3_column_int64(statement, 2), column_text(statement, 3)});
        }
        return page;
    });
}

int64_t GameStore::ranked_count(const std::string& mode_code,
                                const std::string& country_code) const {
    return read([&](Connection& db) {
        sqlite3_stmt* statement =
            country_code.empty()
                ? db.statement("SELECT COUNT(*) FROM bests WHERE mode = ?1")
                : db.statement("SELECT COUNT(*) FROM bests WHERE mode = ?1 AND country_code = ?2");
        const bool counted = country_code.empty() ? run(statement, mode_code)
                                                  : run(statement, mode_code, country_code);
        return counted ? int64_t{sqlite3_column_int64(statement, 0)} : int64_t{0};
    });
}

int64_t GameStore::rank_of(const std::string& mode_code, const std::string& country_code,
                           const std::string& user_id) const {
    // A limit of 0 asks for the exact place: 1 is the best, and 0 means the user has no place in
    // this ranking.
    return place_of(mode_code, country_code, user_id, 0);
}

bool GameStore::ranks_within(const std::string& mode_code, const std::string& country_code,
                             const std::string& user_id, int64_t places) const {
    // With `places` 10, a best with nine before it is at place 10 and counts as within. One at
    // place 5000 stops counting at ten and answers 11, which does not. A user without a best gives
    // 0, which the first comparison rejects.
    const int64_t place = place_of(mode_code, country_code, user_id, places);
    return place > 0 && place <= places;
}

int64_t GameStore::place_of(const std::string& mode_code, const std::string& country_code,
                            const std::string& user_id, int64_t at_most) const {
    return read([&](Connection& db) {
        // This statement stays on its row until read() resets it, which keeps the snapshot open.
        // The count below therefore sees the same data as the key, even if a commit happens in
        // between.
        sqlite3_stmt* key = db.statement(RANK_KEY_SQL);
        if (!run(key, mode_code, user_id) || sqlite3_data_count(key) == 0) {
            return int64_t{0};
        }
        const int64_t score = sqlite3_column_int64(key, 0);
        const int64_t at_length = sqlite3_column_int64(key, 1);
        const std::string at = column_text(key, 2);
        // A best is ranked in its own country only, so asking for another one gives no place.
        if (!country_code.empty() && column_text(key, 3) != country_code) {
            return int64_t{0};
        }
        const bool world = country_code.empty();
        const char* sql = at_most > 0
                              ? (world ? WORLD_PLACES_WITHIN_SQL : COUNTRY_PLACES_WITHIN_SQL)
                              : (world ? WORLD_PLACES_SQL : COUNTRY_PLACES_SQL);
        sqlite3_stmt* places = db.statement(sql);
        if (places == nullptr) {
            return int64_t{0};
        }
        bind(places, 1, mode_code);
        bind(places, 2, score);
        bind(places, 3, at_length);
        bind(places, 4, at);
        bind(places, 5, user_id);
        if (!world) {
            bind(places, 6, country_code);
        }
        if (at_most > 0) {
            bind(places, 7, at_most);
        }
        // The query counts the bests ahead, so the place is one more: two better scores and one
        // earlier tie give place 4.
        return sqlite3_step(places) == SQLITE_ROW ? int64_t{sqlite3_column_int64(places, 0)} + 1
                                                  : int64_t{0};
    });
}

}  // namespace zenvar::server
