// The main menu: coins, the rating and exit dialogs, the volume toggle across visits, the
// first-visit overlay, screen sleep, quitting and the store links.

#include "game/menus/Handling.h"

#include "game/menus/StoreLinks.h"
#include "platform/base/Log.h"
#include "platform/core/LinkOpenerService.h"
#include "tests/game/SceneFixture.h"

namespace game {
namespace {

// Drives the real Main_Scene by object path: a test presses buttons, lets frames pass, then reads
// back which panels show, what the preferences hold and what the world's services recorded. Values
// a scene should find at its start are stored before it is loaded.
class MainMenuTest : public testing::SceneFixture {
 protected:
  // Brings the menu to the point where its buttons are free to press. Tests that watch the overlay
  // itself, or need no button, call Load directly instead.
  void OpenMenu() {
    Prefs().SetInt("Name", 1);  // no profile panel in the way
    Load("Main_Scene");
    Advance(3);  // the overlay's bar is full after 2.5 s
  }
  float Volume() { return world_.GetServices().GetAudioListener().GetVolume(); }
};

// The store is written behind the menu's back, with no call into Handling, so the label can only
// follow if the running scene reads the balance again within one frame.
TEST_F(MainMenuTest, AnEmptyStoreShowsNoCoinsAndTheBalanceFollowsTheStore) {
  Load("Main_Scene");
  Frames(1);
  EXPECT_EQ(TextAt("Canvas/Coins/Score"), "0");
  Prefs().SetInt("Score", 1234);  // as another scene or a reward would
  Frames(1);
  EXPECT_EQ(TextAt("Canvas/Coins/Score"), "1234");
}

TEST_F(MainMenuTest, TheScreenNeverSleepsInTheMenu) {
  Load("Main_Scene");
  Frames(1);
  EXPECT_EQ(world_.GetServices().GetScreenSleep().GetScreenSleep(), engine::ScreenSleep::Never);
}

// The stored "rated" value picks the dialog: at 0 the exit button brings up the rating panel, and
// once the yes button has written 1 the same button goes to the exit panel.
TEST_F(MainMenuTest, ExitAsksForARatingUntilTheGameWasRated) {
  OpenMenu();
  Press("Canvas/ExitButton");
  EXPECT_TRUE(Shown("Panels/RateUsPanel"));
  EXPECT_FALSE(Shown("Panels/ExitPanel"));

  Press("Panels/RateUsPanel/RateYesButton");
  EXPECT_FALSE(Shown("Panels/RateUsPanel"));
  EXPECT_EQ(Prefs().GetInt("rated", 0), 1);

  Press("Canvas/ExitButton");
  EXPECT_TRUE(Shown("Panels/ExitPanel"));
  EXPECT_FALSE(Shown("Panels/RateUsPanel"));
}

// Calls rate_exit directly to test this dialog by itself. Saying no must leave "rated" at 0, so
// that a later exit asks for the rating again.
TEST_F(MainMenuTest, TheRateOrExitDialogLeadsToTheExitDialog) {
  OpenMenu();
  The<Handling>().rate_exit();
  EXPECT_TRUE(Shown("Panels/RateExitPanel"));
  Press("Panels/RateExitPanel/RateExitNoButton");
  EXPECT_FALSE(Shown("Panels/RateExitPanel"));
  EXPECT_TRUE(Shown("Panels/ExitPanel"));
  EXPECT_EQ(Prefs().GetInt("rated", 0), 0);
}

// The rating dialog that the exit button brings up has its own way out: the rate-or-exit dialog.
TEST_F(MainMenuTest, LeavingFromTheRatingDialogAsksOnceMoreThenExits) {
  OpenMenu();
  Press("Canvas/ExitButton");
  // An assertion that stops the test, because the next press is on a button inside this panel.
  ASSERT_TRUE(Shown("Panels/RateUsPanel"));
  Press("Panels/RateUsPanel/RateLeaveButton");
  EXPECT_FALSE(Shown("Panels/RateUsPanel"));
  EXPECT_TRUE(Shown("Panels/RateExitPanel"));
  Press("Panels/RateExitPanel/RateExitNoButton");
  EXPECT_TRUE(Shown("Panels/ExitPanel"));
  EXPECT_EQ(Prefs().GetInt("rated", 0), 0);
}

TEST_F(MainMenuTest, ThePrivacyButtonOpensThePolicyInTheBrowser) {
  // The headless opener records links instead of starting a browser. The reference is kept to read
  // that record.
  auto& links = world_.GetServices().SetLinkOpener(std::make_unique<engine::HeadlessLinkOpener>());
  OpenMenu();
  Press("Canvas/PrivacyButton");
  // Comparing the whole list also catches a link opened twice or an extra one.
  EXPECT_EQ(links.GetOpenedLinks(), (std::vector<std::string>{"https://formshift.example.com/privacy"}));
}

TEST_F(MainMenuTest, TheExitDialogBuildsItselfUpAndQuits) {
  // Already rated, so the exit button leads straight to the exit dialog.
  Prefs().SetInt("rated", 1);
  OpenMenu();
  Press("Canvas/ExitButton");
  Frames(1);  // its start
  EXPECT_TRUE(Shown("Panels/ExitPanel/BG"));
  EXPECT_FALSE(Shown("Panels/ExitPanel/rate_us"));
  // title at 2 s, its text at 4 s, yes at 5 s, no at 6 s; each checked a frame before and at its moment
  struct Step {
    double at;
    const char* part;
  } steps[] = {{2, "rate_us"}, {4, "rate_us_text"}, {5, "btn_yes"}, {6, "btn_no"}};
  // The moment reached so far, counted from the dialog's first frame. For the first part the loop
  // advances 2 - 0 - 1/60 s, finds it hidden, and one more frame reaches 2 s; for the second it
  // advances 4 - 2 - 1/60 s.
  double now = 0;
  for (const Step& s : steps) {
    Advance(s.at - now - 1.0 / 60);
    EXPECT_FALSE(Shown(std::string("Panels/ExitPanel/") + s.part)) << s.part;
    Frames(1);
    EXPECT_TRUE(Shown(std::string("Panels/ExitPanel/") + s.part)) << s.part;
    now = s.at;
  }
  // Opening the dialog must not ask to quit by itself; only the yes button does. The request is
  // merely recorded, so the test can go on to read it.
  EXPECT_FALSE(world_.GetServices().GetQuit().IsQuitRequested());
  Press("Panels/ExitPanel/btn_yes");
  EXPECT_TRUE(world_.GetServices().GetQuit().IsQuitRequested());
}

TEST_F(MainMenuTest, MutingLeavingAndComingBackMutesAgainOnTheFirstPress) {
  OpenMenu();
  Press("Canvas/VolumeButton");
  EXPECT_EQ(Volume(), 0);
  EXPECT_TRUE(Shown("Canvas/VolumeButton/VolumeOff"));
  EXPECT_FALSE(Shown("Canvas/VolumeButton/VolumeOn"));

  Press("Canvas/PlayButton");
  Frames(1);
  ASSERT_EQ(world_.GetSceneName(), "LoadingInapp");
  EXPECT_EQ(Volume(), 0) << "the listener keeps its volume across scenes";
  // The new scene starts with the volume still at 0 but its mute flag cleared. A flag kept from
  // the last visit would make the first press unmute, and the volume would read 1.
  Load("Main_Scene");
  Frames(1);
  Press("Canvas/VolumeButton");
  EXPECT_EQ(Volume(), 0) << "the flag starts afresh: the first press mutes";
  EXPECT_TRUE(Shown("Canvas/VolumeButton/VolumeOff"));
  Press("Canvas/VolumeButton");
  EXPECT_EQ(Volume(), 1);
  EXPECT_TRUE(Shown("Canvas/VolumeButton/VolumeOn"));
  EXPECT_FALSE(Shown("Canvas/VolumeButton/VolumeOff"));
}

TEST_F(MainMenuTest, TheLoadingOverlayRunsOncePerRun) {
  // OpenMenu would run past the moment under test, so the steps are done by hand: 2.45 s is just
  // short of the full bar at 2.5 s, and 0.1 s more is just beyond it.
  Prefs().SetInt("Name", 1);
  Load("Main_Scene");
  Advance(2.45);
  EXPECT_TRUE(Shown("Overlay/LoadingImage"));
  EXPECT_TRUE(Shown("Overlay/BackgroundImage"));
  EXPECT_TRUE(Handling::NeedBar);
  Advance(0.1);
  EXPECT_FALSE(Shown("Overlay/LoadingImage"));
  EXPECT_FALSE(Shown("Overlay/BackgroundImage"));
  EXPECT_FALSE(Handling::NeedBar);

  // NeedBar is static and outlives the scene, so this second load finds it false and the overlay
  // is gone by the first frame.
  Load("Main_Scene");
  Frames(1);
  EXPECT_FALSE(Shown("Overlay/LoadingImage"));
  EXPECT_FALSE(Shown("Overlay/BackgroundImage"));
}

TEST_F(MainMenuTest, PanelsOpenAndClose) {
  OpenMenu();
  struct Case {
    const char* open;
    const char* panel;
    const char* close;
  } cases[] = {
      {"Canvas/LanguageButton", "Panels/language_selectionPanel", "Panels/language_selectionPanel/CloseButton"},
      {"Canvas/DailyRewardButton", "Panels/DailyRewardCanvas", "Panels/DailyRewardCanvas/CloseButton"},
      {"Canvas/RateButton", "Panels/RateUsPanel", "Panels/RateUsPanel/RateNoButton"},
  };
  for (const Case& c : cases) {
    Press(c.open);
    EXPECT_TRUE(Shown(c.panel)) << c.panel;
    // Gives the panel a frame of its own while open before it is closed.
    Frames(1);
    Press(c.close);
    EXPECT_FALSE(Shown(c.panel)) << c.panel;
  }
  // No button here opens the scroller, so it is switched on by hand and only its close button is
  // tested.
  At("Canvas/CrossPromotion/CrossPromotionScroller").SetActive(true);
  Press("Canvas/CrossPromotion/CrossPromotionScroller/Close");
  EXPECT_FALSE(Shown("Canvas/CrossPromotion/CrossPromotionScroller"));
}

TEST_F(MainMenuTest, StorePagesOpenWhenSetAndAreOnlyLoggedWhenNot) {
  auto& links = world_.GetServices().SetLinkOpener(std::make_unique<engine::HeadlessLinkOpener>());
  OpenMenu();
  engine::LogCapture log;
  Press("Canvas/MoreGamesButton");
  // Called directly, since the rating panel is not open at this point.
  The<Handling>().rate_yes();
  EXPECT_TRUE(links.GetOpenedLinks().empty());
  EXPECT_TRUE(log.Contains("no address is set for the developer's store page; nothing opened"));
  EXPECT_TRUE(log.Contains("no address is set for the game's store page; nothing opened"));

  // The addresses are static and set while the menu is running, so the presses below show that
  // they are read at the moment of use, not when the scene loads.
  StoreLinks::storePage = "https://store.example/formshift";
  StoreLinks::moreGames = "https://store.example/developer";
  Press("Canvas/MoreGamesButton");
  Press("Canvas/RateButton");
  Press("Panels/RateUsPanel/RateYesButton");
  // Stops the test on a wrong count, as the two entries are indexed next. Their order is that of
  // the presses: the developer's page, then the game's.
  ASSERT_EQ(links.GetOpenedLinks().size(), 2u);
  EXPECT_EQ(links.GetOpenedLinks()[0], "https://store.example/developer");
  EXPECT_EQ(links.GetOpenedLinks()[1], "https://store.example/formshift");

  StoreLinks::storePage = "file:///etc/passwd";  // a setting is checked like any link
  Press("Canvas/RateButton");
  Press("Panels/RateUsPanel/RateYesButton");
  // Still the two links from before: the file address added none.
  EXPECT_EQ(links.GetOpenedLinks().size(), 2u);
}

TEST_F(MainMenuTest, PlayGoesThroughTheShopsLoadingScreen) {
  OpenMenu();
  Press("Canvas/PlayButton");
  // The scene changes in a frame after the press, not within it. One frame is also far too short
  // for the loading screen's own bar to move on to the shop.
  Frames(1);
  EXPECT_EQ(world_.GetSceneName(), "LoadingInapp");
}

}  // namespace
}  // namespace game
