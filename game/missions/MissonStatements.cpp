#include "game/missions/MissonStatements.h"

#include "game/state/SaveKeys.h"

namespace game {

void MissonStatements::Start() {
  StartBtn->SetActive(false);
  MinMap->SetActive(false);
  currentLevel = Read(Prefs(), keys::CurrentLevelOr1);
  textcomp = GetGameObject().FindComponentInChildren<engine::Text>();
  StartRoutine(TypeText());
}

Routine MissonStatements::TypeText() {
  // Copied: the scene's list may change while the letters go out.
  const std::string statement = missionStatements[currentLevel - 1];
  // A letter is a whole UTF-8 sequence, so a half-typed text never shows a broken character.
  for (std::size_t at = 0; at < statement.size();) {
    std::size_t end = at + 1;
    while (end < statement.size() && (static_cast<unsigned char>(statement[end]) & 0xC0) == 0x80) ++end;
    textcomp->text.append(statement, at, end - at);
    at = end;
    tik->Play();
    co_await engine::Wait(letterPause);
  }
  StartBtn->SetActive(true);
}

void MissonStatements::Describe(engine::TypeBuilder<MissonStatements>& t) {
  t.Field("currentLevel", &MissonStatements::currentLevel)
      .Field("missionStatements", &MissonStatements::missionStatements)
      .Field("letterPause", &MissonStatements::letterPause)
      .Field("textcomp", &MissonStatements::textcomp)
      .Field("tik", &MissonStatements::tik)
      .Field("StartBtn", &MissonStatements::StartBtn)
      .Field("MinMap", &MissonStatements::MinMap);
}

}  // namespace game
