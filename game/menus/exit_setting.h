#pragma once
// A dialog that builds itself up piece by piece when it opens.

#include "platform/core/Behaviour.h"

namespace game {

class exit_setting : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "exit_setting";

  engine::Ref<engine::GameObject> BG;
  engine::Ref<engine::GameObject> rate_us;
  engine::Ref<engine::GameObject> rate_us_text;
  engine::Ref<engine::GameObject> btn_yes;
  engine::Ref<engine::GameObject> btn_no;

  void Start() override;

  static void Describe(engine::TypeBuilder<exit_setting>& t);

 private:
  engine::Routine BuildUp();
};

}  // namespace game
