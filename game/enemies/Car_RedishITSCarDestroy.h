#pragma once
// Counts a destroyed reddish car on the levels whose mission is to destroy one.

#include "game/enemies/TrafficCarCounter.h"

namespace game {

class Car_RedishITSCarDestroy : public TrafficCarCounter {
 public:
  static constexpr const char* kTypeName = "Car_RedishITSCarDestroy";

  static void Describe(engine::TypeBuilder<Car_RedishITSCarDestroy>& t) { DescribeCounter(t); }
};

}  // namespace game
