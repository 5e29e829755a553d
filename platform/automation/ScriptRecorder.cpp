#include "platform/automation/ScriptRecorder.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"

namespace engine {

namespace {

// Frames are written at least this often, so a session that ends in a crash keeps nearly all.
constexpr long long kFramesPerFlush = 600;

std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string PrefWord(const PrefValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) {
    std::string text = ScriptRecorder::FloatText(*f);
    // A float needs a point or an exponent, or the script reads an int.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
  }
  return Quoted(std::get<std::string>(value));
}

}  // namespace

ScriptRecorder::ScriptRecorder(World& world, std::filesystem::path file, uint32_t seed)
    : world_(world), objects_(world), path_(std::move(file)), seed_(seed) {
  out_.open(path_, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error_ = path_.string() + ": cannot write the recording there";
    return;
  }
  open_ = true;
  Write("# A Formshift session recorded " + UtcNow() + ". Replay it on a fresh store:");
  Write("#   formshift run --headless --prefs NEW.db --script " + path_.filename().string());
  const std::string& scene = world_.GetSceneName();
  world_.LoadScene(scene.empty() ? std::to_string(world_.GetSceneIndex()) : scene);
}

ScriptRecorder::~ScriptRecorder() { Finish(); }

void ScriptRecorder::Write(const std::string& text) {
  if (!open_) return;
  out_ << text << '\n';
  out_.flush();  // a recording is most wanted after a crash
  if (!out_) {
    error_ = path_.string() + ": the recording could not be written on";
    open_ = false;
  }
}

void ScriptRecorder::Line(const std::string& text) {
  if (stage_ == Stage::Waiting) {
    early_.push_back(text);  // after the starting state, which the first frame fixes
  } else {
    Write(text);
  }
}

void ScriptRecorder::BeforeFrame() {
  if (stage_ != Stage::Waiting) return;
  // The state the reloading frame starts from, whatever was set since the recorder was made.
  world_.GetRandom().Seed(seed_);
  Write("set seed " + std::to_string(seed_));
  for (const auto& [key, value] : world_.Prefs().Entries()) Write("set pref " + Word(key) + " " + PrefWord(value));
  if (world_.GetTimeScale() != 1.0f) Write("set timescale " + FloatText(world_.GetTimeScale()));
  // The sticks and buttons held as the recording began come before the `load`, so its frame
  // plays with them as this one does.
  for (const std::string& line : early_) Write(line);
  early_.clear();
  stage_ = Stage::Loading;
}

void ScriptRecorder::FlushFrames() {
  if (frames_ == 0) return;
  Line("frames " + std::to_string(frames_));
  frames_ = 0;
}

void ScriptRecorder::FrameDone() {
  if (stage_ == Stage::Waiting) BeforeFrame();  // late, but the file stays a script
  if (stage_ == Stage::Loading) {
    const std::string& scene = world_.GetSceneName();
    Write("load " + (scene.empty() ? std::to_string(world_.GetSceneIndex()) : Word(scene)));
    stage_ = Stage::Recording;
    return;
  }
  if (++frames_ >= kFramesPerFlush) FlushFrames();
}

void ScriptRecorder::Finish() {
  if (!open_) return;
  if (stage_ == Stage::Waiting) BeforeFrame();
  FlushFrames();
  out_.close();
  open_ = false;
}

void ScriptRecorder::Stick(std::string_view axis, Vec2 value) {
  auto it = sticks_.find(axis);
  if (it == sticks_.end()) {
    if (value.x == 0 && value.y == 0) return;  // a script's axes start at zero
    it = sticks_.emplace(std::string(axis), value).first;
  } else if (it->second.x == value.x && it->second.y == value.y) {
    return;
  }
  it->second = value;
  FlushFrames();
  Line("stick " + Word(axis) + " " + FloatText(value.x) + " " + FloatText(value.y));
}

void ScriptRecorder::Hold(std::string_view button) {
  FlushFrames();
  Line("hold " + Word(button));
}

void ScriptRecorder::Release(std::string_view button) {
  FlushFrames();
  Line("release " + Word(button));
}

void ScriptRecorder::Press(const GameObject& object) {
  FlushFrames();
  Line("press " + Word(objects_.FormOf(object)));
}

void ScriptRecorder::Type(const GameObject& object, std::string_view text) {
  FlushFrames();
  Line("type " + Word(objects_.FormOf(object)) + " " + Quoted(text));
}

void ScriptRecorder::Tap(const GameObject& object) {
  FlushFrames();
  Line("tap " + Word(objects_.FormOf(object)));
}

void ScriptRecorder::Pointer(Vec2 position, bool down) {
  FlushFrames();
  Line("pointer " + FloatText(position.x) + " " + FloatText(position.y) + (down ? " down" : " up"));
}

std::string ScriptRecorder::Word(std::string_view text) {
  bool plain = !text.empty() && text.front() != '#';
  for (char c : text) {
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) <= ' ') plain = false;
  }
  return plain ? std::string(text) : Quoted(text);
}

std::string ScriptRecorder::FloatText(float value) {
  if (value == 0) return "0";  // -0 too
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

}  // namespace engine
