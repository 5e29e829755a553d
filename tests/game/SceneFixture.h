#pragma once
// The game's fixture: the world of tests/support/WorldFixture.h on the game's real content, with
// every game type registered and scenes loaded by name from content/scenes. Start here for a
// behaviour in the scene that places it; MissionScenes, PromoTest and the forms' tests build on it.

#include <gtest/gtest.h>

#include <string>

#include "game/GameTypes.h"
#include "game/enemies/KillCounter.h"
#include "game/menus/StoreLinks.h"
#include "game/promo/CatalogueSettings.h"
#include "platform/core/ContentRoot.h"
#include "platform/scene/SceneLibrary.h"
#include "tests/support/WorldFixture.h"

namespace game::testing {

class SceneFixture : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    KillCounter::ConnectEnemyKits(world_);
    engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
    // The run's settings, which the game takes from its command line before it makes the world
    // (so no world resets them): none given, unless a test gives them.
    StoreLinks::storePage.clear();
    StoreLinks::moreGames.clear();
    CatalogueSettings::catalogueUrl.clear();
    CatalogueSettings::offlineCatalogueUrl.clear();
    library_.Install(world_);
  }

  /// Loads at once; its starts run with the first frame, as in the game.
  void Load(const std::string& scene) { ASSERT_TRUE(world_.LoadSceneNow(scene)) << scene; }

  engine::SceneLibrary library_{FORMSHIFT_CONTENT_DIR};
};

}  // namespace game::testing
