#include "platform/automation/ScriptText.h"

#include <charconv>
#include <cstdio>

#include "platform/automation/ScriptSyntax.h"
#include "platform/core/World.h"

namespace engine {

std::string Quote(std::string_view s) { return QuoteScriptText(s); }

std::string Number(double d) {
  char buf[64];
  std::to_chars_result r;
  float f = static_cast<float>(d);
  if (static_cast<double>(f) == d) {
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
