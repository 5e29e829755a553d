#pragma once
// The briefing before play: the level's mission text typed out letter by letter with a tick,
// and only then the start button.

#include <cstdint>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace game {

using engine::GameObject;
using engine::List;
using engine::Ref;
using engine::Routine;

class MissonStatements : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "MissonStatements";

  int32_t currentLevel = 0;
  /// Entry i is the mission text of level i+1: one per level.
  List<std::string> missionStatements;
  float letterPause = 0.1f;
  Ref<engine::Text> textcomp;  // the first text among the panel's children, found at start
  Ref<engine::AudioSource> tik;
  Ref<GameObject> StartBtn;
  Ref<GameObject> MinMap;

  void Start() override;

  static void Describe(engine::TypeBuilder<MissonStatements>& t);

 private:
  Routine TypeText();
};

}  // namespace game
