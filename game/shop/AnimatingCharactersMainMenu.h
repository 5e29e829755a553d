#pragma once
// The parade of robot characters behind the main menu: pairs take the stage in turn, once.

#include <initializer_list>

#include "platform/core/Behaviour.h"

namespace game {

class AnimatingCharactersMainMenu : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "AnimatingCharactersMainMenu";

  engine::List<engine::Ref<engine::GameObject>> AnimatingCharacters;  // nine, 0 to 8

  void Start() override { StartRoutine(Delay()); }

  static void Describe(engine::TypeBuilder<AnimatingCharactersMainMenu>& t) {
    t.Field("AnimatingCharacters", &AnimatingCharactersMainMenu::AnimatingCharacters);
  }

 private:
  engine::Routine Delay();
  void Set(std::initializer_list<int> characters, bool shown);
};

}  // namespace game
