#pragma once

#include <sys/types.h>

#include <set>
#include <string>
#include <string_view>

#include "engine/records/json.h"

namespace zenvar {

// A queue of official-run entries kept as a JSON array file in the user data folder, oldest
// first; each entry is an object whose `runId` occurs once in the queue. The file is the queue:
// every operation reads it when it runs, so entries survive restarts and several passes over the
// queue can run side by side. A missing, unreadable or malformed file reads as empty; before the
// next write replaces an unreadable or malformed file, that file is kept aside as
// <file>.corrupt, so runs it may still hold are not lost. A write that fails is logged and leaves
// the file as it was.
class OfficialRunQueue {
  public:
    static constexpr std::string_view CORRUPT_SUFFIX = ".corrupt";
    static constexpr mode_t QUEUE_FILE_MODE = 0644;

    OfficialRunQueue(std::string file_path, std::string write_failure_message);

    const std::string& file_path() const { return file_path_; }

    // The file's array, or an empty one.
    engine::Json read() const;
    size_t count() const { return read().size(); }
    bool contains(std::string_view run_id) const;

    // Appends `entry` unless its `runId` is empty or already queued.
    void append(const engine::Json& entry);
    // Removes every entry with this run id; an empty id does nothing.
    void remove(std::string_view run_id);
    // Ends a pass: reads the file again and removes every entry that is not an object and the
    // entries the pass dropped, by run id ("" drops objects without one), so entries queued or
    // cleared meanwhile keep their state.
    void remove_settled(const std::set<std::string>& dropped_run_ids);
    // Writes an empty list.
    void clear();
    // At start: a file that cannot be read or is not a list is kept aside now, and a list
    // holding anything but queued runs (objects with a run id) is copied aside and rewritten
    // with its runs alone; either way one warning names the file and what was done.
    void check_file();

  private:
    void write(const engine::Json& entries);
    // False when an unreadable file is in the way and could not be moved.
    bool set_aside_unreadable_file() const;

    std::string file_path_;
    std::string write_failure_message_;
};

}  // namespace zenvar
