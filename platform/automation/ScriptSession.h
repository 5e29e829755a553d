#pragma once
// Inside the runner: the state of one session and what its commands share. Each command family
// lives in a file of its own (ScriptLoadCommands.cpp, ScriptInputCommands.cpp, ...); the table of
// command forms and the checking of their arguments are in ScriptParse.cpp.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/ScriptObjects.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/automation/ScriptSyntax.h"
#include "platform/automation/ScriptText.h"
#include "platform/automation/ScriptValues.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace engine {

class Collider;

constexpr double kTolerance = 0.001;
// Floats read from fields come through doubles; the margin keeps 0.001 itself inside.
inline bool Near(double a, double b) { return std::fabs(a - b) <= kTolerance + 1e-9; }

// What one command may play. Past these a run would take hours (or overflow to nothing): the
// script is wrong, and says so before anything runs.
inline constexpr double kMaxAdvanceSeconds = 24 * 60 * 60;
inline constexpr long long kMaxFrames = 24 * 60 * 60 * 60;  // 24 hours of headless frames
inline constexpr double kMaxTimeScale = 100;
// `wait jobs` waits in real time: a bound past ten minutes is a script that would hang.
inline constexpr double kMaxWaitJobsSeconds = 600;
inline constexpr double kDefaultWaitJobsSeconds = 30;

inline bool FitsFloat(double d) { return std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()); }

/// Within int64's range, so a conversion to it is defined.
inline bool FitsInt64(double d) { return std::fabs(d) < 9223372036854775808.0; }

inline bool FitsInt32(double d) {
  return d >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
         d <= static_cast<double>(std::numeric_limits<int32_t>::max());
}

/// Why a command stopped the run. Thrown and caught inside the runner only.
struct Stop {
  int status;
  std::string message;
};

[[noreturn]] inline void Mismatch(const std::string& expected, const std::string& found) {
  throw Stop{kScriptFailed, "expected " + expected + ", found " + found};
}
/// Something a player could not do (press an inactive button): the session cannot go on.
[[noreturn]] inline void Refuse(const std::string& why) { throw Stop{kScriptFailed, why}; }
[[noreturn]] inline void CannotRun(const std::string& why) { throw Stop{kScriptError, why}; }

/// Why an object is not active in the hierarchy.
std::string InactiveReason(const GameObject& o, const ScriptObjects& objects);

struct ScriptRunner::State {
  struct Command;
  using Handler = std::string (State::*)(const Command&);
  struct CommandForm {
    const char* name;     // the command's words: "expect no pref"
    const char* pattern;  // its arguments, see CheckArg
    const char* usage;
    Handler run;
    bool traced = true;  // echo prints its own text instead of a trace line
  };
  struct Command {
    const CommandForm* form = nullptr;
    ScriptLine line;
    std::vector<ScriptWord> args;
  };

  State(World& w, std::ostream& o) : world(w), out(o), objects(w) {
    sink = Log::AddSink([this](const LogLine& line) {
      lines.push_back(line);
      if (line.level == LogLevel::Error) ++errorsEver;
    });
  }
  ~State() { Log::RemoveSink(sink); }

  World& world;
  std::ostream& out;
  ScriptObjects objects;
  bool trace = false;
  int sink = 0;
  std::vector<LogLine> lines;  // since the start or the last `clear log`
  std::size_t errorsEver = 0;
  std::string output;  // what the running command prints
  long long frameBudget = std::numeric_limits<long long>::max();
  long long framesPlayed = 0;
  std::function<void()> playFrame;  // empty: World::Frame with the headless step
  std::function<std::string(const std::string&)> takeScreenshot;
  std::function<std::string(const DeviceInput&)> sendDevice;

  static const std::vector<CommandForm>& Grammar();
  int Run(std::string_view script, const std::string& label);
  std::optional<Command> Parse(const ScriptLine& line, std::string& error) const;
  void Print(const std::string& text) {
    out << text << '\n';
    out.flush();  // log lines go to stderr as they happen; keep the two in step
  }
  void Frames(long long count) {
    if (count > frameBudget - framesPlayed) {
      CannotRun("this would play " + std::to_string(framesPlayed + count) + " frames in all, past the " +
                std::to_string(frameBudget) + " this run may play");
    }
    framesPlayed += count;
    for (long long i = 0; i < count; ++i) {
      if (playFrame) {
        playFrame();
      } else {
        world.Frame(World::kHeadlessFrame);
      }
    }
  }
  GameObject& Obj(const ScriptWord& w) const { return objects.Object(w.text); }
  std::string Form(const GameObject& o) const { return objects.FormOf(o); }
  std::string Found(const Value& v) const;
  void Compare(const Value& found, const Expected& e) const;
  /// The value a `set value` writes; a bare word is a text (an enum's name, an asset's path)
  /// when `bareWordIsText`, else an object form.
  Value ToValue(const Expected& e, bool bareWordIsText) const;

  // Commands.
  std::string Load(const Command&);
  std::string Advance(const Command&);
  std::string FrameCount(const Command&);
  std::string WaitJobs(const Command&);
  std::string Press(const Command&);
  std::string Call(const Command&);
  std::string Type(const Command&);
  std::string Tap(const Command&);
  std::string Touch(const Command&);
  std::string Untouch(const Command&);
  std::string Stick(const Command&);
  std::string Hold(const Command&);
  std::string Release(const Command&);
  std::string Pointer(const Command&);
  std::string Key(const Command&);
  std::string KeyDown(const Command&);
  std::string KeyUp(const Command&);
  std::string Click(const Command&);
  void Send(const DeviceInput& input);
  std::string ExpectNear(const Command&);
  std::pair<Collider*, Collider*> Colliders(const Command&);
  std::string SetPref(const Command&);
  std::string SetTimescale(const Command&);
  std::string SetSeed(const Command&);
  std::string SetActive(const Command&);
  std::string SetValue(const Command&);
  std::string ExpectPref(const Command&);
  std::string ExpectNoPref(const Command&);
  std::string ExpectActive(const Command&);
  std::string ExpectInactive(const Command&);
  std::string ExpectText(const Command&);
  std::string ExpectPosition(const Command&);
  std::string ExpectValue(const Command&);
  std::string ExpectCount(const Command&);
  std::string ExpectTimescale(const Command&);
  std::string ExpectScene(const Command&);
  std::string ExpectTag(const Command&);
  std::string ExpectLog(const Command&);
  std::string ExpectNoLog(const Command&);
  std::string ExpectNoErrors(const Command&);
  std::string ExpectExists(const Command&);
  std::string ExpectNoObject(const Command&);
  std::string DumpPrefs(const Command&);
  std::string DumpTree(const Command&);
  std::string Echo(const Command&);
  std::string Screenshot(const Command&);
  std::string ClearLog(const Command&);
};

}  // namespace engine
