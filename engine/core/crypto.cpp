/*
 * Wraps OpenSSL's random generator and SHA-256 digest, passing their raw bytes through to_hex()
 * and reporting failure as an empty string.
 */
#include "engine/core/crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <vector>

namespace engine {

std::string to_hex(std::string_view bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Plain char may be signed, and a negative value would index outside DIGITS. As unsigned,
        // 0xe9 splits into 14 and 9, giving "e9".
        const auto b = static_cast<unsigned char>(c);
        out.push_back(DIGITS[b >> 4u]);
        out.push_back(DIGITS[b & 0x0fu]);
    }
    return out;
}

std::string random_hex(size_t byte_count) {
    // RAND_bytes takes its length as an int, so a larger count would not survive the cast below.
    if (byte_count == 0 || byte_count > static_cast<size_t>(INT_MAX)) {
        return {};
    }
    std::vector<unsigned char> buffer(byte_count);
    if (RAND_bytes(buffer.data(), static_cast<int>(byte_count)) != 1) {
        return {};
    }
    return to_hex(std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
}

std::string sha256_hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    return to_hex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

}  // namespace engine
