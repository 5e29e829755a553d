#pragma once
// Counts a destroyed ambulance on the levels whose mission is to destroy one.

#include "game/enemies/TrafficCarCounter.h"

namespace game {

class Car_color_Ambulance_Destroy : public TrafficCarCounter {
 public:
  static constexpr const char* kTypeName = "Car_color_Ambulance_Destroy";

  static void Describe(engine::TypeBuilder<Car_color_Ambulance_Destroy>& t) { DescribeCounter(t); }
};

}  // namespace game
