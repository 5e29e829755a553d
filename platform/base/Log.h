#pragma once
// The engine's log: one place every message goes through, so tests and the runner can read it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

/// Process-wide log. Messages go to stderr (unless silenced) and to the attached sinks.
class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  /// Sink called for every line; returns an id for RemoveSink.
  static int AddSink(std::function<void(const LogLine&)> sink);
  static void RemoveSink(int id);
  /// When false, nothing goes to stderr (sinks still get every line).
  static void SetEcho(bool echo);
  /// Minimum level echoed to stderr (sinks get everything).
  static void SetEchoLevel(LogLevel level);
  /// Errors written since start (or since ResetErrorCount).
  static int ErrorCount();
  static void ResetErrorCount();
};

/// Collects log lines while alive; for tests and the runner.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<LogLine>& Lines() const { return lines_; }
  /// True when some line of at least `level` contains `fragment`.
  bool Contains(std::string_view fragment, LogLevel level = LogLevel::Info) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int id_;
};

}  // namespace engine
