// The headless input: axes clamp, button and pointer edges belong to exactly one frame.

#include "platform/core/InputService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "tests/platform/core/FrameJournal.h"

namespace engine {
namespace {

struct Seen {
  bool pressed, held, released;
  bool operator==(const Seen&) const = default;
};

class HeadlessInputTest : public ::testing::Test {
 protected:
  World world;
  // Declared after world because it is reached through it. The cast to a reference throws
  // std::bad_cast if the world's input is not the headless one.
  HeadlessInput& input = dynamic_cast<HeadlessInput&>(world.GetServices().GetInput());

  Seen Fire() const {
    return {input.IsButtonPressed("Fire"), input.IsButtonHeld("Fire"), input.IsButtonReleased("Fire")};
  }
};

// Each component is limited to -1..1 by itself, not by the vector's length: (3, 0.5) reads (1,
// 0.5). A NaN component reads 0 and leaves the other alone.
TEST_F(HeadlessInputTest, AxesClampEachComponentAndUnknownAxesReadZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vec2 set, read;
  } cases[] = {
      {{0.25f, -0.5f}, {0.25f, -0.5f}}, {{1.0f, -1.0f}, {1.0f, -1.0f}}, {{3.0f, 0.5f}, {1.0f, 0.5f}},
      {{0.5f, -7.0f}, {0.5f, -1.0f}},   {{nan, 0.75f}, {0.0f, 0.75f}},
  };
  for (const Case& c : cases) {
    input.SetAxis("JoyStick1", c.set);
    EXPECT_EQ(input.GetAxis("JoyStick1"), c.read) << c.set.x << ", " << c.set.y;
  }
  EXPECT_EQ(input.GetAxis("JoyStick2"), Vec2{});
  input.SetAxis("JoyStick2", {-0.1f, 0.2f});
  EXPECT_EQ(input.GetAxis("JoyStick2"), (Vec2{-0.1f, 0.2f}));
  EXPECT_EQ(input.GetAxis("JoyStick1"), (Vec2{0.0f, 0.75f}));  // the other stick is untouched
}

// A press or release shows only after the next Frame, which also drops the edges of the frame
// before. Held turns true together with the pressed edge and false together with the released one.
TEST_F(HeadlessInputTest, APressIsSeenByTheNextFrameOnlyAndTheReleaseByTheFrameAfterIt) {
  input.PressButton("Fire");
  EXPECT_EQ(Fire(), (Seen{false, false, false}));  // not before the frame begins
  world.Frame();
  EXPECT_EQ(Fire(), (Seen{true, true, false}));
  world.Frame();
  EXPECT_EQ(Fire(), (Seen{false, true, false}));
  input.PressButton("Fire");  // already held: no second edge
  world.Frame();
  EXPECT_EQ(Fire(), (Seen{false, true, false}));
  input.ReleaseButton("Fire");
  EXPECT_EQ(Fire(), (Seen{false, true, false}));
  world.Frame();
  EXPECT_EQ(Fire(), (Seen{false, false, true}));
  world.Frame();
  EXPECT_EQ(Fire(), (Seen{false, false, false}));
  EXPECT_EQ(input.IsButtonHeld("Jump"), false);
}

TEST_F(HeadlessInputTest, APressAndReleaseBetweenTwoFramesIsSeenOnce) {
  input.PressButton("Fire");
  input.ReleaseButton("Fire");
  input.PressButton("Fire");
  input.ReleaseButton("Fire");
  world.Frame();
  // Both edges are reported although the button ends up released, so a tap shorter than a frame is
  // not lost; the two taps merge into one.
  EXPECT_EQ(Fire(), (Seen{true, false, true}));
  world.Frame();
  EXPECT_EQ(Fire(), (Seen{false, false, false}));
}

TEST_F(HeadlessInputTest, FramesWithNoQueryInBetweenDoNotKeepOldEdges) {
  input.PressButton("Fire");
  // The press edge ends after the first of these frames though nobody reads it; otherwise pressed
  // would still be true below.
  for (int i = 0; i < 3; ++i) world.Frame();
  input.ReleaseButton("Fire");
  input.PressButton("Jump");
  world.Frame();
  EXPECT_EQ(Fire(), (Seen{false, false, true}));
  EXPECT_TRUE(input.IsButtonPressed("Jump"));
}

// A behaviour reads input in its every-frame callback, and a press made from inside a frame
// (a window pumping events, a script) is seen by the next one, not half-way through this one.
TEST(HeadlessInputInFrames, BehavioursSeeEachEdgeInExactlyOneUpdate) {
  World world;
  frametest::Journal journal{&world, {}};
  frametest::g_journal = &journal;
  auto& input = dynamic_cast<HeadlessInput&>(world.GetServices().GetInput());
  auto& reader = world.CreateObject("Reader").AddComponent<frametest::Recorder>();
  // Muting silences the journal line only; the Update hook below still runs.
  reader.mute = frametest::kEveryFrame;
  reader.on["Update"] = [&] {
    if (input.IsButtonPressed("Fire")) frametest::Note("pressed");
    if (input.IsButtonReleased("Fire")) frametest::Note("released");
    // Set in frame 2's Update, the press is read in frame 3; the release of frame 4 is read in
    // frame 5.
    if (world.GetFrameCount() == 2) input.PressButton("Fire");
    if (world.GetFrameCount() == 4) input.ReleaseButton("Fire");
  };
  for (int i = 0; i < 6; ++i) world.Frame();
  std::vector<std::string> pressAndRelease;
  for (const std::string& line : journal.lines) {
    if (line.ends_with("pressed") || line.ends_with("released")) pressAndRelease.push_back(line);
  }
  EXPECT_EQ(pressAndRelease, (std::vector<std::string>{"3 pressed", "5 released"}));
  // Locals go in reverse order, so the journal dies before the world, whose teardown can still
  // call the recorder. The pointer must be null by then, or that note would reach a dead journal.
  frametest::g_journal = nullptr;
}

TEST_F(HeadlessInputTest, PointerDragDeltaCountsFromTheLastFrameAndFromWhereItLanded) {
  input.SetPointer({100, 100}, false);
  world.Frame();
  EXPECT_EQ(input.GetPointerPosition(), (Vec2{100, 100}));
  EXPECT_FALSE(input.IsPointerDown());
  EXPECT_EQ(input.GetPointerDelta(), Vec2{});

  input.SetPointer({300, 200}, true);  // lands elsewhere: no jump
  input.SetPointer({310, 205}, true);
  world.Frame();
  EXPECT_TRUE(input.IsPointerDown());
  // Measured from the landing point, (310, 205) - (300, 200), not from the hover at (100, 100).
  EXPECT_EQ(input.GetPointerDelta(), (Vec2{10, 5}));

  input.SetPointer({320, 215}, true);
  input.SetPointer({340, 200}, true);
  world.Frame();
  // (340, 200) - (310, 205), the position at the previous frame; the stop at (320, 215) does not
  // matter.
  EXPECT_EQ(input.GetPointerDelta(), (Vec2{30, -5}));  // both moves since the last frame

  world.Frame();
  EXPECT_EQ(input.GetPointerDelta(), Vec2{});  // held still
  EXPECT_EQ(input.GetPointerPosition(), (Vec2{340, 200}));

  input.SetPointer({350, 200}, false);
  world.Frame();
  EXPECT_FALSE(input.IsPointerDown());
  // The pointer moved 10 to the right as it lifted, but a frame that finds it up reports no drag;
  // the position still updates.
  EXPECT_EQ(input.GetPointerDelta(), Vec2{});
  EXPECT_EQ(input.GetPointerPosition(), (Vec2{350, 200}));
}

}  // namespace
}  // namespace engine
