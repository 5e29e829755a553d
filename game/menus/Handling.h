#pragma once
// The main menu: the coin balance, play, the rating and exit dialogs, the volume toggle, the
// more-games link, the language and daily-reward panels, and the loading overlay of the first
// visit in a run.

#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace game {

class Handling : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Handling";

  /// Whether the first-visit loading overlay still has to run in this run of the game.
  static bool NeedBar;

  engine::Ref<engine::Text> Score;
  engine::Ref<engine::GameObject> RateUsPanel;
  engine::Ref<engine::GameObject> RateExitPanel;
  engine::Ref<engine::GameObject> ExitPanel;
  bool vloume = true;  // whether the next volume press mutes
  engine::Ref<engine::GameObject> VolumeOn;
  engine::Ref<engine::GameObject> VolumeOff;
  engine::Ref<engine::GameObject> BackgroundImage;
  engine::Ref<engine::GameObject> LoadingImage;
  engine::Ref<engine::GameObject> CPPanel;
  engine::Ref<engine::GameObject> language_selectionPanel;
  engine::Ref<engine::GameObject> DailyRewardCanvas;

  void Start() override;
  void LateUpdate() override;

  // Bound to the menu's buttons.
  void play();
  void rate();
  void rate_yes();
  void rate_no();
  void rate_exit();
  void rate_no_exit();
  void exit();
  void exit_yes();
  void exit_no();
  void moreapps();
  void VolumeHandler();
  void CP_Pannel_Hide();
  void selectLanguagePanel();
  void exitSelectLanguagePanel();
  void showDailyReward();

  static void Describe(engine::TypeBuilder<Handling>& t);

 private:
  void ShowScore();
};

}  // namespace game
