#pragma once
// The language panel's choices: each button stores its language for every menu text.

#include "platform/core/Behaviour.h"

namespace game {

class MenuLanguage : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "MenuLanguage";
  static constexpr int kLanguages = 2;  // 0 English, 1 Spanish

  /// The panel that closes once a language is chosen.
  engine::Ref<engine::GameObject> panel;

  /// A number outside the offered languages is refused and logged; the saved choice stays.
  void SelectLanguage(int language);

  static void Describe(engine::TypeBuilder<MenuLanguage>& t) {
    t.Field("panel", &MenuLanguage::panel).Operation("SelectLanguage", &MenuLanguage::SelectLanguage);
  }
};

}  // namespace game
