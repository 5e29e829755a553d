/*
 * Start shows the background at once and leaves the remaining pieces to a routine, so the waits
 * don't hold up the frame.
 */
#include "game/menus/exit_setting.h"

namespace game {

void exit_setting::Start() {
  BG->SetActive(true);
  StartRoutine(BuildUp());
}

engine::Routine exit_setting::BuildUp() {
  // Waits add up: rate_us appears at 2 s, its text at 4 s, yes at 5 s, no at 6 s.
  co_await engine::Wait(2.0);
  rate_us->SetActive(true);
  co_await engine::Wait(2.0);
  rate_us_text->SetActive(true);
  co_await engine::Wait(1.0);
  btn_yes->SetActive(true);
  co_await engine::Wait(1.0);
  btn_no->SetActive(true);
}

void exit_setting::Describe(engine::TypeBuilder<exit_setting>& t) {
  t.Field("BG", &exit_setting::BG)
      .Field("rate_us", &exit_setting::rate_us)
      .Field("rate_us_text", &exit_setting::rate_us_text)
      .Field("btn_yes", &exit_setting::btn_yes)
      .Field("btn_no", &exit_setting::btn_no);
}

}  // namespace game
