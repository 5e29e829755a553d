#pragma once
// The boot scene: the first-run tutorial window, or the main menu after a short pause.

#include "platform/core/Behaviour.h"

namespace game {

class loading_handler : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "loading_handler";

  engine::Ref<engine::GameObject> TutorialWindow;

  void Start() override;
  /// The tutorial window's skip button.
  void SkipButton();

  static void Describe(engine::TypeBuilder<loading_handler>& t);

 private:
  engine::Routine LoadMainScene();
};

}  // namespace game
