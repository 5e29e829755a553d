// The robot's powers and the rocket powers: which buttons each robot gets, the spawn-point
// look-up, and each timeline on both sides of its moment.

#include "game/combat/Power_Handler.h"

#include <algorithm>

#include "tests/game/forms/PlayFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Ref;
using engine::Vec3;

// Presses powers on a hand-built Power_Handler and checks what appears at each moment. Build has
// to run first in a test: it stores the robot index, fills the handler's parallel lists and runs
// one frame, after which the player, car, jet and spawn-point references can be read. A test then
// calls a power method through Press, moves time on with Advance or Frames, and finds the spawned
// copies by template name. Delays and point positions encode their own index, so a wrong look-up
// shows as a wrong time or a wrong x.
class Power_HandlerTest : public PlayFixture {
 protected:
  /// Four robots with a car and a jet each, ten power buttons, the tagged spawn points.
  void Build(int robot) {
    // The choice is stored before the handler is added, so its start-up finds the index whenever
    // it reads it.
    world_.Prefs().SetInt("CurrentItemInPlay", robot);
    GameObject& owner = Object("Powers");
    powers_ = &owner.AddComponent<Power_Handler>();
    // Indices 0 to 5 are filled because the button cases go up to robot 5 and read transformer[5].
    for (int r = 0; r < 6; ++r) {
      std::string n = std::to_string(r + 1);
      GameObject& model = Object("Robot" + n);
      model.AddComponent<engine::Animator>();
      powers_->transformer.push_back(&model);
      powers_->car_transformer.push_back(&Object("Car" + n));
      powers_->jet_transformer.push_back(&Object("Jet" + n));
    }
    for (int i = 0; i < 10; ++i) {
      std::string n = std::to_string(i);
      powers_->power_btns.push_back(&Button("PowerButton" + n, false));
      powers_->particle_prefabs.push_back(MakeTemplate("Effect" + n));
      powers_->special_attack_names.push_back("Attack" + n);
      // A different delay per index makes a mixed-up index visible: entry 1 waits 0.6 s, entry 3
      // waits 0.8 s.
      powers_->delay_time.push_back(0.5f + 0.1f * static_cast<float>(i));
      powers_->destroy_time.push_back(2.0f);
      powers_->power_sounds.push_back(&Sound("PowerSound" + n));
    }
    powers_->power_btns.SetName("power_btns");
    powers_->delay_time.SetName("delay_time");
    const char* tags[] = {"particle_Obj_1", "particle_Obj_2", "Particle_Obj_3", "Particle_Obj_4",
                          "Particle_Obj_5", "Particle_Obj_6", "Particle_Obj_7", "Particle_Obj_8"};
    for (int p = 0; p < 8; ++p) {
      GameObject& point = Object(std::string("Point") + std::to_string(p + 1), tags[p]);
      // Point n stands at x = n, so the x of an effect tells which point it came from.
      point.GetTransform().SetPosition({static_cast<float>(p + 1), 1, 0});
    }
    Frames(1);
  }
  // Takes the handler's zero-based index, so Robot(1) is the object named "Robot2"; Point below
  // takes the number in the name itself.
  GameObject& Robot(int r) { return *First("Robot" + std::to_string(r + 1)); }
  GameObject& Point(int p) { return *First("Point" + std::to_string(p)); }
  static Vec3 At(const GameObject& o) { return o.GetTransform().GetPosition(); }

  Power_Handler* powers_ = nullptr;
};

// One case: the chosen robot and the indices in power_btns that must be active for it. An empty
// list means that none of the ten may show.
struct RobotButtons {
  int robot;
  std::vector<int> shown;
};

class Power_HandlerButtons : public Power_HandlerTest, public ::testing::WithParamInterface<RobotButtons> {};

TEST_P(Power_HandlerButtons, EachRobotShowsItsOwnTwoPowerButtons) {
  const RobotButtons& c = GetParam();
  Build(c.robot);
  for (int i = 0; i < 10; ++i) {
    bool shown = std::find(c.shown.begin(), c.shown.end(), i) != c.shown.end();
    EXPECT_EQ(powers_->power_btns[i]->IsActiveSelf(), shown) << "button " << i;
  }
  EXPECT_EQ(powers_->player.get(), powers_->transformer[c.robot].get());
  EXPECT_EQ(powers_->car.get(), powers_->car_transformer[c.robot].get());
  EXPECT_EQ(powers_->jet.get(), powers_->jet_transformer[c.robot].get());
  EXPECT_EQ(powers_->anim.get(), powers_->player->FindComponent<engine::Animator>());
}

// Robots 0 to 3 own buttons 2r and 2r + 1, so robot 2 gets 4 and 5. Robot 5 has models but no
// buttons, which checks that the forms are still bound when nothing is shown.
INSTANTIATE_TEST_SUITE_P(Robots, Power_HandlerButtons,
                         ::testing::Values(RobotButtons{0, {0, 1}}, RobotButtons{1, {2, 3}}, RobotButtons{2, {4, 5}},
                                           RobotButtons{3, {6, 7}}, RobotButtons{5, {}}));

TEST_F(Power_HandlerTest, ARobotPowerSpawnsAtItsPointAfterItsDelayAndLivesItsTime) {
  Build(1);
  EXPECT_EQ(powers_->particle_Obj_1.get(), &Point(1));
  EXPECT_EQ(powers_->particle_Obj_6.get(), &Point(6));
  Press(*powers_, [&] { powers_->power2(3); });  // delay 0.8 s
  EXPECT_EQ(Robot(1).FindComponent<engine::Animator>()->CurrentState(), "Attack3");
  EXPECT_EQ(powers_->power_btns[3]->FindComponent<engine::Animator>()->CurrentState(), "ClockWise_anim");

  Advance(0.4);
  // The point moves halfway through the wait. An effect at x = 9 proves that the position is read
  // when the delay ends; one read at the press would give x = 2.
  Point(2).GetTransform().SetPosition({9, 2, 9});  // the robot moved: the effect follows
  Advance(0.38);
  // 0.4 + 0.38 = 0.78 s have passed, just short of the 0.8 s delay, and the sound has to wait as
  // long as the effect does.
  EXPECT_EQ(Count("Effect3"), 0);
  EXPECT_EQ(First("PowerSound3")->FindComponent<engine::AudioSource>()->PlayCount(), 0);
  Advance(0.02);  // 0.8 s
  ASSERT_EQ(Count("Effect3"), 1);
  // The Ref turns false once the copy is destroyed, so the end of its life can be tested without
  // touching a dead object.
  Ref<GameObject> effect = First("Effect3");
  EXPECT_NEAR(At(*effect).x, 9, 1e-4);
  EXPECT_NEAR(At(*effect).z, 9, 1e-4);
  EXPECT_LT(Quat::Angle(effect->GetTransform().GetRotation(), Quat::Identity()), 0.1f);
  EXPECT_EQ(First("PowerSound3")->FindComponent<engine::AudioSource>()->PlayCount(), 1);
  Advance(1.98);
  EXPECT_TRUE(effect);
  Advance(0.02);  // 2 s of life
  EXPECT_FALSE(effect);
}

TEST_F(Power_HandlerTest, ANoDelayPowerSpawnsOnTheNextFrameNotDuringThePress) {
  Build(0);
  // Changed after Build, so the power has to take its delay from the list at the press and not
  // from a copy made at start-up.
  powers_->delay_time[0] = 0;
  Press(*powers_, [&] { powers_->power1(0); });
  EXPECT_EQ(Count("Effect0"), 0);
  Frames(1);
  EXPECT_EQ(Count("Effect0"), 1);
}

TEST_F(Power_HandlerTest, RapidPressesEachGiveTheirOwnEffect) {
  Build(0);
  Press(*powers_, [&] { powers_->power1(1); });  // 0.6 s
  Advance(0.1);
  // The presses come at 0 and 0.1 s, so their effects are due at 0.6 and 0.7 s. If the second
  // press restarted a shared timer, the count at 0.6 s would still be 0.
  Press(*powers_, [&] { powers_->power1(1); });
  Advance(0.5);
  EXPECT_EQ(Count("Effect1"), 1);
  Advance(0.1);
  EXPECT_EQ(Count("Effect1"), 2);
}

TEST_F(Power_HandlerTest, RocketsSpawnAtBothPointsTurnedAsTheirForm) {
  struct Case {
    void (*press)(Power_Handler&, int);
    int first, second;
    std::string form;
  } cases[] = {{[](Power_Handler& h, int i) { h.Player_Rocket(i); }, 3, 6, "Robot3"},
               {[](Power_Handler& h, int i) { h.Car_Rocket(i); }, 4, 7, "Car3"},
               {[](Power_Handler& h, int i) { h.Jet_Rocket(i); }, 5, 8, "Jet3"}};
  Build(2);
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // Yaws of 40, 50 and 60 keep the forms apart from each other and from an unturned effect.
    First(c.form)->GetTransform().SetRotation(Quat::Euler({0, 40.0f + static_cast<float>(index) * 10, 0}));
    Press(*powers_, [&] { c.press(*powers_, index); });
    EXPECT_EQ(powers_->power_btns[index]->FindComponent<engine::Animator>()->CurrentState(), "ClockWise_anim");
    std::string effect = "Effect" + std::to_string(index);
    // The three cases share one timeline, nothing at 0.48 s and both copies at 0.5 s, although
    // delay_time holds 0.6 and 0.7 for indices 1 and 2. Rockets therefore do not wait for the
    // listed delay.
    Advance(0.48);
    EXPECT_EQ(Count(effect), 0);
    Advance(0.02);
    ASSERT_EQ(Count(effect), 2);
    std::vector<GameObject*> copies;
    // The position checks below rely on the copies being visited in the order they were spawned,
    // first point before second.
    world_.ForEachObject([&](GameObject& o) {
      if (o.GetName() == effect) copies.push_back(&o);
    });
    EXPECT_NEAR(At(*copies[0]).x, static_cast<float>(c.first), 1e-4);
    EXPECT_NEAR(At(*copies[1]).x, static_cast<float>(c.second), 1e-4);
    for (GameObject* copy : copies) {
      EXPECT_LT(Quat::Angle(copy->GetTransform().GetRotation(), First(c.form)->GetTransform().GetRotation()), 0.1f);
    }
    EXPECT_EQ(First("PowerSound" + std::to_string(index))->FindComponent<engine::AudioSource>()->PlayCount(), 1);
    ++index;
  }
}

TEST_F(Power_HandlerTest, APendingPowerStopsWhenItsObjectIsDeactivated) {
  Build(0);
  Press(*powers_, [&] { powers_->power1(0); });
  Press(*powers_, [&] { powers_->Car_Rocket(2); });
  Advance(0.3);
  // Both presses are due at 0.5 s, so at 0.3 s they are still waiting; the two seconds that follow
  // would reveal either one if it survived.
  powers_->GetGameObject().SetActive(false);
  Advance(2);
  EXPECT_EQ(Count("Effect0"), 0);
  EXPECT_EQ(Count("Effect2"), 0);
}

TEST_F(Power_HandlerTest, ALostSpawnPointIsFoundAgainByItsTag) {
  Build(0);
  // Made after Build, when Point4 is already bound, so the spare can take over only through a
  // later look-up.
  GameObject& spare = Object("Spare4", "Particle_Obj_4");
  Point(4).SetActive(false);
  Frames(1);
  EXPECT_EQ(powers_->particle_Obj_4.get(), &Point(4));  // deactivated, still bound
  world_.Destroy(Point(4));
  Frames(2);
  EXPECT_EQ(powers_->particle_Obj_4.get(), &spare);
}

TEST_F(Power_HandlerTest, AnIndexPastTheListsIsLoggedAndEndsThePress) {
  Build(0);
  Press(*powers_, [&] { powers_->power1(12); });
  Advance(3);
  EXPECT_TRUE(log_.Contains("Powers: Power_Handler.press: index 12 is outside", engine::LogLevel::Error));
  // The scene goes on: the next press works.
  Press(*powers_, [&] { powers_->power1(0); });
  // Exactly the 0.5 s delay of index 0, so the failed press must not have left anything that holds
  // this one back.
  Advance(0.5);
  EXPECT_EQ(Count("Effect0"), 1);
}

}  // namespace
}  // namespace game
