#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/records/json.h"

namespace zenvar {

// The readers of every number a server reply holds, each by what the number means. A key that
// is absent, null, of another type (a string, a flag), a real with a fraction, or a number
// outside the reader's range (1e308, 2^63, a negative amount) counts as missing; the caller
// then takes its documented default.

// Beyond any coin balance, record, count or gap the game shows, and small enough that a sum or
// difference of two such numbers stays far inside 64 bits.
inline constexpr int64_t MAX_REPLY_AMOUNT = 1'000'000'000'000'000;

// A place in a ranking: a whole number from 1 up.
std::optional<int64_t> read_rank(const engine::Json& record, std::string_view key);
// A count, price, balance, record value or seconds: 0 to MAX_REPLY_AMOUNT.
std::optional<int64_t> read_amount(const engine::Json& record, std::string_view key);
// A signed gap or offset: -MAX_REPLY_AMOUNT to MAX_REPLY_AMOUNT.
std::optional<int64_t> read_offset(const engine::Json& record, std::string_view key);

}  // namespace zenvar
