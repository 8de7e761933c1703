/*
 * Reads whole numbers from reply records through one shared range reader, with bounds from 1 for
 * ranks, from 0 for amounts and symmetric around 0 for offsets.
 */
#include "src/services/reply_numbers.h"

namespace zenvar {

std::optional<int64_t> read_rank(const engine::Json& record, std::string_view key) {
    return engine::get_int_in(record, key, 1, INT64_MAX);
}

std::optional<int64_t> read_amount(const engine::Json& record, std::string_view key) {
    return engine::get_int_in(record, key, 0, MAX_REPLY_AMOUNT);
}

std::optional<int64_t> read_offset(const engine::Json& record, std::string_view key) {
    return engine::get_int_in(record, key, -MAX_REPLY_AMOUNT, MAX_REPLY_AMOUNT);
}

}  // namespace zenvar
