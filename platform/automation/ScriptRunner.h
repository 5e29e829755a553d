#pragma once
// The headless runner: plays an automation script against a world, one command a line, and says
// what a person watching would want to know. The language is described in docs/automation.md.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class World;

/// What a run ends with; also the `formshift run` exit status.
enum ScriptStatus : int {
  kScriptPassed = 0,  // every command ran and every expect held
  kScriptFailed = 1,  // an expect (or a press a player could not make) failed; the run stopped there
  kScriptError = 2,   // a syntax error, or a command that cannot run; the run stopped there
};

class ScriptRunner {
 public:
  /// Reads the log from now on (for `expect log`, `expect no errors`). `world` and `out` must
  /// outlive the runner.
  ScriptRunner(World& world, std::ostream& out);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  /// With tracing, each command is printed with a short result ("  advance 1.5  -> t=1.500").
  void SetTrace(bool trace);

  /// The most frames one run may play, all commands together (none by default beyond each
  /// command's own cap); a command that would pass it stops the run as a script error.
  void SetFrameBudget(long long frames);

  /// How each frame of `advance` and `frames` is played; a window draws it and keeps real time.
  /// By default, World::Frame with the headless step.
  void SetFramePlayer(std::function<void()> play);
  /// What `screenshot FILE` calls: writes the PNG and returns empty, or says why it could not.
  /// Without one (a headless run) the command stops the run as a script error.
  void SetScreenshotTaker(std::function<std::string(const std::string& path)> take);

  /// What `key` and `click` send in a window, as the devices would: a key going down or up by
  /// its name, or a pointer click at the middle of an object on screen. Returns empty, or why it
  /// could not. Without one (a headless run) those commands stop the run as a script error.
  struct DeviceInput {
    enum class Kind { KeyDown, KeyUp, Click };
    Kind kind = Kind::KeyDown;
    std::string key;
    GameObject* object = nullptr;
  };
  void SetDeviceInput(std::function<std::string(const DeviceInput&)> send);

  /// Checks every line, then runs the commands in order; `label` names the script in messages.
  int RunText(std::string_view script, const std::string& label);
  /// RunText on a file's contents, labelled with `path`; kScriptError when it cannot be read.
  int RunFile(const std::string& path);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
