#pragma once
// The story's continue button on the enemy levels: it puts the story away.

#include "platform/core/Behaviour.h"

namespace game {

class story_can_enem_contr : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "story_can_enem_contr";

  engine::Ref<engine::GameObject> story_canvas;

  void story_continue() { story_canvas->SetActive(false); }

  static void Describe(engine::TypeBuilder<story_can_enem_contr>& t) {
    t.Field("story_canvas", &story_can_enem_contr::story_canvas)
        .Operation("story_continue", &story_can_enem_contr::story_continue);
  }
};

}  // namespace game
