#pragma once
// The settings screen (content/templates/SettingsPanel.json, shown by the scene "Settings" from
// the main menu and over the pause): music and effects volume, window or full screen, the
// window's size, shadows, the menus' language, and the key and pad bindings, each rebound by
// clicking its row and pressing the new key. Every change is saved and used at once through the
// settings service; the language is the store's "MenuLanguage", as the language panel writes it.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/PlayerSettings.h"
#include "platform/ui/Widgets.h"

namespace game {

class SettingsMenu : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "SettingsMenu";
  /// One press of a volume button.
  static constexpr float kVolumeStep = 0.1f;

  engine::Ref<engine::Text> MusicValue;
  engine::Ref<engine::Text> EffectsValue;
  engine::Ref<engine::Text> WindowValue;
  engine::Ref<engine::Text> ResolutionValue;
  engine::Ref<engine::Text> ShadowsValue;
  engine::Ref<engine::Text> LanguageValue;
  engine::Ref<engine::Text> PageValue;
  /// The rows of the bindings list, a button each with its text; a page shows as many actions.
  engine::List<engine::Ref<engine::GameObject>> BindingButtons;
  engine::List<engine::Ref<engine::Text>> BindingTexts;
  /// Where Back goes: a scene to load, or (empty) the screen only hides, back to what it covers.
  std::string backScene;

  void Start() override { Show(); }
  /// Every frame: a key heard, a change made elsewhere (the menu's mute) shows at once.
  void LateUpdate() override { Show(); }
  /// A key waited for when the screen goes (Back, a scene load) is waited for no more, so the
  /// next key plays the game instead of rebinding a row nobody sees.
  void OnDisabled() override;

  // Bound to the screen's buttons.
  void MusicDown() { StepVolume(&engine::PlayerSettings::musicVolume, -kVolumeStep); }
  void MusicUp() { StepVolume(&engine::PlayerSettings::musicVolume, kVolumeStep); }
  void EffectsDown() { StepVolume(&engine::PlayerSettings::effectsVolume, -kVolumeStep); }
  void EffectsUp() { StepVolume(&engine::PlayerSettings::effectsVolume, kVolumeStep); }
  void ToggleWindow();
  void PreviousResolution() { StepResolution(-1); }
  void NextResolution() { StepResolution(1); }
  void ToggleShadows();
  void NextLanguage();
  /// The row's action listens for its new key; a row past the list does nothing.
  void Rebind(int row);
  void PreviousPage();
  void NextPage();
  void Back();

  static void Describe(engine::TypeBuilder<SettingsMenu>& t);

 private:
  void StepVolume(float engine::PlayerSettings::*volume, float step);
  void StepResolution(int step);
  int Pages() const;
  void Show();

  int page_ = 0;
};

/// A button's way into the settings: loads `settingsScene`, or shows `settingsPanel` (over the
/// pause, where leaving the scene would end the level).
class OpenSettings : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "OpenSettings";

  std::string settingsScene;
  engine::Ref<engine::GameObject> settingsPanel;

  void Open();

  static void Describe(engine::TypeBuilder<OpenSettings>& t) {
    t.Field("settingsScene", &OpenSettings::settingsScene)
        .Field("settingsPanel", &OpenSettings::settingsPanel)
        .Operation("Open", &OpenSettings::Open);
  }
};

}  // namespace game
