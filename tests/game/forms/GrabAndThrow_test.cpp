// A parked car grabbed and thrown in the play scene on real physics, as a script plays it.

#include <gtest/gtest.h>

#include <string>

#include "game/GameScript.h"

namespace game {
namespace {

TEST(GrabAndThrow, TheThrownCarFliesLandsAndGoes) {
  std::string output;
  EXPECT_EQ(PlayGameScript("game/forms/grab_and_throw.fsa", output), engine::kScriptPassed) << output;
}

}  // namespace
}  // namespace game
