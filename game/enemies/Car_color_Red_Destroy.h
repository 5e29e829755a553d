#pragma once
// Counts a destroyed red car on the levels whose mission is to destroy one.

#include "game/enemies/TrafficCarCounter.h"

namespace game {

class Car_color_Red_Destroy : public TrafficCarCounter {
 public:
  static constexpr const char* kTypeName = "Car_color_Red_Destroy";

  static void Describe(engine::TypeBuilder<Car_color_Red_Destroy>& t) { DescribeCounter(t); }
};

}  // namespace game
