#pragma once
// A showcase object the player turns about the vertical by dragging the pointer.

#include "platform/core/Behaviour.h"

namespace game {

class RotateController : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "RotateController";

  engine::Vec2 startPos{};  // screen pixels

  void FixedUpdate() override;

  static void Describe(engine::TypeBuilder<RotateController>& t) { t.Field("startPos", &RotateController::startPos); }

 private:
  bool wasDown_ = false;  // the pointer as the last step saw it, for its down and up edges
};

}  // namespace game
