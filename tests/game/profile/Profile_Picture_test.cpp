// The profile on the real main menu: the first profile and its 500 coins, editing, the default
// name, and the picture choice kept in a real store file across a restart.

#include "game/profile/Profile_Picture.h"

#include <unistd.h>

#include <filesystem>

#include "platform/base/Log.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "tests/game/SceneFixture.h"

namespace game {
namespace {

// Drives the profile through the loaded Main_Scene: tests press its buttons and type in its
// fields, then compare the preference store with what the scene shows. Scene and component share
// their state through that store, so a test that needs a starting state writes it before Open,
// which loads the scene.
class ProfileTest : public testing::SceneFixture {
 protected:
  void Open() {
    Load("Main_Scene");
    Advance(3);  // past the first-visit overlay
  }
  Profile_Picture& Profile() { return The<Profile_Picture>(); }
  std::string Name() { return TextAt("Canvas/Profile/TextName"); }
  /// Which pictures of a set are showing, as their indexes.
  std::string Showing(const std::string& set) {
    // Indexes are joined in rising order, so "0" proves both that picture 0 shows and that 1 to 3
    // do not; pictures 1 and 3 together would give "13", and none an empty string.
    std::string out;
    for (int i = 0; i < 4; ++i) {
      if (At(set + "/Pic" + std::to_string(i)).IsActiveSelf()) out += std::to_string(i);
    }
    return out;
  }
  void Submit(const std::string& name) {
    At("Panels/MakeProfilePanel/EnterName").GetComponent<engine::InputField>()->Type(name);
    Press("Panels/MakeProfilePanel/SubmitButton");
  }
};

TEST_F(ProfileTest, AFreshStoreOpensThePanelWithPictureZeroEverywhere) {
  Open();
  EXPECT_TRUE(Shown("Panels/MakeProfilePanel"));
  EXPECT_EQ(Name(), "Edit Profile");
  EXPECT_EQ(Showing("Canvas/Profile/Picture"), "0");
  EXPECT_EQ(Showing("Panels/MakeProfilePanel/Preview"), "0");
  EXPECT_EQ(Showing("Panels/EditProfilePannel/Preview"), "0");
}

TEST_F(ProfileTest, TheFirstProfilePaysFiveHundredOnceAndCongratulatesForTwoSeconds) {
  // A balance that is not zero tells adding from setting: 20 + 500 gives 520, where an overwrite
  // would leave 500.
  Prefs().SetInt("Score", 20);
  Open();
  Submit("Rex");
  // The two seconds count from here. With frames of 1/60 second the loop below stops 119 frames
  // later, one short of two seconds, so the panel must still show, and the 120th frame must close
  // it. The 1e-6 absorbs rounding in the summed time, which could otherwise let one frame too many
  // run.
  const double submitted = world_.GetTime();
  EXPECT_EQ(Prefs().GetInt("Name", 0), 1);
  EXPECT_EQ(Prefs().GetString("Textname"), "Rex");
  EXPECT_EQ(Prefs().GetInt("Score", 0), 520);
  EXPECT_FALSE(Shown("Panels/MakeProfilePanel"));
  EXPECT_TRUE(Shown("Panels/Cong_panel"));
  EXPECT_EQ(Name(), "Rex");
  while (world_.GetTime() + 1e-6 < submitted + 2 - 1.0 / 60) Frames(1);
  EXPECT_TRUE(Shown("Panels/Cong_panel"));
  Frames(1);
  EXPECT_FALSE(Shown("Panels/Cong_panel"));

  Profile().Submit_Name();  // a second submit, however it comes, pays nothing
  EXPECT_EQ(Prefs().GetInt("Score", 0), 520);

  Load("Main_Scene");  // every later start keeps the panel closed
  Frames(1);
  EXPECT_FALSE(Shown("Panels/MakeProfilePanel"));
  EXPECT_EQ(Name(), "Rex");
}

TEST_F(ProfileTest, AnEmptyNameBecomesRobotOneAndSpacesAreKept) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"", "Robot One"}, {"   ", "   "}};
  for (const Case& c : cases) {
    // The quotes keep the empty name and the three spaces apart in a failure message.
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    // Each case needs a new store before loading, or the profile made by the first case would keep
    // the panel closed in the second.
    world_.SetPrefs(std::make_unique<engine::MemoryPrefStore>());
    Open();
    Submit(c.typed);
    EXPECT_EQ(Prefs().GetString("Textname"), c.stored);
    EXPECT_EQ(Name(), c.stored);
    EXPECT_EQ(Prefs().GetInt("Score", 0), 500);
    Frames(1);
    EXPECT_EQ(Name(), c.stored);
  }
}

TEST_F(ProfileTest, EditingStartsFromTheNameAndAnEmptyEditBecomesRobotOneWithoutCoins) {
  // "Name" is the number that marks the first profile as made; the text itself is under
  // "Textname". With the mark set, no submit pays, so the 40 coins must stay.
  Prefs().SetInt("Name", 1);
  Prefs().SetString("Textname", "Rex");
  Prefs().SetInt("Score", 40);
  Open();
  Press("Canvas/Profile");
  EXPECT_TRUE(Shown("Panels/EditProfilePannel"));
  EXPECT_EQ(At("Panels/EditProfilePannel/EnterName1").GetComponent<engine::InputField>()->text, "Rex");
  Press("Panels/EditProfilePannel/SubmitButton");
  EXPECT_EQ(Prefs().GetString("Textname"), "Rex") << "submitted unchanged, the name stays";

  Press("Canvas/Profile");
  // Opening the panel fills the field with the stored name again, so it has to be emptied
  // explicitly to reach the default name.
  At("Panels/EditProfilePannel/EnterName1").GetComponent<engine::InputField>()->Type("");
  Press("Panels/EditProfilePannel/SubmitButton");
  EXPECT_FALSE(Shown("Panels/EditProfilePannel"));
  EXPECT_EQ(Prefs().GetString("Textname"), "Robot One");
  EXPECT_EQ(Name(), "Robot One");
  EXPECT_EQ(Prefs().GetInt("Score", 0), 40);
  EXPECT_FALSE(Shown("Panels/Cong_panel"));
  EXPECT_EQ(Prefs().GetInt("Name", 0), 1);
}

// The edit panel is open to a player who has not made the first profile yet; the gift comes
// with whichever submit makes it, once.
TEST_F(ProfileTest, AnEditBeforeTheFirstProfileMakesItAndPaysTheGiftOnce) {
  Prefs().SetInt("Score", 20);
  Open();
  // Without this premise the later check that the edit closed this panel could pass on a panel
  // that never opened.
  ASSERT_TRUE(Shown("Panels/MakeProfilePanel"));
  Press("Canvas/Profile");
  At("Panels/EditProfilePannel/EnterName1").GetComponent<engine::InputField>()->Type("Rex");
  Press("Panels/EditProfilePannel/SubmitButton");
  EXPECT_EQ(Prefs().GetInt("Name", 0), 1);
  EXPECT_EQ(Prefs().GetString("Textname"), "Rex");
  EXPECT_EQ(Prefs().GetInt("Score", 0), 520);
  EXPECT_TRUE(Shown("Panels/Cong_panel"));
  EXPECT_FALSE(Shown("Panels/MakeProfilePanel"));

  Profile().Submit_Name();  // the make-profile submit, however it still comes, pays nothing more
  Press("Canvas/Profile");
  Press("Panels/EditProfilePannel/SubmitButton");
  // Both submit routes have now run again after the gift; one more payment on either would give
  // 1020.
  EXPECT_EQ(Prefs().GetInt("Score", 0), 520);
  Load("Main_Scene");
  Frames(1);
  EXPECT_FALSE(Shown("Panels/MakeProfilePanel"));
  EXPECT_EQ(Prefs().GetInt("Score", 0), 520);
}

TEST_F(ProfileTest, ChoosingPictureTwoMovesBothTicksAndSurvivesARestart) {
  // mkdtemp writes the unique name over the six X characters, so this must be a writable array and
  // not a pointer to a literal.
  char dir[] = "/tmp/formshift-profile-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/prefs.db";
  world_.SetPrefs(engine::SqlitePrefStore::Open(file));
  Open();
  Press("Panels/MakeProfilePanel/PictureButton2");
  EXPECT_EQ(Prefs().GetInt("CurrentProfile", -1), 2);
  for (const char* set :
       {"Canvas/Profile/Picture", "Panels/MakeProfilePanel/Preview", "Panels/EditProfilePannel/Preview"}) {
    EXPECT_EQ(Showing(set), "2") << set;
  }
  // The press was in one panel only, yet the tick of each panel must now be found under its own
  // button 2.
  for (const char* tick :
       {"Panels/MakeProfilePanel/PictureButton2/tick", "Panels/EditProfilePannel/E_PictureButton2/E_tick"}) {
    const engine::Vec3 at = At(tick).GetTransform().GetLocalPosition();
    EXPECT_NEAR(at.x, 11, 1e-4) << tick;
    EXPECT_NEAR(at.y, 0, 1e-4) << tick;
    EXPECT_NEAR(at.z, 0, 1e-4) << tick;
  }
  // Button 0 is left without children, which shows that the tick was moved and not copied.
  EXPECT_EQ(At("Panels/MakeProfilePanel/PictureButton0").GetChildCount(), 0u);

  // A restart: a new world on the same file.
  world_.SetPrefs(std::make_unique<engine::MemoryPrefStore>());
  engine::World restarted;
  // The old world was given a memory store first, so the choice can reach this world only through
  // the file.
  restarted.SetPrefs(engine::SqlitePrefStore::Open(file));
  library_.Install(restarted);
  ASSERT_TRUE(restarted.LoadSceneNow("Main_Scene"));
  restarted.Frame();
  EXPECT_EQ(restarted.Prefs().GetInt("CurrentProfile", -1), 2);
  engine::GameObject* pictures = restarted.Find("Canvas/Profile/Picture");
  ASSERT_NE(pictures, nullptr);
  EXPECT_TRUE(pictures->FindChild("Pic2")->IsActiveSelf());
  EXPECT_FALSE(pictures->FindChild("Pic0")->IsActiveSelf());
  std::filesystem::remove_all(dir);
}

TEST_F(ProfileTest, APictureBeyondTheSetsIsASceneDataFault) {
  Prefs().SetInt("CurrentProfile", 9);
  // The capture has to exist before Open, since the error is logged while the scene starts.
  engine::LogCapture log;
  Open();
  EXPECT_TRUE(
      log.Contains("Profile_Picture.Start: index 9 is outside Profile_pics (4 entries)", engine::LogLevel::Error));
  EXPECT_EQ(Prefs().GetInt("CurrentProfile", -1), 9) << "nothing saved is changed";
}

}  // namespace
}  // namespace game
