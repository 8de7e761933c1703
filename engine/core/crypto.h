#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// byte_count bytes from the operating system's cryptographic generator
// (OpenSSL RAND_bytes), as lower-case hex (two characters a byte). Used for
// one-off identifiers such as request and device ids. Returns an empty string
// when the generator fails, which callers must treat as an error.
std::string random_hex(size_t byte_count);

// The SHA-256 digest of data as 64 lower-case hex characters.
std::string sha256_hex(std::string_view data);

// Lower-case hex of arbitrary bytes.
std::string to_hex(std::string_view bytes);

}  // namespace engine
