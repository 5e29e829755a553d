#pragma once
// A clip: what an Animator state drives over time, read from content/animations/<name>.json
// (format: docs/animation.md). A clip is data only; the Animator binds it to objects.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace engine {

/// What a track's keys hold: one number, a 2-, 3- or 4-number vector, or a flag (stepped).
enum class KeyShape { Number, Vec2, Vec3, Vec4, Flag };

struct ClipKey {
  double time = 0;
  std::array<double, 4> value{};  // the first 1..4 entries, by the track's shape; a flag is 0 / 1
};

/// What a track drives on its object.
enum class TrackTarget { Field, Position, Scale, Rotation, Active };

struct ClipTrack {
  std::string path;  // relative to the Animator's object; "" is the object itself
  TrackTarget target = TrackTarget::Field;
  std::string component;  // for a field: the component's type name
  std::string field;
  std::string channel;  // "" (the whole value) or one of x y z / r g b a
  KeyShape shape = KeyShape::Number;
  std::vector<ClipKey> keys;  // in time order, at least one

  /// "Bar Image.fillAmount", "Panel/Star1 position.x": how messages name the track.
  std::string Describe() const;
  /// The value at clip time `t`: linear between keys (stepped for flags); the first key's
  /// value before it, the last key's after it. Times within `epsilon` of a key count as on it.
  std::array<double, 4> Sample(double t, double epsilon) const;
};

struct ClipEvent {
  double time = 0;
  std::string path;  // relative to the Animator's object, as a track's
  std::string call;  // "Class.operation" or "operation"
  Value argument;    // none, an int or a text
};

struct AnimationClip {
  std::string name;
  double length = 0;
  bool loop = false;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;  // in time order (file order among equal times)

  /// Reads a clip from a JSON text; `label` names it in errors. nullptr with `error` set (one
  /// line per fault, each starting with the label) when the text is not a valid clip.
  static std::shared_ptr<AnimationClip> Parse(std::string_view text, const std::string& label, std::string& error);
  /// The clip `name` from content/animations/<name>.json, read once per run and shared; a file
  /// that is missing or wrong is remembered too, with its error.
  static std::shared_ptr<const AnimationClip> Load(const std::string& name, std::string& error);
  /// Forgets what Load has read (for tools that rewrite clips while running).
  static void ClearCache();
};

/// How many numbers a key of this shape holds.
std::size_t KeyWidth(KeyShape shape);

}  // namespace engine
