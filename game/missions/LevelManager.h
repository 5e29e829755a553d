#pragma once
// The level-selection scene: the mode chooser, the icon grid of one mode with its locks, stars
// and the pulsing next level, and the progression steps the play scene calls when a level is won.

#include <cstdint>
#include <string>

#include "game/state/LevelRun.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace game {

using engine::GameObject;
using engine::List;
using engine::Ref;
using engine::Routine;

class LevelManager : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "LevelManager";

  /// The mode chosen in this run (1: levels 1 to 20, 2: levels 21 to 40), 0 until one is. In
  /// memory only: it survives scene loads, not a restart.
  static int32_t& levelMode;  // LevelRun::levelMode

  int32_t TotalNumberOfLevels = 0;
  std::string SceneToNavigate;
  /// Entry i is the icon of level i+1. Child 1 of each is its lock overlay (active: closed); each
  /// carries the pulse's Animator and an Image whose material the highlight replaces.
  List<Ref<GameObject>> MadIcons;
  int32_t NextLevel1 = 0;
  int32_t NextLevel2 = 20;
  List<Ref<GameObject>> Stars1;
  List<Ref<GameObject>> Stars2;
  List<Ref<GameObject>> Stars3;
  Ref<GameObject> level_selection_scrn;
  engine::MaterialRef Button_Blink;

  void Start() override;
  void LateUpdate() override;

  void level_selection(int index);
  void LevelChecker();
  void MadClick(int i);
  void MadClickWeak(int i);
  void levelweakpanelShow();
  void weakNext();
  void Back();
  void Back_levelMode();
  void Reset();
  /// Marks "CurrentLevel" won. Static: the play scene calls it without a LevelManager.
  static void LevelCompleted(engine::PrefStore& prefs);
  void NextLevelOpen();

  static void Describe(engine::TypeBuilder<LevelManager>& t);

 private:
  Routine weak();
  void ShowStars(int level);
  /// The lock overlay of level `level`'s icon.
  GameObject& Lock(int level);
  /// One mode's pass of the level check, over levels first..last.
  void CheckMode(int first, int last, int32_t& nextLevel, int stopAt, int pulseOffFrom);
};

/// "CurrentLevel" + 1, that level marked open, then back to level selection; shared by
/// LevelManager and LevelManagerFunctions.
void OpenNextLevel(engine::World& world);

}  // namespace game
