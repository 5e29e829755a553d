// The staged loader: wide pictures first, then the panel, then the icons, then the strip; its
// lists are its own, so without CallForData in the run the panel it switches on stays empty.

#include "game/promo/CrossPromoDataCall.h"

#include "tests/game/promo/PromoFixture.h"

namespace game {
namespace {

using staged = CrossPromoDataCall::parseJSON;
const std::string kStaged = "Canvas/CrossPromotionStaged";

TEST_F(PromoTest, StagesRunOneAfterTheOther) {
  server_.Serve("/games/getjson", Catalogue({OwnEntry(), OtherGame(0), OtherGame(1)}));
  Load("PromoMenuStaged");
  Frames(2);  // processed: stage A's first request is out
  EXPECT_TRUE(CrossPromoDataCall::Fetched);
  EXPECT_TRUE(staged::icon->empty());  // icons are read only after the wide pictures
  Frames(2);
  EXPECT_EQ(staged::BackImages->size(), 2u);
  EXPECT_TRUE(Shown(kStaged + "/CrossPromotionScroller"));
  EXPECT_FALSE(Shown(kStaged + "/CPShort"));
  EXPECT_EQ(staged::icon->size(), 2u);
  EXPECT_TRUE(staged::IconImages->empty());
  Frames(2);
  EXPECT_EQ(staged::IconImages->size(), 2u);
  EXPECT_TRUE(Shown(kStaged + "/CPShort"));
  const engine::Sprite& icon = *(*staged::IconImages)[1];
  EXPECT_EQ(icon.picture->width, 64);
  EXPECT_FLOAT_EQ(icon.pivot.x, 0);
  EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(PromoTest, WithoutTheMenusFetchThePanelItSwitchesOnStaysEmpty) {
  server_.Serve("/games/getjson", Catalogue({OwnEntry(), OtherGame(0), OtherGame(1)}));
  Load("PromoMenuStaged");
  Frames(20);
  EXPECT_TRUE(Shown(kStaged + "/CrossPromotionScroller"));
  EXPECT_EQ(At(kStaged + "/CrossPromotionScroller/ScrollView/Content").GetChildCount(), 0u);
  EXPECT_FALSE(CallForData::Fetched);
  EXPECT_FALSE(CallForData::parseJSON::link);
  EXPECT_EQ(Get<engine::Image>(kStaged + "/CPShort/CPButton").runtimeSprite, nullptr);
}

TEST_F(PromoTest, AMissingGameNameEndsTheStagedLoaderAfterTheStrip) {
  std::string noGameName = OtherGame(1);
  noGameName.replace(noGameName.find("\"GameName\""), std::string("\"GameName\"").size(), "\"Title\"");
  server_.Serve("/games/getjson", Catalogue({OwnEntry(), OtherGame(0), noGameName}));
  Load("PromoMenuStaged");
  Frames(10);
  EXPECT_TRUE(Shown(kStaged + "/CPShort"));  // read last, after the icons
  EXPECT_EQ(ErrorLines(), 1);
  EXPECT_TRUE(log_.Contains("games[2] has no \"GameName\"", engine::LogLevel::Error));
}

TEST_F(PromoTest, AFailedStagedFetchHidesBoth) {
  CatalogueSettings::catalogueUrl = server_.Address() + "/status/502";
  Load("PromoMenuStaged");
  At(kStaged + "/CPShort").SetActive(true);
  At(kStaged + "/CrossPromotionScroller").SetActive(true);
  Frames(3);
  EXPECT_FALSE(Shown(kStaged + "/CPShort"));
  EXPECT_FALSE(Shown(kStaged + "/CrossPromotionScroller"));
  EXPECT_TRUE(log_.Contains("ERROR: GET " + server_.Address() + "/status/502/games/getjson: HTTP 502",
                            engine::LogLevel::Error));
  EXPECT_FALSE(CrossPromoDataCall::Fetched);
}

}  // namespace
}  // namespace game
