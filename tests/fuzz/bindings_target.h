#pragma once
// The key bindings file fed any bytes: every line parsed against the actions and key names, the
// bindings written out again, and what was written read back to the same bindings.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Log.h"
#include "platform/input/KeyBindings.h"

namespace fuzzing {

inline int FuzzBindings(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetEcho(false);
    return true;
  }();
  (void)quiet;
  engine::KeyBindings bindings = engine::KeyBindings::Defaults();
  bindings.Apply(std::string(reinterpret_cast<const char*>(data), size), "bindings.txt");
  // What a player's file became is what the game writes back: it must read back the same.
  engine::KeyBindings again = engine::KeyBindings::Defaults();
  again.Apply(bindings.Format(), "written");
  for (size_t i = 0; i < bindings.Actions().size(); ++i) {
    if (again.Actions()[i].keys != bindings.Actions()[i].keys) __builtin_trap();
  }
  return 0;
}

}  // namespace fuzzing
