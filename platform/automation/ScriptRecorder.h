#pragma once
// Writes what a player does as an automation script (docs/automation.md) that a headless run
// replays frame for frame: every change of a stick, every button held or let go, every click,
// every text typed, every tap, with the count of frames between them.
//
// A recording starts from a state a fresh run can reach: it reseeds the game's random source,
// writes the store's keys and the time scale, and asks for the scene to load again with the next
// frame, which the script's `load` plays; what is held as that frame begins is written before it. Run-wide statics are
// not in the store and start fresh in a replay: record from the first scene of a session for an exact replay. Frames
// must be kHeadlessFrame long while recording (the window's loop sees to that).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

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
  void Line(const std::string& text);
  void FlushFrames();

  World& world_;
  ScriptObjects objects_;
  std::filesystem::path path_;
  std::ofstream out_;
  bool open_ = false;
  std::string error_;
  std::string load_;      // written after the frame that loads the scene again
  long long frames_ = 0;  // frames not yet written
  std::map<std::string, Vec2, std::less<>> sticks_;
};

}  // namespace engine
