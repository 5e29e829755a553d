#pragma once
// Runs a level in the play scene: picks the level and the robot, plays the opening cut-scene,
// starts play from the briefing, keeps the play screen up to date, decides the win and the
// loss, pays the coins and serves the pause panel.

#include <cstdint>
#include <string>

#include "game/forms/Transformation.h"
#include "game/state/LevelRun.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Visuals.h"
#include "platform/ui/Widgets.h"

namespace game {

using engine::GameObject;
using engine::List;
using engine::Ref;
using engine::Routine;

class vGameController : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "vGameController";

  // Run-wide values, read by the story, bonus and panel behaviours.
  static bool Active_Enemies;      // the story's second group may come
  static bool ContinueAfterStory;  // a story panel was dismissed in this level
  static int32_t& LevelEnemies;    // kills the level needs (LevelRun::LevelEnemies)
  static int32_t starsNumber;      // stars of the last completion, 1 to 3
  static bool MissionComplete;     // a completion ran and its panel has not shown the stars yet
  static bool Time_Runnig;         // the level's clock runs
  static bool Check_MFailed;       // the level is over: no win test, health bar or failure prompt

  // Level content. Lists by robot number, or by level number - 1.
  List<Ref<GameObject>> GamePlayers;
  List<Ref<GameObject>> Levels;
  List<Ref<GameObject>> cutscenes;
  Ref<GameObject> cutscenecamera;
  Ref<GameObject> Player_Camera;
  List<Ref<GameObject>> Player_Profile;
  List<Ref<GameObject>> cars;
  List<Ref<GameObject>> bikes;
  Ref<GameObject> Jet;
  Ref<Transformation> TransformationPation;
  Ref<GameObject> Story_Canvas;

  // Play screen.
  Ref<GameObject> Mobile_Buttons;
  Ref<GameObject> Pause_Btn;
  Ref<GameObject> Mini_Map;
  Ref<GameObject> KillShill;
  Ref<engine::Text> Score;
  Ref<engine::Text> TimerText;
  Ref<GameObject> TimerImage;
  Ref<engine::Text> EnemyLeft;
  Ref<engine::Text> TotalEnemiesInLevel;
  Ref<engine::Image> Health_Bar_Front;
  Ref<engine::Image> Health_Bar_Back;
  Ref<engine::Image> HealthPlayerProfile;
  Ref<GameObject> YellowCarIcon;
  Ref<GameObject> RedCarIcon;
  Ref<GameObject> AmbulanceIcon;
  Ref<GameObject> EnemyIcon;
  Ref<GameObject> CoinIcon;
  Ref<GameObject> BonusMissionTimer;
  Ref<GameObject> player_punch_btn;
  Ref<GameObject> player_fire_btn;
  Ref<GameObject> CarControlsCanvas;
  Ref<GameObject> CarFire;
  Ref<GameObject> JetCanvas;
  Ref<GameObject> JetFire;
  Ref<GameObject> BikeCanvas;
  Ref<GameObject> Gas;
  Ref<GameObject> Brake;

  // Panels.
  Ref<GameObject> Instruction_Pannel;
  Ref<GameObject> cutsceneskipbtnNew;
  Ref<GameObject> weakEnemyPanel;
  Ref<GameObject> MPause_canvas;
  Ref<GameObject> MComplete_canvas;
  Ref<GameObject> MCompleteImage;
  Ref<engine::Text> MComplete_Score;
  List<Ref<GameObject>> CompleteParticle;
  Ref<engine::Text> CompleteTimerText;
  Ref<GameObject> MFailed_canvas;
  Ref<GameObject> MFailImage;
  Ref<engine::Text> MFailed_Score;
  Ref<GameObject> restoreHealthPanel;
  Ref<GameObject> skipRespawn;
  Ref<GameObject> RestoreHealth;

  // Sounds.
  Ref<engine::AudioSource> Sound_Fail;
  Ref<engine::AudioSource> Sound_Bonus;
  Ref<engine::AudioSource> Enemydown;
  Ref<GameObject> BG_sound;  // the object tagged "sound", found at start

  // The level's own state.
  Ref<GameObject> Current_Player;
  Ref<engine::Animator> Player_animator;
  Ref<GameObject> FireButton;
  Ref<GameObject> RobotButton;
  Ref<GameObject> car;
  Ref<GameObject> bike;
  Ref<engine::Camera> player_camera;
  Ref<engine::Camera> car_camera;
  Ref<engine::Camera> jet_camera;
  Ref<engine::Camera> bike_camera;
  float StartTime = 0;
  int32_t Killeft = 0;
  bool skipCutscene = false;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // Bound to the scene's buttons.
  void Continue();
  void cutsceneSkipNew();
  void pause();
  void resume();
  void Restart();
  void home();
  void exit();
  void Rate_now();
  void Next_Level();
  void story_continue();
  void SkipRespawnFunc();
  void weak();

  /// The win test: the kill counter equals the level's target, and the level is not over.
  void level_Complete(int32_t n);
  /// "01:15" for 75.4 s; "01:01:01" once there are hours.
  static std::string convertToHHMMSS(float t);

  static void Describe(engine::TypeBuilder<vGameController>& t);

 private:
  Routine CutScene();
  Routine SkipButtonLater();
  Routine MissionCompleteSequence();
  Routine FailureSequence();
  Routine WeakHint();

  int32_t CurrentLevel() const;
  int32_t CurrentLevelOr1() const;
  int32_t RobotNumber() const;
  /// The current form's object: 0 the player, 1 the car, 2 the Bee, 3 the bike.
  GameObject& FormObject() const;
  void CloseCutScene(int32_t level);
  void SetJoystickImages(bool enabled);
  void HideControlsUnderThePrompt();
  /// `Mobile_Buttons` and, beside it in the scene, the robot's own controls (the form
  /// controller's input rig): what is on screen for play. Hiding remembers whether the rig was
  /// up, so that showing again never brings the robot's controls into a vehicle form.
  void HideMobileButtons();
  void ShowMobileButtons();
  void SetHealthImages(bool enabled);
  void HideFailurePrompt();
  /// Adds to "Score" without wrapping: the balance stops at the largest 32-bit value.
  void PayCoins(int64_t coins);
  void ShowScore();
  bool LevelHasStory(int32_t level) const;

  bool robotControlsHeld = false;  // the robot's rig was up when the play controls went away
  bool playStarted = false;        // the briefing's start button has been pressed
};

}  // namespace game
