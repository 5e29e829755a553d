/*
 * Runs the main menu by switching panels, reading and writing the saved values, and calling the
 * world's services. LateUpdate refreshes the balance and retires the loading overlay, while the
 * other methods each answer a button. Leaving depends on the saved Rated mark: exit() offers the
 * rating until it is set and the exit dialog afterwards, where exit_yes asks for the quit.
 */
#include "game/menus/Handling.h"

#include <string>

#include "game/menus/StoreLinks.h"
#include "game/state/SaveKeys.h"
#include "game/state/SceneNames.h"

namespace game {

bool Handling::NeedBar = true;

void Handling::Start() {
  // Keeps the screen from sleeping while the player reads the menu without touching it.
  GetWorld().GetServices().GetScreenSleep().SetScreenSleep(engine::ScreenSleep::Never);
  ShowScore();
}

void Handling::ShowScore() { Score->text = std::to_string(Read(Prefs(), keys::Score)); }

void Handling::LateUpdate() {
  // Read again every frame, so a balance changed while the menu is open shows without any call to
  // this class.
  ShowScore();
  // NeedBar only turns false, so the overlay runs on the first visit of a run and never again.
  if (LoadingImage->GetComponent<engine::Image>()->fillAmount == 1 && NeedBar) {
    // Reached only at a fill of exactly 1; at 0.99 the overlay stays up for another frame.
    BackgroundImage->SetActive(false);
    LoadingImage->SetActive(false);
    // Static, so it outlasts this menu object and later visits take the branch below.
    NeedBar = false;
  } else if (!NeedBar) {
    // On later visits the bar's fill no longer matters: the overlay goes in the first LateUpdate.
    BackgroundImage->SetActive(false);
    LoadingImage->SetActive(false);
  }
}

void Handling::play() { GetWorld().LoadScene(std::string(scenes::LoadingInapp)); }

void Handling::rate() { RateUsPanel->SetActive(true); }

void Handling::rate_yes() {
  RateUsPanel->SetActive(false);
  // Saved before the page is opened, so it holds even when no address is set, and exit() then
  // skips the rating.
  Write(Prefs(), keys::Rated, 1);
  StoreLinks::Open(GetWorld(), StoreLinks::storePage, "the game's store page");
}

void Handling::rate_no() { RateUsPanel->SetActive(false); }

void Handling::rate_exit() { RateExitPanel->SetActive(true); }

// Declining here leads on to the exit dialog, whereas rate_no just returns to the menu.
void Handling::rate_no_exit() {
  RateExitPanel->SetActive(false);
  ExitPanel->SetActive(true);
}

void Handling::exit() {
  if (Read(Prefs(), keys::Rated) != 0) {
    ExitPanel->SetActive(true);
  } else {
    RateUsPanel->SetActive(true);
  }
}

void Handling::exit_yes() { GetWorld().GetServices().GetQuit().RequestQuit(); }

void Handling::exit_no() { ExitPanel->SetActive(false); }

void Handling::moreapps() { StoreLinks::Open(GetWorld(), StoreLinks::moreGames, "the developer's store page"); }

void Handling::VolumeHandler() {
  // The flag starts true on every visit while the listener keeps its volume across scenes.
  if (vloume) {
    // The first press finds the flag true and sets volume 0; the second finds it false and
    // restores 1.
    VolumeOff->SetActive(true);
    VolumeOn->SetActive(false);
    GetWorld().GetServices().GetAudioListener().SetVolume(0);
  } else {
    VolumeOn->SetActive(true);
    VolumeOff->SetActive(false);
    GetWorld().GetServices().GetAudioListener().SetVolume(1);
  }
  // Flipped after both branches, so presses alternate between muting and restoring.
  vloume = !vloume;
}

void Handling::CP_Pannel_Hide() { CPPanel->SetActive(false); }

void Handling::selectLanguagePanel() { language_selectionPanel->SetActive(true); }

void Handling::exitSelectLanguagePanel() { language_selectionPanel->SetActive(false); }

void Handling::showDailyReward() { DailyRewardCanvas->SetActive(true); }

void Handling::Describe(engine::TypeBuilder<Handling>& t) {
  t.Field("Score", &Handling::Score)
      .Field("RateUsPanel", &Handling::RateUsPanel)
      .Field("RateExitPanel", &Handling::RateExitPanel)
      .Field("ExitPanel", &Handling::ExitPanel)
      .Field("vloume", &Handling::vloume)
      .Field("VolumeOn", &Handling::VolumeOn)
      .Field("VolumeOff", &Handling::VolumeOff)
      .Field("BackgroundImage", &Handling::BackgroundImage)
      .Field("LoadingImage", &Handling::LoadingImage)
      .Field("CPPanel", &Handling::CPPanel)
      .Field("language_selectionPanel", &Handling::language_selectionPanel)
      .Field("DailyRewardCanvas", &Handling::DailyRewardCanvas)
      .Static("NeedBar", &Handling::NeedBar)
      .Operation("play", &Handling::play)
      .Operation("rate", &Handling::rate)
      .Operation("rate_yes", &Handling::rate_yes)
      .Operation("rate_no", &Handling::rate_no)
      .Operation("rate_exit", &Handling::rate_exit)
      .Operation("rate_no_exit", &Handling::rate_no_exit)
      .Operation("exit", &Handling::exit)
      .Operation("exit_yes", &Handling::exit_yes)
      .Operation("exit_no", &Handling::exit_no)
      .Operation("moreapps", &Handling::moreapps)
      .Operation("VolumeHandler", &Handling::VolumeHandler)
      .Operation("CP_Pannel_Hide", &Handling::CP_Pannel_Hide)
      .Operation("selectLanguagePanel", &Handling::selectLanguagePanel)
      .Operation("exitSelectLanguagePanel", &Handling::exitSelectLanguagePanel)
      .Operation("showDailyReward", &Handling::showDailyReward);
}

}  // namespace game
