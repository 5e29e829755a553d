/*
 * The range check comes before any write, so a refused number such as 2 or -1 leaves both store
 * and panel unchanged.
 */
#include "game/menus/MenuLanguage.h"

#include <string>

#include "game/state/SaveKeys.h"

namespace game {

void MenuLanguage::SelectLanguage(int language) {
  if (language < 0 || language >= kLanguages) {
    throw engine::SceneDataError("language " + std::to_string(language) + " is not offered (0 to " +
                                 std::to_string(kLanguages - 1) + ")");
  }
  Write(Prefs(), keys::MenuLanguage, language);
  if (panel) panel->SetActive(false);
}

}  // namespace game
