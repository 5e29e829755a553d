// The more-games panel built from the catalogue lists: one picture button per other game, named
// by its position, each opening that game's link, and nothing but http and https ever opened.

#include "game/promo/JsonScrollHandler.h"

#include "tests/game/promo/PromoFixture.h"

namespace game {
namespace {

using parseJSON = CallForData::parseJSON;

// Loads the promotion menu with a served catalogue, steps a counted number of frames and inspects
// the buttons the panel has built under its content object. A button's name is its position in the
// catalogue lists and is what a click uses to find the link. The lists are static and survive a
// scene change, which one test uses to rebuild the panel from incomplete pictures. Frame counts
// matter because each download takes one frame and the panel starts only once the wide pictures
// are in.
TEST_F(PromoTest, ThreeGamesGiveThreePictureButtonsAndTheSecondOpensTheSecondLink) {
  server_.Serve("/games/getjson", Catalogue({OwnEntry(), OtherGame(0), OtherGame(1), OtherGame(2)}));
  Load("PromoMenu");
  Frames(15);
  engine::GameObject& content = At(kContent);
  ASSERT_EQ(content.GetChildCount(), 3u);
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& button = content.GetChild(i);
    EXPECT_EQ(button.GetName(), std::to_string(i));
    EXPECT_EQ(button.FindComponent<engine::Image>()->runtimeSprite, (*parseJSON::BackImages)[i]) << i;
  }
  Press(kContent + "/1");
  EXPECT_EQ(links_->GetOpenedLinks(), (std::vector<std::string>{StoreLink(1)}));
  Press(kContent + "/0");
  EXPECT_EQ(links_->GetOpenedLinks().back(), StoreLink(0));
}

TEST_F(PromoTest, TheButtonsShowUpOneAfterAnother) {
  server_.Serve("/games/getjson", Catalogue({OwnEntry(), OtherGame(0), OtherGame(1), OtherGame(2)}));
  Load("PromoMenu");
  Frames(6);  // the wide pictures are in: the panel's behaviour is enabled and starts
  ASSERT_TRUE(Shown(kScroller));
  engine::GameObject& content = At(kContent);
  EXPECT_EQ(content.GetChildCount(), 1u);  // its request is out
  // The button object exists before its picture; the sprite and the click handler are set only
  // when the picture arrives.
  EXPECT_EQ(content.GetChild(0).FindComponent<engine::Image>()->runtimeSprite, nullptr);
  EXPECT_TRUE(content.GetChild(0).FindComponent<engine::Button>()->onClick.empty());
  // One frame completes the first download, which fills button 0 and lets button 1 be created.
  Frame();
  EXPECT_EQ(content.GetChildCount(), 2u);
  EXPECT_NE(content.GetChild(0).FindComponent<engine::Image>()->runtimeSprite, nullptr);
  Frames(2);
  EXPECT_EQ(content.GetChildCount(), 3u);
}

TEST_F(PromoTest, OnlyHttpAndHttpsLinksFromTheCatalogueAreOpened) {
  // The third entry has a store host behind a mixed-case script scheme, so a check on the host or
  // on lower-case text alone would not catch it. Only the last entry has an accepted scheme.
  const std::vector<std::string> hostile = {"javascript:alert(document.cookie)", "file:///etc/passwd",
                                            "JavaScript://store.example.com/%0aalert(1)", "intent://x#Intent;end",
                                            "https://store.example.com/ok"};
  std::vector<std::string> entries = {OwnEntry()};
  for (std::size_t i = 0; i < hostile.size(); ++i) entries.push_back(OtherGame(static_cast<int>(i), hostile[i]));
  server_.Serve("/games/getjson", Catalogue(entries));
  Load("PromoMenu");
  Frames(25);
  // Refused links still get a button, which keeps names and list positions aligned; the refusal
  // happens on the click.
  ASSERT_EQ(At(kContent).GetChildCount(), hostile.size());
  for (std::size_t i = 0; i < hostile.size(); ++i) Press(kContent + "/" + std::to_string(i));
  // Comparing the whole list shows that five presses opened exactly one link.
  EXPECT_EQ(links_->GetOpenedLinks(), (std::vector<std::string>{"https://store.example.com/ok"}));
  EXPECT_TRUE(log_.Contains("link refused (not an http or https link): javascript:alert", engine::LogLevel::Error));
  EXPECT_TRUE(log_.Contains("link refused (not an http or https link): file:///etc/passwd", engine::LogLevel::Error));
}

TEST_F(PromoTest, AButtonWhoseNameIsNoPositionOpensNothing) {
  server_.Serve("/games/getjson", Catalogue({OwnEntry(), OtherGame(0), OtherGame(1)}));
  Load("PromoMenu");
  Frames(12);
  // The reference is kept because the path stops matching as soon as the button is renamed.
  engine::GameObject& button = At(kContent + "/1");
  // With two games the valid positions are 0 and 1. The names cover one past the end, a negative,
  // a number above the signed 16-bit maximum of 32767, a word, a trailing space and an empty name.
  for (const char* name : {"2", "-1", "40000", "one", "1 ", ""}) {
    button.SetName(name);
    button.FindComponent<engine::Button>()->Click();
  }
  EXPECT_TRUE(links_->GetOpenedLinks().empty());
  EXPECT_TRUE(log_.Contains("opens nothing: no link at position 2", engine::LogLevel::Warning));
  EXPECT_TRUE(log_.Contains("\"one\" is not a 16-bit whole number", engine::LogLevel::Warning));
  // The same button works again once its name is a position, so the name is read at the click and
  // not stored when the panel is built.
  button.SetName("1");
  button.FindComponent<engine::Button>()->Click();
  EXPECT_EQ(links_->GetOpenedLinks(), (std::vector<std::string>{StoreLink(1)}));
}

TEST_F(PromoTest, APanelWhosePicturesWereCutShortStopsAtTheFirstMissingOne) {
  server_.Serve("/games/getjson", Catalogue({OwnEntry(), OtherGame(0), OtherGame(1), OtherGame(2)}));
  Load("PromoMenu");
  // The count is exact: a frame more or less would change how many pictures have arrived when the
  // scene is replaced.
  Frames(5);  // two wide pictures are in when the menu goes
  ASSERT_EQ(parseJSON::BackImages->size(), 2u);
  Load("PromoOffline");
  EXPECT_EQ(parseJSON::BackImages->size(), 2u);  // the lists keep what had arrived
  Load("PromoMenu");
  Frames(8);
  engine::GameObject& content = At(kContent);
  ASSERT_EQ(content.GetChildCount(), 3u);
  EXPECT_NE(content.GetChild(1).FindComponent<engine::Image>()->runtimeSprite, nullptr);
  // Position 2 lies past the two pictures kept, so the third button is created but gets neither a
  // sprite nor a click handler.
  EXPECT_EQ(content.GetChild(2).FindComponent<engine::Image>()->runtimeSprite, nullptr);
  EXPECT_TRUE(content.GetChild(2).FindComponent<engine::Button>()->onClick.empty());
}

TEST_F(PromoTest, HideCpHidesThePanel) {
  server_.Serve("/games/getjson", Catalogue({OwnEntry(), OtherGame(0)}));
  Load("PromoMenu");
  Frames(6);
  ASSERT_TRUE(Shown(kScroller));
  Get<JsonScrollHandler>(kPromo + "/JSONHandler").Hide_CP();
  EXPECT_FALSE(Shown(kScroller));
}

}  // namespace
}  // namespace game
