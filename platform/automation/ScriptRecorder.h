#pragma once
// Writes what a player does as an automation script (docs/automation.md) that a headless run
// replays frame for frame: every change of a stick, every button held or let go, every click,
// every text typed, every tap, with the count of frames between them.
//
// A recording starts from a state a fresh run can reach: it asks for the scene to load again with
// the next frame, which the script's `load` plays, and writes the state that frame starts from:
// the random source (reseeded), the store's keys, the time scale and what is held. Run-wide
// statics are not in the store and start fresh in a replay: record from the first scene of a
// session for an exact replay. Frames must be kHeadlessFrame long while recording (the window's
// loop sees to that). Only input is recorded: a script's own `press`, `call` or `set` is not.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/ScriptObjects.h"
#include "platform/core/Math.h"

namespace engine {

class GameObject;
class World;

class ScriptRecorder {
 public:
  /// Starts writing `file` (replaced if there) and asks `world` to reload its scene with the
  /// next frame. Check IsOpen: a file that cannot be written records nothing. `world` must
  /// outlive the recorder.
  ScriptRecorder(World& world, std::filesystem::path file, uint32_t seed);
  ~ScriptRecorder();
  ScriptRecorder(const ScriptRecorder&) = delete;
  ScriptRecorder& operator=(const ScriptRecorder&) = delete;

  bool IsOpen() const { return open_; }
  const std::string& GetError() const { return error_; }
  const std::filesystem::path& GetPath() const { return path_; }

  // What the player did, between two frames, in the order it happened.
  void Stick(std::string_view axis, Vec2 value);
  void Hold(std::string_view button);
  void Release(std::string_view button);
  void Press(const GameObject& object);
  void Type(const GameObject& object, std::string_view text);
  void Tap(const GameObject& object);
  void Pointer(Vec2 position, bool down);

  /// Before each frame of the world: the first one writes the state the recording starts from
  /// (the store, the time scale, the seed, what is held).
  void BeforeFrame();
  /// After each frame of the world.
  void FrameDone();
  /// Writes the frames still counted and closes the file; further calls write nothing.
  void Finish();

  /// A script word for `text`: as it is when it reads back the same, else quoted with `"`, `\`
  /// and line breaks escaped.
  static std::string Word(std::string_view text);
  /// A number a script reads back as the same float.
  static std::string FloatText(float value);

 private:
  enum class Stage { Waiting, Loading, Recording };
  void Write(const std::string& text);
  void Line(const std::string& text);
  void FlushFrames();

  World& world_;
  ScriptObjects objects_;
  std::filesystem::path path_;
  std::ofstream out_;
  bool open_ = false;
  std::string error_;
  uint32_t seed_;
  Stage stage_ = Stage::Waiting;    // Loading: the frame that loads the scene again is running
  std::vector<std::string> early_;  // acts before the first frame
  long long frames_ = 0;            // frames not yet written
  std::map<std::string, Vec2, std::less<>> sticks_;
};

}  // namespace engine
