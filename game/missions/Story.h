#pragma once
// A story beat in the middle of a level: at an exact kill count the controls go, a panel opens
// 2 s later and types the story out; its continue button (the play controller's) gives the
// controls back, and then the next group of enemies comes.

#include <cstdint>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Routine;

class Story : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Story";

  Ref<GameObject> story_canvas;
  Ref<GameObject> mobile_control;
  Ref<engine::Text> story_statement_text;
  Ref<engine::AudioSource> tik;
  std::string missionStatements;
  int32_t story_start_on_enemies = 0;
  Ref<GameObject> new_enemies_on;
  Ref<GameObject> CarFire;
  Ref<GameObject> JetFire;
  Ref<GameObject> CarInput;
  Ref<GameObject> JetInput;
  Ref<GameObject> BikeInput;
  /// The robot's own controls (form buttons, attacks), beside `mobile_control`; optional.
  Ref<GameObject> RobotInput;
  bool conditiion_checker = true;  // the enemies have not been released yet
  bool check = false;              // the story has started
  float letterPause = 0.1f;

  void Start() override;
  void Update() override;

  static void Describe(engine::TypeBuilder<Story>& t);

 private:
  Routine story_things();
  Routine TypeText();
  void SetJoystickImages(bool enabled);
};

}  // namespace game
