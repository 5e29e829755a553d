// The rotating promotion button: a new icon every 2 seconds in catalogue order, the link of the
// game shown, and the rotation's end when there is nothing to show.

#include "game/promo/JsonConvert.h"

#include "tests/game/promo/PromoFixture.h"

namespace game {
namespace {

using parseJSON = CallForData::parseJSON;

class JsonConvertTest : public PromoTest {
 protected:
  /// Loads the menu with `games` other games and runs until the strip (and its button) start.
  void StartStrip(int games) {
    std::vector<std::string> entries = {OwnEntry()};
    for (int i = 0; i < games; ++i) entries.push_back(OtherGame(i));
    server_.Serve("/games/getjson", Catalogue(entries));
    Load("PromoMenu");
    for (int i = 0; i < 60 && !Shown(kShort); ++i) Frame();
    ASSERT_TRUE(Shown(kShort));
  }
  engine::SpriteRef Shows() { return Get<engine::Image>(kButton).runtimeSprite; }
  JsonConvert& Button() { return Get<JsonConvert>(kButton); }
};

TEST_F(JsonConvertTest, IconsTurnEveryTwoSecondsInCatalogueOrder) {
  StartStrip(3);
  EXPECT_EQ(Shows(), nullptr);
  engine::SpriteRef before = nullptr;
  for (int step = 0; step < 6; ++step) {
    Frames(119);  // 1.983 s: not yet
    EXPECT_EQ(Shows(), before) << "step " << step;
    Frame();  // 2 s after the last
    const int shown = step % 3;
    EXPECT_EQ(Shows(), (*parseJSON::IconImages)[shown]) << "step " << step;
    EXPECT_EQ(Button().CurrenLink, StoreLink(shown)) << "step " << step;
    EXPECT_EQ(Button().count, (shown + 1) % 3) << "step " << step;
    before = Shows();
  }
}

TEST_F(JsonConvertTest, ASingleGameStaysAtZero) {
  StartStrip(1);
  for (int step = 0; step < 3; ++step) {
    Advance(2);
    EXPECT_EQ(Shows(), (*parseJSON::IconImages)[0]);
    EXPECT_EQ(Button().count, 0);
    EXPECT_EQ(Button().CurrenLink, StoreLink(0));
  }
}

TEST_F(JsonConvertTest, AClickOpensTheGameShownAndNothingBeforeTheFirstStep) {
  StartStrip(3);
  Press(kButton);
  EXPECT_TRUE(links_->GetOpenedLinks().empty());
  Advance(2);
  Advance(2);
  Press(kButton);
  EXPECT_EQ(links_->GetOpenedLinks(), (std::vector<std::string>{StoreLink(1)}));
}

TEST_F(JsonConvertTest, WithoutListsTheRotationStopsForGood) {
  // The strip switched on by hand in a run where no catalogue came: nothing to show, ever.
  CatalogueSettings::catalogueUrl = server_.Address() + "/status/500";
  Load("PromoMenu");
  Frames(3);
  At(kShort).SetActive(true);
  Advance(2.5);
  // A catalogue arriving later does not restart it.
  parseJSON::icon.emplace(std::vector<std::string>{"http://x/i.png"});
  parseJSON::link.emplace(std::vector<std::string>{StoreLink(0)});
  parseJSON::IconImages.emplace(std::vector<engine::SpriteRef>{engine::Sprite::Create(nullptr, {0, 0})});
  Advance(6);
  EXPECT_EQ(Shows(), nullptr);
  EXPECT_TRUE(Button().CurrenLink.empty());
}

TEST_F(JsonConvertTest, NavigLoadsTheSceneNamed) {
  StartStrip(1);
  Button().NAVIG("PromoOffline");
  Frame();
  EXPECT_EQ(world_.GetSceneName(), "PromoOffline");
}

}  // namespace
}  // namespace game
