#pragma once
// Counts a destroyed yellow car on the levels whose mission is to destroy one.

#include "game/enemies/TrafficCarCounter.h"

namespace game {

class Car_Yellow : public TrafficCarCounter {
 public:
  static constexpr const char* kTypeName = "Car_Yellow";

  static void Describe(engine::TypeBuilder<Car_Yellow>& t) { DescribeCounter(t); }
};

}  // namespace game
