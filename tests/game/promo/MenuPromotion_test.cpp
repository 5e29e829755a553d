// The menus' promotion pieces fed by a local catalogue server: the main menu's slider of the
// catalogue's wide pictures, and the level selection's button fed by the offline catalogue.

#include "game/promo/JsonOffline.h"
#include "platform/core/ContentRoot.h"
#include "tests/game/promo/PromoFixture.h"

namespace game {
namespace {

class MenuPromotion : public PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);  // the menus' clips
  }
};

TEST_F(MenuPromotion, TheMainMenuShowsTheSliderOfTheCatalogue) {
  server_.Serve("/games/getjson", Catalogue({OtherGame(0), OwnEntry(), OtherGame(2)}));
  Load("Main_Scene");
  EXPECT_FALSE(Shown(kSlider));
  Advance(6);
  EXPECT_TRUE(Shown(kSlider));
  EXPECT_EQ(At(kSlider + "/Content").GetChildCount(), 2u);
}

TEST_F(MenuPromotion, TheLevelSelectionShowsTheOfflineCatalogueAndOpensItsLink) {
  server_.Serve("/things/bJK7.json", "{\"title\": \"Offline\", \"games\": [{\"icon\": \"@SERVER@/pictures/icon0.png\", "
                                     "\"linkofgame\": \"" + StoreLink(0) + "\"}]}");
  Load("LevelSelection");
  Advance(6);  // the document after a second, its icon, and the icon up 3 s after
  const engine::SpriteRef shown = Get<engine::Image>("Canvas/OfflinePromoButton").runtimeSprite;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->picture->width, 64);
  Press("Canvas/OfflinePromoButton");
  EXPECT_EQ(links_->GetOpenedLinks(), (std::vector<std::string>{StoreLink(0)}));
}

}  // namespace
}  // namespace game
