/*
 * Checks the SHA-256 digest, random hex and byte-to-hex helpers against fixed results, or against
 * properties where the output is random.
 */
#include "engine/core/crypto.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace engine {
namespace {

TEST(CryptoTest, Sha256MatchesKnownVectors) {
    struct Case {
        std::string input;
        std::string digest;
    };
    // The 56-byte input leaves no room for the padding in its 64-byte block and forces a second
    // one. The last input has an explicit length so that the zero byte inside it is hashed too.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string("a\0b", 3),
         "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sha256_hex(c.input), c.digest) << c.input;
    }
}

TEST(CryptoTest, RandomHexIsLowerCaseOfTheRequestedLengthAndVaries) {
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        // The argument counts bytes, and each byte becomes two digits.
        const std::string id = random_hex(16);
        ASSERT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(random_hex(0), "");
}

TEST(CryptoTest, ToHexWritesEveryByteAsTwoDigits) {
    // The explicit length keeps the leading zero byte, which would otherwise end the string at
    // once.
    EXPECT_EQ(to_hex(std::string("\x00\x0f\xa0\xff", 4)), "000fa0ff");
}

}  // namespace
}  // namespace engine
