#pragma once
// Counts a destroyed taxi on the levels whose mission is to destroy one.

#include "game/enemies/TrafficCarCounter.h"

namespace game {

class Car_TaxiITSCarDestroy : public TrafficCarCounter {
 public:
  static constexpr const char* kTypeName = "Car_TaxiITSCarDestroy";

  static void Describe(engine::TypeBuilder<Car_TaxiITSCarDestroy>& t) { DescribeCounter(t); }
};

}  // namespace game
