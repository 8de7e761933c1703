/*
 * Reads a JSON tuning file and yields either its top-level object or the reason it was refused.
 */
#include "src/data/tuning_file.h"

#include "engine/io/json_file.h"

namespace zenvar {

TuningFileRead read_tuning_file(const std::string& path) {
    TuningFileRead out;
    engine::JsonReadResult read = engine::read_json_file(path);
    if (read.missing) {
        out.error = "missing file " + path;
    } else if (!read.ok) {
        out.error = read.error;
    } else if (!read.value.is_object()) {
        // Well-formed JSON such as [1, 2] still fails here.
        out.error = "not a JSON object: " + path;
    } else {
        out.ok = true;
        out.record = std::move(read.value);
    }
    return out;
}

}  // namespace zenvar
