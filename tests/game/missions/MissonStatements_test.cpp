// The briefing: the level's text typed letter by letter with its tick, then the start button.

#include "game/missions/MissonStatements.h"

#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

using engine::GameObject;

/// A briefing panel: the statement's text first among its children, a start button, a minimap.
class MissonStatementsTest : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    panel_ = &world_.CreateObject("Instruction_Pannel");
    // Kept inactive so that the briefing does not start until Show, after a test has set its
    // level, text or pause.
    panel_->SetActive(false);
    GameObject& text = panel_->CreateChild("StatementText");
    text_ = &text.AddComponent<engine::Text>();
    startBtn_ = &panel_->CreateChild("StartBtn");
    startBtn_->AddComponent<engine::Text>().text = "Start";  // a later text: not the one typed into
    minimap_ = &world_.CreateObject("Mini_Map");
    tik_ = &panel_->AddComponent<engine::AudioSource>();
    briefing_ = &panel_->AddComponent<MissonStatements>();
    // Level n uses entry n - 1: level 2 types "Find the key", level 3 has an empty statement, and
    // level 4 is past the end.
    briefing_->missionStatements = engine::List<std::string>({"Go.", "Find the key", ""});
    briefing_->tik = tik_;
    briefing_->StartBtn = startBtn_;
    briefing_->MinMap = minimap_;
  }

  void Show() {
    panel_->SetActive(true);
    world_.Frame();  // starts, and the first letter
  }

  // The world owns these objects; the fixture only points at them.
  GameObject* panel_ = nullptr;
  GameObject* startBtn_ = nullptr;
  GameObject* minimap_ = nullptr;
  engine::Text* text_ = nullptr;
  engine::AudioSource* tik_ = nullptr;
  MissonStatements* briefing_ = nullptr;
};

TEST_F(MissonStatementsTest, TypesLevelOneWhenNoLevelIsStoredAndTheButtonWaitsForTheLastLetter) {
  // With this pause the three letters come at 0, 0.1 and 0.2 s.
  briefing_->letterPause = 0.1f;
  Show();
  EXPECT_EQ(briefing_->currentLevel, 1);
  EXPECT_EQ(briefing_->textcomp.get(), text_);
  EXPECT_FALSE(minimap_->IsActiveSelf());
  EXPECT_EQ(text_->text, "G");
  EXPECT_EQ(tik_->PlayCount(), 1);
  Advance(0.2);
  EXPECT_EQ(text_->text, "Go.");
  EXPECT_EQ(tik_->PlayCount(), 3);
  // The last letter's pause runs out at 0.3 s.
  Advance(0.08);
  // The fixture leaves the button active, so it is the briefing that hides it until the typing is
  // over.
  EXPECT_FALSE(startBtn_->IsActiveSelf());
  Advance(0.02);
  EXPECT_TRUE(startBtn_->IsActiveSelf());
  EXPECT_EQ(text_->text, "Go.");
}

TEST_F(MissonStatementsTest, TypesBehindWhatThePanelAlreadySays) {
  world_.Prefs().SetInt("CurrentLevel", 2);
  text_->text = "Mission: ";
  Show();
  Advance(2);
  EXPECT_EQ(text_->text, "Mission: Find the key");
  // Twelve characters, counting the two spaces, which tick like letters; the text already on the
  // panel adds none.
  EXPECT_EQ(tik_->PlayCount(), 12);
}

TEST_F(MissonStatementsTest, AnEmptyStatementShowsTheButtonAtOnce) {
  world_.Prefs().SetInt("CurrentLevel", 3);
  Show();
  EXPECT_TRUE(startBtn_->IsActiveSelf());
  // With no letter to type there is no tick and no pause to wait out.
  EXPECT_EQ(tik_->PlayCount(), 0);
}

TEST_F(MissonStatementsTest, ALetterIsAWholeCharacter) {
  // The accented letter takes two bytes in UTF-8. Typing byte by byte would show half a character
  // and tick three times instead of two.
  briefing_->missionStatements = engine::List<std::string>({"Ré"});
  Show();
  EXPECT_EQ(text_->text, "R");
  Advance(0.1);
  EXPECT_EQ(text_->text, "Ré");
  EXPECT_EQ(tik_->PlayCount(), 2);
}

TEST_F(MissonStatementsTest, ALevelWithoutAStatementIsAContainedSceneFault) {
  engine::LogCapture log;
  // Level 4 asks for index 3 of a list of three. The routine ends with a logged error, so nothing
  // is typed and the button never appears.
  world_.Prefs().SetInt("CurrentLevel", 4);
  Show();
  Advance(1);
  EXPECT_TRUE(log.Contains("Instruction_Pannel", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("MissonStatements.routine: index 3 is outside", engine::LogLevel::Error));
  EXPECT_FALSE(startBtn_->IsActiveSelf());
  EXPECT_EQ(text_->text, "");
}

}  // namespace
}  // namespace game
