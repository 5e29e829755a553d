/*
 * Routes each message to stderr and to the registered sinks, and keeps a running count of errors.
 * The settings, the sinks and that count live in one process-wide state. Echo settings affect
 * stderr alone, so a silenced error is still counted and delivered. LogCapture is a sink that
 * lasts as long as its object and keeps the lines for searching.
 */
#include "platform/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct LogState {
  std::vector<std::pair<int, std::function<void(const LogLine&)>>> sinks;
  int nextId = 1;
  bool echo = true;
  LogLevel echoLevel = LogLevel::Info;
  int errors = 0;
};

// Built on first use, so a message logged while other statics are being constructed still finds
// its state ready.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (level == LogLevel::Error) ++s.errors;
  if (s.echo && level >= s.echoLevel) {
    // A line that names its level itself ("ERROR: ...", the catalogue's own form) gets no second one.
    const std::string_view prefix = Prefix(level);
    const bool named = !prefix.empty() && text.size() >= prefix.size() &&
                       std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
                         return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : b);
                       });
    // The precision argument is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", named ? "" : Prefix(level), static_cast<int>(text.size()), text.data());
  }
  if (s.sinks.empty()) return;
  LogLine line{level, std::string(text)};
  // A sink may add or remove sinks; walk a copy.
  auto sinks = s.sinks;
  // A sink removed during this walk still gets this line; one added gets its first line with the
  // next Write.
  for (auto& [id, sink] : sinks) sink(line);
}

// Ids start at 1 and are not handed out again after removal.
int Log::AddSink(std::function<void(const LogLine&)> sink) {
  LogState& s = State();
  s.sinks.emplace_back(s.nextId, std::move(sink));
  return s.nextId++;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetEchoLevel(LogLevel level) { State().echoLevel = level; }
int Log::ErrorCount() { return State().errors; }
void Log::ResetErrorCount() { State().errors = 0; }

LogCapture::LogCapture() : id_(Log::AddSink([this](const LogLine& line) { lines_.push_back(line); })) {}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

// Matches `level` or anything more severe, whereas Count takes exactly the level given.
bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
  for (const LogLine& line : lines_) {
    if (line.level >= level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const LogLine& line : lines_) n += line.level == level ? 1 : 0;
  return n;
}

}  // namespace engine
