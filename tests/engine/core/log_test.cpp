/*
 * Checks level filtering, one-time warnings and the redaction of secrets by reading back what the
 * logger passes to its sink. The logger is one shared instance, so the fixture changes its level,
 * sink, warning codes and secrets for a test and resets them afterwards.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Captures every line for the life of a test and leaves the logger as found.
class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Logger& logger = Logger::instance();
        previous_level_ = logger.min_level();
        logger.set_min_level(LogLevel::Debug);
        // The sink writes into this fixture, so it must be removed before the fixture is
        // destroyed. The line is only a view and is copied to outlive the call.
        logger.set_sink([this](LogLevel level, std::string_view line) {
            lines_.emplace_back(level, std::string(line));
        });
        logger.reset_warn_once();
    }
    void TearDown() override {
        Logger& logger = Logger::instance();
        logger.set_sink({});
        logger.set_min_level(previous_level_);
        // Codes already warned about would otherwise silence the same code in a later test.
        logger.reset_warn_once();
        Logger::clear_secrets();
    }

    std::vector<std::pair<LogLevel, std::string>> lines_;
    LogLevel previous_level_ = LogLevel::Info;
};

TEST_F(LogTest, LevelsBelowTheMinimumAreDropped) {
    Logger::instance().set_min_level(LogLevel::Warn);
    log_debug("d");
    log_info("i");
    log_warn("w");
    log_error("e");
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[0], std::make_pair(LogLevel::Warn, std::string("w")));
    EXPECT_EQ(lines_[1], std::make_pair(LogLevel::Error, std::string("e")));
}

TEST_F(LogTest, WarnOnceLogsEachCodeOnce) {
    EXPECT_TRUE(warn_once("server_url", "first"));
    // The code decides, not the message: a new text under a known code is dropped and the call
    // returns false.
    EXPECT_FALSE(warn_once("server_url", "second"));
    EXPECT_TRUE(warn_once("other", "third"));
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[0].second, "first");
    EXPECT_EQ(lines_[1].second, "third");
}

TEST_F(LogTest, RegisteredSecretsAreNeverWritten) {
    const std::string token = "tok_4f9a1c2e77d0";
    const std::string device_secret = "ds-very-secret";
    Logger::register_secret(token);
    Logger::register_secret(device_secret);
    Logger::register_secret("");  // ignored, must not redact everything

    log_info("Authorization: Bearer " + token + " for " + token);
    log_error("{\"device_secret\":\"" + device_secret + "\"}");
    warn_once("auth", "refresh failed with " + token);
    log_info("nothing secret here");

    ASSERT_EQ(lines_.size(), 4u);
    // Each occurrence is replaced, not just the first one in the line.
    EXPECT_EQ(lines_[0].second, "Authorization: Bearer [redacted] for [redacted]");
    EXPECT_EQ(lines_[1].second, "{\"device_secret\":\"[redacted]\"}");
    EXPECT_EQ(lines_[2].second, "refresh failed with [redacted]");
    EXPECT_EQ(lines_[3].second, "nothing secret here");
    for (const auto& [level, line] : lines_) {
        EXPECT_EQ(line.find(token), std::string::npos);
        EXPECT_EQ(line.find(device_secret), std::string::npos);
    }
}

// The two secrets share "abc" in the logged text. Replacing one after the other would break the
// second match and leave "def" or "xyz" readable, so the overlapping ranges have to become a
// single mark.
TEST_F(LogTest, OverlappingSecretsLeakNoPartOfEither) {
    Logger::register_secret("abcdef");
    Logger::register_secret("xyzabc");
    log_info("<xyzabcdef>");
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].second, "<[redacted]>");
}

TEST_F(LogTest, UnregisteredSecretsAreWrittenAgain) {
    Logger::register_secret("s3cr3t");
    // Calls redact directly, so no line passes through the sink here.
    EXPECT_EQ(Logger::instance().redact("a s3cr3t b"), "a [redacted] b");
    Logger::unregister_secret("s3cr3t");
    EXPECT_EQ(Logger::instance().redact("a s3cr3t b"), "a s3cr3t b");
}

}  // namespace
}  // namespace engine
