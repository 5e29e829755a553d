#pragma once
// A melee weapon lying in the level: which of the five it is.

#include <cstdint>

#include "platform/core/Behaviour.h"

namespace game {

class Weapon_Number : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Weapon_Number";
  int32_t Number = 0;  // 1 to 5

  static void Describe(engine::TypeBuilder<Weapon_Number>& t) { t.Field("Number", &Weapon_Number::Number); }
};

}  // namespace game
