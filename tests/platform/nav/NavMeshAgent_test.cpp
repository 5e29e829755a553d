// Agents walking the mesh: round obstacles to where they were sent, braking when stopped, clear
// of one another in a crowd; bad agent data named with the object.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/base/Log.h"
#include "tests/platform/nav/NavFixture.h"

namespace engine::navtest {
namespace {

using NavMeshAgentTest = NavTest;

// Sends agents to destinations frame by frame and checks where they stand, how fast they go and
// what is logged. Except in the last test, the navigation is installed first; then come the level,
// the agents and their destinations, and Advance or world.Frame moves them at 60 frames a second.
// A destination stays with its agent through a stop, a move by hand and a spell disabled, so those
// tests set it once and just run on.
TEST_F(NavMeshAgentTest, WalksRoundAWallToItsDestinationAndStopsThere) {
  InstallNavigation();
  Ground();
  Box("Wall", {0, 1, 0}, {1, 2, 10});  // across the straight line, from z = -5 to 5
  NavMeshAgent& agent = Agent("Walker", {-6, 0, 0});
  const Vec3 goal{6, 0, 0};
  ASSERT_TRUE(agent.SetDestination(goal));
  EXPECT_FALSE(agent.HasArrived());

  double arrivedAt = -1;
  float widest = 0, nearestWall = 1e9f;
  // Gives up after 20 simulated seconds; arrivedAt then still holds -1 and the assertion below
  // reports it.
  for (int f = 0; f < 60 * 20 && arrivedAt < 0; ++f) {
    world.Frame();
    const Vec3 p = agent.GetTransform().GetPosition();
    // Distance to the wall in plan, with half sizes 0.5 by 5: an axis on which the point lies
    // within the wall counts 0. From (3.5, 9) the parts are 3 and 4, so the distance is 5.
    const float outX = std::max(0.0f, std::fabs(p.x) - 0.5f), outZ = std::max(0.0f, std::fabs(p.z) - 5);
    nearestWall = std::min(nearestWall, std::hypot(outX, outZ));
    widest = std::max(widest, std::fabs(p.z));
    if (agent.HasArrived()) arrivedAt = world.GetTime();
  }
  ASSERT_GE(arrivedAt, 0) << "never arrived; it stands at x " << agent.GetTransform().GetPosition().x;
  EXPECT_GT(widest, 5) << "it went round the wall's end";
  // Its radius clear of the wall, but for the mesh's corners cut by a voxel or so.
  EXPECT_GT(nearestWall, 0.5f - 0.25f);
  // The way round is at least 2 * sqrt(6^2 + 5^2) = 15.6 m at 3.5 m/s.
  EXPECT_GT(arrivedAt, 15.6 / 3.5);
  EXPECT_LT(Flat(agent.GetTransform().GetPosition(), goal), NavMeshAgent::kArriveMargin);

  // And it stays there.
  const Vec3 there = agent.GetTransform().GetPosition();
  Advance(2);
  EXPECT_TRUE(agent.HasArrived());
  EXPECT_LT(Flat(agent.GetTransform().GetPosition(), there), 0.02f);
  EXPECT_LT(agent.GetVelocity().Length(), 0.01f);
  EXPECT_LT(agent.GetRemainingDistance(), NavMeshAgent::kArriveMargin);
}

TEST_F(NavMeshAgentTest, StopsAtItsStoppingDistance) {
  InstallNavigation();
  Ground();
  NavMeshAgent& agent = Agent("Walker", {-8, 0, 0});
  agent.stoppingDistance = 3;
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  Advance(8);
  ASSERT_TRUE(agent.HasArrived());
  const float x = agent.GetTransform().GetPosition().x;
  // It brakes from the moment it is 3 m away: it stands a little nearer, never past.
  EXPECT_GT(x, 8 - 3 - 0.1f);
  // Braking from 3.5 m/s at 8 m/s² takes 3.5² / 16 = 0.77 m, so it comes to rest near x = 5.8,
  // inside the limit of 6.
  EXPECT_LT(x, 8 - 2);
}

TEST_F(NavMeshAgentTest, StoppedItBrakesAndStandsAndResumedItWalksOn) {
  InstallNavigation();
  Ground();
  NavMeshAgent& agent = Agent("Walker", {-10, 0, 0});
  ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
  Advance(1);
  const float moving = agent.GetVelocity().Length();
  EXPECT_GT(moving, 3);

  agent.Stop();
  EXPECT_TRUE(agent.isStopped);
  Advance(1);  // 3.5 m/s at 8 m/s² brakes in under half a second
  const Vec3 stood = agent.GetTransform().GetPosition();
  Advance(1);
  EXPECT_LT(Flat(agent.GetTransform().GetPosition(), stood), 0.01f);
  EXPECT_LT(agent.GetVelocity().Length(), 0.01f);
  // Being stopped does not count as having arrived; over 15 m are still to go.
  EXPECT_FALSE(agent.HasArrived());
  EXPECT_GT(agent.GetRemainingDistance(), 5);

  agent.Resume();
  // No new destination is given: Resume has to pick up the one set before the stop.
  Advance(8);
  EXPECT_TRUE(agent.HasArrived());
  EXPECT_LT(Flat(agent.GetTransform().GetPosition(), {10, 0, 0}), NavMeshAgent::kArriveMargin);
}

TEST_F(NavMeshAgentTest, ACrowdCrossingOverKeepsApartAndEveryoneArrives) {
  InstallNavigation();
  Ground();
  // Two files of six walk into each other, each agent to the place of the one facing it.
  std::vector<NavMeshAgent*> agents;
  std::vector<Vec3> goals;
  for (int i = 0; i < 6; ++i) {
    // Gives z from -3.75 to 3.75 in steps of 1.5 m, the same for both files, so each pair meets
    // head-on.
    const float z = static_cast<float>(i) * 1.5f - 3.75f;
    // The pointers are kept while more objects are created, so a component must not change its
    // address as the world grows.
    agents.push_back(&Agent("West " + std::to_string(i), {-8, 0, z}));
    goals.push_back({8, 0, z});
    agents.push_back(&Agent("East " + std::to_string(i), {8, 0, z}));
    goals.push_back({-8, 0, z});
  }
  for (std::size_t i = 0; i < agents.size(); ++i) ASSERT_TRUE(agents[i]->SetDestination(goals[i]));

  float closest = 1e9f;
  // Runs the full 25 s without ending at arrival, so the crowding at the goals is measured too.
  // The 12 agents make 66 pairs a frame.
  for (int f = 0; f < 60 * 25; ++f) {
    world.Frame();
    for (std::size_t i = 0; i < agents.size(); ++i) {
      for (std::size_t j = i + 1; j < agents.size(); ++j) {
        closest =
            std::min(closest, Flat(agents[i]->GetTransform().GetPosition(), agents[j]->GetTransform().GetPosition()));
      }
    }
  }
  // Two radii apart is touching; the crowd lets them brush, never walk through one another.
  EXPECT_GT(closest, 0.8f * 2 * 0.5f);
  for (std::size_t i = 0; i < agents.size(); ++i) {
    EXPECT_TRUE(agents[i]->HasArrived()) << agents[i]->GetGameObject().GetName();
    EXPECT_LT(Flat(agents[i]->GetTransform().GetPosition(), goals[i]), 0.5f) << agents[i]->GetGameObject().GetName();
  }
}

TEST_F(NavMeshAgentTest, BadAgentDataIsASceneDataErrorNamingTheObjectAndTheRestWalkOn) {
  struct Case {
    const char* name;
    // Breaks one thing on an otherwise good agent, before its destination is set and the first
    // frame runs.
    std::function<void(NavMeshAgent&)> spoil;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"far off the ground",
       [](NavMeshAgent& a) {
         a.GetTransform().SetPosition({100, 0, 100});
       },
       "Bad: NavMeshAgent.navigation: no navigation mesh under it at (100, 0, 100)"},
      {"high above the ground",
       [](NavMeshAgent& a) {
         a.GetTransform().SetPosition({0, 30, 0});
       },
       "Bad: NavMeshAgent.navigation: no navigation mesh under it at (0, 30, 0)"},
      {"no radius", [](NavMeshAgent& a) { a.radius = 0; }, "Bad: NavMeshAgent.navigation: radius 0"},
      {"negative speed", [](NavMeshAgent& a) { a.speed = -1; },
       "Bad: NavMeshAgent.navigation: height must be above 0, speed and acceleration 0 or more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // A world of its own for each case, so one row's bad agent and log lines do not reach the
    // next.
    NavScene level;
    level.InstallNavigation();
    level.Ground();
    NavMeshAgent& bad = level.Agent("Bad", {-5, 0, 3});
    c.spoil(bad);
    NavMeshAgent& good = level.Agent("Good", {-5, 0, -3});
    bad.SetDestination({5, 0, 3});
    ASSERT_TRUE(good.SetDestination({5, 0, -3}));
    level.Advance(6);
    EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error));
    EXPECT_FALSE(bad.IsOnNavMesh());
    EXPECT_TRUE(good.HasArrived());
    // Logged once, not once a frame.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
}

TEST_F(NavMeshAgentTest, WithNoLevelGeometryAnAgentSaysWhyItCannotWalk) {
  InstallNavigation();
  LogCapture log;
  NavMeshAgent& agent = Agent("Lost", {0, 0, 0});
  EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
  Advance(0.5);
  EXPECT_TRUE(
      log.Contains("Lost: NavMeshAgent.navigation: no navigation mesh under it at (0, 0, 0): the scene has "
                   "no static box to walk on",
                   LogLevel::Error));
  EXPECT_FALSE(agent.IsOnNavMesh());
  // The ground arriving later (a scene built in steps) puts it on the mesh.
  Ground();
  // Six frames have to be enough for the mesh to be built and the same agent to be placed on it,
  // with no call on the agent.
  Advance(0.1);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_TRUE(agent.SetDestination({5, 0, 0}));
  Advance(3);
  EXPECT_TRUE(agent.HasArrived());
}

TEST_F(NavMeshAgentTest, MovedByABehaviourItWalksOnFromWhereItWasPut) {
  InstallNavigation();
  Ground();
  NavMeshAgent& agent = Agent("Walker", {-10, 0, 0});
  ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
  Advance(0.5);
  agent.GetTransform().SetPosition({5, 0, 8});
  Advance(0.05);
  // Three frames of walking cover at most 0.18 m, so 0.5 m tells walking on from here from a jump
  // back to the old path, about 15 m away.
  EXPECT_LT(Flat(agent.GetTransform().GetPosition(), {5, 0, 8}), 0.5f);
  Advance(6);
  EXPECT_TRUE(agent.HasArrived());
  EXPECT_LT(Flat(agent.GetTransform().GetPosition(), {10, 0, 0}), NavMeshAgent::kArriveMargin);
}

TEST_F(NavMeshAgentTest, DisabledItLeavesTheCrowdAndEnabledItWalksOn) {
  DetourNavigation& nav = InstallNavigation();
  Ground();
  NavMeshAgent& agent = Agent("Walker", {-10, 0, 0});
  ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
  Advance(0.5);
  EXPECT_EQ(nav.AgentsInCrowd(), 1u);
  agent.SetEnabled(false);
  // Checked with no frame in between: disabling removes the agent at once.
  EXPECT_EQ(nav.AgentsInCrowd(), 0u);
  const Vec3 left = agent.GetTransform().GetPosition();
  Advance(1);
  // Exact equality, as nothing may write the position while the agent is disabled.
  EXPECT_EQ(agent.GetTransform().GetPosition(), left);
  agent.SetEnabled(true);
  Advance(8);
  EXPECT_TRUE(agent.HasArrived());
  world.Destroy(agent.GetGameObject());
  // Destroying is given a few frames to take effect before the crowd is counted.
  Advance(0.1);
  EXPECT_EQ(nav.AgentsInCrowd(), 0u);
}

// No navigation is installed and no ground laid, so the agent walks on what the world starts with,
// straight through empty space to its goal.
TEST_F(NavMeshAgentTest, WithTheHeadlessNavigationItWalksStraightAndStops) {
  GameObject& o = world.CreateObject("Walker");
  NavMeshAgent& agent = o.AddComponent<NavMeshAgent>();
  ASSERT_TRUE(agent.SetDestination({7, 0, 0}));
  Advance(1);
  EXPECT_GT(agent.GetTransform().GetPosition().x, 1);
  EXPECT_FALSE(agent.HasArrived());
  Advance(3);
  EXPECT_TRUE(agent.HasArrived());
  EXPECT_LT(Flat(agent.GetTransform().GetPosition(), {7, 0, 0}), NavMeshAgent::kArriveMargin);
  const Vec3 there = agent.GetTransform().GetPosition();
  Advance(1);
  EXPECT_EQ(agent.GetTransform().GetPosition(), there);
}

}  // namespace
}  // namespace engine::navtest
