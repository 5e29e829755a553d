/*
 * Turns script text into a list of commands, then runs them in order until one stops the run.
 * Parsing finishes before anything touches the world, so a syntax error on the last line leaves it
 * unchanged. Handlers return a short result for the trace, put longer text in output, and report
 * failure by throwing, which Run turns into a status and a labelled message. The public methods
 * forward to one State, whose settings and collected log lines last from run to run.
 */
#include "platform/automation/ScriptRunner.h"

#include "platform/automation/ScriptFile.h"
#include "platform/automation/ScriptSession.h"

namespace engine {

// Only the frame count restarts with each run, so the budget applies to each script separately.
int ScriptRunner::State::Run(std::string_view script, const std::string& label) {
  framesPlayed = 0;
  // Every line is checked before the first one runs.
  std::vector<Command> commands;
  int lineNumber = 0;
  // The bound is <= so that the text after a final newline counts as a line too: for "a\n" start
  // goes 0, 2, 3, and 3 ends the loop.
  for (std::size_t start = 0; start <= script.size();) {
    auto newline = script.find('\n', start);
    std::string_view text =
        script.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
    start = newline == std::string_view::npos ? script.size() + 1 : newline + 1;
    ++lineNumber;
    ScriptLine line;
    line.line = lineNumber;
    std::string error;
    auto words = SplitScriptLine(text, error, &line.source);
    // Lines without words are dropped but already counted, so later messages cite the right line.
    if (words && words->empty()) continue;
    std::optional<Command> cmd;
    if (words) {
      line.words = std::move(*words);
      cmd = Parse(line, error);
    }
    if (!cmd) {
      // The source can still be empty when splitting failed; the raw line is shown then.
      std::string shown = Shorten(line.source.empty() ? text : std::string_view(line.source));
      Print(label + ":" + std::to_string(lineNumber) + ": syntax error: " + error + "\n    " + shown);
      return kScriptError;
    }
    commands.push_back(std::move(*cmd));
  }

  for (const Command& cmd : commands) {
    std::string result;
    output.clear();
    int status = kScriptPassed;
    std::string message;
    try {
      result = (this->*cmd.form->run)(cmd);
    } catch (const Stop& stop) {
      status = stop.status;
      message = stop.message;
    } catch (const ResolveError& e) {
      // Caught apart from other exceptions so that its message goes out without "fault: ".
      status = kScriptError;
      message = e.what();
    } catch (const std::exception& e) {
      status = kScriptError;
      message = std::string("fault: ") + e.what();
    }
    if (status != kScriptPassed) {
      // What the command printed before it stopped comes out ahead of the error.
      if (!output.empty()) out << output;
      Print(label + ":" + std::to_string(cmd.line.line) + ": " + Shorten(cmd.line.source) + ": " + message);
      if (trace)
        Print(label + ": " + (status == kScriptFailed ? "failed" : "stopped") + " at line " +
              std::to_string(cmd.line.line));
      return status;
    }
    if (trace && cmd.form->traced) Print("  " + Shorten(cmd.line.source) + (result.empty() ? "" : "  -> " + result));
    if (!output.empty()) {
      out << output;
      out.flush();
    }
  }
  if (trace) {
    Print(label + ": passed, " + std::to_string(commands.size()) +
          (commands.size() == 1 ? " command, " : " commands, ") + Clock(world) + ", frame " +
          std::to_string(world.GetFrameCount()));
  }
  return kScriptPassed;
}

// --- Public face ------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(World& world, std::ostream& out) : state_(std::make_unique<State>(world, out)) {}
// Defined here because unique_ptr needs the complete State to destroy it.
ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::SetTrace(bool trace) { state_->trace = trace; }
void ScriptRunner::SetFrameBudget(long long frames) { state_->frameBudget = frames; }
void ScriptRunner::SetFramePlayer(std::function<void()> play) { state_->playFrame = std::move(play); }
void ScriptRunner::SetDeviceInput(std::function<std::string(const DeviceInput&)> send) {
  state_->sendDevice = std::move(send);
}
void ScriptRunner::SetScreenshotTaker(std::function<std::string(const std::string&)> take) {
  state_->takeScreenshot = std::move(take);
}

int ScriptRunner::RunText(std::string_view script, const std::string& label) { return state_->Run(script, label); }

int ScriptRunner::RunFile(const std::string& path) {
  std::string error;
  std::optional<std::string> text = ReadScriptFile(path, error);
  if (!text) {
    state_->Print(Shorten(path) + ": " + error);
    return kScriptError;
  }
  return RunText(*text, path);
}

}  // namespace engine
