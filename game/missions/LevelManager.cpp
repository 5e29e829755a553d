/*
 * Runs the level selection on top of the saved preferences, which hold the won levels, the stars,
 * the current level and the way back from play. Start draws the stars; choosing a mode, by button
 * or by LateUpdate on a return from play, shows that mode's icons, and LevelChecker then opens the
 * locks and highlights the next level. A click on an open icon saves its number before the play
 * scene loads, and LevelCompleted later marks that same number as won. Levels count from 1 and the
 * lists from 0.
 */
#include "game/missions/LevelManager.h"

#include "game/state/SaveKeys.h"
#include "game/state/SceneNames.h"

namespace game {

using engine::Animator;

// A second name for the same variable, not a copy: a write through either name is seen through the
// other.
int32_t& LevelManager::levelMode = LevelRun::levelMode;

namespace {
constexpr int kModeSize = 20;  // levels 1 to 20 are mode 1, 21 to 40 mode 2
}  // namespace

// --- Start and after every frame ----------------------------------------------------------------

void LevelManager::Start() {
  int32_t levelAns = Read(Prefs(), keys::LevelAns);
  // 0 means no return from play is pending, so the mode choice opens. With 1 or 2 it stays hidden,
  // and LateUpdate picks the grid.
  if (levelAns == 0) level_selection_scrn->SetActive(true);
  if (levelAns == 1 || levelAns == 2) level_selection_scrn->SetActive(false);
  TotalNumberOfLevels = static_cast<int32_t>(MadIcons.size());
  for (int n = 1; n <= TotalNumberOfLevels; ++n) ShowStars(n);
}

void LevelManager::ShowStars(int level) {
  // Anything but 1, 2 or 3 lights none.
  switch (Prefs().GetInt(keys::Stars(level), 0)) {
    // Each case falls into the next, so 3 lights the level's entry in all three lists and 2 lights
    // those in Stars2 and Stars1.
    case 3: Stars3[level - 1]->SetActive(true); [[fallthrough]];
    case 2: Stars2[level - 1]->SetActive(true); [[fallthrough]];
    case 1: Stars1[level - 1]->SetActive(true); break;
    default: break;
  }
}

void LevelManager::LateUpdate() {
  // A return from the play scene's next-level button lands on the grid of the mode played.
  if (Read(Prefs(), keys::LevelSelectionAns) == 2 && Read(Prefs(), keys::LevelAns) == 2) {
    level_selection(2);
    // Clearing the mark makes this run once; otherwise the grid would be opened again every frame
    // and Back could not stay on the mode choice.
    Write(Prefs(), keys::LevelAns, 0);
  }
  if (Read(Prefs(), keys::LevelSelectionAns) == 1 && Read(Prefs(), keys::LevelAns) == 1) {
    level_selection(1);
    Write(Prefs(), keys::LevelAns, 0);
  }
}

// --- Choosing a mode ----------------------------------------------------------------------------

void LevelManager::level_selection(int index) {
  Write(Prefs(), keys::LevelSelectionAns, index);
  if (index == 1 || index == 2) {
    // Mode 1 shows icons 0 to 19 and mode 2 icons 20 to 39, so MadIcons must hold at least 40
    // entries.
    for (int i = 0; i < 2 * kModeSize; ++i) MadIcons[i]->SetActive((i < kModeSize) == (index == 1));
  }
  // Must be set before LevelChecker, which chooses its range of levels by it.
  levelMode = index;
  level_selection_scrn->SetActive(false);
  LevelChecker();
}

void LevelManager::LevelChecker() {
  if (levelMode == 1) CheckMode(1, kModeSize, NextLevel1, kModeSize, 1);
  if (levelMode == 2) CheckMode(kModeSize + 1, 2 * kModeSize, NextLevel2, TotalNumberOfLevels, kModeSize + 1);
}

// Unlocks the won levels from first to last, then the one after them. The loop climbs, so
// nextLevel ends as the highest won level, and keeps its earlier value if none is won. With levels
// 1 to 3 won, k is 3: level 4 opens and pulses, and the icon of level 3 stops.
void LevelManager::CheckMode(int first, int last, int32_t& nextLevel, int stopAt, int pulseOffFrom) {
  for (int n = first; n <= last; ++n) {
    if (Prefs().GetInt(keys::Level(n), 0) == 1) {
      Lock(n).SetActive(false);
      nextLevel = n;
    }
  }
  // Icon k is level k+1: the one after the highest won level, or the mode's first.
  const int k = nextLevel;
  // With level 20 won in mode 1, k is 20 and nothing more opens: finishing one mode does not
  // unlock the other.
  if (k >= stopAt) return;
  GameObject& icon = *MadIcons[k];
  icon.GetComponent<Animator>()->SetEnabled(true);
  Lock(k + 1).SetActive(false);
  // The limit protects the mode's first icon: at k = 0 there is no icon before it, and at k = 20
  // in mode 2 the one before belongs to mode 1.
  if (k >= pulseOffFrom) MadIcons[k - 1]->GetComponent<Animator>()->SetEnabled(false);
  icon.GetComponent<engine::Image>()->material = Button_Blink;
}

// The lock is the icon's child at index 1, so the order of children in the scene matters. Its
// active state is what the click handlers test.
GameObject& LevelManager::Lock(int level) { return MadIcons[level - 1]->GetChild(1); }

// --- Level icons --------------------------------------------------------------------------------

void LevelManager::MadClick(int i) {
  if (Lock(i).IsActiveSelf()) return;
  Write(Prefs(), keys::CurrentLevel, i);
  GetWorld().LoadScene(SceneToNavigate);
}

// Saves the choice without loading; the scene follows from weakNext at once, or from weak after
// its waits, 3.3 s in all.
void LevelManager::MadClickWeak(int i) {
  if (Lock(i).IsActiveSelf()) return;
  Write(Prefs(), keys::CurrentLevel, i);
}

void LevelManager::levelweakpanelShow() { StartRoutine(weak()); }

Routine LevelManager::weak() {
  co_await engine::Wait(0.3);
  co_await engine::Wait(3.0);
  GetWorld().LoadScene(SceneToNavigate);
}

void LevelManager::weakNext() { GetWorld().LoadScene(SceneToNavigate); }

// --- Back, reset and progression ----------------------------------------------------------------

void LevelManager::Back() { level_selection_scrn->SetActive(true); }

void LevelManager::Back_levelMode() { GetWorld().LoadScene(std::string(scenes::LoadingInapp)); }

void LevelManager::Reset() {
  // Only the shown mode's levels: the other mode's progress stays.
  int first = 1;
  int last = 0;  // any other mode: none
  if (levelMode == 1) last = kModeSize;
  if (levelMode == 2) {
    first = kModeSize + 1;
    last = TotalNumberOfLevels;
  }
  for (int n = first; n <= last; ++n) {
    Prefs().SetInt(keys::Level(n), 0);
    Prefs().SetInt(keys::Stars(n), 0);
  }
  // The locks and stars on screen are not touched above; loading anew lets them be drawn from the
  // cleared store.
  GetWorld().LoadScene(std::string(scenes::LoadingLevelManager));
}

// Needs only the store, so a mission can mark its level without a LevelManager at hand. Marking a
// level twice changes nothing.
void LevelManager::LevelCompleted(engine::PrefStore& prefs) {
  prefs.SetInt(keys::Level(Read(prefs, keys::CurrentLevel)), 1);
}

void LevelManager::NextLevelOpen() { OpenNextLevel(GetWorld()); }

void OpenNextLevel(engine::World& world) {
  engine::PrefStore& prefs = world.Prefs();
  // The number moves on first, and the next line reads it back: from level 4, it is level 5 that
  // gets the mark.
  Write(prefs, keys::CurrentLevel, Read(prefs, keys::CurrentLevel) + 1);
  prefs.SetInt(keys::Level(Read(prefs, keys::CurrentLevel)), 1);
  world.LoadScene(std::string(scenes::LoadingLevelManager));
}

// --- Reflection ---------------------------------------------------------------------------------

void LevelManager::Describe(engine::TypeBuilder<LevelManager>& t) {
  t.Field("TotalNumberOfLevels", &LevelManager::TotalNumberOfLevels)
      .Field("SceneToNavigate", &LevelManager::SceneToNavigate)
      .Field("MadIcons", &LevelManager::MadIcons)
      .Field("NextLevel1", &LevelManager::NextLevel1)
      .Field("NextLevel2", &LevelManager::NextLevel2)
      .Field("Stars1", &LevelManager::Stars1)
      .Field("Stars2", &LevelManager::Stars2)
      .Field("Stars3", &LevelManager::Stars3)
      .Field("level_selection_scrn", &LevelManager::level_selection_scrn)
      .Field("Button_Blink", &LevelManager::Button_Blink)
      .Static("levelMode", &LevelManager::levelMode)
      .Operation("level_selection", &LevelManager::level_selection)
      .Operation("LevelChecker", &LevelManager::LevelChecker)
      .Operation("MadClick", &LevelManager::MadClick)
      .Operation("MadClickWeak", &LevelManager::MadClickWeak)
      .Operation("levelweakpanelShow", &LevelManager::levelweakpanelShow)
      .Operation("weakNext", &LevelManager::weakNext)
      .Operation("Back", &LevelManager::Back)
      .Operation("Back_levelMode", &LevelManager::Back_levelMode)
      .Operation("Reset", &LevelManager::Reset)
      .Operation("NextLevelOpen", &LevelManager::NextLevelOpen);
}

}  // namespace game
