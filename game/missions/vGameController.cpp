/*
 * Runs one level from its cut-scene to its ending. Start sets up the level and robot with the
 * controls hidden, the cut-scene or its skip button hands over to the instruction panel, and
 * Continue begins play. LateUpdate then compares the kills with the target each frame and, after
 * that, looks for the player's death. Both endings are routines that set Check_MFailed, which
 * stops either test from firing again, and both pay 100 coins per kill.
 * Transformation::vehicleNumber decides throughout which form's controls, health and camera are
 * meant.
 */
#include "game/missions/vGameController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/enemies/KillCounter.h"
#include "game/forms/Joysticks.h"
#include "game/forms/level_setting.h"
#include "game/menus/StoreLinks.h"
#include "game/missions/LevelManager.h"
#include "game/missions/Pick_Bonus.h"
#include "game/state/LevelFacts.h"
#include "game/state/SaveKeys.h"
#include "game/state/SceneNames.h"
#include "platform/base/Log.h"
#include "platform/core/Collider.h"
#include "platform/kits/ThirdPersonCharacter.h"

namespace game {

using engine::SceneDataError;
using engine::ThirdPersonCharacter;

// These statics are shared with Story and canvas_setting and outlive the scene's objects, so Start
// has to clear the ones that must not carry over into the next level.
bool vGameController::Active_Enemies = false;
bool vGameController::ContinueAfterStory = false;
// A reference to LevelRun's number, not a copy: the value LateUpdate stores here each frame is
// seen through both names.
int32_t& vGameController::LevelEnemies = LevelRun::LevelEnemies;
// Written together with the saved stars in MissionCompleteSequence; canvas_setting reads it only
// while MissionComplete is true.
int32_t vGameController::starsNumber = 0;
bool vGameController::MissionComplete = false;
bool vGameController::Time_Runnig = false;
// True once the level has ended either way, by a win as well as by a loss. It blocks the win test
// and the failure prompt and stops the health bar from updating.
bool vGameController::Check_MFailed = false;

namespace {

constexpr int kCoinsPerKill = 100;
// Scales health to the bar's fill: 65 health gives 0.65.
constexpr float kFullHealth = 100;
constexpr float kPausedTimeScale = 0.00001f;  // the pause slows the game almost to a stop, not to 0

ThirdPersonCharacter& Health(const GameObject& form) { return form.GetComponent<ThirdPersonCharacter>().Need(); }

// Widened to 64 bits before multiplying, so the product cannot overflow; 7 kills give 700.
int64_t KillCoins() { return static_cast<int64_t>(KillCounter::kill) * kCoinsPerKill; }

// Sets both motion factors and both velocities to zero. The win sequence applies it to all three
// vehicles, whichever form won.
void Freeze(const GameObject& body) {
  engine::Rigidbody& rigidbody = body.GetComponent<engine::Rigidbody>().Need();
  rigidbody.linearFactor = engine::Vec3{};
  rigidbody.angularFactor = engine::Vec3{};
  rigidbody.velocity = engine::Vec3{};
  rigidbody.angularVelocity = engine::Vec3{};
}

// Pads to at least two digits and never cuts: 7 gives "07", 12 gives "12" and 123 stays "123".
// Meant for values of 0 and up.
std::string TwoDigits(int64_t value) { return (value <= 9 ? "0" : "") + std::to_string(value); }

}  // namespace

// --- Small reads --------------------------------------------------------------------------------

int32_t vGameController::CurrentLevel() const { return Read(Prefs(), keys::CurrentLevel); }
// For uses where the level indexes Levels or cutscenes: an absent key reads as 1 and gives entry
// 0, where CurrentLevel would give -1.
int32_t vGameController::CurrentLevelOr1() const { return Read(Prefs(), keys::CurrentLevelOr1); }
// An index from 0 into GamePlayers, Player_Profile, cars and bikes alike, so each of these lists
// needs an entry for every robot.
int32_t vGameController::RobotNumber() const { return Read(Prefs(), keys::CurrentItemInPlay); }

// The object of the form now in play. Any number other than 1, 2 or 3 counts as the robot, so
// there is always an answer.
GameObject& vGameController::FormObject() const {
  switch (Transformation::vehicleNumber) {
    case 1: return *car;
    case 2: return *Jet;
    case 3: return *bike;
    default: return *Current_Player;
  }
}

bool vGameController::LevelHasStory(int32_t level) const {
  // The story interlude is a behaviour of its own; the controller only asks whether the level
  // object carries one that is switched on. An absent "CurrentLevel" reads 0 here (the start
  // read 1): no level object, so no story. A level past the list is still a fault.
  if (level == 0) return false;
  // The type is matched by its name as a string, so renaming Story's type name would silently turn
  // this answer to false. The first enabled match is enough; several stories count as one.
  for (const auto& component : Levels[level - 1]->Components()) {
    if (component->GetType().name == "Story" && component->IsEnabled()) return true;
  }
  return false;
}

void vGameController::SetJoystickImages(bool enabled) { SetJoystickImagesIn(GetWorld(), enabled); }

// Hides the buttons and remembers in robotControlsHeld whether the robot's own controls were on.
// If they are already off it returns early and leaves the flag alone, so hiding twice does not
// forget that they are owed back.
void vGameController::HideMobileButtons() {
  Mobile_Buttons->SetActive(false);
  GameObject& robotControls = TransformationPation->RobotInput.Need();
  if (!robotControls.IsActiveSelf()) return;
  robotControls.SetActive(false);
  robotControlsHeld = true;
}

// Undoes HideMobileButtons, but returns the robot's controls only if that call took them away.
// Until Continue sets playStarted the flag stays set, so controls withheld now are still given
// back later.
void vGameController::ShowMobileButtons() {
  Mobile_Buttons->SetActive(true);
  if (!robotControlsHeld || !playStarted) return;  // a pause in the briefing brings no controls
  TransformationPation->RobotInput->SetActive(true);
  robotControlsHeld = false;
}

void vGameController::SetHealthImages(bool enabled) {
  Health_Bar_Front->SetEnabled(enabled);
  Health_Bar_Back->SetEnabled(enabled);
  HealthPlayerProfile->SetEnabled(enabled);
}

void vGameController::PayCoins(int64_t coins) {
  // The sum is made in 64 bits and then clamped to the range of the stored number: a balance of
  // 2147483600 plus 100 is saved as 2147483647 instead of wrapping to a negative one.
  const int64_t balance = static_cast<int64_t>(Read(Prefs(), keys::Score)) + coins;
  Write(Prefs(), keys::Score,
        static_cast<int32_t>(
            std::clamp<int64_t>(balance, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
}

void vGameController::ShowScore() { Score->text = std::to_string(Read(Prefs(), keys::Score)); }

// --- Start and the cut-scene --------------------------------------------------------------------

void vGameController::Start() {
  // The pause button stays off through the cut-scene; CutScene or cutsceneSkipNew brings it back.
  Pause_Btn->SetActive(false);
  cutsceneskipbtnNew->SetActive(false);
  KillCounter::kill = 0;
  // Only a first value: once the chosen robot is active, the object tagged "Player" replaces it
  // further down.
  Current_Player = GamePlayers[0];
  Player_animator = Current_Player->GetComponent<engine::Animator>();
  Check_MFailed = false;
  // A clock left running by an earlier timed level would count this level's cut-scene too.
  Time_Runnig = false;
  // The result is used at once without a check, so the scene must have an object tagged "sound"
  // with an AudioSource. It stays silent until Continue plays it.
  BG_sound = FindWithTag("sound");
  BG_sound->GetComponent<engine::AudioSource>()->Stop();
  // The two play themes take turns, level by level.
  if (CurrentLevelOr1() % 2 == 0) BG_sound->GetComponent<engine::AudioSource>()->clip = "level_music2";
  // Mode 1 gets the punch button and everything else the fire button, including 0, the value when
  // no mode has been chosen in this run.
  player_punch_btn->SetActive(LevelManager::levelMode == 1);
  player_fire_btn->SetActive(LevelManager::levelMode != 1);
  Active_Enemies = ContinueAfterStory = false;

  const int32_t level = CurrentLevelOr1();
  const int32_t robot = RobotNumber();
  // Both lists hold level n at entry n - 1, so they must reach as far as the highest playable
  // level.
  Levels[level - 1]->SetActive(true);
  cutscenes[level - 1]->SetActive(true);
  GamePlayers[robot]->SetActive(true);
  StartRoutine(CutScene());

  Player_Profile[robot]->SetActive(true);
  // Must be set before the first LateUpdate, which reads the health of the car, the Jet and the
  // bike on every frame, whatever the current form.
  car = cars[robot];
  bike = bikes[robot];
  ShowScore();
  // If the robot's controls are on in the scene, this marks them as held, which is what lets
  // Continue switch them on.
  HideMobileButtons();
  SetJoystickImages(false);
  // Looked up after the chosen robot was activated above, so that its object can be the one found.
  Current_Player = FindWithTag("Player");
  Player_animator = Current_Player->GetComponent<engine::Animator>();
  YellowCarIcon->SetActive(false);
  RedCarIcon->SetActive(false);
  EnemyIcon->SetActive(false);
  AmbulanceIcon->SetActive(false);
  // Opens the hint for robot 0 on level 6, and for robots 0 and 1 on level 15.
  if ((level == 6 && robot == 0) || (level == 15 && (robot == 0 || robot == 1))) weakEnemyPanel->SetActive(true);
}

Routine vGameController::SkipButtonLater() {
  co_await engine::Wait(4.0);
  cutsceneskipbtnNew->SetActive(true);
}

Routine vGameController::CutScene() {
  // Started without being awaited, so the button's 4 s run alongside the 21 s below instead of
  // adding to them.
  StartRoutine(SkipButtonLater());
  co_await engine::Wait(21.0);
  // cutsceneSkipNew has already done the handover. Going on would open the instruction panel again
  // in the middle of play.
  if (skipCutscene) co_return;
  co_await engine::Wait(0.5);
  Instruction_Pannel->SetActive(true);
  cutscenecamera->SetActive(false);
  cutsceneskipbtnNew->SetActive(false);
  cutscenes[CurrentLevelOr1() - 1]->SetActive(false);
  Player_Camera->SetActive(true);
  Pause_Btn->SetActive(true);
}

void vGameController::cutsceneSkipNew() {
  cutsceneskipbtnNew->SetActive(false);
  // Tells the CutScene routine, which is still waiting, to stop when it wakes; the rest of this
  // method does the handover in its place.
  skipCutscene = true;
  cutscenes[CurrentLevelOr1() - 1]->SetActive(false);
  Instruction_Pannel->SetActive(true);
  cutscenecamera->SetActive(false);
  Player_Camera->SetActive(true);
  Pause_Btn->SetActive(true);
}

// --- Play ---------------------------------------------------------------------------------------

void vGameController::Continue() {
  BG_sound->GetComponent<engine::AudioSource>()->Play();
  Mini_Map->SetActive(true);
  Instruction_Pannel->SetActive(false);
  // Must come before ShowMobileButtons, which would otherwise treat this as the briefing and keep
  // the robot's controls back.
  playStarted = true;
  ShowMobileButtons();
  SetJoystickImages(true);
  const int32_t level = CurrentLevel();
  if (LevelFacts::IsTimed(level)) {
    TransformationPation->RobotToCar();  // timed levels are driven from the first second
    TimerImage->SetActive(true);
    // The clock starts only here, so neither the cut-scene nor the instruction panel counts
    // towards the time that sets the stars.
    Time_Runnig = true;
  }
  // Shows the icon of what the level asks for; a bonus level also gets its countdown.
  switch (LevelFacts::MissionOf(level)) {
    case LevelMission::YellowCars: YellowCarIcon->SetActive(true); break;
    case LevelMission::RedCars: RedCarIcon->SetActive(true); break;
    case LevelMission::Ambulances: AmbulanceIcon->SetActive(true); break;
    case LevelMission::BonusCoins:
      BonusMissionTimer->SetActive(true);
      CoinIcon->SetActive(true);
      break;
    case LevelMission::Enemies: EnemyIcon->SetActive(true); break;
  }
}

void vGameController::Update() {
  // Looked up again each frame, so the ending routines work with the latest result; it can be
  // null, and they check for that.
  FireButton = FindWithTag("FireButton");
  Killeft = LevelEnemies - KillCounter::kill;
  // A level with a story shows one enemy fewer: with a target of 10 and 3 kills it shows 6 instead
  // of 7. Only the display changes, as level_Complete still compares with the full target.
  EnemyLeft->text = std::to_string(LevelHasStory(CurrentLevel()) ? Killeft - 1 : Killeft);
}

void vGameController::LateUpdate() {
  // 1. The clock.
  if (Time_Runnig) StartTime += DeltaTime();
  TimerText->text = convertToHHMMSS(StartTime);

  // 2. The level's target.
  LevelEnemies = level_setting::enemies_count;
  // Takes off the same one as the count of enemies left in Update, so the two numbers on screen
  // agree.
  TotalEnemiesInLevel->text = std::to_string(LevelHasStory(CurrentLevel()) ? LevelEnemies - 1 : LevelEnemies);

  // 3. The current form's camera, for the failure sequence.
  if (GameObject* mainCamera = FindWithTag("MainCamera")) {
    // The main camera is stored under the form it belongs to on every frame, so FailureSequence
    // can still find the camera of the form the player died in.
    Ref<engine::Camera> camera = mainCamera->GetComponent<engine::Camera>();
    switch (Transformation::vehicleNumber) {
      case 0: player_camera = camera; break;
      case 1: car_camera = camera; break;
      case 2: jet_camera = camera; break;
      case 3: bike_camera = camera; break;
      default: break;
    }
  }

  // 4. The health bar, and 5. a destroyed vehicle takes the player with it.
  if (!Check_MFailed) Health_Bar_Front->fillAmount = Health(FormObject()).currentHealth / kFullHealth;
  // All three vehicles are tested, not just the one in use. The player's health is then read again
  // in step 8, which opens the failure prompt.
  if (Health(*car).currentHealth <= 0 || Health(*Jet).currentHealth <= 0 || Health(*bike).currentHealth <= 0) {
    Health(*Current_Player).SetHealth(0);
  }

  // 6. The win test.
  level_Complete(LevelEnemies);

  // 7. A bonus picked up 0.7 s ago.
  if (Pick_Bonus::adding) {
    // The flag is static and stays set until cleared, so without this the bonus would be paid
    // again on every frame.
    Pick_Bonus::adding = false;
    Sound_Bonus->Play();
    PayCoins(100);
  }
  // Comes after the bonus is paid, so the new balance shows in the same frame.
  ShowScore();

  // 8. The failure prompt, until the player confirms it.
  if (Health(*Current_Player).currentHealth <= 0 && !Check_MFailed) {
    // This block repeats every frame until Check_MFailed is set, so controls that something else
    // switches on meanwhile go off again.
    MFailImage->SetActive(true);
    RestoreHealth->SetActive(true);
    skipRespawn->SetActive(true);
    restoreHealthPanel->SetActive(true);
    // The player has lost: a bonus countdown left running would win the level behind the prompt.
    BonusMissionTimer->SetActive(false);
    CarControlsCanvas->SetActive(false);
    JetCanvas->SetActive(false);
    BikeCanvas->SetActive(false);
    HideControlsUnderThePrompt();
  }
}

// The prompt is all there is to press: the robot's controls, the sticks and the pause button
// would show and take taps round it.
void vGameController::HideControlsUnderThePrompt() {
  // Of the repeated calls only one finds the robot's controls on; the later ones leave
  // robotControlsHeld as it is.
  HideMobileButtons();
  Pause_Btn->SetActive(false);
  SetJoystickImages(false);
}

std::string vGameController::convertToHHMMSS(float t) {
  // Fractions are dropped, and a negative time or one that is not a number counts as 0.
  const int64_t whole = t > 0 ? static_cast<int64_t>(std::floor(static_cast<double>(t))) : 0;
  const int64_t seconds = whole % 60;
  const int64_t minutes = (whole % 3600) / 60;
  const int64_t hours = whole / 3600;
  // Hours appear only from 3600 s on: 75.9 gives "01:15" and 3725 gives "01:02:05".
  std::string text = hours == 0 ? "" : TwoDigits(hours) + ":";
  text += minutes == 0 ? "00" : TwoDigits(minutes);
  text += seconds == 0 ? ":00" : ":" + TwoDigits(seconds);
  return text;
}

// --- Winning ------------------------------------------------------------------------------------

void vGameController::level_Complete(int32_t n) {
  // Equality, not "at least": kills that jump past the target in one frame never win.
  if (KillCounter::kill != n || Check_MFailed) return;
  // The kills still equal the target on the following frames; it is Check_MFailed, set by the
  // routine started here, that keeps the win from starting again.
  MCompleteImage->SetActive(true);
  MComplete_Score->text = std::to_string(KillCoins());
  StartRoutine(MissionCompleteSequence());
}

Routine vGameController::MissionCompleteSequence() {
  const int32_t level = CurrentLevel();
  const int32_t robot = RobotNumber();
  // Read by canvas_setting, which clears it after showing the stars. The panel opens 5 s into this
  // routine, so the star count below is set well before.
  MissionComplete = true;
  Check_MFailed = true;
  BonusMissionTimer->SetActive(false);
  SetJoystickImages(false);
  for (GameObject* hidden : {&*KillShill, &*CarControlsCanvas, &*CarFire, &*JetFire, &*BikeCanvas, &*JetCanvas}) {
    hidden->SetActive(false);
  }
  HideMobileButtons();
  Pause_Btn->SetActive(false);
  Player_Profile[robot]->SetActive(false);
  Freeze(*car);
  Freeze(*bike);
  bike->SetActive(false);
  Freeze(*Jet);
  if (FireButton) FireButton->SetActive(false);

  // Stars by health, each rule overwriting the last.
  auto setStars = [&](int32_t stars) {
    // Saves the stars for the level and also passes them to the panel through the static.
    Prefs().SetInt(keys::Stars(level), stars);
    starsNumber = stars;
  };
  // Health 65 writes 1 and then 2, and stays at 2. Health below 0 matches no rule and writes
  // nothing.
  const float health = Health(*Current_Player).currentHealth;
  if (health >= 0) setStars(1);
  if (health >= 50) setStars(2);
  if (health >= 80) setStars(3);

  // A timed level is rated by its time instead; between 120 and 121 s the health stars stand.
  if (LevelFacts::IsTimed(level)) {
    CompleteTimerText->text = convertToHHMMSS(StartTime);
    TimerImage->SetActive(false);
    // Examples: 300 s gives 1 star, 130 s gives 2 and 90 s gives 3. Exactly 240 s meets the first
    // two rules and ends with 2, because the later one overwrites.
    if (StartTime >= 240) setStars(1);
    if (StartTime >= 121 && StartTime <= 240) setStars(2);
    if (StartTime >= 0 && StartTime <= 120) setStars(3);
  }

  Mini_Map->SetActive(false);
  SetHealthImages(false);
  co_await engine::Wait(2.0);

  MCompleteImage->SetActive(false);
  for (int i = 0; i < 3; ++i) CompleteParticle[i]->SetActive(true);
  co_await engine::Wait(1.0);

  // Needs no LevelManager in this scene, as the method is static and works on the saved values
  // alone.
  LevelManager::LevelCompleted(Prefs());
  Player_animator->Play("Victory2");
  // Three effects for four forms: the bike has none of its own to put out, and its win must
  // still reach the panel and the pay.
  if (Transformation::vehicleNumber < static_cast<int>(CompleteParticle.size())) {
    CompleteParticle[Transformation::vehicleNumber]->SetActive(false);
  }
  co_await engine::Wait(2.0);

  MComplete_canvas->SetActive(true);
  Gas->SetActive(false);
  Brake->SetActive(false);
  // Paid only as the panel opens, 5 s after the win; the figure in MComplete_Score was written at
  // the start.
  PayCoins(KillCoins());
  // Reset last, because the choice of effect above still needs the form in which the level was
  // won.
  Transformation::vehicleNumber = 0;
}

// --- Losing -------------------------------------------------------------------------------------

void vGameController::HideFailurePrompt() {
  // Closes the four objects LateUpdate opens for the prompt. While the player is dead this lasts
  // only if Check_MFailed is true, or the next LateUpdate opens them again.
  restoreHealthPanel->SetActive(false);
  MFailImage->SetActive(false);
  RestoreHealth->SetActive(false);
  skipRespawn->SetActive(false);
}

void vGameController::SkipRespawnFunc() {
  // Restores normal speed first, whichever of the two ways out below is taken.
  GetWorld().SetTimeScale(1);
  if (Check_MFailed) {
    // The level was won while the prompt was up: one ending, paid once.
    HideFailurePrompt();
    return;
  }
  // All four forms go, since the player may have died in any of them.
  for (GameObject* form : {&*Current_Player, &*car, &*bike, &*Jet}) form->SetActive(false);
  HideFailurePrompt();
  StartRoutine(FailureSequence());
}

Routine vGameController::FailureSequence() {
  const int32_t robot = RobotNumber();
  HideFailurePrompt();
  // From here on LateUpdate neither reopens the prompt nor tests for a win, so the level cannot be
  // both lost and won.
  Check_MFailed = true;
  Sound_Fail->Play();
  KillShill->SetActive(false);
  SetHealthImages(false);
  Player_Profile[robot]->SetActive(false);
  Levels[CurrentLevelOr1() - 1]->SetActive(false);
  if (FireButton) FireButton->SetActive(false);
  co_await engine::Wait(1.0);

  // The form the player died in goes out of sight, its camera off.
  Ref<engine::Camera> camera;
  switch (Transformation::vehicleNumber) {
    case 1: camera = car_camera; break;
    case 2: camera = jet_camera; break;
    case 3: camera = bike_camera; break;
    default: camera = player_camera; break;
  }
  // Can be null if LateUpdate never saw a main camera while this form was in use.
  if (camera) camera->SetEnabled(false);
  engine::Transform& form = FormObject().GetTransform();
  // Moves the form 1000 units along its own right, so the direction depends on how it was facing.
  form.SetPosition(form.GetPosition() + form.GetRight() * 1000.0f);

  JetCanvas->SetActive(false);
  MFailed_canvas->SetActive(true);
  HideMobileButtons();
  for (GameObject* hidden : {&*CarControlsCanvas, &*BikeCanvas, &*Gas, &*Brake}) hidden->SetActive(false);
  SetJoystickImages(false);
  Mini_Map->SetActive(false);
  Pause_Btn->SetActive(false);

  // Kills are paid on a loss too.
  MFailed_Score->text = std::to_string(KillCoins());
  // Must come before the kill count is cleared below, since KillCoins reads it. The form number is
  // likewise reset only after FormObject has used it.
  PayCoins(KillCoins());
  Transformation::vehicleNumber = 0;
  KillCounter::kill = 0;
}

// --- The pause panel and the other buttons ------------------------------------------------------

void vGameController::pause() {
  switch (Transformation::vehicleNumber) {
    case 1:
      // Kept in the field so that resume can switch the same button back on without searching for
      // it again.
      RobotButton = FindWithTag("RobotButton");
      if (RobotButton) RobotButton->SetActive(false);
      CarFire->SetActive(false);
      CarControlsCanvas->SetActive(false);
      break;
    case 2:
      JetFire->SetActive(false);
      JetCanvas->SetActive(false);
      break;
    case 3:
      RobotButton = FindWithTag("RobotButton");
      BikeCanvas->SetActive(false);
      break;
    default: break;
  }
  Mini_Map->SetActive(false);
  SetJoystickImages(false);
  KillShill->SetActive(false);
  Pause_Btn->SetActive(false);
  Score->GetGameObject().GetParent()->SetActive(false);
  MPause_canvas->SetActive(true);
  SetHealthImages(false);
  // The profile is switched off separately, as SetHealthImages covers only the two bar images and
  // the profile image.
  Player_Profile[RobotNumber()]->SetActive(false);
  HideMobileButtons();
  GetWorld().SetTimeScale(kPausedTimeScale);
}

void vGameController::resume() {
  Mini_Map->SetActive(true);
  SetHealthImages(true);
  Player_Profile[RobotNumber()]->SetActive(true);
  // During the briefing this brings back Mobile_Buttons but not the robot's controls, which wait
  // for Continue.
  ShowMobileButtons();
  GetWorld().SetTimeScale(1);
  MPause_canvas->SetActive(false);
  KillShill->SetActive(true);
  Pause_Btn->SetActive(true);
  Score->GetGameObject().GetParent()->SetActive(true);
  // Mirrors the switch in pause. The joysticks return for the robot and the Jet only; with the car
  // and the bike they stay off.
  switch (Transformation::vehicleNumber) {
    case 1:
      CarFire->SetActive(true);
      if (RobotButton) RobotButton->SetActive(true);
      CarControlsCanvas->SetActive(true);
      break;
    case 2:
      JetFire->SetActive(true);
      JetCanvas->SetActive(true);
      SetJoystickImages(true);  // the Bee flies on them
      break;
    case 3: BikeCanvas->SetActive(true); break;
    default: SetJoystickImages(true); break;
  }
}

void vGameController::Restart() {
  // The pause leaves the world at a time scale of 0.00001, so normal speed is restored before the
  // scene is left; home and exit do the same.
  GetWorld().SetTimeScale(1);
  // The clock flag is static and would otherwise still be true after the scene is gone.
  Time_Runnig = false;
  MPause_canvas->SetActive(false);
  GetWorld().LoadScene(std::string(scenes::Loading));
}

void vGameController::home() {
  GetWorld().SetTimeScale(1);
  GetWorld().LoadScene(std::string(scenes::LoadingMainMenu));
}

void vGameController::exit() {
  GetWorld().SetTimeScale(1);
  GetWorld().GetServices().GetQuit().RequestQuit();
}

void vGameController::Rate_now() {
  // Saved before the page is opened and whatever comes of that, so pressing the button is enough
  // to count as rated.
  Write(Prefs(), keys::Rated, 1);
  StoreLinks::Open(GetWorld(), StoreLinks::storePage, "the game's store page");
  GetWorld().LoadScene(std::string(scenes::LoadingMainMenu));
}

void vGameController::Next_Level() {
  const int32_t mode = Read(Prefs(), keys::LevelSelectionAns);
  // Copies the saved mode for level selection. Any value other than 1 or 2 leaves LevelAns as it
  // was.
  if (mode == 1) Write(Prefs(), keys::LevelAns, 1);
  if (mode == 2) Write(Prefs(), keys::LevelAns, 2);
  KillCounter::kill = 0;
  GetWorld().LoadScene(std::string(scenes::LoadingLevelManager));
}

void vGameController::story_continue() {
  // Gives back only the vehicles' controls. For the robot, Story does it when it sees
  // Active_Enemies.
  switch (Transformation::vehicleNumber) {
    case 1:
      CarControlsCanvas->SetActive(true);
      CarFire->SetActive(true);
      break;
    case 2:
      JetCanvas->SetActive(true);
      JetFire->SetActive(true);
      break;
    case 3: BikeCanvas->SetActive(true); break;
    default: break;
  }
  Story_Canvas->SetActive(false);
  // From now on, stories in this level type without the tick, until the next Start clears the
  // flag.
  ContinueAfterStory = true;
  // Story waits for this to bring in its next group of enemies and the mobile controls.
  Active_Enemies = true;
}

void vGameController::weak() { StartRoutine(WeakHint()); }

Routine vGameController::WeakHint() {
  // The hint opens after 0.3 s and closes again 3.3 s after the press.
  co_await engine::Wait(0.3);
  weakEnemyPanel->SetActive(true);
  co_await engine::Wait(3.0);
  weakEnemyPanel->SetActive(false);
}

// --- Reflection ---------------------------------------------------------------------------------

void vGameController::Describe(engine::TypeBuilder<vGameController>& t) {
  using C = vGameController;
  // Members are registered here by name. The working flags robotControlsHeld and playStarted are
  // not in the table.
  t.Field("GamePlayers", &C::GamePlayers)
      .Field("Levels", &C::Levels)
      .Field("cutscenes", &C::cutscenes)
      .Field("cutscenecamera", &C::cutscenecamera)
      .Field("Player_Camera", &C::Player_Camera)
      .Field("Player_Profile", &C::Player_Profile)
      .Field("cars", &C::cars)
      .Field("bikes", &C::bikes)
      .Field("Jet", &C::Jet)
      .Field("TransformationPation", &C::TransformationPation)
      .Field("Story_Canvas", &C::Story_Canvas)
      .Field("Mobile_Buttons", &C::Mobile_Buttons)
      .Field("Pause_Btn", &C::Pause_Btn)
      .Field("Mini_Map", &C::Mini_Map)
      .Field("KillShill", &C::KillShill)
      .Field("Score", &C::Score)
      .Field("TimerText", &C::TimerText)
      .Field("TimerImage", &C::TimerImage)
      .Field("EnemyLeft", &C::EnemyLeft)
      .Field("TotalEnemiesInLevel", &C::TotalEnemiesInLevel)
      .Field("Health_Bar_Front", &C::Health_Bar_Front)
      .Field("Health_Bar_Back", &C::Health_Bar_Back)
      .Field("HealthPlayerProfile", &C::HealthPlayerProfile)
      .Field("YellowCarIcon", &C::YellowCarIcon)
      .Field("RedCarIcon", &C::RedCarIcon)
      .Field("AmbulanceIcon", &C::AmbulanceIcon)
      .Field("EnemyIcon", &C::EnemyIcon)
      .Field("CoinIcon", &C::CoinIcon)
      .Field("BonusMissionTimer", &C::BonusMissionTimer)
      .Field("player_punch_btn", &C::player_punch_btn)
      .Field("player_fire_btn", &C::player_fire_btn)
      .Field("CarControlsCanvas", &C::CarControlsCanvas)
      .Field("CarFire", &C::CarFire)
      .Field("JetCanvas", &C::JetCanvas)
      .Field("JetFire", &C::JetFire)
      .Field("BikeCanvas", &C::BikeCanvas)
      .Field("Gas", &C::Gas)
      .Field("Brake", &C::Brake)
      .Field("Instruction_Pannel", &C::Instruction_Pannel)
      .Field("cutsceneskipbtnNew", &C::cutsceneskipbtnNew)
      .Field("weakEnemyPanel", &C::weakEnemyPanel)
      .Field("MPause_canvas", &C::MPause_canvas)
      .Field("MComplete_canvas", &C::MComplete_canvas)
      .Field("MCompleteImage", &C::MCompleteImage)
      .Field("MComplete_Score", &C::MComplete_Score)
      .Field("CompleteParticle", &C::CompleteParticle)
      .Field("CompleteTimerText", &C::CompleteTimerText)
      .Field("MFailed_canvas", &C::MFailed_canvas)
      .Field("MFailImage", &C::MFailImage)
      .Field("MFailed_Score", &C::MFailed_Score)
      .Field("restoreHealthPanel", &C::restoreHealthPanel)
      .Field("skipRespawn", &C::skipRespawn)
      .Field("RestoreHealth", &C::RestoreHealth)
      .Field("Sound_Fail", &C::Sound_Fail)
      .Field("Sound_Bonus", &C::Sound_Bonus)
      .Field("Enemydown", &C::Enemydown)
      .Field("BG_sound", &C::BG_sound)
      .Field("Current_Player", &C::Current_Player)
      .Field("Player_animator", &C::Player_animator)
      .Field("FireButton", &C::FireButton)
      .Field("RobotButton", &C::RobotButton)
      .Field("car", &C::car)
      .Field("bike", &C::bike)
      .Field("player_camera", &C::player_camera)
      .Field("car_camera", &C::car_camera)
      .Field("jet_camera", &C::jet_camera)
      .Field("bike_camera", &C::bike_camera)
      .Field("StartTime", &C::StartTime)
      .Field("Killeft", &C::Killeft)
      .Field("skipCutscene", &C::skipCutscene)
      .Static("Active_Enemies", &C::Active_Enemies)
      .Static("ContinueAfterStory", &C::ContinueAfterStory)
      .Static("LevelEnemies", &C::LevelEnemies)
      .Static("starsNumber", &C::starsNumber)
      .Static("MissionComplete", &C::MissionComplete)
      .Static("Time_Runnig", &C::Time_Runnig)
      .Static("Check_MFailed", &C::Check_MFailed)
      .Operation("Continue", &C::Continue)
      .Operation("cutsceneSkipNew", &C::cutsceneSkipNew)
      .Operation("pause", &C::pause)
      .Operation("resume", &C::resume)
      .Operation("Restart", &C::Restart)
      .Operation("home", &C::home)
      .Operation("exit", &C::exit)
      .Operation("Rate_now", &C::Rate_now)
      .Operation("Next_Level", &C::Next_Level)
      .Operation("story_continue", &C::story_continue)
      .Operation("SkipRespawnFunc", &C::SkipRespawnFunc)
      .Operation("weak", &C::weak)
      .Operation("level_Complete", &C::level_Complete);
}

}  // namespace game
