/*
 * Keeps a queue of runs as one JSON array in a file, with no copy in memory: each operation reads
 * the file afresh, and each change writes the whole array back. Every write passes through
 * write(), which first moves an unreadable file aside so that its content is not overwritten.
 * check_file() does the wider repair, also sorting out array elements that are no runs.
 */
#include "src/services/official_run_queue.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/io/file_io.h"
#include "engine/io/json_file.h"

namespace zenvar {

using engine::Json;

namespace {

std::string run_id_of(const Json& entry) {
    return engine::get_string(entry, "runId");
}

}  // namespace

OfficialRunQueue::OfficialRunQueue(std::string file_path, std::string write_failure_message)
    : file_path_(std::move(file_path)), write_failure_message_(std::move(write_failure_message)) {}

// A missing or unreadable file, or one whose root is no array, reads as an empty queue, so callers
// cannot tell these cases apart.
Json OfficialRunQueue::read() const {
    engine::JsonReadResult loaded = engine::read_json_file(file_path_);
    if (!loaded.ok || !loaded.value.is_array()) {
        return Json::array();
    }
    return std::move(loaded.value);
}

bool OfficialRunQueue::contains(std::string_view run_id) const {
    for (const Json& entry : read()) {
        if (entry.is_object() && run_id_of(entry) == run_id) {
            return true;
        }
    }
    return false;
}

// New runs go to the end. An entry without a run id is ignored, and for an id already queued the
// first entry stays unchanged.
void OfficialRunQueue::append(const Json& entry) {
    const std::string run_id = run_id_of(entry);
    if (run_id.empty() || contains(run_id)) {
        return;
    }
    Json entries = read();
    entries.push_back(entry);
    write(entries);
}

void OfficialRunQueue::remove(std::string_view run_id) {
    // Without this return, an empty id would match entries whose run id reads as empty and remove
    // them.
    if (run_id.empty()) {
        return;
    }
    Json kept = Json::array();
    for (const Json& entry : read()) {
        if (!(entry.is_object() && run_id_of(entry) == run_id)) {
            kept.push_back(entry);
        }
    }
    write(kept);
}

// Drops many runs with a single write: a queue of A, B, C with B in the set becomes A, C. Unlike
// remove(), it also drops elements that are no objects.
void OfficialRunQueue::remove_settled(const std::set<std::string>& dropped_run_ids) {
    Json kept = Json::array();
    for (const Json& entry : read()) {
        if (entry.is_object() && dropped_run_ids.count(run_id_of(entry)) == 0) {
            kept.push_back(entry);
        }
    }
    write(kept);
}

void OfficialRunQueue::clear() {
    write(Json::array());
}

void OfficialRunQueue::check_file() {
    const engine::JsonReadResult loaded = engine::read_json_file(file_path_);
    if (loaded.missing || !engine::file_exists(file_path_)) {
        return;
    }
    const std::string aside = file_path_ + std::string(CORRUPT_SUFFIX);
    if (!loaded.ok || !loaded.value.is_array()) {
        const engine::WriteResult moved = engine::set_aside_file(file_path_, CORRUPT_SUFFIX);
        engine::log_warn("OnlineService found the queue file " + file_path_ + " unreadable; " +
                         (moved.ok ? "kept it as " + aside + " and starts with an empty queue"
                                   : "could not keep it aside (" + moved.error + ")"));
        return;
    }
    Json runs = Json::array();
    for (const Json& entry : loaded.value) {
        if (entry.is_object() && !run_id_of(entry).empty()) {
            runs.push_back(entry);
        }
    }
    // Equal sizes mean nothing was filtered out, so the file is not rewritten. With three elements
    // of which one is a plain string, 2 differs from 3 and the repair goes on.
    if (runs.size() == loaded.value.size()) {
        return;
    }
    // The copy must succeed before the rewrite, because the filtered elements survive only there.
    // If it fails, the file stays untouched.
    const engine::WriteResult copied =
        engine::copy_aside_file(file_path_, CORRUPT_SUFFIX, QUEUE_FILE_MODE);
    if (!copied.ok) {
        engine::log_warn("OnlineService found entries that are no runs in the queue file " +
                         file_path_ + " and left it as it is: " + copied.error);
        return;
    }
    write(runs);
    engine::log_warn("OnlineService found entries that are no runs in the queue file " +
                     file_path_ + "; kept a copy as " + aside + " and kept its " +
                     std::to_string(runs.size()) + " runs");
}

// Returns true when writing may go ahead: no file, a readable array, or an unreadable file now
// moved aside. False means its content is still in place and would be lost.
bool OfficialRunQueue::set_aside_unreadable_file() const {
    const engine::JsonReadResult loaded = engine::read_json_file(file_path_);
    if (loaded.missing || (loaded.ok && loaded.value.is_array()) ||
        !engine::file_exists(file_path_)) {
        return true;
    }
    const std::string aside = file_path_ + std::string(CORRUPT_SUFFIX);
    const engine::WriteResult moved = engine::set_aside_file(file_path_, CORRUPT_SUFFIX);
    if (!moved.ok) {
        engine::log_warn("OnlineService could not keep the unreadable queue file aside: " +
                         moved.error);
        return false;
    }
    engine::log_warn("OnlineService kept the unreadable queue file as " + aside);
    return true;
}

void OfficialRunQueue::write(const Json& entries) {
    // If the old file cannot be moved aside, nothing is written: the change is lost, but the old
    // content is kept. Callers learn of a failure only through the log.
    if (!set_aside_unreadable_file() || !engine::write_json_file(file_path_, entries).ok) {
        engine::log_warn(write_failure_message_);
    }
}

}  // namespace zenvar
