// The world's services: headless and deterministic from the start, replaceable while it runs.

#include "platform/core/Services.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "tests/platform/core/FrameJournal.h"

namespace engine {
namespace {

// Checks what a world offers through its services: a full set of headless defaults, swapping one
// while frames run, refusing an empty replacement, and the values each headless service reports or
// records. Most tests reach a service through its interface and cast to the headless type only for
// what the interface lacks, such as a request count. The swap test also runs callbacks and a
// journal, since it must show which service a callback sees in which frame.
TEST(Services, AFreshWorldHasEveryServiceInItsHeadlessForm) {
  World world;
  Services& s = world.GetServices();
  EXPECT_NE(dynamic_cast<HeadlessPhysicsQuery*>(&s.GetPhysics()), nullptr);
  EXPECT_NE(dynamic_cast<HeadlessNavigation*>(&s.GetNavigation()), nullptr);
  EXPECT_NE(dynamic_cast<HeadlessInput*>(&s.GetInput()), nullptr);
  EXPECT_EQ(s.GetAudioListener().GetVolume(), 1.0f);
  EXPECT_EQ(s.GetClock().GetLocalTime(), HeadlessClock::kDefaultTime);
  EXPECT_FALSE(s.GetClock().GetNetworkTime());
  EXPECT_EQ(s.GetReachability().GetReachability(), Reachability::NotReachable);
  EXPECT_NE(dynamic_cast<HeadlessLinkOpener*>(&s.GetLinkOpener()), nullptr);
  EXPECT_FALSE(s.GetQuit().IsQuitRequested());
  EXPECT_EQ(s.GetScreenSleep().GetScreenSleep(), ScreenSleep::SystemSetting);
}

class FixedStick final : public InputService {
 public:
  Vec2 GetAxis(std::string_view name) const override { return name == "JoyStick1" ? Vec2{0.5f, 0.5f} : Vec2{}; }
  bool IsButtonPressed(std::string_view) const override { return false; }
  bool IsButtonHeld(std::string_view) const override { return false; }
  bool IsButtonReleased(std::string_view) const override { return false; }
  Vec2 GetPointerPosition() const override { return {}; }
  bool IsPointerDown() const override { return false; }
  Vec2 GetPointerDelta() const override { return {}; }
};

TEST(Services, AServiceReplacedWhileTheWorldRunsIsWhatTheNextCallbackReaches) {
  World world;
  frametest::Journal journal{&world, {}};
  // Note writes to this global. It is cleared at the end because journal is destroyed before
  // world, and a callback during the world's teardown would otherwise reach a dead journal.
  frametest::g_journal = &journal;
  Services& s = world.GetServices();
  // Gives the first service a value that differs from the replacement's, so the journal shows
  // which of them answered.
  dynamic_cast<HeadlessInput&>(s.GetInput()).SetAxis("JoyStick1", {-1, 0});
  auto& reader = world.CreateObject("Reader").AddComponent<frametest::Recorder>();
  reader.mute = frametest::kEveryFrame;
  reader.on["Update"] = [&] {
    // Looks the service up anew on each call. A reference kept from before the swap would still
    // point at the service that was replaced.
    Vec2 stick = world.GetServices().GetInput().GetAxis("JoyStick1");
    frametest::Note(
        std::to_string(stick.x) + " " +
        std::string(s.GetReachability().GetReachability() == Reachability::ViaLocalNetwork ? "online" : "offline"));
  };
  world.Frame();
  FixedStick& stick = s.SetInput(std::make_unique<FixedStick>());
  EXPECT_EQ(&s.GetInput(), &stick);
  // The outer call sets the value on the new service that the inner call installed and returned.
  s.SetReachability(std::make_unique<HeadlessReachability>()).SetReachability(Reachability::ViaLocalNetwork);
  world.Frame();
  world.Frame();
  // Frame 1 reads the old services, and frames 2 and 3 the new ones. The numbers have six decimals
  // because std::to_string writes floats that way.
  std::vector<std::string> expected = {"0 Reader.Created",    "0 Reader.Enabled",  "1 Reader.Start",
                                       "1 -1.000000 offline", "2 0.500000 online", "3 0.500000 online"};
  EXPECT_EQ(journal.lines, expected);
  frametest::g_journal = nullptr;
}

TEST(Services, ReplacingWithNothingIsRefusedAndKeepsTheService) {
  World world;
  Services& s = world.GetServices();
  InputService* before = &s.GetInput();
  EXPECT_THROW(s.SetInput(std::unique_ptr<HeadlessInput>()), std::invalid_argument);
  // The same address shows that the refusal came before the old service was let go.
  EXPECT_EQ(&s.GetInput(), before);
}

TEST(Services, ListenerVolumeIsClampedAndAMuteSurvivesASwap) {
  World world;
  Services& s = world.GetServices();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The limits 0 and 1 pass unchanged and values beyond them are pulled back. NaN fails every
  // ordered comparison, so an ordinary clamp would let it through; it must read as silence.
  struct Case {
    float set, read;
  } cases[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {nan, 0.0f}};
  for (const Case& c : cases) {
    s.GetAudioListener().SetVolume(c.set);
    EXPECT_EQ(s.GetAudioListener().GetVolume(), c.read) << c.set;
  }
  s.GetAudioListener().SetVolume(0);  // the menu's mute
  auto& fresh = s.SetAudioListener(std::make_unique<HeadlessAudioListener>());
  // A new world's listener reads 1, so the 0 here shows that the swap carried the volume over.
  EXPECT_EQ(fresh.GetVolume(), 0.0f);
}

TEST(Services, QuitAndScreenSleepRecordWhatWasAsked) {
  World world;
  Services& s = world.GetServices();
  auto& quit = dynamic_cast<HeadlessQuit&>(s.GetQuit());
  s.GetQuit().RequestQuit();
  // Asking again changes nothing about the state but is still counted.
  s.GetQuit().RequestQuit();
  EXPECT_TRUE(quit.IsQuitRequested());
  EXPECT_EQ(quit.GetRequestCount(), 2);
  world.Frame();  // the world itself goes on; the app's loop decides
  EXPECT_TRUE(s.GetQuit().IsQuitRequested());

  auto& sleep = dynamic_cast<HeadlessScreenSleep&>(s.GetScreenSleep());
  s.GetScreenSleep().SetScreenSleep(ScreenSleep::Never);
  EXPECT_EQ(s.GetScreenSleep().GetScreenSleep(), ScreenSleep::Never);
  s.GetScreenSleep().SetScreenSleep(ScreenSleep::SystemSetting);
  EXPECT_EQ(s.GetScreenSleep().GetScreenSleep(), ScreenSleep::SystemSetting);
  // The history holds only the two requests, not the setting the service began with.
  EXPECT_EQ(sleep.GetHistory(), (std::vector<ScreenSleep>{ScreenSleep::Never, ScreenSleep::SystemSetting}));
}

TEST(Services, HeadlessNavigationWalksStraightAndFindsEveryPointOnTheMesh) {
  World world;
  const NavigationService& nav = world.GetServices().GetNavigation();
  // The path is just its two ends, with no corners between them.
  EXPECT_EQ(nav.FindPath({0, 0, 0}, {3, 0, 4}), (std::vector<Vec3>{{0, 0, 0}, {3, 0, 4}}));
  EXPECT_EQ(nav.SamplePosition({1, 2, 3}, 0.5f), (Vec3{1, 2, 3}));
  // A negative radius finds nothing, even for a point that lies on the mesh.
  EXPECT_FALSE(nav.SamplePosition({1, 2, 3}, -1));
}

}  // namespace
}  // namespace engine
