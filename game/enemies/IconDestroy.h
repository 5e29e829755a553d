/*
 * Holds the three icon owners, the kill count to wait for and the flag that ends the polling.
 */
#pragma once
// Takes three minimap icons off their targets once the kills reach `IconOff`.

#include "platform/core/Behaviour.h"

namespace game {

class IconDestroy : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "IconDestroy";

  engine::Ref<engine::GameObject> Bottle1;
  engine::Ref<engine::GameObject> Bottle2;
  engine::Ref<engine::GameObject> Health;
  // Compared for equality, so at 0 it matches before the first kill.
  int32_t IconOff = 0;
  // Set after the icons are cleared; starting it true keeps them on.
  bool on_time = false;

  void FixedUpdate() override;

  static void Describe(engine::TypeBuilder<IconDestroy>& t) {
    t.Field("Bottle1", &IconDestroy::Bottle1)
        .Field("Bottle2", &IconDestroy::Bottle2)
        .Field("Health", &IconDestroy::Health)
        .Field("IconOff", &IconDestroy::IconOff)
        .Field("on_time", &IconDestroy::on_time);
  }
};

}  // namespace game
