#pragma once
// What the parts of the scene-file builder share: JSON look-ups, quoting for messages, near-miss
// suggestions and the readers of plain values. Internal to platform/scene.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/base/Text.h"
#include "platform/core/Math.h"
#include "platform/scene/Expressions.h"

namespace engine::scenefile {

using Json = nlohmann::json;

inline const Json* Member(const Json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

inline bool IsRepeat(const Json& j) { return j.is_object() && j.contains("repeat"); }

inline std::string JoinPath(const std::string& parent, const std::string& step) {
  return parent.empty() ? step : parent + "/" + step;
}

/// Letters apart, ignoring case; "infinitely" far for long words, which are never near misses.
std::size_t EditDistance(std::string_view a, std::string_view b);

// " (did you mean "maxHealth"?)" for a near miss, else nothing.
template <class Names>
std::string Suggest(std::string_view word, const Names& candidates) {
  std::string_view best;
  std::size_t bestDistance = std::max<std::size_t>(2, word.size() / 4) + 1;
  for (const auto& c : candidates) {
    std::size_t d = EditDistance(word, c);
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  return best.empty() ? "" : " (did you mean " + Quote(best) + "?)";
}

bool ReadText(const Json& j, const LoopScope* scope, std::string& out, std::string& error);
bool ReadInteger(const Json& j, const LoopScope* scope, int64_t& out, std::string& error);
bool ReadNumber(const Json& j, const LoopScope* scope, double& out, std::string& error);
bool ReadVector(const Json& j, const LoopScope* scope, Vec3& out, std::string& error);
/// Euler angles [pitch, yaw, roll] in degrees, or a quaternion [x, y, z, w] (normalised).
bool ReadRotation(const Json& j, const LoopScope* scope, Quat& out, std::string& error);

}  // namespace engine::scenefile
