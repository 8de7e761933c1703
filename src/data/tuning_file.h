#pragma once

#include <string>

#include "engine/records/json.h"

namespace zenvar {

// A packaged tuning record: ok with the top-level object, or the reason it could not be read.
struct TuningFileRead {
    bool ok = false;
    std::string error;
    engine::Json record;
};

TuningFileRead read_tuning_file(const std::string& path);

}  // namespace zenvar
