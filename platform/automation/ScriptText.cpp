#include "platform/automation/ScriptText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/World.h"

namespace engine {
std::string Number(double d) {
  char buf[64];
  std::to_chars_result r;
  // Narrowing a double past the float range is undefined; such a number is no float's anyway.
  const bool floatSized = std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
  if (floatSized && static_cast<double>(static_cast<float>(d)) == d) {
    const float f = static_cast<float>(d);
    r = std::to_chars(buf, buf + sizeof buf, f);
  } else {
    r = std::to_chars(buf, buf + sizeof buf, d);
  }
  return std::string(buf, r.ptr);
}

std::string Vector(Vec3 v) { return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")"; }

std::string Clock(const World& w) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "t=%.3f", w.GetTime());
  return buf;
}

}  // namespace engine
