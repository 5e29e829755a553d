#pragma once
// Counts a destroyed bus on the levels whose mission is to destroy one.

#include "game/enemies/TrafficCarCounter.h"

namespace game {

class Car_BusITSBusDestroy : public TrafficCarCounter {
 public:
  static constexpr const char* kTypeName = "Car_BusITSBusDestroy";

  static void Describe(engine::TypeBuilder<Car_BusITSBusDestroy>& t) { DescribeCounter(t); }
};

}  // namespace game
