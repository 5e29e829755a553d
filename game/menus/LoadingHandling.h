#pragma once
// A loading screen: its bar is filled by the scene's animation; at 95 % the next scene loads.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace game {

class LoadingHandling : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "LoadingHandling";
  static constexpr float kReadyFill = 0.95f;

  std::string next_sceneName;
  engine::Ref<engine::Image> loading_img;

  /// Asks again on every step until the scene changes; a wrong name leaves the screen standing.
  void FixedUpdate() override;

  static void Describe(engine::TypeBuilder<LoadingHandling>& t);
};

}  // namespace game
