#pragma once
// The play scene on a chosen level and robot, and play started as a player starts it.

#include <string>

#include "game/enemies/KillCounter.h"
#include "platform/core/Collider.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "tests/game/missions/MissionScenes.h"

namespace game {

class PlayScene : public MissionScenes {
 protected:
  /// The play scene on `level` with robot `robot`, after its first frame.
  void Play(int level, int robot = 0) {
    Prefs().SetInt("CurrentLevel", level);
    Prefs().SetInt("CurrentItemInPlay", robot);
    Load("GamePlay");
  }

  /// Skips the cut-scene, lets the briefing type out and presses its start button; no frame after.
  void PressStart() {
    Advance(4);
    Press("PlayHud/cutsceneskipbtnNew");
    Advance(8);
    Press("PlayHud/Instruction_Pannel/StartBtn");
  }
  void StartPlaying() {
    PressStart();
    world_.Frame();
  }

  /// Kills made one a frame, as enemies dying one after another would.
  void KillUpTo(int count) {
    while (KillCounter::kill < count) {
      ++KillCounter::kill;
      world_.Frame();
    }
  }

  engine::ThirdPersonCharacter& Health(const std::string& path) {
    return Component<engine::ThirdPersonCharacter>(path);
  }
  std::string Text(const std::string& path) { return Component<engine::Text>(path).text; }
  bool JoysticksOn() {
    return Component<engine::Image>("Canvas/JoystickLeft").IsEnabled() &&
           Component<engine::Image>("Canvas/JoystickRight").IsEnabled();
  }
  bool JoysticksOff() {
    return !Component<engine::Image>("Canvas/JoystickLeft").IsEnabled() &&
           !Component<engine::Image>("Canvas/JoystickRight").IsEnabled();
  }

  /// The objects with this tag now.
  std::vector<engine::GameObject*> Tagged(const std::string& tag) {
    std::vector<engine::GameObject*> found;
    world_.ForEachObject([&](engine::GameObject& o) {
      if (o.CompareTag(tag) && !o.IsDestroyRequested()) found.push_back(&o);
    });
    return found;
  }

  /// Collider `a` starts (or stops) overlapping `b`; the triggers hear of it with the next step.
  void Touch(const std::string& a, const std::string& b, bool touching = true) {
    world_.SetOverlap(Component<engine::Collider>(a), Component<engine::Collider>(b), touching);
  }
};

}  // namespace game
