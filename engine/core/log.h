#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

// Lower-case name of a level: "debug", "info", "warn", "error".
std::string_view log_level_name(LogLevel level);

// The process-wide logger. Lines go to stderr as "<level>: <message>" unless
// a sink is set (tests capture lines that way). Every registered secret
// (device credentials, tokens) is replaced by "[redacted]" before a line
// reaches stderr or a sink, so callers may log records that hold one.
// Safe to use from any thread.
class Logger {
  public:
    // Receives the level and the message after redaction.
    using Sink = std::function<void(LogLevel, std::string_view message)>;

    static Logger& instance();

    void log(LogLevel level, std::string_view message);

    // Messages below this level are dropped. Default: debug in debug builds,
    // info otherwise.
    void set_min_level(LogLevel level);
    LogLevel min_level() const;

    // An empty sink restores stderr.
    void set_sink(Sink sink);

    // Logs a warning the first time a code is seen; later calls with the same
    // code are dropped. Returns whether the line was logged.
    bool warn_once(std::string_view code, std::string_view message);
    void reset_warn_once();

    // Secrets are matched as exact byte strings; an empty one is ignored.
    static void register_secret(std::string secret);
    static void unregister_secret(std::string_view secret);
    static void clear_secrets();

    // message with every registered secret replaced by "[redacted]".
    std::string redact(std::string_view message) const;

  private:
    Logger();
    std::string redact_locked(std::string_view message) const;

    mutable std::mutex mutex_;
    LogLevel min_level_;
    Sink sink_;
    std::set<std::string, std::less<>> warned_codes_;
    std::vector<std::string> secrets_;
};

void log_debug(std::string_view message);
void log_info(std::string_view message);
void log_warn(std::string_view message);
void log_error(std::string_view message);
bool warn_once(std::string_view code, std::string_view message);

}  // namespace engine
