#pragma once

#include <string>

#include "engine/io/file_io.h"
#include "engine/records/json.h"

namespace engine {

// missing: no such file; otherwise ok false with error means unreadable or
// not JSON. value is null unless ok.
struct JsonReadResult {
    bool ok = false;
    bool missing = false;
    std::string error;
    Json value;
};

JsonReadResult read_json_file(const std::string& path);

// Writes value atomically (see atomic_write); indent as in dump_json.
WriteResult write_json_file(const std::string& path, const Json& value, int indent = -1);

}  // namespace engine
