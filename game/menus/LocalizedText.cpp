#include "game/menus/LocalizedText.h"

#include "game/state/SaveKeys.h"

namespace game {

void LocalizedText::Show() {
  // A language this text lacks (a store written by a newer game) falls back to the first.
  const int language = Read(Prefs(), keys::MenuLanguage);
  const std::string& wanted =
      language >= 0 && static_cast<std::size_t>(language) < texts.size() ? texts[language] : texts[0];
  engine::Text& text = GetGameObject().GetComponent<engine::Text>().Need();
  if (text.text != wanted) text.text = wanted;
}

}  // namespace game
