#include "game/missions/Story.h"

#include "game/enemies/KillCounter.h"
#include "game/forms/Joysticks.h"
#include "game/forms/Transformation.h"
#include "game/missions/vGameController.h"

namespace game {

void Story::Start() {
  conditiion_checker = true;
  check = false;
}

void Story::Update() {
  // The exact count only: two kills in one frame that jump over it show no story.
  if (KillCounter::kill == story_start_on_enemies && !check) {
    switch (Transformation::vehicleNumber) {
      case 1:
        CarFire->SetActive(false);
        CarInput->SetActive(false);
        break;
      case 2:
        JetFire->SetActive(false);
        JetInput->SetActive(false);
        break;
      case 3: BikeInput->SetActive(false); break;
      default:
        if (RobotInput) RobotInput->SetActive(false);
        break;
    }
    StartRoutine(story_things());
    mobile_control->SetActive(false);
    SetJoystickImages(false);
    check = true;
  }
  // Only the panel's continue button sets this; the controller clears it when a level starts.
  if (vGameController::Active_Enemies && conditiion_checker) {
    if (SteeredOnJoysticks(Transformation::vehicleNumber)) SetJoystickImages(true);
    // The vehicles' controls come back through the play controller's continue; the robot's here.
    if (Transformation::vehicleNumber == 0 && RobotInput) RobotInput->SetActive(true);
    new_enemies_on->SetActive(true);
    mobile_control->SetActive(true);
    conditiion_checker = false;
  }
}

Routine Story::story_things() {
  co_await engine::Wait(2.0);
  story_canvas->SetActive(true);
  StartRoutine(TypeText());
}

Routine Story::TypeText() {
  // Copied: the scene's text may change while the letters go out. The panel is shared by the
  // level's stories, so each starts on an empty text rather than after the last one's.
  const std::string statement = missionStatements;
  story_statement_text->text.clear();
  // A letter is a whole UTF-8 sequence, so a half-typed text never shows a broken character.
  for (std::size_t at = 0; at < statement.size();) {
    std::size_t end = at + 1;
    while (end < statement.size() && (static_cast<unsigned char>(statement[end]) & 0xC0) == 0x80) ++end;
    story_statement_text->text.append(statement, at, end - at);
    at = end;
    // A story told after one was dismissed in this level types silently.
    if (!vGameController::ContinueAfterStory) tik->Play();
    co_await engine::Wait(letterPause);
  }
}

void Story::SetJoystickImages(bool enabled) { SetJoystickImagesIn(GetWorld(), enabled); }

void Story::Describe(engine::TypeBuilder<Story>& t) {
  t.Field("story_canvas", &Story::story_canvas)
      .Field("mobile_control", &Story::mobile_control)
      .Field("story_statement_text", &Story::story_statement_text)
      .Field("tik", &Story::tik)
      .Field("missionStatements", &Story::missionStatements)
      .Field("story_start_on_enemies", &Story::story_start_on_enemies)
      .Field("new_enemies_on", &Story::new_enemies_on)
      .Field("CarFire", &Story::CarFire)
      .Field("JetFire", &Story::JetFire)
      .Field("CarInput", &Story::CarInput)
      .Field("JetInput", &Story::JetInput)
      .Field("BikeInput", &Story::BikeInput)
      .Field("RobotInput", &Story::RobotInput)
      .Field("conditiion_checker", &Story::conditiion_checker)
      .Field("check", &Story::check)
      .Field("letterPause", &Story::letterPause);
}

}  // namespace game
