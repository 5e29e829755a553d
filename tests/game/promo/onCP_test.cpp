// The play scene's promotion button appears only in a run whose menu fetched the catalogue.

#include "game/promo/onCP.h"

#include "tests/game/promo/PromoFixture.h"

namespace game {
namespace {

const std::string kPlayPromo = "Canvas/PlayPromo/CPromo";

TEST_F(PromoTest, ThePlaySceneShowsNoPromotionButtonWithoutACatalogue) {
  Load("GamePlay");
  ASSERT_TRUE(Shown(kPlayPromo));  // as the scene has it, until the behaviour starts
  Frame();
  EXPECT_FALSE(Shown(kPlayPromo));
}

TEST_F(PromoTest, ThePlaySceneShowsItsPromotionButtonAfterAFetch) {
  server_.Serve("/games/getjson", Catalogue({OwnEntry(), OtherGame(0)}));
  Load("PromoMenu");
  Frames(2);
  ASSERT_TRUE(CallForData::Fetched);
  Load("GamePlay");
  Frame();
  EXPECT_TRUE(Shown(kPlayPromo));
}

TEST_F(PromoTest, AFailedFetchLeavesThePlaySceneWithoutTheButton) {
  server_.Serve("/games/getjson", "not json");
  Load("PromoMenu");
  Frames(3);
  Load("GamePlay");
  Frame();
  EXPECT_FALSE(Shown(kPlayPromo));
}

}  // namespace
}  // namespace game
