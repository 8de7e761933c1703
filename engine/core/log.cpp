/*
 * Filters, redacts and delivers log lines through one process-wide Logger, which the free
 * functions forward to. A single mutex guards the level, the sink, the seen warning codes and the
 * secrets. log() copies what it needs under the lock and delivers after releasing it. The mutex is
 * not recursive, so code that already holds it calls redact_locked() rather than redact().
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

constexpr std::string_view REDACTED = "[redacted]";

}  // namespace

std::string_view log_level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

Logger::Logger() : min_level_(ENGINE_DEBUG ? LogLevel::Debug : LogLevel::Info) {}

Logger& Logger::instance() {
    static Logger logger;
    return logger;
}

void Logger::log(LogLevel level, std::string_view message) {
    std::string clean;
    Sink sink;
    {
        std::lock_guard lock(mutex_);
        if (level < min_level_) {
            return;
        }
        clean = redact_locked(message);
        // Copied so that set_sink() on another thread can't replace the function during the call.
        // A line in flight may therefore still reach the old sink after set_sink() returns.
        sink = sink_;
    }
    // Outside the lock, so a sink may itself log.
    if (sink) {
        sink(level, clean);
        return;
    }
    std::string line;
    line.reserve(clean.size() + 8);
    line.append(log_level_name(level)).append(": ").append(clean).push_back('\n');
    // The line is assembled first and written in one call, so that output from several threads
    // doesn't mix within a line.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void Logger::set_min_level(LogLevel level) {
    std::lock_guard lock(mutex_);
    min_level_ = level;
}

LogLevel Logger::min_level() const {
    std::lock_guard lock(mutex_);
    return min_level_;
}

void Logger::set_sink(Sink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

bool Logger::warn_once(std::string_view code, std::string_view message) {
    {
        std::lock_guard lock(mutex_);
        // emplace() tests and records the code in one step, so when threads race on the same code
        // just one of them goes on to log.
        if (!warned_codes_.emplace(code).second) {
            return false;
        }
    }
    // log() takes the same mutex, so the lock must be released by now or this would deadlock.
    log(LogLevel::Warn, message);
    return true;
}

void Logger::reset_warn_once() {
    std::lock_guard lock(mutex_);
    warned_codes_.clear();
}

void Logger::register_secret(std::string secret) {
    if (secret.empty()) {
        return;
    }
    Logger& self = instance();
    std::lock_guard lock(self.mutex_);
    auto& list = self.secrets_;
    // Registrations are not counted: a secret registered twice is held once, and a single
    // unregister_secret() removes it.
    if (std::find(list.begin(), list.end(), secret) != list.end()) {
        return;
    }
    list.push_back(std::move(secret));
}

void Logger::unregister_secret(std::string_view secret) {
    Logger& self = instance();
    std::lock_guard lock(self.mutex_);
    std::erase(self.secrets_, secret);
}

void Logger::clear_secrets() {
    Logger& self = instance();
    std::lock_guard lock(self.mutex_);
    self.secrets_.clear();
}

std::string Logger::redact(std::string_view message) const {
    std::lock_guard lock(mutex_);
    return redact_locked(message);
}

std::string Logger::redact_locked(std::string_view message) const {
    // Mark every byte covered by any occurrence of any secret, then replace
    // each covered run once, so overlapping secrets leak no part of either.
    std::vector<bool> covered(message.size(), false);
    bool any = false;
    for (const std::string& secret : secrets_) {
        // Searching on from pos + 1 rather than past the match finds occurrences that overlap
        // themselves: "aa" in "aaa" covers all three bytes.
        for (size_t pos = message.find(secret); pos != std::string_view::npos;
             pos = message.find(secret, pos + 1)) {
            std::fill(covered.begin() + static_cast<std::ptrdiff_t>(pos),
                      covered.begin() + static_cast<std::ptrdiff_t>(pos + secret.size()), true);
            any = true;
        }
    }
    if (!any) {
        return std::string(message);
    }
    std::string text;
    text.reserve(message.size());
    for (size_t i = 0; i < message.size(); ++i) {
        if (!covered[i]) {
            text.push_back(message[i]);
        } else if (i == 0 || !covered[i - 1]) {
            // Added at the first byte of a run. With the secrets "abc" and "cde", "xabcdey"
            // becomes "x[redacted]y".
            text.append(REDACTED);
        }
    }
    return text;
}

void log_debug(std::string_view message) {
    Logger::instance().log(LogLevel::Debug, message);
}
void log_info(std::string_view message) {
    Logger::instance().log(LogLevel::Info, message);
}
void log_warn(std::string_view message) {
    Logger::instance().log(LogLevel::Warn, message);
}
void log_error(std::string_view message) {
    Logger::instance().log(LogLevel::Error, message);
}

bool warn_once(std::string_view code, std::string_view message) {
    return Logger::instance().warn_once(code, message);
}

}  // namespace engine
