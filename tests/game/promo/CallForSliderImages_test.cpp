// The promotion slider's own fetch: wide pictures only, kept as decoded, and the slider on once
// they are in; it reads less of the document than the menu's fetch does.

#include "game/promo/CallForSliderImages.h"

#include "game/promo/JsonScrollHandler.h"
#include "tests/game/promo/PromoFixture.h"

namespace game {
namespace {

using slider = CallForSliderImages::parseJSON;

TEST_F(PromoTest, TheSliderFetchesTheWidePicturesAndThenShows) {
  server_.Serve("/games/getjson", Catalogue({OtherGame(0), OwnEntry(), OtherGame(2)}));
  Load("PromoMenu");
  Frames(3);
  EXPECT_TRUE(CallForSliderImages::Fetched);
  EXPECT_FALSE(Shown(kSlider));
  Frames(5);
  EXPECT_TRUE(Shown(kSlider));
  ASSERT_EQ(slider::BackImages->size(), 2u);
  EXPECT_EQ(slider::BackImageLink->items(), (std::vector<std::string>{server_.Address() + "/pictures/image0.png",
                                                                      server_.Address() + "/pictures/image2.png"}));
  const engine::Sprite& first = *(*slider::BackImages)[0];
  EXPECT_FLOAT_EQ(first.pivot.x, 0);
  EXPECT_FLOAT_EQ(first.pivot.y, 0);
  EXPECT_EQ(first.rect.width, 256);
  EXPECT_TRUE(Get<JsonScrollHandler>("Canvas/PromoSlider/JsonHandlerScript").IsEnabled());
  // Its panel shows the menu's lists: two buttons, as the menu's fetch read the same games.
  Frames(6);
  EXPECT_EQ(At(kSlider + "/Content").GetChildCount(), 2u);
}

TEST_F(PromoTest, OnlyTheOwnEntryShowsTheSliderAtOnce) {
  server_.Serve("/games/getjson", Catalogue({OwnEntry()}));
  Load("PromoMenu");
  Frames(2);
  EXPECT_TRUE(CallForSliderImages::Fetched);
  EXPECT_TRUE(slider::BackImageLink->empty());
  Frame();
  EXPECT_TRUE(Shown(kSlider));
}

TEST_F(PromoTest, AnOwnEntryWithoutBannerAdIsUsableForTheSliderAlone) {
  server_.Serve("/games/getjson", Catalogue({"{\"packagename\": \"" + kOwnPackage + "\"}", OtherGame(0)}));
  Load("PromoMenu");
  Frames(8);
  EXPECT_TRUE(CallForSliderImages::Fetched);
  EXPECT_TRUE(Shown(kSlider));
  EXPECT_FALSE(CallForData::Fetched);
  EXPECT_TRUE(log_.Contains("games[0] has no \"BannerAd\"", engine::LogLevel::Error));
}

TEST_F(PromoTest, ALaterMenuShowsTheSliderWithoutARequest) {
  server_.Serve("/games/getjson", Catalogue({OwnEntry(), OtherGame(0)}));
  Load("PromoMenu");
  Frames(8);
  ASSERT_TRUE(Shown(kSlider));
  server_.Stop();
  Load("PromoMenu");
  Frame();
  EXPECT_TRUE(Shown(kSlider));
  EXPECT_EQ(ErrorLines(), 0);
}

}  // namespace
}  // namespace game
