#pragma once
// A button that opens the link set on it in the scene.

#include <string>

#include "platform/core/Behaviour.h"

namespace game {

class GotoUrl : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "GotoUrl";

  /// Through the platform's link opener: http and https only, never a shell.
  void GoTuUrl(std::string url);

  static void Describe(engine::TypeBuilder<GotoUrl>& t) { t.Operation("GoTuUrl", &GotoUrl::GoTuUrl); }
};

}  // namespace game
