/*
 * Turns button presses into changed settings and draws the result. The handlers for volume,
 * window, size and shadows copy the current settings, alter one part and hand the whole record to
 * the settings service, while the language goes to the saved preferences. No handler touches a
 * label: Show reads everything back each frame, so the screen follows the stored values. The
 * bindings list is cut into pages as long as the row of buttons, and page_ is the only state kept
 * here.
 */
#include "game/menus/SettingsMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/menus/MenuLanguage.h"
#include "game/state/SaveKeys.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace game {

namespace {

// Indexed by the saved language number, so the order is fixed. Raising kLanguages without adding a
// name would leave a null pointer here for Show to read.
const char* const kLanguageNames[MenuLanguage::kLanguages] = {"English", "Spanish"};

// Rounds instead of cutting, so a volume held a hair under 0.7 still reads 70 %.
std::string Percent(float volume) { return std::to_string(static_cast<int>(std::lround(volume * 100))) + " %"; }

// The separator goes before each key but the first: E and F give "E, F".
std::string Keys(const std::vector<std::string>& keys) {
  if (keys.empty()) return "(none)";
  std::string out;
  for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + k;
  return out;
}

// A label not set in the scene is skipped, so a screen may leave some out.
void Put(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

void SettingsMenu::Describe(engine::TypeBuilder<SettingsMenu>& t) {
  t.Field("MusicValue", &SettingsMenu::MusicValue)
      .Field("EffectsValue", &SettingsMenu::EffectsValue)
      .Field("WindowValue", &SettingsMenu::WindowValue)
      .Field("ResolutionValue", &SettingsMenu::ResolutionValue)
      .Field("ShadowsValue", &SettingsMenu::ShadowsValue)
      .Field("LanguageValue", &SettingsMenu::LanguageValue)
      .Field("PageValue", &SettingsMenu::PageValue)
      .Field("BindingButtons", &SettingsMenu::BindingButtons)
      .Field("BindingTexts", &SettingsMenu::BindingTexts)
      .Field("backScene", &SettingsMenu::backScene)
      .Operation("MusicDown", &SettingsMenu::MusicDown)
      .Operation("MusicUp", &SettingsMenu::MusicUp)
      .Operation("EffectsDown", &SettingsMenu::EffectsDown)
      .Operation("EffectsUp", &SettingsMenu::EffectsUp)
      .Operation("ToggleWindow", &SettingsMenu::ToggleWindow)
      .Operation("PreviousResolution", &SettingsMenu::PreviousResolution)
      .Operation("NextResolution", &SettingsMenu::NextResolution)
      .Operation("ToggleShadows", &SettingsMenu::ToggleShadows)
      .Operation("NextLanguage", &SettingsMenu::NextLanguage)
      .Operation("Rebind", &SettingsMenu::Rebind)
      .Operation("PreviousPage", &SettingsMenu::PreviousPage)
      .Operation("NextPage", &SettingsMenu::NextPage)
      .Operation("Back", &SettingsMenu::Back);
}

// The member pointer picks which volume moves, so music and effects share one rule. From 0.43 a
// step up makes 0.53, which rounds to 0.5; a step up from 1.0 is clamped back to 1.0.
void SettingsMenu::StepVolume(float engine::PlayerSettings::*volume, float step) {
  engine::SettingsService& settings = GetWorld().GetServices().GetSettings();
  engine::PlayerSettings s = settings.Get();
  // On the tenths, so ten presses from full are silence, not a float's remainder.
  s.*volume = std::clamp(std::round((s.*volume + step) * 10) / 10, 0.0f, 1.0f);
  settings.Change(s);
}

void SettingsMenu::ToggleWindow() {
  engine::SettingsService& settings = GetWorld().GetServices().GetSettings();
  engine::PlayerSettings s = settings.Get();
  s.fullscreen = !s.fullscreen;
  settings.Change(s);
}

// Finds the last offered size with no more pixels than the current one, which counts on a list
// that is not empty and rises in area. With 1280 x 720 and 1920 x 1080 offered, 1600 x 900 gives
// at = 0: up goes to index 1, and down to index 0 itself, since that is already smaller.
void SettingsMenu::StepResolution(int step) {
  engine::SettingsService& settings = GetWorld().GetServices().GetSettings();
  engine::PlayerSettings s = settings.Get();
  const auto& sizes = engine::OfferedResolutions();
  // A size of its own (the command line, the file) steps to the offered one next to it.
  int at = -1;
  for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
    if (sizes[i].first * sizes[i].second <= s.width * s.height) at = i;
  }
  // Only an exact match moves down a further place. Below the smallest size at stays -1, and the
  // clamp brings either direction to the first entry.
  const bool exact = at >= 0 && sizes[at] == std::pair{s.width, s.height};
  int next = step > 0 ? at + 1 : (exact ? at - 1 : at);
  next = std::clamp(next, 0, static_cast<int>(sizes.size()) - 1);
  s.width = sizes[next].first;
  s.height = sizes[next].second;
  settings.Change(s);
}

void SettingsMenu::ToggleShadows() {
  engine::SettingsService& settings = GetWorld().GetServices().GetSettings();
  engine::PlayerSettings s = settings.Get();
  s.shadows = !s.shadows;
  settings.Change(s);
}

void SettingsMenu::NextLanguage() {
  // Clamped before the step, so a stored number out of range still leads to an offered language: 7
  // counts as 1 and wraps to 0.
  const int language = std::clamp(Read(Prefs(), keys::MenuLanguage), 0, MenuLanguage::kLanguages - 1);
  Write(Prefs(), keys::MenuLanguage, (language + 1) % MenuLanguage::kLanguages);
}

void SettingsMenu::Rebind(int row) {
  engine::SettingsService& settings = GetWorld().GetServices().GetSettings();
  const auto rows = settings.GetBindings();
  // The row counts from the top of the visible page: with 8 buttons, row 2 of page_ 1 is binding
  // 10.
  const int index = page_ * static_cast<int>(BindingButtons.size()) + row;
  // The row needs its own test: on page_ 1 with 8 buttons, row -1 would give index 7, a valid
  // binding from the page before.
  if (row < 0 || index < 0 || index >= static_cast<int>(rows.size())) return;
  if (!settings.ListenForKey(rows[static_cast<std::size_t>(index)].action)) {
    engine::Log::Warning("keys are rebound in the window; this run has none");
  }
}

// Division rounded up: 17 bindings at 8 a page make (17 + 7) / 8 = 3 pages. Both lower limits of 1
// matter: one prevents a division by zero without buttons, the other keeps the page arithmetic
// below from taking a remainder by zero.
int SettingsMenu::Pages() const {
  const int perPage = std::max(1, static_cast<int>(BindingButtons.size()));
  const int rows = static_cast<int>(GetWorld().GetServices().GetSettings().GetBindings().size());
  return std::max(1, (rows + perPage - 1) / perPage);
}

// Adds Pages() - 1 instead of subtracting 1, because the remainder of a negative number is
// negative in C++. From the first of 3 pages, (0 + 2) % 3 gives the last.
void SettingsMenu::PreviousPage() { page_ = (page_ + Pages() - 1) % Pages(); }
void SettingsMenu::NextPage() { page_ = (page_ + 1) % Pages(); }

void SettingsMenu::OnDisabled() { GetWorld().GetServices().GetSettings().StopListening(); }

void SettingsMenu::Back() {
  if (!backScene.empty()) {
    GetWorld().LoadScene(backScene);
  } else {
    GetGameObject().SetActive(false);
  }
}

void SettingsMenu::Show() {
  const engine::SettingsService& settings = GetWorld().GetServices().GetSettings();
  const engine::PlayerSettings& s = settings.Get();
  Put(MusicValue, Percent(s.musicVolume));
  Put(EffectsValue, Percent(s.effectsVolume));
  Put(WindowValue, s.fullscreen ? "Full screen" : "Window");
  Put(ResolutionValue, std::to_string(s.width) + " x " + std::to_string(s.height));
  Put(ShadowsValue, s.shadows ? "On" : "Off");
  const int language = std::clamp(Read(Prefs(), keys::MenuLanguage), 0, MenuLanguage::kLanguages - 1);
  Put(LanguageValue, kLanguageNames[language]);

  const auto rows = settings.GetBindings();
  const std::string listening = settings.GetListeningAction();
  // The list can be shorter than when the page was chosen, so the page is pulled back before any
  // row is worked out from it.
  page_ = std::min(page_, Pages() - 1);
  Put(PageValue, rows.empty() ? "Keys are set in the window"
                              : "Page " + std::to_string(page_ + 1) + " of " + std::to_string(Pages()));
  const std::size_t perPage = BindingButtons.size();
  for (std::size_t i = 0; i < perPage; ++i) {
    const std::size_t index = static_cast<std::size_t>(page_) * perPage + i;
    const bool shown = index < rows.size();
    // On a last page that is not full, the buttons left over are hidden; they come back when a
    // fuller page is shown.
    if (BindingButtons[i]) BindingButtons[i]->SetActive(shown);
    if (!shown || i >= BindingTexts.size()) continue;
    const engine::BindingRow& row = rows[index];
    Put(BindingTexts[i], row.description + ":  " +
                             (row.action == listening ? "press the new key or button (Esc keeps it)" : Keys(row.keys)));
  }
}

// The scene wins when both are set; with neither, the press does nothing.
void OpenSettings::Open() {
  if (!settingsScene.empty()) {
    GetWorld().LoadScene(settingsScene);
  } else if (settingsPanel) {
    settingsPanel->SetActive(true);
  }
}

}  // namespace game
