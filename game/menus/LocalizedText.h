#pragma once
// A menu text in every language the menus offer; it follows the language chosen in the
// language panel (saved under "MenuLanguage").

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace game {

class LocalizedText : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "LocalizedText";

  /// The text in each language, by language number (0 English, 1 Spanish).
  engine::List<std::string> texts;

  void Start() override { Show(); }
  /// Every frame, so a choice made in the panel shows at once everywhere.
  void LateUpdate() override { Show(); }

  static void Describe(engine::TypeBuilder<LocalizedText>& t) { t.Field("texts", &LocalizedText::texts); }

 private:
  void Show();
};

}  // namespace game
